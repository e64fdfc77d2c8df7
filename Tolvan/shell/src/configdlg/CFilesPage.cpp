// The Files page: its ten rows, the location edit that stores what is typed, and Browse.
#include "shell/configdlg/CFilesPage.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "TolvanCore/CZEB_FilePaths.h"
#include "config/CConfiguration.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CFileDialogs.h"
#include "shell/CFilterEdit.h"
#include "shell/ShellMessages.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "shell/configdlg/CXmlLayerDataDlg.h"
#include "ui/AnsiText.h"

namespace {

// Edits ten paths of the configuration, seven files and three folders, through one table that ties
// each list row to a string member. The current row decides which member the edit and the Browse
// button work on. Typed and browsed text both pass through OnLocationEdited, which stores the
// text, reports a change and updates the row. The list hands its keyboard focus to the edit, and
// the edit sends its arrow keys back as messages that move the current row.
constexpr uint32_t kSelectFolderId = 36044;  // "Select %s"
// Item data role for the row's key, from which CurrentKey and Find get back to the table entry.
constexpr int kKeyRole = Qt::UserRole;

}  // namespace

// The order here is also the order of the list: the constructor adds one item for each entry, and
// SetConfig addresses the items by the same index. A file row needs two ids because its key is
// also the string id of the Browse filter; a folder row has no filter and uses one id for both.
const std::vector<CFilesPageRows::Row>& CFilesPageRows::Rows() {
    static const std::vector<Row> rows = {
        {36045, 33477, &CConfiguration::SymbolFile, false},
        {36046, 33478, &CConfiguration::QuickSymbolFile, false},
        {36047, 33479, &CConfiguration::LineStyleFile, false},
        {36048, 33480, &CConfiguration::FontFile, false},
        {36049, 33481, &CConfiguration::DatabaseFormatFile, false},
        {36050, 33482, &CConfiguration::ValidationTableFile, false},
        {36051, 33483, &CConfiguration::LayerNamesFile, false},
        {33484, 33484, &CConfiguration::DefaultDocDir, true},
        {33485, 33485, &CConfiguration::RedlineDocDir, true},
        {33588, 33588, &CConfiguration::QueryDocDir, true},
    };
    return rows;
}

// Returns a pointer into the static table, so callers may keep it. A key that is not in the table
// gives null, as does the 0 that CurrentKey returns when no row is current.
const CFilesPageRows::Row* CFilesPageRows::Find(uint32_t key) {
    for (const Row& row : Rows())
        if (row.key == key) return &row;
    return nullptr;
}

// Returns true only when the member got a new value, which tells the caller whether to report a
// change. An unknown key or an equal text leaves the configuration untouched.
bool CFilesPageRows::Store(CConfiguration& configuration, uint32_t key, const std::string& text) {
    const Row* row = Find(key);
    if (!row) return false;
    CZEB_String& field = configuration.*row->member;
    if (field == text.c_str()) return false;
    field = text.c_str();
    // The flag spoke for the previous path, so a new layer names file has to clear it.
    if (row->member == &CConfiguration::LayerNamesFile) configuration.LayerFileLoaded = 0;
    return true;
}

// A folder row builds its title from its own label and ignores the title passed in. A file row
// uses that title and splits the location into folder and file name for the question.
bool CFilesPageRows::Browse(CConfigPrompts& prompts, const Row& row, const std::string& location,
                            const std::string& title, std::string& chosen) {
    const std::string label = kernel::LoadResString(row.labelId);
    if (row.folder) {
        return prompts.ChooseFolder(
            kernel::FormatC(kernel::LoadResString(kSelectFolderId).c_str(), label.c_str()), location, chosen);
    }
    CFileQuestion question;
    question.title = title;
    question.filter = QtFileFilter(kernel::LoadResString(row.key));
    question.folder = CZEB_StripFileName(location);
    question.fileName = CZEB_StripDirectory(location);
    return prompts.ChooseOpenFile(question, chosen);
}

CFilesPage::CFilesPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    m_list = Named(new QTreeWidget(this), kListId);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({Text(33567), Text(33568)});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, kColumnWidth);
    m_list->setColumnWidth(1, kColumnWidth);
    for (const CFilesPageRows::Row& row : CFilesPageRows::Rows()) {
        auto* item = new QTreeWidgetItem(m_list, {Text(row.labelId), " "});
        item->setData(0, kKeyRole, row.key);
    }
    m_list->installEventFilter(this);
    m_edit = Named(new CFilterEdit(this), kEditId);
    // Up and Down typed in the edit reach the page through OnMessage.
    m_edit->notifyArrows = true;
    m_browse = MakeButton(kBrowseId, 36042);
    m_xml = MakeButton(kXmlId, 36043);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(36040), this), 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0, 1, 2);
    grid->addWidget(new QLabel(Text(36041), this), 2, 0, 1, 2);
    grid->addWidget(m_edit, 3, 0);
    grid->addWidget(m_browse, 3, 1);
    grid->addWidget(m_xml, 4, 1);

    connect(m_list, &QTreeWidget::currentItemChanged, this, &CFilesPage::OnRowChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CFilesPage::OnBrowse);
    connect(m_edit, &QLineEdit::textEdited, this, &CFilesPage::OnLocationEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &CFilesPage::OnBrowse);
    connect(m_browse, &QPushButton::clicked, this, &CFilesPage::OnBrowse);
    connect(m_xml, &QPushButton::clicked, this, &CFilesPage::OnXmlLayerData);
}

void CFilesPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    const std::vector<CFilesPageRows::Row>& rows = CFilesPageRows::Rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const CZEB_String* value =
            configuration ? &(configuration->*rows[static_cast<size_t>(i)].member) : nullptr;
        SetLocation(i, value ? ui::FromAnsi(value->GetString()) : QStringLiteral(" "));
    }
    if (!configuration) {
        m_edit->clear();
        return;
    }
    // Clearing the current item first makes the next line raise currentItemChanged even if row 0
    // was current before. Without it the edit could keep the text of the previous configuration.
    m_list->setCurrentItem(nullptr);
    m_list->setCurrentItem(m_list->topLevelItem(0));
    FocusEdit();
}

void CFilesPage::SetLocation(int row, const QString& text) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item) return;
    item->setText(1, text);
    // A location wider than its column widens the column.
    const int needed = m_list->fontMetrics().horizontalAdvance(text) + 5 + 2 * m_list->indentation();
    // The column is only widened here; a shorter text leaves it as it is. A text 300 pixels wide
    // with an indentation of 20 needs 300 + 5 + 40 = 345.
    if (needed > m_list->columnWidth(1)) m_list->setColumnWidth(1, needed);
}

uint32_t CFilesPage::CurrentKey() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->data(0, kKeyRole).toUInt() : 0;
}

void CFilesPage::OnRowChanged() {
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!m_config || !item) return;
    // The row's location goes into the edit, the caret at its end; the same text stays as it is.
    if (m_edit->text() != item->text(1)) {
        m_edit->setText(item->text(1));
        m_edit->end(false);
    }
}

void CFilesPage::OnLocationEdited(const QString& text) {
    QTreeWidgetItem* item = m_list->currentItem();
    if (!m_config || !item) return;
    if (CFilesPageRows::Store(*m_config, CurrentKey(), ui::ToAnsi(text))) NotifyChanged();
    // The row follows the edit even when Store found nothing to change.
    SetLocation(m_list->indexOfTopLevelItem(item), text);
}

void CFilesPage::OnBrowse() {
    const CFilesPageRows::Row* row = CFilesPageRows::Find(CurrentKey());
    if (!m_config || !row) return;
    std::string chosen;
    const bool ok = CFilesPageRows::Browse(Prompts(), *row, ui::ToAnsi(m_list->currentItem()->text(1)),
                                           ui::ToAnsi(m_browse->text()), chosen);
    if (ok) {
        m_edit->setText(ui::FromAnsi(chosen));
        // setText does not raise textEdited, so the chosen path is stored by a direct call.
        OnLocationEdited(m_edit->text());
    }
    // A cancelled folder dialog still gives the edit the focus; a cancelled file dialog does not.
    if (ok || row->folder) FocusEdit();
}

void CFilesPage::OnXmlLayerData() {
    if (!m_config) return;
    CXmlLayerDataDlg dialog(*m_config, Prompts(), this);
    dialog.exec();
    // The imported names belong to the configuration now: the dialog's Apply takes them to the view.
    if (dialog.Imported()) NotifyChanged();
}

void CFilesPage::FocusEdit() {
    m_edit->setFocus();
    m_edit->end(false);
}

// Moves the current row by one. At either end the new index has no item, so the row stays: Up on
// row 0 asks for row -1. The caret returns to the end of the edit in both cases.
intptr_t CFilesPage::OnMessage(uint32_t message, uintptr_t, intptr_t) {
    if (message != WM_EDIT_ARROW_UP && message != WM_EDIT_ARROW_DOWN) return 0;
    const int row =
        m_list->indexOfTopLevelItem(m_list->currentItem()) + (message == WM_EDIT_ARROW_UP ? -1 : 1);
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) m_list->setCurrentItem(item);
    FocusEdit();
    return 0;
}

// The focus moves only while the edit is enabled, as a disabled widget cannot take it. The event
// itself still goes on to the base class.
bool CFilesPage::eventFilter(QObject* watched, QEvent* event) {
    // The list never keeps the keyboard: what is typed goes to the location edit.
    if (watched == m_list && event->type() == QEvent::FocusIn && m_edit->isEnabled()) FocusEdit();
    return CConfigPage::eventFilter(watched, event);
}
