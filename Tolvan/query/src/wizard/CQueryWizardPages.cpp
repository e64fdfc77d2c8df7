// The Query Wizard's pages of names and choices: the shared page, the name (1), the record type (2),
// the actions (4), the scope (5) and the summary with its Finish (7).
#include "query/wizard/CQueryWizardPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "kernel/StringTable.h"
#include "query/QueryStrings.h"
#include "query/wizard/CQuerySummary.h"
#include "query/wizard/CQueryWizard.h"
#include "query/wizard/QueryWizardKeys.h"
#include "query/wizard/QueryWizardStrings.h"
#include "shell/CListCtrlPlus.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"
#include "wizard/WizardControls.h"

using namespace wizard_controls;

namespace {

// The page's picture, drawn from its bitmap resource into the static's rectangle.
class CWizardPicture final : public QWidget {
  public:
    // The size is fixed because paintEvent draws the bitmap into the whole widget, and a layout
    // could otherwise stretch it.
    explicit CWizardPicture(std::uint16_t bitmap) : m_bitmap(bitmap) {
        setObjectName(QStringLiteral("1004"));
        setFixedSize(kWidth, kHeight);
    }
    static constexpr int kWidth = 80;
    static constexpr int kHeight = 200;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        DrawDibResource(m_bitmap, painter, rect());
    }

  private:
    const std::uint16_t m_bitmap;
};

// The summary's read-only edit, which drops its selection when it gets the focus.
class CSummaryEdit final : public QTextEdit {
  protected:
    void focusInEvent(QFocusEvent* event) override {
        // The base class handles the focus first, so that a selection it leaves is dropped too.
        QTextEdit::focusInEvent(event);
        QTextCursor cursor = textCursor();
        // The caret stays where it is. The cursor is a copy and takes effect only when it is set
        // back.
        cursor.clearSelection();
        setTextCursor(cursor);
    }
};

}  // namespace

// ---- the shared page

CQueryWizardPage::CQueryWizardPage(CQueryWizard& wizard, int page)
    : m_wizard(wizard), m_query(wizard.GetQueryFile()), m_body(new QWidget), m_page(page) {
    setObjectName(QString::number(QueryWizardDialogId(page)));
    setWindowTitle(Text(QueryWizardStrings::kPageCaption));
    // The picture stands on the left and the body fills the rest. Each derived page puts its own
    // layout on Body(), not on the page, which already has this one.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new CWizardPicture(QueryWizardPicture(page)), 0, Qt::AlignTop);
    layout->addWidget(m_body, 1);
}

// QWizard calls this for Next and Finish but not for Back. A page whose choices must outlast a
// Back has to store them as they change, as the actions page does.
bool CQueryWizardPage::validatePage() {
    Leave();
    return true;
}

// QWizard asks this whenever it needs the following page, so the answer may change while the user
// is still choosing.
int CQueryWizardPage::nextId() const {
    return NextPage();
}

int CQueryWizardPage::NextPage() const {
    // Both conditions are false here. The scope page supplies the first from its find choice, and
    // the actions page the second from its report box.
    return NextQueryWizardPage(m_page, false, false);
}

// Goes through the wizard's service, so a caller can replace the message box.
void CQueryWizardPage::Message(const std::string& text) {
    m_wizard.GetServices().message(&m_wizard, text);
}

// ---- page 1: name and description

CQW_1::CQW_1(CQueryWizard& wizard)
    : CQueryWizardPage(wizard, kQueryPageName),
      m_rules(Query()),
      m_name(Named(new QLineEdit, 1000)),
      m_description(Named(new QLineEdit, 1001)),
      m_directory(Named(new QLineEdit, 1161)) {
    // The directory is derived from the name and only shown.
    m_directory->setReadOnly(true);
    auto* browse = Named(new QPushButton(QStringLiteral("...")), 1013);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(browse);
    auto* form = new QFormLayout(Body());
    form->addRow(Text(QueryWizardStrings::kNameLabel), nameRow);
    form->addRow(Text(QueryWizardStrings::kDescriptionLabel), m_description);
    form->addRow(Text(QueryWizardStrings::kDirectoryLabel), m_directory);
    // textChanged is also emitted for setText, so a name chosen with Browse refreshes the
    // directory as typing does.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        RefreshDirectory();
        emit completeChanged();
    });
    // The query is looked up when the user leaves the edit or presses Enter, not at each key.
    connect(m_name, &QLineEdit::editingFinished, this, [this] { ApplyName(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });

    // The query the wizard was opened on is loaded at the start.
    const std::string initial = query_keys::Text(Query(), CQueryFile::kInitialQuery);
    if (!initial.empty()) {
        m_name->setText(ui::FromAnsi(initial));
        // Loading here, in the constructor, means the other pages find the opened query's values
        // from their first Enter on.
        query_keys::SetText(Query(), CQueryFile::kName, initial);
        m_rules.ApplyName(initial);
    }
}

