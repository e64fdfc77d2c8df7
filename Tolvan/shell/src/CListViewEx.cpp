// The report-style list view: columns, styles, the column click, the text export with Copy and Save As,
// and the commands and messages that reach the list.
#include "shell/CListViewEx.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>

#include <numeric>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_Win32Error.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CFileDialogs.h"
#include "shell/FrameIds.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"
#include "ui/CMDIChildWnd.h"

namespace {

constexpr uint32_t kAppTitleText = 128;  // "Tolvan"
// Longest title text that GetColumnText hands out, in bytes.
constexpr int kMaxColumnText = 255;

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// Every row, in order.
std::vector<size_t> AllRows(size_t count) {
    std::vector<size_t> rows(count);
    std::iota(rows.begin(), rows.end(), size_t{0});
    return rows;
}

}  // namespace

// Joins a Qt table with the program's message and command routing. Rows, columns and sorting live
// in the model, while this class keeps the widths, styles and dialogs. A null model is replaced by
// an empty CListItemModel.
CListViewEx::CListViewEx(CListViewModel* model, QWidget* parent)
    : ui::CMessageReceiver<QTableView>(parent), CView(this), m_model(model ? model : new CListItemModel) {
    // Ties the model's lifetime to the view: as its child it is deleted with it, so the caller
    // must not delete a model it passed in while the view uses it.
    m_model->setParent(this);
    setModel(m_model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stretching would make the last section fill the leftover space and override the width set
    // for it.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);  // a column may be as narrow as its width says
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
    ApplyExStyle();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    RegisterCommands();
}

CListViewEx::~CListViewEx() = default;

void CListViewEx::RegisterCommands() {
    OnCommand(ID_EDIT_COPY, [this](uint32_t) { OnEditCopy(); });
    // Copy is offered only with a selection. OnEditCopy tests this again, since it can be called
    // without the update having run.
    CCmdTarget::OnUpdate(ID_EDIT_COPY,
                         [this](ui::CCmdUI& cmdUI) { cmdUI.Enable(selectionModel()->hasSelection()); });
    OnCommand(ID_EDIT_SELECT_ALL, [this](uint32_t) { OnSelectAll(); });
    OnCommand(ID_FILE_SAVE_AS, [this](uint32_t) { OnFileSaveAs(); });
    OnCommand(ID_SET_FONT, [this](uint32_t) { OnSetFont(); });
    OnCommand(ID_FILE_PRINT, [this](uint32_t) { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this](uint32_t) { OnFilePrintPreview(); });
}

// Lets other code ask for a save or a repaint by message, through the same methods the view uses
// itself. The result is 0 for handled and unhandled messages alike.
intptr_t CListViewEx::OnMessage(uint32_t message, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
    if (message == WM_LIST_SAVE_AS) OnFileSaveAs();
    if (message == WM_LIST_REFRESH) OnListRefresh();
    return 0;
}

// ---- Font and styles -----------------------------------------------------------------------------------

bool CListViewEx::SetFont(const QFont& font) {
    return m_font.SetLogFont(this, font);
}

void CListViewEx::OnSetFont() {
    m_font.ChooseFont(this);
}

void CListViewEx::changeEvent(QEvent* event) {
    // Row heights are fixed and don't follow the font on their own. A font height of 16 gives rows
    // of 20 pixels, the same rule as in the constructor.
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QTableView::changeEvent(event);
}

bool CListViewEx::ModifyListExStyle(uint32_t remove, uint32_t add) {
    // Bits are removed before others are added, so a bit named in both ends up set: style 3 with
    // remove 1 and add 5 becomes 2 | 5 = 7.
    const uint32_t style = (m_exStyle & ~remove) | add;
    if (style == m_exStyle) return true;
    m_exStyle = style;
    ApplyExStyle();
    return true;
}

// Carries the style bits over to Qt's settings. kNoSortHeader is not among them; OnColumnClick
// reads it at each click, so a change works without any setup.
void CListViewEx::ApplyExStyle() {
    setShowGrid((m_exStyle & kGridLines) != 0);
    horizontalHeader()->setSectionsMovable((m_exStyle & kHeaderDragDrop) != 0);
    setSelectionBehavior((m_exStyle & kFullRowSelect) != 0 ? QAbstractItemView::SelectRows
                                                           : QAbstractItemView::SelectItems);
}

void CListViewEx::OnColumnClick(int column) {
    if ((m_exStyle & kNoSortHeader) != 0) return;
    // Stays in scope until the sort has finished.
    CWaitCursor wait;
    m_model->SortByColumn(column);
}

// ---- Columns -------------------------------------------------------------------------------------------

void CListViewEx::SetColumns(std::vector<CListColumn> columns) {
    m_model->SetColumns(std::move(columns));
    // Read back from the model because the argument has been moved from.
    const std::vector<CListColumn>& set = m_model->GetColumns();
    for (size_t column = 0; column < set.size(); ++column)
        horizontalHeader()->resizeSection(static_cast<int>(column), ColumnPixels(set[column]));
}

// A width of kTitleWidth is a marker, not a size: the column is then made as wide as its title in
// the current font plus padding. Any other value is taken as pixels.
int CListViewEx::ColumnPixels(const CListColumn& column) const {
    if (column.width != CListColumn::kTitleWidth) return column.width;
    return fontMetrics().horizontalAdvance(ui::FromAnsi(column.title)) + CListColumn::kTitlePadding;
}

bool CListViewEx::SetColumns(const std::string& spec) {
    SetColumns(ParseColumnSpec(spec));
    return true;
}

bool CListViewEx::LoadColumns(uint32_t id) {
    const std::string spec = kernel::LoadResString(id);
    // A missing or empty string leaves the present columns untouched.
    if (spec.empty()) return false;
    return SetColumns(spec);
}

int CListViewEx::InsertColumn(int index, CListColumn column) {
    // Measured before the column is moved into the model, since its title may be gone afterwards.
    const int pixels = ColumnPixels(column);
    // The position returned by the model, not the one asked for, decides which section is resized.
    const int at = m_model->InsertColumn(index, std::move(column));
    horizontalHeader()->resizeSection(at, pixels);
    return at;
}

std::string CListViewEx::GetColumnText(int column) const {
    // Tested before the cast, which would turn a negative index into a huge one.
    if (column < 0) return {};
    return std::string(m_model->GetColumnTitle(static_cast<size_t>(column)).substr(0, kMaxColumnText));
}

// Lists the model's column numbers from left to right as displayed. After the third of three
// columns is dragged to the front the result is 2, 0, 1.
std::vector<size_t> CListViewEx::GetColumnOrder() const {
    std::vector<size_t> order;
    const QHeaderView* header = horizontalHeader();
    const int count = static_cast<int>(m_model->GetColumnCount());
    for (int visual = 0; visual < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        // logicalIndex gives -1 when the header has no such section; the column then counts as
        // unmoved.
        order.push_back(static_cast<size_t>(logical < 0 ? visual : logical));
    }
    return order;
}

// ---- Text, clipboard, file -----------------------------------------------------------------------------

CListTextMetrics CListViewEx::TextMetrics() const {
    const QFontMetricsF metrics(font());
    std::array<float, 256> advance{};
    // Builds a table of widths indexed by byte value, each byte converted and measured alone.
    // Widths looked up from it therefore leave out kerning between neighbours.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        advance[static_cast<size_t>(byte)] =
            static_cast<float>(metrics.horizontalAdvance(ui::FromAnsi(std::string_view(&c, 1))));
    }
    // The automatic sizing leaves the item delegate's text margin on both sides.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // The byte widths come from the list's own font, the average character width from the
    // application's font.
    return CListTextMetrics(advance, QFontMetrics(QApplication::font()).averageCharWidth(), margin);
}

