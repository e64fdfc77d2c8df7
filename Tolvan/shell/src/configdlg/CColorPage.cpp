// The Color page: its rules, its owner-drawn list with a swatch per colour, the name edit and the three
// schemes.
#include "shell/configdlg/CColorPage.h"
#include "shell/ShellHelpers.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "config/CConfiguration.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CFilterEdit.h"
#include "shell/CTitleTips.h"
#include "shell/ShellMessages.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "ui/AnsiText.h"

namespace {

// Edits a configuration's colour names, colour values and colour scheme. CColorPageRules holds the
// logic without widgets: the selection, the colours kept aside during a black-and-white scheme,
// and the names an edit is compared with or falls back to. CColorPage turns widget signals into
// calls on the rules, then refreshes the list and the name edit. Both work directly on the same
// CConfiguration, so edits apply at once, and NotifyChanged reports them. SetConfig has to come
// first, as it loads the rules; a ColorSet of 0 stands for the user's own colours, the only state
// in which colours can be edited.
constexpr uint32_t kBlankNameId = 36087;
constexpr uint32_t kCommaNameId = 36088;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Draws a row: a swatch of the row's palette entry as wide as the row is high, then the text, grey while
// a black-and-white scheme holds.
class ColorRowDelegate final : public QStyledItemDelegate {
  public:
    // Takes the address of the page's pointer, not its value, so that each paint sees the
    // configuration SetConfig set last. The pointer variable must outlive the delegate.
    ColorRowDelegate(QObject* parent, const CConfiguration* const* configuration)
        : QStyledItemDelegate(parent), m_configuration(configuration) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const CConfiguration* configuration = *m_configuration;
        if (!configuration) return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem text = option;
        const int side = option.rect.height();
        // In a row 16 high starting at x = 0 the swatch covers 0 to 15 and the text starts at 17,
        // leaving one pixel between them.
        text.rect.setLeft(option.rect.left() + side + 1);
        if (configuration->ColorSet != 0)
            text.palette.setColor(QPalette::Text, option.palette.color(QPalette::PlaceholderText));
        QStyledItemDelegate::paint(painter, text, index);
        // The row number is the palette index, so the list must keep the palette's order. The
        // swatch shows Palette, not ColorValue, and a changed value appears only after
        // BuildPalette.
        const COLORREF color = configuration->Palette.GetColor(static_cast<size_t>(index.row())) & 0xFFFFFFu;
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), side, side),
                          QColor::fromRgb(ColorRefToRgb(color)));
    }

  private:
    const CConfiguration* const* m_configuration;
};

}  // namespace

// ---- Rules ----------------------------------------------------------------------------------------------

void CColorPageRules::Load(CConfiguration& configuration) {
    m_config = &configuration;
    // Under a black-and-white scheme ColorValue holds only the scheme's two colours, so the
    // defaults are kept aside instead; switching to own colours then brings up the defaults.
    m_saved = configuration.ColorSet != 0 ? configuration.DefaultColorValue : configuration.ColorValue;
    m_selected = -1;
    m_lastStored.clear();
    m_atSelection.clear();
}

std::string CColorPageRules::RowText(int index, const std::string& name) {
    // Index 3 with the name "Walls" gives "[3]", a tab and "Walls".
    return kernel::FormatC("[%ld]\t%s", static_cast<long>(index), name.c_str());
}