void CQW_1::Enter() {
    Fill();
    // Fill blocks the name's signals, so the directory has to be refreshed by hand.
    RefreshDirectory();
}

// Stores the name as typed. The rules replace it with the full path once it is applied.
void CQW_1::Leave() {
    query_keys::SetText(Query(), CQueryFile::kName, ui::ToAnsi(m_name->text()));
    query_keys::SetText(Query(), CQueryFile::kDescription, ui::ToAnsi(m_description->text()));
}

void CQW_1::Fill() {
    // Keeps textChanged from running for a text that comes from the query. That also silences
    // completeChanged, which is therefore emitted below.
    const QSignalBlocker blocker(m_name);
    m_name->setText(ui::FromAnsi(query_keys::Text(Query(), CQueryFile::kName)));
    m_description->setText(ui::FromAnsi(query_keys::Text(Query(), CQueryFile::kDescription)));
    emit completeChanged();
}

void CQW_1::RefreshDirectory() {
    m_directory->setText(ui::FromAnsi(m_rules.CurrentDirectory(ui::ToAnsi(m_name->text()))));
}

void CQW_1::ApplyName() {
    // The typed description must be in the query before Fill reads it back, or a new name would
    // wipe it out. When a file is loaded, its own description takes the place of the typed one.
    Leave();
    switch (m_rules.ApplyName(ui::ToAnsi(m_name->text()))) {
        case CQueryNameRules::Applied::NoName:
            // Without a file name the typed text is left as it stands.
            return;
        case CQueryNameRules::Applied::LoadFailed:
            Message(kernel::LoadResString(QueryStrings::kErrorRetrievingQuery));
            return;
        // New, Kept and Loaded all end with the full path in the query, which the edit now shows.
        default:
            Fill();
            RefreshDirectory();
    }
}

void CQW_1::Browse() {
    // The dialog starts in the current directory with the name's file name.
    const std::string name = ui::ToAnsi(m_name->text());
    // With "sub\a" the file name part is "a". Without a separator find_last_of gives npos, and
    // adding 1 wraps it to 0, so the whole name is taken.
    const std::string start = m_rules.CurrentDirectory(name) + name.substr(name.find_last_of("/\\") + 1);
    const std::optional<std::string> chosen = Wizard().GetServices().chooseFile(
        &Wizard(), kernel::LoadResString(QueryStrings::kQueryFileFilter), ".QRY", start);
    if (!chosen) return;
    m_name->setText(ui::FromAnsi(*chosen));
    // setText does not emit editingFinished, so the chosen file is applied here.
    ApplyName();
}

// The rules apply the name once more, so Next works even if the name was never applied before. A
// load or save that fails shows its message and keeps the user on this page.
bool CQW_1::validatePage() {
    switch (m_rules.Next(ui::ToAnsi(m_name->text()), ui::ToAnsi(m_description->text()))) {
        case CQueryNameRules::NextResult::LoadFailed:
            Message(kernel::LoadResString(QueryStrings::kErrorRetrievingQuery));
            return false;
        case CQueryNameRules::NextResult::SaveFailed:
            Message(kernel::LoadResString(QueryWizardStrings::kErrorSaving));
            return false;
        case CQueryNameRules::NextResult::Go:
            break;
    }
    // The name in the query is now the full path, and the edit shows it when the user comes back.
    Fill();
    return true;
}

// A folder alone, such as "sub/", is not enough to go on.
bool CQW_1::isComplete() const {
    return CQueryNameRules::HasFileName(ui::ToAnsi(m_name->text()));
}

// ---- page 2: database format and record type

