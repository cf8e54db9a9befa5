#pragma once
// A drop-down list: items with a whole-number item data each, the chosen item by index (-1 for
// none). Click runs whenever the chosen item changes, by the user or by code. Filling a list
// chooses nothing and emptying it raises no Click: only choosing does.
#include <QComboBox>

namespace ui {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void AddItem(const QString& text, int itemData = 0);
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    QString List(int index) const { return itemText(index); }
    int ItemData(int index) const;
    void setItemData(int index, int value);
    QString Text() const { return currentText(); }
    void Clear();

signals:
    void Click();
};

} // namespace ui
