// The configuration dialog's window: the list, the tab bar over the stacked pages, the buttons, and the
// entry points of Tools/Options and View/Settings.
#include "shell/configdlg/CConfigurationDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "config/CConfiguration.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CTitleTips.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "shell/configdlg/CBlinkPage.h"
#include "shell/configdlg/CColorPage.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "shell/configdlg/CConnectsPage.h"
#include "shell/configdlg/CDataEditPage.h"
#include "shell/configdlg/CDefaultThemesPage.h"
#include "shell/configdlg/CFilesPage.h"
#include "shell/configdlg/CKorvoDocViews.h"
#include "shell/configdlg/CLayersPage.h"
#include "shell/configdlg/CMonitorPage.h"
#include "shell/configdlg/CRenderPage.h"
#include "shell/configdlg/CSavePage.h"
#include "shell/configdlg/CSelectPage.h"
#include "shell/configdlg/CUnitPage.h"
#include "shell/configdlg/CVisibilityPage.h"
#include "ui/AnsiText.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

constexpr uint32_t kAllCaptionId = 36000;
constexpr uint32_t kViewCaptionId = 36001;
constexpr uint32_t kSettingsForId = 36002;
constexpr uint32_t kSaveChangesTextId = 36007;
constexpr uint32_t kApplyToAllTextId = 36008;
constexpr uint32_t kFirstTabLabelId = 36020;  // the fourteen labels follow in tab order

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

}  // namespace

// Serves the stored configurations of the profile. The prompts come first because the model is
// built with a reference to them, and the model comes before Build, which asks it for the mode,
// the template id and the start tab. The model keeps the profile by reference, so the profile must
// outlive the dialog.
CConfigurationDialog::CConfigurationDialog(QWidget* parent, kernel::Profile& profile, CConfigPrompts* prompts)
    : ui::CMessageReceiver<QDialog>(parent) {
    UsePrompts(prompts);
    m_model = std::make_unique<CConfigurationDialogModel>(profile, *m_prompts);
    Build();
}

// Serves one open view. The dialog and its model keep pointers to the view and to the document's
// views, so both must outlive the dialog.
CConfigurationDialog::CConfigurationDialog(CKorvoViewInterface& owner, CConfigDocumentViews& views,
                                           int firstTab, kernel::Profile& profile, CConfigPrompts* prompts)
    : ui::CMessageReceiver<QDialog>(owner.GetViewWidget()), m_owner(&owner) {
    UsePrompts(prompts);
    m_model = std::make_unique<CConfigurationDialogModel>(profile, *m_prompts, owner, views, firstTab);
    Build();
}

CConfigurationDialog::~CConfigurationDialog() = default;

// With no prompts from the caller, the dialog makes its own and owns them. Prompts passed in stay
// the caller's and must live as long as the dialog.
void CConfigurationDialog::UsePrompts(CConfigPrompts* prompts) {
    if (!prompts) {
        m_ownPrompts = std::make_unique<CQtConfigPrompts>(this);
        prompts = m_ownPrompts.get();
    }
    m_prompts = prompts;
}

// Fills every slot of m_pages before the loop uses them. The loop adds each page and its tab label
// in the same order, so one number serves as CConfigTab value, stack index and tab index; tab 3,
// for example, takes label 36023. The pages are made without a parent, and the stack takes
// ownership when each one is added.
void CConfigurationDialog::MakePages() {
    m_pages[static_cast<size_t>(CConfigTab::Files)] = new CFilesPage;
    m_pages[static_cast<size_t>(CConfigTab::Save)] = new CSavePage;
    m_pages[static_cast<size_t>(CConfigTab::Render)] = new CRenderPage;
    m_pages[static_cast<size_t>(CConfigTab::Visibility)] = new CVisibilityPage;
    auto* levels = new CLayersPage(true);
    auto* fcodes = new CLayersPage(false);
    // An open view's drawing knows its used numbers; the stored configurations know none.
    levels->SetUsedLayersAvailable(m_model->IsViewMode());
    fcodes->SetUsedLayersAvailable(m_model->IsViewMode());
    m_pages[static_cast<size_t>(CConfigTab::Levels)] = levels;
    m_pages[static_cast<size_t>(CConfigTab::Fcodes)] = fcodes;
    m_pages[static_cast<size_t>(CConfigTab::DefaultThemes)] = new CDefaultThemesPage;
    m_pages[static_cast<size_t>(CConfigTab::Color)] = new CColorPage;
    m_pages[static_cast<size_t>(CConfigTab::Monitor)] = new CMonitorPage;
    m_pages[static_cast<size_t>(CConfigTab::Unit)] = new CUnitPage;
    m_pages[static_cast<size_t>(CConfigTab::Select)] = new CSelectPage;
    m_pages[static_cast<size_t>(CConfigTab::Blink)] = new CBlinkPage;
    m_pages[static_cast<size_t>(CConfigTab::Connects)] = new CConnectsPage;
    m_pages[static_cast<size_t>(CConfigTab::DataEdit)] = new CDataEditPage;
    for (int tab = 0; tab < kConfigTabCount; ++tab) {
        CConfigPage* page = Page(tab);
        page->SetPrompts(m_prompts);
        // A page starts without a configuration; the model hands it one when its tab is selected.
        page->SetConfig(nullptr);
        m_stack->addWidget(page);
        m_tabs->addTab(Text(kFirstTabLabelId + static_cast<uint32_t>(tab)));
    }
}