// Builds the export text for Copy and Save As, and as a side effect resizes the visible columns to
// their automatic widths. Without columns it returns nothing and changes nothing. The widths are
// computed from the model as a whole, even when only the selected rows are written.
std::optional<std::string> CListViewEx::GetListText(bool selectedOnly) {
    if (m_model->GetColumnCount() == 0) return std::nullopt;
    const CListTextMetrics metrics = TextMetrics();
    const std::vector<int> widths = AutoSizeColumns(*m_model, metrics);
    QHeaderView* header = horizontalHeader();
    // Has to precede the loop below, which reads the widths back from the header.
    for (size_t column = 0; column < widths.size(); ++column)
        header->resizeSection(static_cast<int>(column), widths[column]);
    const std::vector<size_t> order = GetColumnOrder();
    std::vector<int> characters;
    characters.reserve(order.size());
    // Filled in display order, so characters[i] belongs to column order[i]; BuildListText gets
    // both and they must stay in step.
    for (const size_t column : order)
        characters.push_back(metrics.CharacterWidth(header->sectionSize(static_cast<int>(column))));
    const std::vector<size_t> rows = selectedOnly ? GetSelectedRows() : AllRows(m_model->GetRowCount());
    return BuildListText(*m_model, order, characters, rows);
}

// Returns the selected rows in ascending order, each once. Without full-row selection, several
// ranges can touch one row: ranges 4 to 5 and 2 to 4 collect 4, 5, 2, 3, 4 and come out as 2, 3,
// 4, 5.
std::vector<size_t> CListViewEx::GetSelectedRows() const {
    std::vector<size_t> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(static_cast<size_t>(row));
    std::sort(rows.begin(), rows.end());
    // unique only drops neighbouring duplicates, so the sort has to come first.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void CListViewEx::OnEditCopy() {
    if (!selectionModel()->hasSelection()) return;
    const std::optional<std::string> text = GetListText(true);
    // With no columns there is no text, and the clipboard keeps what it had.
    if (!text) return;
    QApplication::clipboard()->setText(ui::FromAnsi(*text));
}

