// The customisation sheet's three pages.
#include "shell/CCustomizeDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "FrameMenus.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CBarCustomization.h"
#include "shell/CMainFrame.h"
#include "shell/CUserTools.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Builds the sheet through which the user changes the frame's toolbars and user tools while the
// frame keeps running. The handlers write straight to the frame's CBarCustomization and
// CUserTools; for toolbars they then call ApplyCustomization and refill the lists from the changed
// data. The pages depend on each other, because the toolbar list and the combo box of the commands
// page are filled together. List rows double as indexes into the stored vectors, so the lists have
// to be refilled after a change of length or order. m_filling marks a refill, so that signals
// caused by the code are not taken for user input.
QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

QPointer<CCustomizeDlg> theSheet;

// A field with a button whose menu inserts the tool macros.
QWidget* WithMacroMenu(QLineEdit* edit, uint32_t menuId) {
    // The row has no parent yet; the form layout that receives it takes ownership, and the row's
    // own layout takes in the edit and the button.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    auto* button = new QToolButton;
    button->setObjectName(QString::number(menuId));
    button->setText(">");
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    // Paired by index with ToolMacroNames(): the loop runs to the size of that list, so a macro
    // added there needs its menu text id at the same place here.
    const uint32_t names[] = {34956, 34957, 34958, 34959};
    for (size_t i = 0; i < ToolMacroNames().size(); ++i) {
        const QString macro = QString::fromLatin1(ToolMacroNames()[i]);
        // The edit is the context object, so the connection ends with it. The macro is captured by
        // value because the loop's string is gone when the menu is used; insert puts it at the
        // cursor and replaces a selection.
        QObject::connect(menu->addAction(Text(names[i])), &QAction::triggered, edit,
                         [edit, macro] { edit->insert(macro); });
    }
    button->setMenu(menu);
    layout->addWidget(button);
    return row;
}

}  // namespace

CCustomizeDlg* CCustomizeDlg::Open(CMainFrame& frame) {
    // The QPointer turns null once Qt has deleted the closed sheet, and the next call then makes a
    // new one. While a sheet exists it is raised again and the frame argument goes unused.
    if (!theSheet) {
        theSheet = new CCustomizeDlg(frame);
        theSheet->setAttribute(Qt::WA_DeleteOnClose);
    }
    theSheet->show();
    theSheet->raise();
    return theSheet;
}

// All three pages must exist before the first Fill call: FillToolBars writes to the list of the
// first page and the combo box of the second, and the combo box's signal in turn runs FillButtons.
CCustomizeDlg::CCustomizeDlg(CMainFrame& frame) : QDialog(&frame), m_frame(frame) {
    setObjectName("32964");
    setWindowTitle(Text(34941));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    tabs->addTab(MakeToolBarsPage(), Text(34942));
    tabs->addTab(MakeCommandsPage(), Text(34943));
    tabs->addTab(MakeToolsPage(), Text(34944));
    layout->addWidget(tabs);
    auto* close = new QPushButton(Text(34913));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    FillToolBars();
    FillButtons();
    FillTools();
}

// The Close button arrives here through accept, Escape through reject, and both keep the changes;
// the sheet has no way to undo them. StoreTool comes first so that text still being typed in a
// tool field is part of the saved state.
void CCustomizeDlg::done(int result) {
    StoreTool();
    m_frame.SaveState();
    QDialog::done(result);
}

QWidget* CCustomizeDlg::MakeToolBarsPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    m_toolBars = new QListWidget;
    layout->addWidget(m_toolBars);
    connect(m_toolBars, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // FillToolBars sets data and check marks on items already in the list, which emits
        // itemChanged as a click would. Without this test the refill would show and hide bars.
        if (m_filling) return;
        if (QToolBar* bar = m_frame.GetToolBar(item->data(Qt::UserRole).toUInt()))
            bar->setVisible(item->checkState() == Qt::Checked);
    });
    auto* buttons = new QVBoxLayout;
    auto* make = new QPushButton(Text(34945));
    auto* remove = new QPushButton(Text(34946));
    auto* reset = new QPushButton(Text(34947));
    for (QPushButton* button : {make, remove, reset})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(make, &QPushButton::clicked, this, [this] {
        // Used just for the proposed name: with two user toolbars the dialog suggests number 3.
        const int number = static_cast<int>(m_frame.GetCustomization().UserToolBars().size()) + 1;
        bool ok = false;
        const QString name = QInputDialog::getText(
            this, Text(34941), Text(34950), QLineEdit::Normal,
            ui::FromAnsi(kernel::FormatC(kernel::LoadResString(34951).c_str(), number)), &ok);
        // A cancelled input and a name made of blanks both leave everything as it was.
        if (!ok || name.trimmed().isEmpty()) return;
        if (!m_frame.GetCustomization().AddUserToolBar(ui::ToAnsi(name.trimmed()))) return;
        // The frame is brought up to date before the lists, since FillToolBars leaves out an id
        // for which the frame has no bar.
        m_frame.ApplyCustomization();
        FillToolBars();
        FillButtons();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = m_toolBars->currentItem();
        // When the customisation refuses to remove the bar, nothing changed and the lists stay as
        // they are.
        if (!item || !m_frame.GetCustomization().RemoveUserToolBar(item->data(Qt::UserRole).toUInt())) return;
        m_frame.ApplyCustomization();
        FillToolBars();
        FillButtons();
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = m_toolBars->currentItem();
        if (!item) return;
        m_frame.GetCustomization().Reset(item->data(Qt::UserRole).toUInt());
        m_frame.ApplyCustomization();
        // A reset changes buttons but not the set of bars, so the toolbar list and its selection
        // are kept. FillButtons shows the bar chosen on the commands page, which may be another
        // one than was reset.
        FillButtons();
    });
    return page;
}