// Both constructors end here. The order matters: widgets and pages first, then the layout, then
// the signals, then the page loader, and only then the model's Start. The first addTab makes a tab
// current, and connecting later keeps that change from reaching a model that has not started.
void CConfigurationDialog::Build() {
    const bool view = m_model->IsViewMode();
    setObjectName(QString::number(m_model->GetTemplateId()));
    setWindowTitle(Text(view ? kViewCaptionId : kAllCaptionId));

    m_list = new CTitleTipListBox(this);
    m_list->setObjectName(QString::number(kListId));
    const auto button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::number(id));
        // Without this, a focused button would take over Enter from OK, the dialog's default
        // button.
        b->setAutoDefault(false);
        return b;
    };
    m_add = button(kAddId, Text(36003));
    m_import = button(kImportId, Text(36004));
    m_delete = button(kDeleteId, Text(36005));
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QString::number(kTabsId));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_stack = new QStackedWidget(this);
    // The pages' controls follow the tab bar in the keyboard's order, before the buttons below them.
    MakePages();
    m_saveChanges = new QCheckBox(this);
    m_saveChanges->setObjectName(QString::number(kSaveChangesId));
    m_applyToAll = new QCheckBox(this);
    m_applyToAll->setObjectName(QString::number(kApplyToAllId));
    QPushButton* ok = button(1, tr("OK"));
    ok->setDefault(true);
    QPushButton* cancel = button(2, tr("Cancel"));
    m_apply = button(kApplyId, Text(36006));
    QPushButton* help = button(kHelpId, tr("Help"));

    auto* pages = new QVBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(m_tabs);
    pages->addWidget(m_stack);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(m_apply);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QGridLayout(this);
    if (view) {
        layout->addLayout(pages, 0, 0);
        layout->addWidget(m_saveChanges, 1, 0);
        layout->addWidget(m_applyToAll, 2, 0);
        layout->addLayout(buttons, 3, 0);
        // The widgets a mode does not show are still created, because Sync sets the list and the
        // buttons in both modes. Here they are in no layout, so they must be hidden explicitly.
        for (QWidget* hidden : std::initializer_list<QWidget*>{m_list, m_add, m_import, m_delete})
            hidden->hide();
    } else {
        auto* names = new QVBoxLayout;
        names->addWidget(new QLabel(Text(kSettingsForId), this));
        names->addWidget(m_list);
        names->addWidget(m_add);
        names->addWidget(m_import);
        names->addWidget(m_delete);
        layout->addLayout(names, 0, 0);
        layout->addLayout(pages, 0, 1);
        layout->addLayout(buttons, 1, 0, 1, 2);
        layout->setColumnStretch(1, 1);
        for (QWidget* hidden :
             std::initializer_list<QWidget*>{m_import, m_saveChanges, m_applyToAll, m_apply})
            hidden->hide();
    }

    // The model changes tabs first, since leaving the old tab may save or read files that the new
    // page then shows. Sync moves the bar under m_syncing and so never turns the stack; ShowTab
    // does that.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (m_syncing) return;
        m_model->SelectTab(tab);
        Sync();
        ShowTab(tab);
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_syncing) return;
        // The model may refuse the new row and move its selection back, as when the user declines
        // an invalid configuration. Sync then puts the list's highlight on the row the model
        // settled on.
        m_model->SelectListEntry(row);
        Sync();
        m_list->setFocus();
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_model->Add();
        Sync();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        m_model->Delete();
        Sync();
    });
    for (QCheckBox* box : {m_saveChanges, m_applyToAll})
        connect(box, &QCheckBox::clicked, this, [this] {
            m_model->OnCheckBoxClicked();
            Sync();
        });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // The model reads applyToAll from its own field, so the boxes are copied before Apply
        // chooses the target views.
        ReadCheckBoxes();
        m_model->Apply();
        Sync();
    });
    connect(ok, &QPushButton::clicked, this, &CConfigurationDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CConfigurationDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpNotAvailable(this); });

    // The loader must be set before Start, which already selects a tab and loads its page; without
    // a loader the model skips that load and the page stays empty.
    m_model->SetPageLoader([this](int tab, CConfiguration* configuration) { LoadPage(tab, configuration); });
    // The texts need m_owner, which only the view constructor passes in.
    if (view) SetCheckBoxTexts();
    m_model->Start();
    Sync();
    // Sync has set the tab bar with the handler muted, so the first page must be brought up here.
    ShowTab(m_model->GetCurrentTab());
    // The list's selection was made last: the keyboard starts on the list.
    if (!view) m_list->setFocus();
}

