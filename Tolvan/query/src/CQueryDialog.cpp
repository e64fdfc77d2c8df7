// The query run dialog: loading the query, the run over the view's records, its report, highlight and
// locate, and the status line.
#include "query/CQueryDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include "TolvanCore/CZEB_Path.h"
#include "VN_Doc/VN_Document.h"
#include "config/CConfiguration.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "query/CQueryFile.h"
#include "query/CQueryReport.h"
#include "query/CQueryRunServices.h"
#include "query/CQueryRunView.h"
#include "query/CReportView.h"
#include "query/QueryStrings.h"
#include "shell/CKorvoDoc.h"
#include "shell/ShellHelpers.h"
#include "shell/ShellMessages.h"
#include "ui/AnsiText.h"
#include "vn_draw/CKorvoViewInterface.h"

namespace {

// The outcome of every run and every query that fails to load, for diagnostics and the end-to-end tests.
Q_LOGGING_CATEGORY(lcQuery, "tolvan.query", QtWarningMsg)

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// The object name is the id in decimal, so the button can be looked up by its id. Auto-default is
// off because otherwise a focused button would take over Enter from the dialog's default button.
QPushButton* Button(uint32_t id, uint32_t textId) {
    auto* button = new QPushButton(Text(textId));
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Control passes from Execute to LoadQuery, which posts WM_START_QUERY; OnMessage then starts the
// one run through OnStartQuery. Widgets are created without a parent here and get this dialog as
// parent when their layouts join the main layout.
CQueryDialog::CQueryDialog()
    : m_status(new QLabel),
      m_previous(Button(kPreviousId, QueryStrings::kPreviousButton)),
      m_next(Button(kNextId, QueryStrings::kNextButton)),
      m_cancel(Button(kCancelId, QueryStrings::kCancelButton)),
      m_help(Button(kHelpId, QueryStrings::kHelpButton)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(Text(QueryStrings::kQueryTitle));
    // The dialog deletes itself once it closes, so it has to be created with new, and a pointer to
    // it must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    m_status->setObjectName(QString::number(kStatusId));
    m_status->setMinimumWidth(200);
    m_next->setDefault(true);
    // Cancel stays disabled until SetStatus sees the query end or fail. Next and Previous are
    // enabled only when there are records to step through.
    for (QPushButton* button : {m_previous, m_next, m_cancel})
        button->setEnabled(false);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(Text(QueryStrings::kStatusLabel)), 0, Qt::AlignTop);
    statusRow->addWidget(m_status, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_previous, m_next, m_cancel, m_help})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(statusRow);
    layout->addLayout(buttons);

    connect(m_next, &QPushButton::clicked, this, [this] { OnNext(); });
    connect(m_previous, &QPushButton::clicked, this, [this] { OnPrevious(); });
    // QDialog::reject ends in done(), so a click during a run only postpones the close.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelpNotAvailable(this); });
}

CQueryDialog::~CQueryDialog() = default;

// ---- Start ---------------------------------------------------------------------------------------------

int CQueryDialog::Execute(CQueryRunView& view, bool askForFile, const std::string& path) {
    // Held for the whole start, because the message boxes run event loops in which the view may go
    // and call done() on this dialog.
    const Busy busy(*this);
    CQueryRunServices& services = QueryRunServices();
    m_path = path;
    // Guarded because the view window may be destroyed while the file dialog waits. The view
    // reference is used again only after this pointer has been tested.
    const QPointer<QWidget> viewWindow = view.GetViewWidget();
    if (askForFile) {
        std::optional<std::string> chosen = services.AskQueryFile(viewWindow, path);
        if (!chosen || viewWindow.isNull()) return 0;
        m_path = std::move(*chosen);
    }
    m_view = &view;
    m_viewWindow = viewWindow;
    m_core = view.GetCoreDocument();
    m_format = view.GetDbFormat();
    if (m_format == nullptr || m_core == nullptr) {
        services.ShowMessage(viewWindow, kernel::LoadResString(QueryStrings::kFailedToLoad));
        return 0;
    }
    // The search reports back to this dialog through these two interfaces: one for its status, the
    // other for values the user has to supply.
    m_search = std::make_unique<CQuerySearch>(*m_core, *m_format, static_cast<CQueryStatusSink*>(this),
                                              static_cast<CQueryPrompt*>(this));
    // The view's going ends the dialog (after a run in progress has unwound).
    connect(viewWindow, &QObject::destroyed, this, [this] { done(QDialog::Rejected); });
    // The size must be settled first, because PlaceAtView computes the position from the dialog's
    // height.
    adjustSize();
    PlaceAtView();
    show();
    // Loading comes after show(), so its status text and messages appear over a visible dialog.
    LoadQuery();
    return 1;
}

