// The Find dialog's widgets over CFindModel.
#include "mapview/findgoto/CDlgFind.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "kernel/StringTable.h"
#include "mapview/findgoto/CFilterRecordsDlg.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Puts the search text, option boxes and search buttons on screen and keeps them in step with a
// model that does the searching. Widget state flows into the model through ReadControls just
// before a search and at destruction; in between, the signals only pass on text edits and mark a
// new search. After a search the model's history flows back into the combo box. A timer polls the
// model for the active view and its progress, and so drives enabling and the progress bar. Enter
// and Escape are caught by an event filter on the child widgets.
QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// Returns the same pointer it was given, so a widget can be created and named inside a member
// initialiser.
template <class Widget>
Widget* Named(Widget* widget, uint32_t id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

int32_t Checked(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// Qt reports the main key and the keypad key as two different codes.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

CDlgFind::CDlgFind(CFindGotoHost& host, CFindStores& stores, kernel::Profile& profile, QWidget* parent)
    : QWidget(parent),
      m_model(host, stores),
      m_profile(profile),
      m_text(Named(new QComboBox, kTextId)),
      m_progress(Named(new QProgressBar, kProgressId)),
      m_wholeWord(Named(new QCheckBox(Text(36721)), kWholeWordId)),
      m_matchCase(Named(new QCheckBox(Text(36722)), kMatchCaseId)),
      m_searchGraphics(Named(new QCheckBox(Text(36723)), kSearchGraphicsId)),
      m_searchDatabase(Named(new QCheckBox(Text(36724)), kSearchDatabaseId)),
      m_applyFilter(Named(new QCheckBox(Text(36728)), kApplyFilterId)),
      m_findNext(Named(new QPushButton(Text(36725)), kFindNextId)),
      m_previous(Named(new QPushButton(Text(36726)), kPreviousId)),
      m_timer(new QTimer(this)) {
    setObjectName(QString::number(kDialogId));
    m_text->setEditable(true);
    m_text->setInsertPolicy(QComboBox::NoInsert);  // the history decides what the list holds
    m_progress->setRange(1, 100);
    m_progress->setTextVisible(false);
    auto* filter = Named(new QPushButton(Text(36727)), kFilterId);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(Text(36720)), 0, 0, 1, 2);
    layout->addWidget(m_text, 1, 0, 1, 2);
    layout->addWidget(m_progress, 2, 0, 1, 2);
    layout->addWidget(m_wholeWord, 3, 0);
    layout->addWidget(m_findNext, 3, 1);
    layout->addWidget(m_matchCase, 4, 0);
    layout->addWidget(m_previous, 4, 1);
    layout->addWidget(m_searchGraphics, 5, 0);
    layout->addWidget(filter, 5, 1);
    layout->addWidget(m_searchDatabase, 6, 0);
    layout->addWidget(m_applyFilter, 6, 1);
    layout->setRowStretch(7, 1);

    // Options are loaded before the boxes are set and before anything is connected, so filling the
    // dialog does not count as user input.
    m_model.LoadOptions(profile);
    const CFindOptions& options = m_model.Options();
    m_matchCase->setChecked(options.matchCase != 0);
    m_searchDatabase->setChecked(options.searchDatabase != 0);
    m_searchGraphics->setChecked(options.searchGraphics != 0);
    m_wholeWord->setChecked(options.wholeWord != 0);
    m_applyFilter->setChecked(options.applyFilter != 0);
    m_model.LoadHistory();
    FillHistory();
    m_text->setEditText(QString());

    connect(m_text, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    // clicked fires for user action only, unlike toggled, so a later setChecked from code would
    // not restart the search.
    for (QCheckBox* option : {m_matchCase, m_wholeWord, m_searchDatabase, m_searchGraphics})
        connect(option, &QCheckBox::clicked, this, [this] { m_model.MarkNewSearch(); });
    connect(m_findNext, &QPushButton::clicked, this, [this] { Search(false); });
    connect(m_previous, &QPushButton::clicked, this, [this] { Search(true); });
    connect(filter, &QPushButton::clicked, this, [this] { OnFilter(); });
    // The widgets were created without a parent and became children when the layout took them, so
    // this loop has to follow the addWidget calls. A widget added later needs its own
    // installEventFilter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // The text is empty here, so both search buttons start disabled.
    UpdateButtons();

    m_progress->hide();
    connect(m_timer, &QTimer::timeout, this, &CDlgFind::OnTimer);
    m_timer->start(kTimerIntervalMs);
}

// The boxes are read once more because a click alone does not store its value in the options. The
// profile is held by reference and has to outlive the dialog.
CDlgFind::~CDlgFind() {
    m_timer->stop();
    ReadControls();
    m_model.SaveOptions(m_profile);
}

void CDlgFind::FocusText() {
    m_text->setFocus(Qt::OtherFocusReason);
}

// The regular expression option has no box here, so its loaded value passes through to the request
// and back to the profile unchanged.
void CDlgFind::ReadControls() {
    CFindOptions& options = m_model.Options();
    options.matchCase = Checked(m_matchCase);
    options.searchDatabase = Checked(m_searchDatabase);
    options.searchGraphics = Checked(m_searchGraphics);
    options.wholeWord = Checked(m_wholeWord);
    options.applyFilter = Checked(m_applyFilter);
    // The text as the user typed it, in the ANSI code page the search compares in.
    m_model.SetText(ui::ToAnsi(m_text->currentText()));
}

// Runs on each edit of the text. SetText ignores an unchanged text, so calling this again does not
// by itself restart a search.
void CDlgFind::UpdateButtons() {
    m_model.SetText(ui::ToAnsi(m_text->currentText()));
    const bool enable = m_model.CanSearch();
    m_findNext->setEnabled(enable);
    m_previous->setEnabled(enable);
}

void CDlgFind::FillHistory() {
    // Clearing and refilling changes the edit text. Unblocked, those changes would reach
    // UpdateButtons and the model would take them for a new text, so the next press would restart
    // instead of continuing.
    const QSignalBlocker blocker(m_text);
    const QString text = m_text->currentText();
    m_text->clear();
    for (const std::string& entry : m_model.Entries())
        m_text->addItem(ui::FromAnsi(entry));
    // Adding the first item to an empty combo box makes it current and shows it in the edit, so
    // the user's text is put back last.
    m_text->setEditText(text);
}

// The list is refilled afterwards because the search may have moved or added the text at the top
// of the history.
void CDlgFind::Search(bool backward) {
    ReadControls();
    m_model.Search(backward);
    FillHistory();
}

void CDlgFind::OnTimer() {
    const CFindTick tick = m_model.Tick();
    if (tick.change == CFindTick::Change::Disabled) {
        EnableChildWindows(this, false);
    } else if (tick.change == CFindTick::Change::Enabled) {
        EnableChildWindows(this, true);
        // Has to follow the general enable: with a blank text the two search buttons must end up
        // disabled again.
        UpdateButtons();
        FocusText();
    }
    if (tick.progress) {
        m_progress->setValue(*tick.progress);
        m_progress->show();  // a child window: showing it does not activate anything
    } else {
        m_progress->hide();
    }
}

void CDlgFind::OnFilter() {
    // Without an active view there are no record types to offer, and the dialog does not open.
    if (!m_model.RebuildRecordTypes()) return;
    CFilterRecordsDlg dialog(this, m_model.RecordTypes(), m_model.Stores().ignoredTypes);
    dialog.exec();
}

bool CDlgFind::eventFilter(QObject* watched, QEvent* event) {
    // While the drop-down list is open the keys are left to it, so Enter can pick an entry and
    // Escape can close the list.
    if (event->type() == QEvent::KeyPress && !m_text->view()->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (IsEnter(key)) {
            Search(false);
            // Returning true stops the key here, so a focused button or the combo box does not act
            // on it as well.
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_model.Escape();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