// The resource strings are format patterns, filled with the configuration's name and the
// document's title. The name is already ANSI, but the title arrives as UTF-8 and is converted
// first, so that pattern and argument share one encoding before FromAnsi reads the result.
void CConfigurationDialog::SetCheckBoxTexts() {
    const std::string name = m_model->GetWorkingCopy().ConfigurationName.GetString();
    const std::string title = ui::ToAnsi(QString::fromStdString(m_owner->GetDocumentTitle()));
    m_saveChanges->setText(
        ui::FromAnsi(kernel::FormatC(kernel::LoadResString(kSaveChangesTextId).c_str(), name.c_str())));
    m_applyToAll->setText(
        ui::FromAnsi(kernel::FormatC(kernel::LoadResString(kApplyToAllTextId).c_str(), title.c_str())));
}

// The model calls this to hand a page the working copy, or null when there is no configuration.
// The range check stays here because the model passes its current tab unchecked when the list has
// no selection.
void CConfigurationDialog::LoadPage(int tab, CConfiguration* configuration) {
    if (tab < 0 || tab >= kConfigTabCount) return;
    const CWaitCursor wait;
    Page(tab)->SetConfig(configuration);
}

void CConfigurationDialog::ShowTab(int tab) {
    if (tab < 0 || tab >= kConfigTabCount) return;
    m_stack->setCurrentIndex(tab);
    // The keyboard goes to the page's first control that takes it.
    CConfigPage* page = Page(tab);
    // The focus chain is a ring, so the walk ends on returning to the page or on stepping outside
    // it. isVisibleTo asks about visibility relative to the page, which also works before the
    // dialog is shown. If no control qualifies, as on a page whose controls are all disabled, the
    // focus stays where it was.
    for (QWidget* w = page->nextInFocusChain(); w && w != page && page->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
            w->setFocus();
            break;
        }
    }
}

// Copies the model's state to the widgets, and runs after each model call that can change it.
// While m_syncing is set, the list and tab handlers return at once; otherwise every programmatic
// change would come back as a user's choice and start another tab or list change.
void CConfigurationDialog::Sync() {
    m_syncing = true;
    const std::vector<std::string>& names = m_model->GetListNames();
    // The list is refilled only when its names differ. The counts are compared first, so the loop
    // never indexes past the end of names.
    bool same = m_list->count() == static_cast<int>(names.size());
    for (int row = 0; same && row < m_list->count(); ++row)
        same = ui::ToAnsi(m_list->item(row)->text()) == names[static_cast<size_t>(row)];
    if (!same) {
        m_list->clear();
        for (const std::string& name : names)
            m_list->addItem(ui::FromAnsi(name));
    }
    // A selection of -1 leaves the list with no current row.
    m_list->setCurrentRow(m_model->GetListSelection());
    m_delete->setEnabled(m_model->IsDeleteEnabled());
    m_apply->setEnabled(m_model->IsApplyEnabled());
    m_saveChanges->setEnabled(m_model->IsSaveChangesEnabled());
    if (m_model->GetCurrentTab() >= 0) m_tabs->setCurrentIndex(m_model->GetCurrentTab());
    m_syncing = false;
}

