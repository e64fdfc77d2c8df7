// CListViewEx: the report-style list view that the browse list and the query report derive from. It
// gives them columns from one column text, a click-to-sort that reads numbers as numbers, Copy and
// Save As of the rows as fixed-width text, Select All, a persistent font, and printing over as many
// pages as the rows and columns need.
#pragma once

#include <QTableView>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/CListViewModel.h"
#include "shell/CPersistentFont.h"
#include "shell/ListPrint.h"
#include "ui/CView.h"
#include "ui/Messages.h"

class QPrinter;

// String ids of the list's texts.
inline constexpr uint32_t kListSaveFilterText = 34602;  // "Text file (*.txt)|*.txt||"
inline constexpr uint32_t kListSaveFailedText = 34603;  // the path and the reason of a failed save

// The dialogs of a list, replaceable by tests. Every one left empty shows the real dialog.
struct CListViewDialogs {
    // The save dialog offering `proposedName`; the chosen path (ANSI), or nothing on Cancel.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& proposedName)> askSavePath;
    // A warning with OK only, and a question with OK and Cancel (true for OK). ANSI texts.
    std::function<void(QWidget* parent, const std::string& text)> showError;
    std::function<bool(QWidget* parent, const std::string& text)> askOkCancel;
    // The print dialog over `printer`, offering pages 1 to `pageCount`; false on Cancel.
    std::function<bool(QWidget* parent, QPrinter& printer, unsigned pageCount)> runPrintDialog;
    // The preview window; it calls `paint` for each printer it shows the job on.
    std::function<void(QWidget* parent, const std::function<void(QPrinter&)>& paint)> runPreview;
};

class CListViewEx : public ui::CMessageReceiver<QTableView>, public ui::CView {
  public:
    // The extended list styles, with the values they have always had.
    static constexpr uint32_t kGridLines = 0x1;
    static constexpr uint32_t kHeaderDragDrop = 0x10;
    static constexpr uint32_t kFullRowSelect = 0x20;
    static constexpr uint32_t kNoSortHeader = 0x8000;

    // `model` (null: a CListItemModel of the list's own) becomes a child of the list.
    explicit CListViewEx(CListViewModel* model = nullptr, QWidget* parent = nullptr);
    ~CListViewEx() override;

    CListViewModel& GetListModel() const { return *m_model; }
    // The list's own rows; null when a derived view gave a model of its own.
    CListItemModel* GetItemModel() const { return dynamic_cast<CListItemModel*>(m_model); }
    void SetDialogs(CListViewDialogs dialogs) { m_dialogs = std::move(dialogs); }

    // ---- Font and styles ---------------------------------------------------------------------------
    bool SetFont(const QFont& font);
    CPersistentFont& GetPersistentFont() { return m_font; }
    // Set Font (32947): the user picks the font in the font dialog.
    void OnSetFont();
    // Clears the set bits of `remove` and sets the clear bits of `add`; true.
    bool ModifyListExStyle(uint32_t remove, uint32_t add);
    uint32_t GetListExStyle() const { return m_exStyle; }
    void SetFullRowSelect(bool on) { ModifyListExStyle(on ? 0 : kFullRowSelect, on ? kFullRowSelect : 0); }
    void SetGridLines(bool on) { ModifyListExStyle(on ? 0 : kGridLines, on ? kGridLines : 0); }
    void SetHeaderDragDrop(bool on) { ModifyListExStyle(on ? 0 : kHeaderDragDrop, on ? kHeaderDragDrop : 0); }

    // ---- Columns -----------------------------------------------------------------------------------
    // Replaces every column. A width of CListColumn::kTitleWidth is the title's width in the list's
    // font plus 15 pixels.
    void SetColumns(std::vector<CListColumn> columns);
    // The same from a column text (ParseColumnSpec); true.
    bool SetColumns(const std::string& spec);
    // From string resource `id`; false when there is none.
    bool LoadColumns(uint32_t id);
    // Inserts a column before `index`; returns its index.
    int InsertColumn(int index, CListColumn column);
    int GetColumnCount() const { return static_cast<int>(m_model->GetColumnCount()); }
    // At most 255 characters of the title (ANSI).
    std::string GetColumnText(int column) const;
    // Display position to column, as the user may have dragged the headings.
    std::vector<size_t> GetColumnOrder() const;

    // ---- Text, clipboard, file ---------------------------------------------------------------------
    // The fixed-width text (ANSI) of every row or of the selected rows, columns in display order; every
    // column is first sized to its widest cell (a visible change). Nothing without columns.
    std::optional<std::string> GetListText(bool selectedOnly);
    // The selected rows, ascending.
    std::vector<size_t> GetSelectedRows() const;
    // Copy (57634): the selected rows' text on the clipboard.
    void OnEditCopy();
    // Select All (57642).
    void OnSelectAll() { selectAll(); }
    // Save As (57604) and WM_LIST_SAVE_AS: asks for a path, offering the caption of the window that
    // holds the list cut at ":", and saves every row (SaveListText); a failure shows the path and why.
    void OnFileSaveAs();
    // Writes the text of every row to `path` (ANSI) as UTF-8, all or nothing: the old file stays unless
    // the new one is complete. 0, or the Win32 error number of the failure.
    uint32_t SaveListText(const std::string& path);
    // WM_LIST_REFRESH: repaints the whole list.
    void OnListRefresh();

    // The caption of the window that holds the list: its dock, or else its top-level window.
    QString GetFrameCaption() const;
    void SetFrameCaption(const QString& caption);
    // The file name offered for `caption`: its text before the first ":".
    static std::string ProposedFileName(const std::string& caption);

    // ---- Printing ----------------------------------------------------------------------------------
    // The layout of a job on `printer`, in the list's font scaled to the printer.
    CListPrintLayout LayOutPrint(QPrinter& printer) const;
    // File Print (57607) and Preview (57609).
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints the pages of the printer's range (all when it has none; clamped to the job) with the
    // footer's title and date taken now. False when the printer could not start.
    bool PrintList(QPrinter& printer);

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  protected:
    // A column click: sorts the model unless the styles forbid it.
    virtual void OnColumnClick(int column);
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void RegisterCommands();
    void ApplyExStyle();
    // A column's width on the screen: its own, or its title's plus the padding.
    int ColumnPixels(const CListColumn& column) const;
    CListTextMetrics TextMetrics() const;
    CListPrintFooter PrintFooter() const;
    CListViewDialogs DialogsWithDefaults() const;
    // The print and preview dialogs where `dialogs` has none (CListViewPrint.cpp).
    static void AddPrintDialogDefaults(CListViewDialogs& dialogs);
    // The list's font at the printer's resolution.
    QFont PrintFont(QPrinter& printer) const;

    CListViewModel* m_model;  // a child of the list
    CListViewDialogs m_dialogs;
    CPersistentFont m_font;
    uint32_t m_exStyle = 0;
};