std::string CColorPageRules::Select(int row, bool& changed) {
    // Moves the selection and returns the name to show in the edit. The changed flag reports only
    // that an empty name was replaced by its default, in the row being left or in the one entered;
    // moving alone does not set it.
    changed = false;
    if (!m_config || m_config->ColorSet != 0) return {};
    const auto name = [this](int i) -> CZEB_String& { return m_config->ColorName[static_cast<size_t>(i)]; };
    // The row being left is read from ColorSelect rather than m_selected, which is still -1 at the
    // first call after Load.
    const int previous = CConfiguration::ClampColorIndex(m_config->ColorSelect);
    if (name(previous).IsEmpty()) {
        name(previous) = m_config->DefaultColorName[static_cast<size_t>(previous)];
        changed = true;
    }
    m_selected = row >= 0 && row < kColors ? row : -1;
    // No selection is stored as 0, so ColorSelect always leaves here as a usable index, while
    // m_selected keeps the difference as -1.
    m_config->ColorSelect = m_selected >= 0 ? m_selected : 0;
    if (m_selected < 0) return {};
    if (name(m_selected).IsEmpty()) {
        name(m_selected) = m_config->DefaultColorName[static_cast<size_t>(m_selected)];
        changed = true;
    }
    m_lastStored = name(m_selected).GetString();
    // The two names part ways during editing: m_lastStored follows each accepted edit, while
    // m_atSelection keeps the name the row had when it was selected and is what a refused edit
    // falls back to.
    m_atSelection = m_lastStored;
    return m_lastStored;
}

CColorPageRules::NameOutcome CColorPageRules::SetName(const std::string& text) {
    if (!m_config || m_selected < 0) return NameOutcome::Stored;
    CZEB_String& name = m_config->ColorName[static_cast<size_t>(m_selected)];
    // Runs on each edit of the text. With "Walls" selected, "Wall" is stored and gives Changed;
    // "Wall " then trims to the same name and gives Stored; an empty text gives Blank and puts
    // "Walls" back.
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty() || trimmed.find(',') != std::string::npos) {
        name = m_atSelection.c_str();
        return trimmed.empty() ? NameOutcome::Blank : NameOutcome::Comma;
    }
    name = trimmed.c_str();
    const bool changed = trimmed != m_lastStored;
    m_lastStored = trimmed;
    return changed ? NameOutcome::Changed : NameOutcome::Stored;
}

void CColorPageRules::SetColor(COLORREF color) {
    if (!m_config || m_selected < 0) return;
    // Written to the kept-aside set as well, so the colour survives a change to a black-and-white
    // scheme and back.
    m_saved[static_cast<size_t>(m_selected)] = color;
    m_config->ColorValue[static_cast<size_t>(m_selected)] = color;
    m_config->BuildPalette();
}

void CColorPageRules::Reset() {
    if (!m_config || m_selected < 0) return;
    const auto i = static_cast<size_t>(m_selected);
    // The default goes into both sets for the same reason as in SetColor: otherwise UseColors
    // would bring the old colour back.
    m_saved[i] = m_config->ColorValue[i] = m_config->DefaultColorValue[i];
    m_config->ColorName[i] = m_config->DefaultColorName[i];
    m_config->BuildPalette();
    // Both remembered names follow the default, or a refused edit after the reset would restore
    // the name from before it.
    m_lastStored = m_atSelection = m_config->ColorName[i].GetString();
}

void CColorPageRules::SetScheme(Scheme scheme) {
    if (!m_config) return;
    m_config->ColorSet = static_cast<int32_t>(scheme);
    switch (scheme) {
        case Scheme::UseColors:
            // Brings back the colours kept aside, including those set through SetColor and Reset;
            // the black-and-white cases below overwrite ColorValue but leave m_saved alone.
            m_config->ColorValue = m_saved;
            break;
        case Scheme::BlackOnWhite:
        case Scheme::WhiteOnBlack: {
            const bool whiteFirst = scheme == Scheme::BlackOnWhite;
            // Entry 0 is the odd one out: for BlackOnWhite it is white and all the others are
            // black, for WhiteOnBlack the reverse.
            m_config->ColorValue.fill(whiteFirst ? kBlack : kWhite);
            m_config->ColorValue[0] = whiteFirst ? kWhite : kBlack;
            // With no selection, SetName, SetColor and Reset return early, so nothing can alter
            // the scheme's fixed colours.
            m_selected = -1;
            break;
        }
    }
    // Comes last because the palette has to reflect the new ColorSet and ColorValue.
    m_config->BuildPalette();
}

// ---- The page -------------------------------------------------------------------------------------------

