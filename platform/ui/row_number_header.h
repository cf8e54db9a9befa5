#pragma once
// The grid's row header, which shows each row's number. Its size follows the first and the last
// row's numbers, the widest: the toolkit's own size hint measures two hundred rows after every
// added row.
#include <QHeaderView>

namespace ui {

class RowNumberHeader : public QHeaderView {
public:
    explicit RowNumberHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace ui
