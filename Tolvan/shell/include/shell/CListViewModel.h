// The rows of a report-style list (CListViewEx) as a Qt table model: the list's columns and ANSI cells,
// readable by the text export and the printing too. CListItemModel holds its rows itself; a virtual
// list derives its own model over the data it shows.
#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

#include "shell/ListColumns.h"
#include "shell/ListText.h"

class CListViewModel : public QAbstractTableModel, public CListTextSource {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every column (the rows stay); the view sets the widths.
    void SetColumns(std::vector<CListColumn> columns);
    // Inserts a column before `index` (clamped to the count); returns its index.
    int InsertColumn(int index, CListColumn column);
    const std::vector<CListColumn>& GetColumns() const { return m_columns; }

    // Sorts the rows by `column` in the list's one direction (a column click).
    virtual void SortByColumn(int column) = 0;

    // CListTextSource: the columns; the rows are the derived model's.
    size_t GetColumnCount() const override { return m_columns.size(); }
    std::string_view GetColumnTitle(size_t column) const override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<CListColumn> m_columns;
};

// A list that holds its rows: one ANSI text per cell, sorted in place by a column click (stably, so
// equal cells keep their order; the selection moves with its rows).
class CListItemModel : public CListViewModel {
  public:
    using CListViewModel::CListViewModel;

    // Inserts a row before `row` (clamped) with `text` in column 0; returns its index.
    int InsertItem(int row, std::string text);
    // False for a row past the end; a column past the row's cells widens the row.
    bool SetItemText(int row, int column, std::string text);
    void DeleteAllItems();

    void SortByColumn(int column) override;

    size_t GetRowCount() const override { return m_rows.size(); }
    std::string_view GetCellText(size_t row, size_t column) const override;

  private:
    std::vector<std::vector<std::string>> m_rows;
};