CColorPage::CColorPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    m_list = Named(new CTitleTipListBox(this), kListId);
    m_list->SetOwnerDrawn(true);
    m_list->setItemDelegate(new ColorRowDelegate(m_list, &m_config));
    m_list->installEventFilter(this);
    m_name = Named(new CFilterEdit(this), kNameId);
    // Up and down keys in the name edit arrive as WM_EDIT_ARROW messages, which OnMessage turns
    // into moves in the list.
    m_name->notifyArrows = true;
    m_change = MakeButton(kChangeId, 36082);
    m_reset = MakeButton(kResetId, 36083);
    m_useColors = Named(new QRadioButton(Text(36084), this), kUseColorsId);
    m_blackOnWhite = Named(new QRadioButton(Text(36085), this), kBlackOnWhiteId);
    m_whiteOnBlack = Named(new QRadioButton(Text(36086), this), kWhiteOnBlackId);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(36080), this), 0, 0);
    grid->addWidget(m_list, 1, 0, 5, 1);
    grid->addWidget(m_useColors, 1, 1);
    grid->addWidget(m_blackOnWhite, 2, 1);
    grid->addWidget(m_whiteOnBlack, 3, 1);
    grid->addWidget(m_change, 4, 1);
    grid->addWidget(m_reset, 5, 1);
    grid->addWidget(new QLabel(Text(36081), this), 6, 0);
    grid->addWidget(m_name, 7, 0);

    connect(m_list, &QListWidget::currentRowChanged, this, &CColorPage::OnRowChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnChange(); });
    // textEdited fires for the user's typing but not for setText, so showing another row's name is
    // not taken for an edit.
    connect(m_name, &QLineEdit::textEdited, this, &CColorPage::OnNameEdited);
    connect(m_change, &QPushButton::clicked, this, &CColorPage::OnChange);
    connect(m_reset, &QPushButton::clicked, this, &CColorPage::OnReset);
    using Scheme = CColorPageRules::Scheme;
    // clicked is not emitted by setChecked, so SetConfig can mark the current scheme without
    // applying it again.
    connect(m_useColors, &QRadioButton::clicked, this, [this] { OnScheme(Scheme::UseColors); });
    connect(m_blackOnWhite, &QRadioButton::clicked, this, [this] { OnScheme(Scheme::BlackOnWhite); });
    connect(m_whiteOnBlack, &QRadioButton::clicked, this, [this] { OnScheme(Scheme::WhiteOnBlack); });
}

void CColorPage::FillRows() {
    // Clearing and filling the list can change the current row; the flag keeps OnRowChanged from
    // selecting a colour meanwhile.
    m_loading = true;
    m_list->clear();
    if (m_config) {
        for (int i = 0; i < CColorPageRules::kColors; ++i) {
            const std::string name = m_config->ColorName[static_cast<size_t>(i)].GetString();
            m_list->addItem(ui::FromAnsi(CColorPageRules::RowText(i, name)));
        }
    }
    m_loading = false;
}

void CColorPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    for (QRadioButton* radio : {m_useColors, m_blackOnWhite, m_whiteOnBlack}) {
        // An auto-exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while all three are cleared.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    m_loading = true;
    m_name->clear();
    m_loading = false;
    FillRows();
    if (!configuration) {
        EnableControls(false);
        return;
    }
    m_rules.Load(*configuration);
    EnableControls(true);
    switch (configuration->ColorSet) {
        case 0:
            m_useColors->setChecked(true);
            ShowSelection(CConfiguration::ClampColorIndex(configuration->ColorSelect));
            break;
        case 1:
        case 2:
            (configuration->ColorSet == 1 ? m_blackOnWhite : m_whiteOnBlack)->setChecked(true);
            // Follows EnableControls(true), which switched everything on. The radio buttons stay
            // enabled, so the user can return to own colours.
            EnableColorControls(false);
            break;
        default:
            break;
    }
}

void CColorPage::EnableColorControls(bool enable) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_list, m_name, m_change, m_reset})
        control->setEnabled(enable);
}

void CColorPage::ShowSelection(int row) {
    // The signal is suppressed and the handler called directly, so it runs exactly once, even if
    // row is already current and setCurrentRow would emit nothing. OnReset depends on this.
    m_loading = true;
    m_list->setCurrentRow(row);
    m_loading = false;
    OnRowChanged(row);
}

