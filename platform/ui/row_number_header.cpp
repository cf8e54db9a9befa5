#include "platform/ui/row_number_header.h"

#include <QEvent>

namespace ui {

RowNumberHeader::RowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize RowNumberHeader::sizeHint() const {
    if (count() == 0)
        return QHeaderView::sizeHint();
    const auto digits = static_cast<int>(QString::number(count()).size());
    if (digits != m_measuredDigits || !m_measured.isValid()) {
        m_measured = sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(count() - 1));
        m_measuredDigits = digits;
    }
    return m_measured;
}

void RowNumberHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_measured = QSize();
    QHeaderView::changeEvent(event);
}

} // namespace ui
