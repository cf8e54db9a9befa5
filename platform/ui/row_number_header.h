#pragma once
// The grid's row header, which shows each row's number. Its size follows the first and the last
// row's numbers, the widest, measured again only when the row count gains or loses a digit: the
// toolkit's own size hint measures two hundred rows after every added row.
#include <QHeaderView>

namespace ui {

class RowNumberHeader : public QHeaderView {
public:
    explicit RowNumberHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable QSize m_measured;
    mutable int m_measuredDigits = 0;
};

} // namespace ui