void CColorPage::OnRowChanged(int row) {
    if (m_loading || !m_config || m_config->ColorSet != 0) return;
    bool repaired = false;
    const std::string name = m_rules.Select(row, repaired);
    m_loading = true;
    // All rows are rewritten, since Select may have repaired the name of the row being left as
    // well as the new one.
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setText(ui::FromAnsi(
            CColorPageRules::RowText(i, m_config->ColorName[static_cast<size_t>(i)].GetString())));
    m_name->setText(ui::FromAnsi(name));
    m_loading = false;
    // Only a repaired name counts as a change; moving through the list does not.
    if (repaired) NotifyChanged();
}

void CColorPage::OnNameEdited(const QString& text) {
    if (m_loading || !m_config || m_rules.GetSelected() < 0) return;
    using Outcome = CColorPageRules::NameOutcome;
    const Outcome outcome = m_rules.SetName(ui::ToAnsi(text));
    const int row = m_rules.GetSelected();
    // Rewritten after a refusal too, because SetName has then put the earlier name back. The edit
    // itself keeps what was typed.
    m_list->item(row)->setText(ui::FromAnsi(
        CColorPageRules::RowText(row, m_config->ColorName[static_cast<size_t>(row)].GetString())));
    if (outcome == Outcome::Blank || outcome == Outcome::Comma) {
        Prompts().Inform(kernel::LoadResString(outcome == Outcome::Blank ? kBlankNameId : kCommaNameId),
                         CConfigPrompts::Icon::Warning);
    } else if (outcome == Outcome::Changed) {
        NotifyChanged();
    }
}

void CColorPage::OnChange() {
    const int row = m_rules.GetSelected();
    if (!m_config || m_config->ColorSet != 0 || row < 0) return;
    COLORREF chosen = 0;
    if (!Prompts().ChooseColor(m_config->ColorValue[static_cast<size_t>(row)], m_config->ColorValue, chosen))
        return;
    m_rules.SetColor(chosen);
    // The colour is not part of the item's text, so the list would not repaint the swatch by
    // itself.
    m_list->viewport()->update();
    NotifyChanged();
}

void CColorPage::OnReset() {
    const int row = m_rules.GetSelected();
    if (!m_config || m_config->ColorSet != 0 || row < 0) return;
    m_rules.Reset();
    // The row is already current, but this still runs OnRowChanged, which puts the default name
    // into the edit and the row.
    ShowSelection(row);
    NotifyChanged();
}

void CColorPage::OnScheme(CColorPageRules::Scheme scheme) {
    if (!m_config) return;
    // Must come before ShowSelection, because OnRowChanged and Select do nothing until ColorSet is
    // 0.
    m_rules.SetScheme(scheme);
    if (scheme == CColorPageRules::Scheme::UseColors) {
        EnableColorControls(true);
        ShowSelection(CConfiguration::ClampColorIndex(m_config->ColorSelect));
    } else {
        m_loading = true;
        // The list and edit are emptied of their selection to match the rules, where SetScheme has
        // just set it to none.
        m_list->setCurrentRow(-1);
        m_name->clear();
        m_loading = false;
        EnableColorControls(false);
    }
    m_list->viewport()->update();
    NotifyChanged();
}

intptr_t CColorPage::OnMessage(uint32_t message, uintptr_t, intptr_t) {
    if (message != WM_EDIT_ARROW_UP && message != WM_EDIT_ARROW_DOWN) return 0;
    if (!m_config || m_config->ColorSet != 0) return 0;
    const int row = m_list->currentRow() + (message == WM_EDIT_ARROW_UP ? -1 : 1);
    // A step past either end is dropped: up from row 0 gives -1 and the selection stays. A valid
    // step raises currentRowChanged, so OnRowChanged loads the new name.
    if (row >= 0 && row < m_list->count()) m_list->setCurrentRow(row);
    return 0;
}

bool CColorPage::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the list runs Change... (the page keeps the key from the dialog either way).
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnChange();
            return true;
        }
    }
    return CConfigPage::eventFilter(watched, event);
}