QWidget* CCustomizeDlg::MakeCommandsPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    m_buttonsOf = new QComboBox;
    layout->addWidget(new QLabel(Text(34960)), 0, 0);
    layout->addWidget(m_buttonsOf, 0, 1, 1, 2);
    layout->addWidget(new QLabel(Text(34961)), 1, 0);
    m_buttons = new QListWidget;
    m_commands = new QListWidget;
    layout->addWidget(m_buttons, 2, 0);
    layout->addWidget(m_commands, 2, 2);
    auto* add = new QPushButton(Text(34948));
    auto* remove = new QPushButton(Text(34949));
    auto* middle = new QVBoxLayout;
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    layout->addLayout(middle, 2, 1);
    auto* separator = new QListWidgetItem(Text(34962), m_commands);
    // Id 0 stands for a separator, here and in the stored button lists; FillButtons tests for the
    // same value.
    separator->setData(Qt::UserRole, 0u);
    for (uint32_t id : ToolbarCommands()) {
        auto* item = new QListWidgetItem(CommandIcon(id), CommandName(id), m_commands);
        item->setData(Qt::UserRole, id);
    }
    connect(m_buttonsOf, &QComboBox::currentIndexChanged, this, [this] { FillButtons(); });
    connect(add, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* command = m_commands->currentItem();
        // ChosenToolBar gives 0 when the combo box is empty, and then there is no bar to add to.
        if (!command || !ChosenToolBar()) return;
        std::vector<uint32_t> buttons = m_frame.GetCustomization().Buttons(ChosenToolBar());
        // The new button goes behind the selected one, or to the end without a selection. With
        // four buttons, selected row 1 gives position 2 and no selection gives position 4.
        const int at =
            m_buttons->currentRow() < 0 ? static_cast<int>(buttons.size()) : m_buttons->currentRow() + 1;
        buttons.insert(buttons.begin() + at, command->data(Qt::UserRole).toUInt());
        m_frame.GetCustomization().SetButtons(ChosenToolBar(), std::move(buttons));
        m_frame.ApplyCustomization();
        FillButtons();
        // The refill dropped the selection. Selecting the new button makes a further Add land
        // behind it, so several commands added in turn keep their order.
        m_buttons->setCurrentRow(at);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_buttons->currentRow();
        std::vector<uint32_t> buttons = m_frame.GetCustomization().Buttons(ChosenToolBar());
        // Row -1 means that nothing is selected; the upper bound keeps the erase inside the vector
        // should list and data differ.
        if (row < 0 || row >= static_cast<int>(buttons.size())) return;
        buttons.erase(buttons.begin() + row);
        m_frame.GetCustomization().SetButtons(ChosenToolBar(), std::move(buttons));
        m_frame.ApplyCustomization();
        FillButtons();
    });
    return page;
}

QWidget* CCustomizeDlg::MakeToolsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    m_tools = new QListWidget;
    top->addWidget(m_tools);
    auto* buttons = new QVBoxLayout;
    auto* make = new QPushButton(Text(34945));
    auto* remove = new QPushButton(Text(34946));
    buttons->addWidget(make);
    buttons->addWidget(remove);
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addLayout(top);
    auto* form = new QFormLayout;
    m_toolText = new QLineEdit;
    m_toolCommand = new QLineEdit;
    m_toolArguments = new QLineEdit;
    m_toolFolder = new QLineEdit;
    form->addRow(Text(34952), m_toolText);
    form->addRow(Text(34953), m_toolCommand);
    form->addRow(Text(34954), WithMacroMenu(m_toolArguments, 161));
    form->addRow(Text(34955), WithMacroMenu(m_toolFolder, 146));
    layout->addLayout(form);
    // A field is stored when it loses the focus or Enter is pressed, not at each keystroke.
    // StoreTool writes to the row current at that moment, so it has to run before the selection
    // moves on.
    for (QLineEdit* edit : {m_toolText, m_toolCommand, m_toolArguments, m_toolFolder})
        connect(edit, &QLineEdit::editingFinished, this, [this] { StoreTool(); });
    connect(m_tools, &QListWidget::currentRowChanged, this, [this](int row) { ShowTool(row); });
    connect(make, &QPushButton::clicked, this, [this] {
        auto& tools = m_frame.GetUserTools().Tools();
        if (tools.size() >= CUserTools::kMaxTools) return;
        // Saves the fields while their tool is still the current row; FillTools clears the list
        // and with it that row.
        StoreTool();
        tools.push_back({kernel::LoadResString(34963), {}, {}, {}});
        FillTools();
        // Selecting the new last row runs ShowTool through currentRowChanged, which loads the new
        // tool and enables the fields.
        m_tools->setCurrentRow(static_cast<int>(tools.size()) - 1);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        auto& tools = m_frame.GetUserTools().Tools();
        const int row = m_tools->currentRow();
        if (row < 0 || row >= static_cast<int>(tools.size())) return;
        // StoreTool must not be called between this erase and the refill: the fields still show
        // the erased tool, while its row now belongs to the tool that followed it.
        tools.erase(tools.begin() + row);
        FillTools();
    });
    return page;
}

