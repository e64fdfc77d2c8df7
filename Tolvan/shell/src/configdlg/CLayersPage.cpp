// The layer page: the two lists over row tables, the buttons that move numbers between them, names and
// themes.
#include "shell/configdlg/CLayersPage.h"
#include "shell/ShellHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "config/CConfiguration.h"
#include "kernel/AnsiCase.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "shell/configdlg/CLayerRows.h"
#include "ui/AnsiText.h"

namespace {

// Edits which levels or fcodes are visible, what they are called and which themes they have;
// m_levels picks the handler and the display setting for the whole page. The buttons and double
// clicks change the VN_LayerHandler directly or through CLayerActions. Refresh then rebuilds both
// list models, the totals and the button states. NotifyChanged follows the actions that show or
// hide layers or apply a theme, but not those on names, stored themes or the display mode. Rename
// and Unname work on the list that was clicked last, which the event filter remembers.
constexpr uint32_t kLevelThemesId = 33661;
constexpr uint32_t kFcodeThemesId = 33662;
constexpr uint32_t kVisibleTotalId = 33663;
constexpr uint32_t kHiddenTotalId = 33664;
constexpr uint32_t kRenamePromptId = 33665;
constexpr uint32_t kNewNameId = 33666;
constexpr uint32_t kNewThemeId = 33668;
constexpr uint32_t kThemeInUseId = 33669;
constexpr uint32_t kNoLayerFileId = 33670;
constexpr uint32_t kSelectItemId = 36156;
constexpr uint32_t kNoNameId = 36157;
constexpr uint32_t kNameExistsId = 36158;
// Names and theme names may not hold these: the layer names file and the theme lists join with them.
constexpr const char* kRefusedLayerChars = ",[]";

}  // namespace

// ---- Actions --------------------------------------------------------------------------------------------

void CLayerActions::Hide(VN_LayerHandler& layers, const std::vector<int16_t>& numbers) {
    for (const int16_t number : numbers)
        layers.SetOff(number);
}

void CLayerActions::Show(VN_LayerHandler& layers, const std::vector<int16_t>& numbers) {
    for (const int16_t number : numbers)
        layers.SetOn(number);
}

// A layer without a name is shown by its number.
std::string CLayerActions::RenamePrompt(const VN_LayerHandler& layers, int16_t number) {
    const char* name = layers.GetName(number);
    const std::string shown = name ? std::string(name) : kernel::_ltoa(number, 10);
    return kernel::FormatC(kernel::LoadResString(kRenamePromptId).c_str(), shown.c_str());
}

// Returns false when the name was not given: another layer owns it, or TrySetName set its refused
// flag. An answer of blanks alone removes the name and counts as success.
bool CLayerActions::Rename(VN_LayerHandler& layers, int16_t number, const std::string& answer) {
    const std::string name = TrimBlanks(answer);
    if (name.empty()) {
        layers.RemoveName(number);
        return true;
    }
    // The owner is looked up before anything is set, so a name is not taken from another layer. If
    // layer 5 owns Roads, the answer Roads gives true for layer 5 and false for layer 7, and
    // changes nothing in either case.
    const auto owner = layers.GetData().names.find(CZEB_String(name.c_str()));
    if (owner != layers.GetData().names.end()) return owner->second == number;  // the same name stays
    int refused = 0;
    layers.TrySetName(number, name.c_str(), refused);
    return refused == 0;
}

// The comparison ignores case, so ROADS is refused when Roads exists. A new theme gets the same
// StoreTheme call at once that the Update button makes later.
bool CLayerActions::AddTheme(VN_LayerHandler& layers, const std::string& name) {
    for (uint32_t n = 1; const char* theme = layers.GetThemeName(n); ++n)
        if (kernel::_stricmp(theme, name.c_str()) == 0) return false;
    layers.AddTheme(name.c_str());
    layers.StoreTheme(name.c_str(), 0);
    return true;
}

// The add flag comes from the Ctrl key held during the double click; it selects mode 2 of the
// handler instead of mode 0.
void CLayerActions::ApplyTheme(VN_LayerHandler& layers, const std::string& name, bool add) {
    layers.ApplyTheme(name.c_str(), add ? 2 : 0);
}