// Lines up the dialog's bottom left corner with that of the view. With the view's top at 100, its
// height 600 and a dialog 120 high, the dialog's top goes to 580. Without a view the active window
// is the anchor, and without either the position is left alone.
void CQueryDialog::PlaceAtView() {
    QWidget* anchor = m_viewWindow;
    if (anchor == nullptr) anchor = QApplication::activeWindow();
    if (anchor == nullptr) return;
    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    const int bottom = topLeft.y() + anchor->height();
    move(topLeft.x(), bottom - frameGeometry().height());
}

bool CQueryDialog::LoadQuery() {
    const bool loaded = ReadQuery();
    if (!loaded) qCInfo(lcQuery).noquote() << "query not loaded:" << ui::FromAnsi(m_path);
    return loaded;
}

// Checks run from the cheapest to the most specific, and each failure sets a status before its
// message, so the label already shows the outcome while the message box waits. Only a query that
// passes them all posts the start message.
bool CQueryDialog::ReadQuery() {
    const CWaitCursor wait;
    // This test has to come before the first use of m_view below.
    if (m_format == nullptr || m_core == nullptr || !ViewAlive()) {
        SetStatus(kQueryFailedToLoad);
        return false;
    }
    CQueryFile query;
    if (!query.Read(m_path.c_str()) || !m_settings.Read(query)) {
        SetStatus(kQueryFailedToLoad);
        Message(kernel::LoadResString(QueryStrings::kErrorRetrievingQuery));
        return false;
    }
    const CConfiguration& configuration = m_view->GetConfiguration();
    if (!CQueryRunSettings::SameFormat(configuration.DatabaseFormatFile, m_settings.dbf)) {
        SetStatus(kQueryFailedToLoad);
        CZEB_String dbf = m_settings.dbf;
        dbf.MakeLower();
        Message(kernel::LoadResString(QueryStrings::kRequiresFormat) + dbf.GetString());
        return false;
    }
    // A write-back that fails leaves the file as it was; the run goes on.
    if (CKorvoDoc* document = m_view->GetKorvoDoc())
        (void)CQueryRunSettings::NoteLastDocument(query, m_path.c_str(), document->GetPathName().c_str());

    // Without locate there is nothing to step through. The hidden buttons also stay disabled,
    // which is what lets SetStatus close the dialog at the end of the run.
    if (!m_settings.locate) {
        m_next->hide();
        m_previous->hide();
    }
    m_search->SetRecordType(m_settings.recordType);
    if (m_search->SetExpression(m_settings.expression.GetString()) != kExprSuccess) {
        SetStatus(kQueryInvalidExpression);
        Message(kernel::LoadResString(QueryStrings::kErrorInitializingTree));
        return false;
    }
    // Posted rather than called, so that Execute can return to its caller before the run begins.
    ui::PostMessage(this, WM_START_QUERY);
    return true;
}

intptr_t CQueryDialog::OnMessage(uint32_t message, uintptr_t /*wParam*/, intptr_t /*lParam*/) {
    if (message != WM_START_QUERY) return 0;
    OnStartQuery();
    return 1;
}

// Scopes can nest, so only the last one to end carries out a postponed close. That close is a
// rejection, whatever result was passed to done() meanwhile.
CQueryDialog::Busy::~Busy() {
    if (--m_dialog.m_busy == 0 && m_dialog.m_closeAfterRun) m_dialog.QDialog::done(QDialog::Rejected);
}

// Cancel, Escape and the view's destruction all arrive here. While a Busy scope is open the dialog
// only hides and notes the wish, because closing would delete an object whose methods are still on
// the stack.
void CQueryDialog::done(int result) {
    if (m_busy > 0) {
        m_closeAfterRun = true;
        hide();
        return;
    }
    QDialog::done(result);
}