CQW_2::CQW_2(CQueryWizard& wizard)
    : CQueryWizardPage(wizard, kQueryPageFormat),
      m_rules(Query()),
      m_list(Named(new CListCtrlPlus, 1014)),
      m_path(Named(new QLineEdit, 1015)) {
    auto* browse = Named(new QPushButton(QStringLiteral("...")), 1013);
    m_list->SetAutoColumnWidth(false);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({Text(QueryWizardStrings::kIdHeading), Text(QueryWizardStrings::kNameHeading)});
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 30);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    auto* layout = new QVBoxLayout(Body());
    layout->addWidget(new QLabel(Text(QueryWizardStrings::kFormatLabel)));
    layout->addLayout(pathRow);
    layout->addWidget(new QLabel(Text(QueryWizardStrings::kRecordTypesLabel)));
    layout->addWidget(m_list, 1);
    // Typing empties the list until the edit loses the focus.
    connect(m_path, &QLineEdit::textEdited, this, [this] {
        // The path is kept at each key, but the format is not loaded from a half-typed one. The
        // empty list also disables Next through isComplete.
        Leave();
        m_rows.clear();
        FillRows();
    });
    connect(m_path, &QLineEdit::editingFinished, this, [this] { ListRecordTypes(); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { emit completeChanged(); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The rows are sorted, not the items, so m_rows stays the one source of the list's order.
        CQueryFormatRules::Sort(m_rows, column);
        FillRows();
    });
}

// The path shown may be the default format. Leave then stores it as the query's own, so it also
// appears in the summary.
void CQW_2::Enter() {
    m_path->setText(ui::FromAnsi(m_rules.FormatPath()));
    ListRecordTypes();
}

void CQW_2::Leave() {
    m_rules.SetFormatPath(ui::ToAnsi(m_path->text()));
}

// Loads the format that the query names at this moment, so a newly typed or chosen path must be
// stored with Leave first.
void CQW_2::ListRecordTypes() {
    m_rows = m_rules.RecordTypes();
    FillRows();
}

void CQW_2::FillRows() {
    // Clearing and selecting would emit itemSelectionChanged several times. One completeChanged at
    // the end takes their place.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    // The selection is restored from the record type kept in the query, as clear removes the items
    // together with their selection.
    const std::optional<std::uint16_t> selected = m_rules.SelectedRecordType();
    for (const QueryRecordTypeRow& row : m_rows) {
        auto* item = new QTreeWidgetItem(m_list, {QString::number(row.id), ui::FromAnsi(row.name)});
        item->setData(0, Qt::UserRole, row.id);
        if (selected && *selected == row.id) {
            item->setSelected(true);
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
        }
    }
    emit completeChanged();
}

void CQW_2::Browse() {
    const std::optional<std::string> chosen = Wizard().GetServices().chooseFile(
        &Wizard(), kernel::LoadResString(QueryWizardStrings::kFormatFileFilter), ".fmt",
        ui::ToAnsi(m_path->text()));
    if (!chosen) return;
    m_path->setText(ui::FromAnsi(*chosen));
    // setText emits neither textEdited nor editingFinished, so the path is stored and the types
    // are listed here.
    Leave();
    ListRecordTypes();
}

bool CQW_2::validatePage() {
    Leave();
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) return false;
    const auto id = static_cast<std::uint16_t>(selected.front()->data(0, Qt::UserRole).toUInt());
    // The item carries only the id. The row is looked up again because Next stores the name along
    // with it.
    for (const QueryRecordTypeRow& row : m_rows)
        if (row.id == id) m_rules.Next(row);
    return true;
}

bool CQW_2::isComplete() const {
    return !m_list->selectedItems().isEmpty();
}

// ---- page 4: actions

CQW_4::CQW_4(CQueryWizard& wizard)
    : CQueryWizardPage(wizard, kQueryPageActions),
      m_hilite(Named(new QCheckBox(Text(QueryWizardStrings::kHilite)), 1013)),
      m_locate(Named(new QCheckBox(Text(QueryWizardStrings::kLocate)), 1010)),
      m_report(Named(new QCheckBox(Text(QueryWizardStrings::kReport)), 1014)) {
    auto* layout = new QVBoxLayout(Body());
    for (QCheckBox* box : {m_hilite, m_locate, m_report}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] {
            // Each change is stored at once, so it is kept even when the user leaves with Back.
            Leave();
            emit completeChanged();
        });
    }
    layout->addStretch(1);
}