// The base class handles the event first. A double click beside the rows finds no item and calls
// nothing, and the callback itself may be left unset.
void CThemeList::mouseDoubleClickEvent(QMouseEvent* event) {
    CTitleTipListBox::mouseDoubleClickEvent(event);
    QListWidgetItem* item = itemAt(event->position().toPoint());
    if (item && onDoubleClick) onDoubleClick(item, (event->modifiers() & Qt::ControlModifier) != 0);
}

// ---- The page -------------------------------------------------------------------------------------------

CLayersPage::CLayersPage(bool levels, QWidget* parent) : CConfigPage(kTemplateId, parent), m_levels(levels) {
    auto* display = new QGroupBox(Text(36140), this);
    m_names = Named(new QRadioButton(Text(36141), display), kNamesId);
    m_numbers = Named(new QRadioButton(Text(36142), display), kNumbersId);
    auto* displayLayout = new QHBoxLayout(display);
    displayLayout->addWidget(m_names);
    displayLayout->addWidget(m_numbers);
    m_listAll = Named(new QCheckBox(Text(36143), this), kListAllId);

    // Builds one of the two lists with its model. The view is the model's parent and so deletes
    // it.
    const auto list = [this](int id, CLayerListModel*& model) {
        auto* view = Named(new QListView(this), id);
        model = new CLayerListModel(view);
        view->setModel(model);
        // Tells the view that all rows have one size, so it need not measure each row of a long
        // list.
        view->setUniformItemSizes(true);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Mouse presses go to the viewport and not to the view itself, so the filter has to sit
        // there.
        view->viewport()->installEventFilter(this);
        return view;
    };
    m_visible = list(kVisibleListId, m_visibleModel);
    m_hidden = list(kHiddenListId, m_hiddenModel);
    m_visibleLabel = Named(new QLabel(Text(36144), this), kVisibleLabelId);
    m_hiddenLabel = Named(new QLabel(Text(36145), this), kHiddenLabelId);
    m_hide = MakeButton(kHideId, 36146);
    m_show = MakeButton(kShowId, 36147);
    m_hideAll = MakeButton(kHideAllId, 36148);
    m_showAll = MakeButton(kShowAllId, 36149);
    m_rename = MakeButton(kRenameId, 36150);
    m_unname = MakeButton(kUnnameId, 36151);

    m_themesGroup = Named(new QGroupBox(Text(36152), this), kThemesGroupId);
    m_themes = Named(new CThemeList(m_themesGroup), kThemesId);
    m_themes->setSortingEnabled(true);
    m_addTheme = Named(new QPushButton(Text(36153), m_themesGroup), kAddThemeId);
    m_updateTheme = Named(new QPushButton(Text(36154), m_themesGroup), kUpdateThemeId);
    m_deleteTheme = Named(new QPushButton(Text(36155), m_themesGroup), kDeleteThemeId);
    // Push buttons in a dialog are auto-default, so without this the Return key could press one of
    // them.
    for (QPushButton* button : {m_addTheme, m_updateTheme, m_deleteTheme})
        button->setAutoDefault(false);
    auto* themes = new QGridLayout(m_themesGroup);
    themes->addWidget(m_themes, 0, 0, 3, 1);
    themes->addWidget(m_addTheme, 0, 1);
    themes->addWidget(m_updateTheme, 1, 1);
    themes->addWidget(m_deleteTheme, 2, 1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_hide, m_show, m_hideAll, m_showAll, m_rename, m_unname})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(display, 0, 0);
    grid->addWidget(m_listAll, 0, 2);
    grid->addWidget(m_visibleLabel, 1, 0);
    grid->addWidget(m_hiddenLabel, 1, 2);
    grid->addWidget(m_visible, 2, 0);
    grid->addLayout(buttons, 2, 1);
    grid->addWidget(m_hidden, 2, 2);
    grid->addWidget(m_themesGroup, 3, 0, 1, 3);

    // The clicked signal comes from user action and not from setChecked, so SetConfig can set
    // these buttons and the check box without starting OnDisplay or Refresh.
    connect(m_names, &QRadioButton::clicked, this, [this] { OnDisplay(true); });
    connect(m_numbers, &QRadioButton::clicked, this, [this] { OnDisplay(false); });
    connect(m_listAll, &QCheckBox::clicked, this, &CLayersPage::Refresh);
    connect(m_hide, &QPushButton::clicked, this, &CLayersPage::OnHide);
    connect(m_show, &QPushButton::clicked, this, &CLayersPage::OnShow);
    connect(m_hideAll, &QPushButton::clicked, this, [this] { OnAll(false); });
    connect(m_showAll, &QPushButton::clicked, this, [this] { OnAll(true); });
    connect(m_rename, &QPushButton::clicked, this, &CLayersPage::OnRename);
    connect(m_unname, &QPushButton::clicked, this, &CLayersPage::OnUnname);
    connect(m_visible, &QListView::doubleClicked, this, &CLayersPage::OnHide);
    connect(m_hidden, &QListView::doubleClicked, this, &CLayersPage::OnShow);
    // setModel gives the view a new selection model, so these connections must come after it and
    // would have to be made again if the model were replaced.
    for (QListView* view : {m_visible, m_hidden})
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CLayersPage::UpdateButtons);
    connect(m_addTheme, &QPushButton::clicked, this, &CLayersPage::OnAddTheme);
    connect(m_updateTheme, &QPushButton::clicked, this, &CLayersPage::OnUpdateTheme);
    connect(m_deleteTheme, &QPushButton::clicked, this, &CLayersPage::OnDeleteTheme);
    // Update and Delete need a selected theme. Clearing the selection in code raises this signal
    // too, so the buttons follow OnThemeDoubleClick as well.
    connect(m_themes, &QListWidget::itemSelectionChanged, this, [this] {
        const bool selected = !m_themes->selectedItems().isEmpty();
        m_updateTheme->setEnabled(selected && m_config);
        m_deleteTheme->setEnabled(selected && m_config);
    });
    m_themes->onDoubleClick = [this](QListWidgetItem* item, bool ctrl) { OnThemeDoubleClick(item, ctrl); };
}

