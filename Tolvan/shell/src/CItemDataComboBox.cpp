// Item data of combo boxes.
#include "shell/CItemDataComboBox.h"

// Selects and reads combo entries by the 64-bit number in their item data; -1 means no match or no
// selection.
int SelectItemData(QComboBox& combo, int64_t value) {
    for (int i = 0; i < combo.count(); ++i) {
        bool isNumber = false;
        // toLongLong() gives 0 for data that is no number, so isNumber keeps such entries from
        // matching value 0.
        if (combo.itemData(i).toLongLong(&isNumber) == value && isNumber) {
            combo.setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

int GetSelectedItemData(const QComboBox& combo, int64_t& value) {
    const int index = combo.currentIndex();
    if (index < 0) return -1;
    value = combo.itemData(index).toLongLong();
    return index;
}