// Rebuilds the toolbar list and the combo box from the same ids, built-in bars first. Clearing the
// combo box and adding its first entry change its index, so FillButtons runs from here too and the
// earlier choice of bar is not kept.
void CCustomizeDlg::FillToolBars() {
    m_filling = true;
    m_toolBars->clear();
    m_buttonsOf->clear();
    std::vector<uint32_t> ids = CBarCustomization::BuiltInToolBars();
    for (const auto& [id, title] : m_frame.GetCustomization().UserToolBars())
        ids.push_back(id);
    for (uint32_t id : ids) {
        QToolBar* bar = m_frame.GetToolBar(id);
        if (!bar) continue;
        auto* item = new QListWidgetItem(bar->windowTitle(), m_toolBars);
        item->setData(Qt::UserRole, id);
        // isHidden tells whether the bar itself was hidden. isVisible would also be false while
        // the main window is not shown, and the bar would then appear unchecked.
        item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
        m_buttonsOf->addItem(bar->windowTitle(), id);
    }
    m_filling = false;
}

uint32_t CCustomizeDlg::ChosenToolBar() const {
    return m_buttonsOf->currentData().toUInt();
}

// Adds one row per stored id, separators included, so that a row number is also the index into
// Buttons(). The Add and Remove handlers rely on this.
void CCustomizeDlg::FillButtons() {
    m_buttons->clear();
    for (uint32_t id : m_frame.GetCustomization().Buttons(ChosenToolBar())) {
        if (id == 0)
            new QListWidgetItem(Text(34962), m_buttons);
        else
            new QListWidgetItem(CommandIcon(id), CommandName(id), m_buttons);
    }
}

void CCustomizeDlg::FillTools() {
    m_filling = true;
    m_tools->clear();
    for (const CUserTool& tool : m_frame.GetUserTools().Tools())
        m_tools->addItem(ui::FromAnsi(tool.text));
    m_filling = false;
    // Called directly because currentRowChanged is not emitted when the row was -1 before and
    // after the refill, as when the sheet is first built.
    ShowTool(m_tools->currentRow());
}

// A row outside the list, such as -1 for no selection, shows an empty tool and disables the
// fields.
void CCustomizeDlg::ShowTool(int row) {
    const auto& tools = m_frame.GetUserTools().Tools();
    const bool valid = row >= 0 && row < static_cast<int>(tools.size());
    const CUserTool tool = valid ? tools[static_cast<size_t>(row)] : CUserTool{};
    m_filling = true;
    m_toolText->setText(ui::FromAnsi(tool.text));
    m_toolCommand->setText(ui::FromAnsi(tool.command));
    m_toolArguments->setText(ui::FromAnsi(tool.arguments));
    m_toolFolder->setText(ui::FromAnsi(tool.initialDir));
    // Disabling a field that has the focus can emit editingFinished. m_filling is still set here,
    // so StoreTool returns without writing.
    for (QLineEdit* edit : {m_toolText, m_toolCommand, m_toolArguments, m_toolFolder})
        edit->setEnabled(valid);
    m_filling = false;
}

void CCustomizeDlg::StoreTool() {
    auto& tools = m_frame.GetUserTools().Tools();
    const int row = m_tools->currentRow();
    if (m_filling || row < 0 || row >= static_cast<int>(tools.size())) return;
    CUserTool& tool = tools[static_cast<size_t>(row)];
    tool = {ui::ToAnsi(m_toolText->text()), ui::ToAnsi(m_toolCommand->text()),
            ui::ToAnsi(m_toolArguments->text()), ui::ToAnsi(m_toolFolder->text())};
    // Changes the label in place; a refill would lose the current row in the middle of an edit.
    if (QListWidgetItem* item = m_tools->item(row)) item->setText(m_toolText->text());
}