// The handler this page works on, or null without a configuration; the slots test for that before
// they touch any layers.
VN_LayerHandler* CLayersPage::Layers() const {
    if (!m_config) return nullptr;
    return m_levels ? &m_config->LevelLayers : &m_config->FcodeLayers;
}

// Points at the setting itself, so OnDisplay can write through it. Zero stands for names, other
// values for numbers.
int32_t* CLayersPage::DisplayChoice() const {
    if (!m_config) return nullptr;
    return m_levels ? &m_config->LevelNames : &m_config->FcodeNames;
}

void CLayersPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    if (!configuration) {
        m_visibleModel->Refresh(nullptr, true, false, false);
        m_hiddenModel->Refresh(nullptr, false, false, false);
        m_themes->clear();
        EnableControls(false);
        return;
    }
    // This comes before the finer steps: m_listAll, the theme buttons and the list buttons are set
    // one by one below, and a later call could undo that.
    EnableControls(true);
    m_themesGroup->setTitle(Text(m_levels ? kLevelThemesId : kFcodeThemesId));
    const bool byNames = *DisplayChoice() == 0;
    (byNames ? m_names : m_numbers)->setChecked(true);
    // When m_usedAvailable is false the box is checked and locked, so Refresh lists all layers.
    // Otherwise it starts unchecked and the lists hold used layers only.
    m_listAll->setEnabled(m_usedAvailable);
    m_listAll->setChecked(!m_usedAvailable);
    // A click made under the previous configuration must not decide which list Rename and Unname
    // use.
    m_lastClicked = nullptr;
    Refresh();
    FillThemes();
    m_names->setFocus();
}

// Has to run after each change to visibility or names, since the models hold copies of the layer
// numbers. Both lists get the same filter and display mode, so a layer that passes the filter is
// in exactly one of them.
void CLayersPage::Refresh() {
    VN_LayerHandler* layers = Layers();
    if (!layers) return;
    const bool usedOnly = !m_listAll->isChecked();
    const bool byNames = m_names->isChecked();
    m_visibleModel->Refresh(layers, true, usedOnly, byNames);
    m_hiddenModel->Refresh(layers, false, usedOnly, byNames);
    const auto total = [](uint32_t id, size_t count) {
        return ui::FromAnsi(kernel::FormatC(kernel::LoadResString(id).c_str(), static_cast<long>(count)));
    };
    m_visibleLabel->setText(total(kVisibleTotalId, m_visibleModel->Rows().Count()));
    m_hiddenLabel->setText(total(kHiddenTotalId, m_hiddenModel->Rows().Count()));
    // A model reset drops the selection without a selectionChanged signal, so the buttons must be
    // updated by hand.
    UpdateButtons();
}

