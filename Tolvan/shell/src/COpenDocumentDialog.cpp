// The open dialog with its configuration list, and the Select Configuration dialog.
#include "shell/COpenDocumentDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Shows the two dialogs in which a configuration is picked. The open dialog adds a configuration
// list to Qt's own file dialog and passes each selection to its COpenDocumentChoice, which may
// answer with a folder to move to. After it closes, exec stores the filter used and GetResult
// joins file and configuration into one text. The second dialog only lists the configuration names
// and keeps the one chosen when it is accepted.
constexpr uint32_t kConfigurationLabel = 34703, kGraphicsFilter = 34704, kDatabaseFilter = 34705,
                   kAllFilesFilter = 61442;
constexpr uint32_t kSelectCaption = 34706, kSelectPrompt = 34707, kCancelLabel = 34709, kHelpLabel = 34708;

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// A filter shown by its name alone (the dialog hides the patterns after it), matching `patterns`.
QString Filter(uint32_t nameId, const char* patterns) {
    return Text(nameId) + " (" + QLatin1String(patterns) + ")";
}

}  // namespace

COpenDocumentDialog::COpenDocumentDialog(kernel::Profile& profile, const QString& title, QWidget* parent,
                                         ModifiersSource modifiers)
    : QFileDialog(parent, title),
      m_choice(profile),
      m_modifiers(modifiers ? std::move(modifiers)
                            : [] { return QGuiApplication::queryKeyboardModifiers(); }),
      m_list(new QComboBox(this)) {
    // Needed for the code below: only Qt's own dialog has a layout to which the configuration list
    // can be added.
    setOption(DontUseNativeDialog);
    setOption(HideNameFilterDetails);
    setFileMode(ExistingFile);
    setAcceptMode(AcceptOpen);
    // Sets copied from Windows name their files in either case (PLAN.GRF).
    setFilter(filter() & ~QDir::CaseSensitive);
    // The order counts, because the profile remembers a filter by its place here, starting from 1.
    const QStringList filters = {Filter(kGraphicsFilter, "*.grf"), Filter(kDatabaseFilter, "*.dbg"),
                                 Filter(kAllFilesFilter, "*")};
    setNameFilters(filters);
    // The stored index 2 selects filters[1], the database filter.
    selectNameFilter(filters.value(m_choice.GetInitialFilterIndex() - 1));

    auto* label = new QLabel(Text(kConfigurationLabel), this);
    label->setBuddy(m_list);
    m_list->setObjectName(QString::number(kConfigurationListId));
    for (const std::string& name : m_choice.GetConfigurationList())
        m_list->addItem(ui::FromAnsi(name));
    // The list goes into a new row under the dialog's own controls. With another kind of layout it
    // is not placed, but the selection logic still works.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(m_list, row, 1);
    }
    m_list->setCurrentIndex(m_choice.GetInitialSelection());
    // Called by hand before the signal is connected, so the starting configuration is applied
    // exactly once, even when setCurrentIndex changes nothing and would send no signal.
    OnSelect(m_list->currentIndex());
    connect(m_list, &QComboBox::currentIndexChanged, this, &COpenDocumentDialog::OnSelect);
}

void COpenDocumentDialog::OnSelect(int index) {
    // Read at the moment of the choice: holding Ctrl selects a configuration without leaving the
    // current folder.
    const bool ctrl = (m_modifiers() & Qt::ControlModifier) != 0;
    const std::optional<std::string> folder =
        m_choice.OnSelect(index, ui::ToAnsi(m_list->currentText()), ctrl);
    if (!folder) return;
    setDirectory(ui::FromAnsi(*folder));
    // Clears the file name, which belonged to the folder just left.
    selectFile(QString());
}

int COpenDocumentDialog::exec() {
    const int result = QFileDialog::exec();
    // The selected filter comes back as it is shown: its name without the patterns after it.
    const QString selected = selectedNameFilter();
    const QStringList filters = nameFilters();
    int index = 0;
    for (int i = 0; i < filters.size(); ++i) {
        // Accepts the full filter text or the bare name followed by its patterns. If the second
        // filter matches, index is 1 and 2 is stored; without a match the first filter is stored.
        if (filters[i] == selected || filters[i].startsWith(selected + " (")) index = i;
    }
    // Stored after a cancel too, so the filter is remembered whether or not a file was opened.
    m_choice.StoreFilterIndex(index + 1);
    return result;
}

QString COpenDocumentDialog::GetResult() const {
    // After a cancel the file part is empty, and the result starts with the comma. Callers must
    // check the result of exec() first.
    const QString file = result() == Accepted ? selectedFiles().value(0) : QString();
    return file + ", " + ui::FromAnsi(m_choice.GetConfiguration());
}

CSelectConfigurationDlg::CSelectConfigurationDlg(const kernel::Profile& profile, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(Text(kSelectCaption));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(Text(kSelectPrompt), this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    m_list->setObjectName(QString::number(kListId));
    // Switched on before the names are added, so they appear in sorted order and row 0 below is
    // the first by name, not the first in the profile.
    m_list->setSortingEnabled(true);
    std::vector<std::string> names;
    kernel::GetProfileList(profile, kernel::LoadResString(128), "Configuration Names", &names);
    for (const std::string& name : names)
        m_list->addItem(ui::FromAnsi(name));
    // Preselects an entry, so pressing OK at once gives a configuration. An empty list has no row
    // to select.
    if (m_list->count() > 0) m_list->setCurrentRow(0);
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    QPushButton* cancel = buttons->addButton(Text(kCancelLabel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    // Help (9) has nothing to show and does nothing.
    QPushButton* help = buttons->addButton(Text(kHelpLabel), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("9"));
    // OK has the accept role and Cancel the reject role, so the button box reports them through
    // these two signals; Help raises neither and leaves the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectConfigurationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectConfigurationDlg::reject);
    layout->addWidget(buttons);
}

void CSelectConfigurationDlg::accept() {
    const QListWidgetItem* item = m_list->currentItem();
    // The current item can be deselected while it stays current, so both are checked. With nothing
    // selected the dialog is still accepted, with an empty name.
    m_chosen = item != nullptr && item->isSelected() ? ui::ToAnsi(item->text()) : std::string();
    QDialog::accept();
}