// Must run before the model's Apply and Ok, which read these two fields and not the boxes.
void CConfigurationDialog::ReadCheckBoxes() {
    m_model->saveChanges = m_saveChanges->isChecked();
    m_model->applyToAll = m_applyToAll->isChecked();
}

// A changed setting turns on the model's Apply state, and Sync shows it on the button. The result
// is 1 for the handled message and 0 for others.
intptr_t CConfigurationDialog::OnMessage(uint32_t message, uintptr_t, intptr_t) {
    if (message != WM_CONFIG_CHANGED) return 0;
    m_model->OnConfigChanged();
    Sync();
    return 1;
}

// The dialog closes only when the model agrees. After a refusal, such as a profile that cannot be
// written, it stays open and Sync shows what the model changed on the way, for instance a
// selection moved back.
void CConfigurationDialog::accept() {
    ReadCheckBoxes();
    if (m_model->Ok()) {
        QDialog::accept();
    } else {
        Sync();
    }
}

// Escape and the window's close button also end here through QDialog, so they get the same
// question and the same restoring of views as Cancel.
void CConfigurationDialog::reject() {
    ReadCheckBoxes();
    if (m_model->Cancel()) {
        QDialog::reject();
    } else {
        Sync();
    }
}

void CConfigurationDialog::keyPressEvent(QKeyEvent* event) {
    // Only Shift, Ctrl and Alt count, so other modifier flags do not stop F1. All other keys go on
    // to QDialog, which handles Enter and Escape.
    const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (event->key() == Qt::Key_F1 && (event->modifiers() & held) == 0) {
        ShowHelpNotAvailable(this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void RunConfigurationDialog(QWidget* parent, kernel::Profile& profile) {
    CConfigurationDialog dialog(parent, profile);
    // The result is not needed: the model has written the profile itself by the time exec returns.
    dialog.exec();
}

// Maps a View/Settings command to the tab it opens. The ids are not contiguous: 33697 and 33701
// have no case and give nullopt like any foreign id. The DefaultThemes and DataEdit tabs have no
// command here and are reached through the tab bar.
std::optional<int> ViewSettingsTab(uint32_t commandId) {
    switch (commandId) {
        case 33691:
            return static_cast<int>(CConfigTab::Save);
        case 33692:
            return static_cast<int>(CConfigTab::Monitor);
        case 33693:
            return static_cast<int>(CConfigTab::Files);
        case 33694:
            return static_cast<int>(CConfigTab::Unit);
        case 33695:
            return static_cast<int>(CConfigTab::Levels);
        case 33696:
            return static_cast<int>(CConfigTab::Fcodes);
        case 33698:
            return static_cast<int>(CConfigTab::Render);
        case 33699:
            return static_cast<int>(CConfigTab::Visibility);
        case 33700:
            return static_cast<int>(CConfigTab::Color);
        case 33702:
            return static_cast<int>(CConfigTab::Select);
        case 33703:
            return static_cast<int>(CConfigTab::Blink);
        case 33704:
            return static_cast<int>(CConfigTab::Connects);
        default:
            return std::nullopt;
    }
}

// The result tells whether the command was one of the settings commands, not whether the user
// pressed OK; false means that no dialog was opened.
bool RunViewSettingsCommand(CKorvoViewInterface& view, CConfigDocumentViews& views, uint32_t commandId,
                            kernel::Profile& profile) {
    const std::optional<int> tab = ViewSettingsTab(commandId);
    if (!tab) return false;
    CConfigurationDialog dialog(view, views, *tab, profile);
    dialog.exec();
    return true;
}

bool RunViewSettingsCommand(CKorvoViewInterface& view, CKorvoDoc& document, uint32_t commandId,
                            kernel::Profile& profile) {
    // The model keeps a pointer to this local object. That holds because the dialog is modal and
    // gone before the inner call returns.
    CKorvoDocViews views(document);
    return RunViewSettingsCommand(view, views, commandId, profile);
}
