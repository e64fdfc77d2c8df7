// Two operations on the item data of any combo box (Qt::UserRole, a whole number).
#pragma once

#include <QComboBox>

#include <cstdint>

// Selects the first item whose data is `value` and returns its index; -1, leaving the selection, when
// none has it.
int SelectItemData(QComboBox& combo, int64_t value);
// The index of the selection, with its data in `value`; -1, leaving `value`, without a selection.
int GetSelectedItemData(const QComboBox& combo, int64_t& value);
