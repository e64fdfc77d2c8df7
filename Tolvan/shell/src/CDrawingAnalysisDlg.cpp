// The drawing analysis dialog: its template, its progress timer and its three ways to end.
#include "shell/CDrawingAnalysisDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

// Runs the drawing analysis behind a modal dialog and polls it with a timer. Showing the dialog
// starts the worker; OnTimer then moves the bar and queues the end when the progress is full or
// the worker failed. Success, failure and cancelling all meet in Finish, which waits for the
// worker before it closes the dialog.
constexpr uint32_t kCaptionText = 34700, kAnalysingText = 34701, kCancelText = 34702;

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

}  // namespace

CDrawingAnalysisDlg::CDrawingAnalysisDlg(VN_Document& document, QWidget* parent,
                                         std::unique_ptr<CLevelFcodeCollector> collector)
    : QDialog(parent), m_analysis(document, std::move(collector)), m_progress(new QProgressBar(this)) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(Text(kCaptionText));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(kAnalysingText), this));
    m_progress->setObjectName(QString::number(kProgressId));
    // QProgressBar ignores a value outside its range, so a progress below 0.01, which OnTimer
    // turns into 0, does not move the bar.
    m_progress->setRange(1, 100);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(Text(kCancelText), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::rejected, this, &CDrawingAnalysisDlg::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);

    m_timer.setObjectName(QString::number(kTimerId));
    m_timer.setInterval(kTimerPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &CDrawingAnalysisDlg::OnTimer);
}

CDrawingAnalysisDlg::~CDrawingAnalysisDlg() {
    m_timer.stop();
    // Cancel must precede Join, or the destructor would wait for the whole scan.
    m_analysis.Cancel();
    m_analysis.Join();
}

void CDrawingAnalysisDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, but the analysis allows one run per object.
    if (!m_started) OnInitDialog();
}

void CDrawingAnalysisDlg::OnInitDialog() {
    m_started = true;
    m_timer.start();
    // The end is queued because the show event is still being handled.
    if (!m_analysis.Start())
        QMetaObject::invokeMethod(this, &CDrawingAnalysisDlg::reject, Qt::QueuedConnection);
}

void CDrawingAnalysisDlg::OnTimer() {
    if (m_finished) return;
    const double progress = m_analysis.GetProgress();
    if (progress >= 1.0) {
        // Full progress is reported shortly before the worker returns; the Join in Finish covers
        // that gap. Later ticks may queue this again, which Finish ignores.
        QMetaObject::invokeMethod(this, &CDrawingAnalysisDlg::accept, Qt::QueuedConnection);
    } else if (m_analysis.HasEnded() && m_analysis.GetResult() != vn_ret::Success &&
               m_analysis.GetResult() != vn_ret::Stopped) {
        // A failed analysis ends the dialog with its failure instead of waiting for a Cancel.
        QMetaObject::invokeMethod(
            this, [this] { Finish(kFailed); }, Qt::QueuedConnection);
    }
    m_progress->setValue(static_cast<int>(progress * 100.0));
}

void CDrawingAnalysisDlg::accept() {
    Finish(Accepted);
}

void CDrawingAnalysisDlg::reject() {
    // Asks the scan to stop first, so that the wait in Finish is short.
    m_analysis.Cancel();
    Finish(Rejected);
}

void CDrawingAnalysisDlg::Finish(int result) {
    // Several queued calls can arrive; the first one decides the result.
    if (m_finished) return;
    m_finished = true;
    m_timer.stop();
    // No time limit: the worker uses the collector and the document until it returns.
    m_analysis.Join();
    done(result);
}

// Reads the collector without a lock, so call it after the dialog has ended, when Finish has
// joined the worker.
int CDrawingAnalysisDlg::GetUsedLayers(VN_LayerHandler& levels, VN_LayerHandler& fcodes) const {
    return m_analysis.GetUsedLayers(levels, fcodes);
}

int CDrawingAnalysisDlg::GetBucketTotal(int32_t& total) const {
    return m_analysis.GetBucketTotal(total);
}