// Show All depends on the hidden list having rows, and Hide All on the visible one. A selection in
// either list enables Rename and Unname; PickNumber then settles which list is meant.
void CLayersPage::UpdateButtons() {
    if (!m_config) return;
    const bool visibleSelected = m_visible->selectionModel()->hasSelection();
    const bool hiddenSelected = m_hidden->selectionModel()->hasSelection();
    m_showAll->setEnabled(m_hiddenModel->Rows().Count() > 0);
    m_hideAll->setEnabled(m_visibleModel->Rows().Count() > 0);
    m_hide->setEnabled(visibleSelected);
    m_show->setEnabled(hiddenSelected);
    m_rename->setEnabled(visibleSelected || hiddenSelected);
    m_unname->setEnabled(visibleSelected || hiddenSelected);
}

void CLayersPage::FillThemes() {
    m_themes->clear();
    if (VN_LayerHandler* layers = Layers()) {
        for (uint32_t n = 1; const char* name = layers->GetThemeName(n); ++n)
            m_themes->addItem(ui::FromAnsi(name));
    }
    // A list just filled has no selection, and these two buttons need one.
    m_updateTheme->setEnabled(false);
    m_deleteTheme->setEnabled(false);
}

// Qt promises no order for the selected rows, so they are sorted first. The numbers then come in
// list order, and the first one belongs to the topmost selected row, which PickNumber relies on.
std::vector<int16_t> CLayersPage::SelectedNumbers(const QListView* list) const {
    const auto* model = static_cast<const CLayerListModel*>(list->model());
    QModelIndexList rows = list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int16_t> numbers;
    numbers.reserve(static_cast<size_t>(rows.size()));
    for (const QModelIndex& row : rows)
        numbers.push_back(model->Rows().NumberAt(static_cast<size_t>(row.row())));
    return numbers;
}

// The numbers are copied out before anything changes, because Refresh discards both the selection
// and the row table. A double click in the visible list ends here too and acts on the whole
// selection.
void CLayersPage::OnHide() {
    VN_LayerHandler* layers = Layers();
    if (!layers) return;
    CLayerActions::Hide(*layers, SelectedNumbers(m_visible));
    Refresh();
    NotifyChanged();
}

// The counterpart of OnHide: it reads the hidden list, and a double click there leads here.
void CLayersPage::OnShow() {
    VN_LayerHandler* layers = Layers();
    if (!layers) return;
    CLayerActions::Show(*layers, SelectedNumbers(m_hidden));
    Refresh();
    NotifyChanged();
}

// Works on the handler and not on the listed rows, so the filter for used layers plays no part in
// what is switched.
void CLayersPage::OnAll(bool show) {
    VN_LayerHandler* layers = Layers();
    if (!layers) return;
    if (show) {
        layers->SetAllOn();
    } else {
        layers->SetAllOff();
    }
    Refresh();
    NotifyChanged();
}

// Writes the choice into the configuration, where the next SetConfig reads it. The lists are
// rebuilt because the mode changes the order of the rows as well as their text.
void CLayersPage::OnDisplay(bool byNames) {
    if (!m_config) return;
    *DisplayChoice() = byNames ? 0 : 1;
    Refresh();
}

// Takes the topmost selected row of the list clicked last. With no click so far it returns false
// in silence; with a click but no selection it warns first. The number is left alone in both
// cases.
bool CLayersPage::PickNumber(int16_t& number) {
    if (!m_lastClicked) return false;
    const std::vector<int16_t> numbers = SelectedNumbers(m_lastClicked);
    if (numbers.empty()) {
        Prompts().Inform(kernel::LoadResString(kSelectItemId), CConfigPrompts::Icon::Warning);
        return false;
    }
    number = numbers.front();
    return true;
}