void CQW_4::Enter() {
    const QueryActions actions = QueryActions::Read(Query());
    // Without the blockers the first setChecked could run Leave and write the other two boxes in
    // their old state. The single Leave below writes all three together.
    const QSignalBlocker hilite(m_hilite), locate(m_locate), report(m_report);
    m_hilite->setChecked(actions.hilite);
    m_locate->setChecked(actions.locate);
    m_report->setChecked(actions.report);
    Leave();
    emit completeChanged();
}

void CQW_4::Leave() {
    QueryActions{m_hilite->isChecked(), m_locate->isChecked(), m_report->isChecked()}.Write(Query());
}

// A query has to do at least one thing with what it finds.
bool CQW_4::isComplete() const {
    return m_hilite->isChecked() || m_locate->isChecked() || m_report->isChecked();
}

int CQW_4::NextPage() const {
    // The box itself is asked, so the next page follows the current choice.
    return NextQueryWizardPage(kQueryPageActions, false, m_report->isChecked());
}

// ---- page 5: scope

CQW_5::CQW_5(CQueryWizard& wizard)
    : CQueryWizardPage(wizard, kQueryPageScope),
      m_entire(Named(new QRadioButton(Text(QueryWizardStrings::kEntire)), 1011)),
      m_polygons(Named(new QRadioButton(Text(QueryWizardStrings::kPolygons)), 1012)),
      m_findAll(Named(new QRadioButton(Text(QueryWizardStrings::kFindAll)), 1013)),
      m_findMatching(Named(new QRadioButton(Text(QueryWizardStrings::kFindMatching)), 1014)) {
    auto* layout = new QVBoxLayout(Body());
    // Radio buttons with the same parent exclude one another. The two groups keep the area and the
    // find choice independent, so that picking one does not clear the other.
    auto* area = new QButtonGroup(this);
    auto* find = new QButtonGroup(this);
    area->addButton(m_entire);
    area->addButton(m_polygons);
    find->addButton(m_findAll);
    find->addButton(m_findMatching);
    for (QRadioButton* button : {m_entire, m_polygons, m_findAll, m_findMatching})
        layout->addWidget(button);
    // Index 2 lies between the second and the third button, so the gap parts the two groups.
    layout->insertSpacing(2, 12);
    layout->addStretch(1);
}

// Checking one button of a group unchecks the other, so only the chosen one is set.
void CQW_5::Enter() {
    const QueryScope scope = QueryScope::Read(Query());
    (scope.entire ? m_entire : m_polygons)->setChecked(true);
    (scope.findAll ? m_findAll : m_findMatching)->setChecked(true);
}

// One button of each pair is stored, as the other is its opposite.
void CQW_5::Leave() {
    QueryScope{m_entire->isChecked(), m_findAll->isChecked()}.Write(Query());
}

int CQW_5::NextPage() const {
    // Only the choice to find matching records is passed on. The report choice has no part in
    // leaving this page.
    return NextQueryWizardPage(kQueryPageScope, m_findMatching->isChecked(), false);
}

// ---- page 7: summary and Finish

CQW_7::CQW_7(CQueryWizard& wizard)
    : CQueryWizardPage(wizard, kQueryPageSummary), m_summary(new CSummaryEdit) {
    m_summary->setObjectName(QStringLiteral("1009"));
    m_summary->setReadOnly(true);
    // A long path stays on one line and is reached by scrolling.
    m_summary->setLineWrapMode(QTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(Body());
    layout->addWidget(m_summary);
}

// The text is composed anew at each visit, so it follows changes made after going back.
void CQW_7::Enter() {
    // One tab stop at 12 dialog units: three average character widths.
    m_summary->setTabStopDistance(3.0 * m_summary->fontMetrics().averageCharWidth());
    QString text = ui::FromAnsi(QuerySummaryText(Query()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_summary->setPlainText(text);
    QTextCursor cursor = m_summary->textCursor();
    cursor.clearSelection();
    m_summary->setTextCursor(cursor);
}

// This is where Finish does its work. A false result leaves the wizard open after the message, so
// the user can go back and try again.
bool CQW_7::validatePage() {
    QueryFinishServices services;
    // The lambda holds this page, which is fine for services that last only for the call below.
    services.message = [this](const std::string& text) { Message(text); };
    services.addToWorkspace = Wizard().GetServices().addToWorkspace;
    // May be null, in which case FinishQuery adds no tool.
    services.tools = Wizard().GetServices().tools;
    return FinishQuery(Query(), services);
}