void CQueryDialog::keyPressEvent(QKeyEvent* event) {
    // Only these three modifiers turn F1 away; others, such as the keypad flag, do not matter.
    const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (event->key() == Qt::Key_F1 && (event->modifiers() & held) == 0) {
        ShowHelpNotAvailable(this);
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- The run -------------------------------------------------------------------------------------------

void CQueryDialog::OnStartQuery() {
    if (m_started || m_search == nullptr) return;
    m_started = true;
    const Busy busy(*this);
    Run();
    qCInfo(lcQuery).noquote() << "query run:" << ui::FromAnsi(m_path) << "found" << m_results.size();
}

// The polygons are settled first, then the search fills m_results, then the outputs follow. The
// view is tested again after the steps that can run an event loop. The final status comes last
// because SetStatus looks at the Next and Previous buttons that LocateFirst has set.
void CQueryDialog::Run() {
    if (!m_settings.entire && !SelectPolygons()) {
        SetStatus(kQueryCompleteFailed);
        return;
    }
    if (!ViewAlive()) {
        SetStatus(kQueryCompleteFailed);
        return;
    }
    m_search->SetEntire(m_settings.entire);
    m_search->SetPolygons(m_polygons);
    if (!m_search->Search(m_settings.findAll, m_results)) return;  // status 10 shown
    if (!ViewAlive()) {
        SetStatus(kQueryCompleteFailed);
        return;
    }
    if (!m_results.empty()) {
        GenerateReport();
        HighlightResults();
        LocateFirst();
    } else {
        // With no records both step buttons are still disabled, so the status below closes the
        // dialog once this message is dismissed.
        Message(kernel::LoadResString(QueryStrings::kNoItemsFound));
    }
    SetStatus(kQueryComplete);
}

// True means the run may go on, not that polygons were chosen. If there are none, or they cannot
// be listed, the user is told and the run is switched to entire. False means the user declined or
// the view has gone.
bool CQueryDialog::SelectPolygons() {
    SetStatus(kQueryProcessingPolygons);
    m_polygons.clear();
    const vn_ret listed = m_core->GetPolygons(m_polygons);
    if (listed == vn_ret::NothingFound || (listed == vn_ret::Success && m_polygons.empty())) {
        Message(kernel::LoadResString(QueryStrings::kNoPolygons));
        m_settings.entire = true;
        return ViewAlive();
    }
    if (listed != vn_ret::Success || !ViewAlive()) {
        Message(kernel::LoadResString(QueryStrings::kPolygonsUnavailable));
        m_settings.entire = true;
        return ViewAlive();
    }
    // The chooser works on a copy, so m_polygons changes only when the choice is accepted.
    std::vector<VN_Field> chosen = m_polygons;
    const bool accepted =
        QueryRunServices().ChoosePolygons(m_viewWindow, CRecordCodePage::Of(*m_core), chosen);
    if (!accepted || !ViewAlive()) return false;
    m_polygons = std::move(chosen);
    return true;
}

// An accepted value still counts as refused if the view closed while the prompt was open.
bool CQueryDialog::AskValue(const CQueryPromptRequest& request, CZEB_String& value) {
    if (!ViewAlive()) return false;
    const bool accepted = QueryRunServices().AskValue(m_viewWindow, request, value);
    return accepted && ViewAlive();
}

// Builds the table from m_results, showing progress in the status label, then hands it to the
// report view of the frame that holds the map view.
void CQueryDialog::GenerateReport() {
    if (!m_settings.report || !ViewAlive()) return;
    const CQueryReport report(*m_core, *m_format, m_view->GetConfiguration().ApplyDataEdit != 0);
    const std::string progressFormat = kernel::LoadResString(QueryStrings::kGeneratingReport);
    std::unique_ptr<CReportTable> table =
        report.Build(CZEB_Path(m_path.c_str()).GetFname().GetString(), m_settings.columns, m_results,
                     [&](std::int32_t percent) {
                         ShowStatusText(ui::FromAnsi(kernel::FormatC(progressFormat.c_str(), long{percent})));
                     });
    CQueryRunServices& services = QueryRunServices();
    auto* reportView = dynamic_cast<CReportView*>(services.ReportView(m_viewWindow));
    // Tested before the table is released, so without a report view the unique_ptr still owns the
    // table and frees it.
    if (reportView == nullptr) return;
    reportView->SetMapViewName(m_view->GetViewName());
    // The table's ownership passes with the message, so it is sent.
    ui::SendMessage(reportView, WM_SET_REPORT, reinterpret_cast<uintptr_t>(table.release()),
                    reinterpret_cast<intptr_t>(m_view->GetKorvoDoc()));
    services.ShowReportBar(m_viewWindow);
}

void CQueryDialog::HighlightResults() {
    if (!m_settings.hilite) return;
    for (const std::uint32_t ngr : m_results) {
        // Tested for each record, since handling a highlight message may end the view.
        if (!ViewAlive()) return;
        ui::SendMessage(m_viewWindow, WM_HIGHLIGHT_NGR, ngr, 0);
    }
}

void CQueryDialog::LocateFirst() {
    if (m_results.empty() || !m_settings.locate) return;
    // One before the first record, so that the increment in OnNext lands on record 0.
    m_current = -1;
    m_next->setEnabled(true);
    OnNext();
}

// Moves forward and zooms. With three records, going from 0 to 1 enables Previous, and going from
// 1 to 2 disables Next. With a single record Next is disabled at once while Previous was never
// enabled, so SetStatus closes the dialog after the zoom.
void CQueryDialog::OnNext() {
    if (!ViewAlive()) {
        m_next->setEnabled(false);
        return;
    }
    ++m_current;
    const auto count = static_cast<std::int32_t>(m_results.size());
    if (m_current < count)
        ui::SendMessage(m_viewWindow, WM_ZOOM_TO_NGR, m_results[static_cast<std::size_t>(m_current)],
                        reinterpret_cast<intptr_t>(m_core));
    if (m_current > 0) m_previous->setEnabled(true);
    if (m_current >= count - 1) m_next->setEnabled(false);
    // Must follow the button changes: with two or more records one of the two is enabled here, and
    // that keeps the dialog open.
    SetStatus(kQueryComplete);
}

// The mirror of OnNext. With three records, going from 2 to 1 enables Next again, and going from 1
// to 0 disables Previous.
void CQueryDialog::OnPrevious() {
    if (!ViewAlive()) {
        m_previous->setEnabled(false);
        return;
    }
    --m_current;
    const auto count = static_cast<std::int32_t>(m_results.size());
    if (m_current >= 0 && m_current < count)
        ui::SendMessage(m_viewWindow, WM_ZOOM_TO_NGR, m_results[static_cast<std::size_t>(m_current)],
                        reinterpret_cast<intptr_t>(m_core));
    if (m_current < 1) m_previous->setEnabled(false);
    if (m_current < count - 1) m_next->setEnabled(true);
    SetStatus(kQueryComplete);
}

// ---- Status and messages -------------------------------------------------------------------------------

void CQueryDialog::SetStatus(QueryStatus status) {
    ShowStatusText(ui::FromAnsi(
        QueryStatusText(status, m_current, static_cast<std::int32_t>(m_results.size())).GetString()));
    switch (status) {
        case kQueryBuildingIndex:
        case kQueryProcessingPolygons:
        case kQueryProcessing:
            return;
        case kQueryComplete:
        case kQueryCompleteFailed:
            m_cancel->setEnabled(true);
            m_cancel->setText(Text(QueryStrings::kCloseButton));
            // Nothing is left to step through, so the dialog closes itself. The call is queued so
            // that the run and its Busy scope unwind first.
            if (!m_next->isEnabled() && !m_previous->isEnabled())
                QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
            return;
        default:
            m_cancel->setEnabled(true);
            return;
    }
}

QString CQueryDialog::GetStatusText() const {
    return m_status->text();
}

void CQueryDialog::ShowStatusText(const QString& text) {
    m_status->setText(text);
    // Painted at once, because a long run keeps the event loop from delivering the normal paint
    // event.
    m_status->repaint();
}

void CQueryDialog::Message(const std::string& text) {
    QueryRunServices().ShowMessage(this, text);
}