void CLayersPage::OnRename() {
    VN_LayerHandler* layers = Layers();
    int16_t number = 0;
    if (!layers || !PickNumber(number)) return;
    CValueQuestion question;
    question.caption = kernel::LoadResString(kNewNameId);
    question.prompt = CLayerActions::RenamePrompt(*layers, number);
    question.refused = kRefusedLayerChars;
    const char* current = layers->GetName(number);
    std::string answer = current ? current : "";
    // Cancel leaves the name as it is, while a confirmed empty answer goes on to Rename and
    // removes it.
    if (!Prompts().AskValue(question, answer)) return;
    if (!CLayerActions::Rename(*layers, number, answer))
        Prompts().Inform(kernel::LoadResString(kNameExistsId), CConfigPrompts::Icon::Warning);
    Refresh();
}

// In names mode an unnamed layer moves from the named rows at the top to the numbered rows below
// them, so the lists are rebuilt.
void CLayersPage::OnUnname() {
    VN_LayerHandler* layers = Layers();
    int16_t number = 0;
    if (!layers || !PickNumber(number)) return;
    if (!layers->RemoveName(number))
        Prompts().Inform(kernel::LoadResString(kNoNameId), CConfigPrompts::Icon::Warning);
    Refresh();
}

void CLayersPage::OnAddTheme() {
    VN_LayerHandler* layers = Layers();
    if (!layers) return;
    // A theme can be added only when a layer names file is set and can be found; otherwise the
    // user is told before any name is asked for.
    if (m_config->LayerNamesFile.IsEmpty() ||
        FindFileCaseInsensitive(m_config->LayerNamesFile.GetString()).empty()) {
        Prompts().Inform(kernel::LoadResString(kNoLayerFileId), CConfigPrompts::Icon::Warning);
        return;
    }
    CValueQuestion question;
    question.caption = question.prompt = kernel::LoadResString(kNewThemeId);
    question.refused = kRefusedLayerChars;
    question.required = true;
    std::string name;
    if (!Prompts().AskValue(question, name)) return;
    name = TrimBlanks(name);
    // An answer of blanks alone is empty after trimming and adds nothing.
    if (name.empty()) return;
    if (!CLayerActions::AddTheme(*layers, name)) {
        Prompts().Inform(kernel::LoadResString(kThemeInUseId), CConfigPrompts::Icon::Warning);
        return;
    }
    FillThemes();
    // The list is sorted and was just rebuilt, so the new theme is found by its text. Selecting it
    // also enables Update and Delete.
    const QList<QListWidgetItem*> added = m_themes->findItems(ui::FromAnsi(name), Qt::MatchExactly);
    if (!added.isEmpty()) m_themes->setCurrentItem(added.front());
}

void CLayersPage::OnUpdateTheme() {
    VN_LayerHandler* layers = Layers();
    QListWidgetItem* item = m_themes->currentItem();
    // An item can be current without being selected, as after the clearSelection in
    // OnThemeDoubleClick, so both are tested.
    if (!layers || !item || !item->isSelected()) return;
    layers->StoreTheme(ui::ToAnsi(item->text()).c_str(), 0);
}

void CLayersPage::OnDeleteTheme() {
    VN_LayerHandler* layers = Layers();
    QListWidgetItem* item = m_themes->currentItem();
    if (!layers || !item || !item->isSelected()) return;
    // The name is read before FillThemes, which clears the list and deletes the item.
    layers->RemoveTheme(ui::ToAnsi(item->text()).c_str());
    FillThemes();
}

// The theme's name is read before the lists change. Clearing the selection turns Update and Delete
// off, so the theme must be selected again before it can be overwritten or removed.
void CLayersPage::OnThemeDoubleClick(QListWidgetItem* item, bool ctrl) {
    VN_LayerHandler* layers = Layers();
    if (!layers) return;
    CLayerActions::ApplyTheme(*layers, ui::ToAnsi(item->text()), ctrl);
    m_themes->clearSelection();
    Refresh();
    NotifyChanged();
}

// Only notes which list was pressed and passes the event on, so selecting works as usual. A press
// on empty space counts as well, which is how PickNumber can meet a list without a selection.
bool CLayersPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_visible->viewport()) m_lastClicked = m_visible;
        if (watched == m_hidden->viewport()) m_lastClicked = m_hidden;
    }
    return CConfigPage::eventFilter(watched, event);
}