std::string CListViewEx::ProposedFileName(const std::string& caption) {
    // Keeps the part before the first colon, so "Layers: Plan" proposes "Layers". Without a colon
    // find returns npos and the whole caption is used.
    return caption.substr(0, caption.find(':'));
}

void CListViewEx::OnFileSaveAs() {
    const CListViewDialogs dialogs = DialogsWithDefaults();
    const std::optional<std::string> path =
        dialogs.askSavePath(this, ProposedFileName(ui::ToAnsi(GetFrameCaption())));
    // No path means the user cancelled, so nothing is built and the column widths stay.
    if (!path) return;
    uint32_t error = 0;
    {
        // The inner block ends the wait cursor before an error box can open.
        CWaitCursor wait;
        error = SaveListText(*path);
    }
    OnListRefresh();  // the text build sized the columns
    if (error != 0) {
        const CZEB_String reason = CZEB_Win32ErrorText(error);
        // The resource text serves as the format string, so it must take exactly two strings: the
        // path first, then the reason.
        dialogs.showError(this, kernel::FormatC(kernel::LoadResString(kListSaveFailedText).c_str(),
                                                path->c_str(), reason.GetString()));
    }
}

uint32_t CListViewEx::SaveListText(const std::string& path) {
    // The text is written as UTF-8, though it is built in the ANSI code page. A list without
    // columns gives an empty file rather than an error. The array must outlive the save call,
    // which gets a view of its bytes.
    const QByteArray bytes = ui::FromAnsi(GetListText(false).value_or(std::string())).toUtf8();
    return CZEB_SaveBytes(
        CZEB_FileSystem::Current(),
        {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())}, path);
}

// Header and cells paint in separate viewports, so both need an update. Qt schedules the repaint
// rather than doing it here.
void CListViewEx::OnListRefresh() {
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

// Takes the title of the nearest enclosing dock or MDI child, or of the top-level window if there
// is neither. SetFrameCaption searches the same way, so both work on the same title; change them
// together.
QString CListViewEx::GetFrameCaption() const {
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
        if (qobject_cast<QDockWidget*>(widget) || dynamic_cast<ui::CMDIChildWnd*>(widget))
            return widget->windowTitle();
    return window()->windowTitle();
}

void CListViewEx::SetFrameCaption(const QString& caption) {
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (qobject_cast<QDockWidget*>(widget) || dynamic_cast<ui::CMDIChildWnd*>(widget)) {
            widget->setWindowTitle(caption);
            return;
        }
    }
    window()->setWindowTitle(caption);
}

// ---- Keys ----------------------------------------------------------------------------------------------

// The frame's route never reaches a docked list, so the list takes Copy and Select All from the keyboard
// itself while it has the focus, ahead of the frame's shortcuts.
bool CListViewEx::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent then turns into a command. Otherwise a matching shortcut would consume
            // it.
            event->accept();
            return true;
        }
    }
    return ui::CMessageReceiver<QTableView>::event(event);
}

void CListViewEx::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // Returning without the base call matters: QTableView has its own handling of Copy, which
        // would put the current cell's text on the clipboard.
        ui::SendCommand(*this, ID_EDIT_COPY);
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        ui::SendCommand(*this, ID_EDIT_SELECT_ALL);
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---- Dialogs -------------------------------------------------------------------------------------------

CListViewDialogs CListViewEx::DialogsWithDefaults() const {
    // Works on a copy, so dialogs supplied in m_dialogs are kept and just the unset ones get a
    // default. m_dialogs itself doesn't change, and a replacement made later is picked up by the
    // next call.
    CListViewDialogs dialogs = m_dialogs;
    if (!dialogs.askSavePath) {
        dialogs.askSavePath = [](QWidget* parent, const std::string& proposed) -> std::optional<std::string> {
            QFileDialog dialog(parent);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setNameFilter(ui::FromAnsi(QtFileFilter(kernel::LoadResString(kListSaveFilterText))));
            // Added when the typed name has no extension: "report" becomes "report.txt".
            dialog.setDefaultSuffix("txt");
            dialog.selectFile(ui::FromAnsi(proposed));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
            return ui::ToAnsi(dialog.selectedFiles().front());
        };
    }
    if (!dialogs.showError) {
        dialogs.showError = [](QWidget* parent, const std::string& text) {
            QMessageBox::warning(parent, Text(kAppTitleText), ui::FromAnsi(text));
        };
    }
    if (!dialogs.askOkCancel) {
        dialogs.askOkCancel = [](QWidget* parent, const std::string& text) {
            // Closing the box counts as Cancel, so only a press of OK gives true.
            return QMessageBox::warning(parent, Text(kAppTitleText), ui::FromAnsi(text),
                                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        };
    }
    AddPrintDialogDefaults(dialogs);
    return dialogs;
}
