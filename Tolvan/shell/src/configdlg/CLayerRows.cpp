// The layer lists' row tables: word-wide walks over the layer sets, and the names map for the named rows.
#include "shell/configdlg/CLayerRows.h"

#include <bit>

#include "VN_Doc/VN_LayerHandler.h"
#include "kernel/NumberText.h"
#include "ui/AnsiText.h"

// Turns the on or the off layers of a handler into a flat table of numbers that a Qt list model
// shows as rows. Build puts the named layers first, in the order of the names map, and the others
// after them in bit order. m_named marks the border, and TextAt uses it to choose between name and
// number. The table is a snapshot, so CLayerListModel::Refresh has to run after the layers change.
void CLayerRows::Build(const VN_LayerHandler& layers, bool on, bool usedOnly, bool byNames) {
    const VN_LayerData& data = layers.GetData();
    m_numbers.clear();
    m_named = 0;
    const auto wanted = [&](int16_t number) {
        return data.on.Test(number) == on && (!usedOnly || data.used.Test(number));
    };
    VN_LayerSet named;
    if (byNames) {
        for (const auto& [name, number] : data.names) {
            // Marked for unwanted layers too; the mask only keeps the walk below from listing a
            // named layer twice.
            named.Set(number, true);
            if (wanted(number)) m_numbers.push_back(number);
        }
        m_named = m_numbers.size();
    }
    for (uint32_t w = 0; w < VN_LayerSet::kWords; ++w) {
        uint64_t bits = on ? data.on.GetWord(w) : ~data.on.GetWord(w);
        if (usedOnly) bits &= data.used.GetWord(w);
        bits &= ~named.GetWord(w);
        while (bits != 0) {
            // Bit 3 of word 2 is index 2 * 64 + 3 = 131, which NumberOf turns into the layer
            // number.
            m_numbers.push_back(
                VN_LayerSet::NumberOf(w * 64 + static_cast<uint32_t>(std::countr_zero(bits))));
            // Clears the lowest set bit, as 1100 becomes 1000, so the loop runs once for each set
            // bit.
            bits &= bits - 1;
        }
    }
}

void CLayerRows::Clear() {
    m_numbers.clear();
    m_named = 0;
}

std::string CLayerRows::TextAt(const VN_LayerHandler& layers, size_t row) const {
    const int16_t number = m_numbers[row];
    if (row < m_named) {
        if (const char* name = layers.GetName(number)) return name;
    }
    return kernel::_ltoa(number, 10);
}

void CLayerListModel::Refresh(const VN_LayerHandler* layers, bool on, bool usedOnly, bool byNames) {
    beginResetModel();
    m_layers = layers;
    if (layers) {
        m_rows.Build(*layers, on, usedOnly, byNames);
    } else {
        m_rows.Clear();
    }
    endResetModel();
}

int CLayerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.Count());
}

QVariant CLayerListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !m_layers || !index.isValid() || index.row() < 0 ||
        static_cast<size_t>(index.row()) >= m_rows.Count())
        return {};
    return ui::FromAnsi(m_rows.TextAt(*m_layers, static_cast<size_t>(index.row())));
}
