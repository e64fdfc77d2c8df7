// The rows of the layer page's two lists: which layer number each row shows, built once per refresh
// (CLayerRows), and the virtual list model over them (CLayerListModel). A list view asks for rows in any
// order; the table answers each in constant time.
#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <vector>

class VN_LayerHandler;

class CLayerRows {
  public:
    // The numbers that are on (or off), of all numbers or of the used ones only, ordered by number, or by
    // name: the named numbers in name order, then the unnamed ones ascending.
    void Build(const VN_LayerHandler& layers, bool on, bool usedOnly, bool byNames);
    void Clear();

    size_t Count() const { return m_numbers.size(); }
    // How many leading rows show a name (0 unless built by name).
    size_t NamedCount() const { return m_named; }
    int16_t NumberAt(size_t row) const { return m_numbers[row]; }
    // The row's text: the layer's name, or its number in decimal.
    std::string TextAt(const VN_LayerHandler& layers, size_t row) const;

  private:
    std::vector<int16_t> m_numbers;
    size_t m_named = 0;
};

// A list of up to 65536 rows over a layer handler, read-only; Refresh rebuilds it.
class CLayerListModel final : public QAbstractListModel {
  public:
    explicit CLayerListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // Shows the handler's numbers as CLayerRows::Build chooses them; null shows nothing. The handler
    // must stay alive until the next Refresh.
    void Refresh(const VN_LayerHandler* layers, bool on, bool usedOnly, bool byNames);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const CLayerRows& Rows() const { return m_rows; }

  private:
    const VN_LayerHandler* m_layers = nullptr;
    CLayerRows m_rows;
};
