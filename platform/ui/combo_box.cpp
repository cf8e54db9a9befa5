/*
 * Forwards a change of the chosen index as Click and blocks signals while the list is filled or
 * emptied. Choosing an item or reaching its data by an index outside the list raises an error.
 */
#include "platform/ui/combo_box.h"

#include "platform/core/runtime_error.h"

#include <QSignalBlocker>

namespace ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &ComboBox::Click);
}

void ComboBox::AddItem(const QString& text, int itemData) {
    // The toolkit would choose the first item added to an empty list.
    const QSignalBlocker quiet(this);
    // Put back after adding, so -1 stays -1.
    const int chosen = currentIndex();
    addItem(text, itemData);
    setCurrentIndex(chosen);
}

void ComboBox::Clear() {
    const QSignalBlocker quiet(this);
    clear();
}

void ComboBox::setListIndex(int index) {
    // Here -1 is valid and clears the choice.
    if (index < -1 || index >= count())
        rt::raise(rt::kInvalidPropertyValue);
    // Choosing the current item again raises no Click.
    setCurrentIndex(index);
}

int ComboBox::ItemData(int index) const {
    if (index < 0 || index >= count())
        rt::raise(rt::kInvalidPropertyValue);
    return itemData(index).toInt();
}

void ComboBox::setItemData(int index, int value) {
    if (index < 0 || index >= count())
        rt::raise(rt::kInvalidPropertyValue);
    QComboBox::setItemData(index, value);
}

} // namespace ui
