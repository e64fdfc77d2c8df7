// The query run's services in the running application: message boxes, the query file dialog, the
// Polygons chooser, the input prompt and the main frame's Report bar.
#include "query/CQueryRunServices.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <utility>

#include "kernel/StringTable.h"
#include "query/CPolygonsDlg.h"
#include "query/CQueryInputDlg.h"
#include "query/QueryStrings.h"
#include "shell/CFileDialogs.h"
#include "shell/CMainFrame.h"
#include "shell/FrameIds.h"
#include "ui/AnsiText.h"

namespace {

constexpr uint32_t kAppTitle = 128;

// Gives null when there is no view or when its top-level window is not the main frame; both
// callers then do nothing or return null.
CMainFrame* FrameOf(QWidget* viewWindow) {
    return viewWindow != nullptr ? dynamic_cast<CMainFrame*>(viewWindow->window()) : nullptr;
}

// Returns the pointer by reference, so SetQueryRunServices can replace it in place.
CQueryRunServices*& Installed() {
    static CQueryRunServices* services = nullptr;
    return services;
}

}  // namespace

// The modal dialogs below live on the heap under a guarded pointer: the parent view may close while one
// waits, and then takes its child dialog with it.

void CQueryRunServices::ShowMessage(QWidget* parent, const std::string& text) {
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Information, ui::FromAnsi(kernel::LoadResString(kAppTitle)),
                        ui::FromAnsi(text), QMessageBox::Ok, parent);
    box->exec();
    // If the parent was destroyed during exec() the guarded pointer is null by now, and the delete
    // does nothing.
    delete box;
}

// The result is empty when the user cancels, when the parent closes meanwhile or when nothing is
// selected.
std::optional<std::string> CQueryRunServices::AskQueryFile(QWidget* parent, const std::string& folder) {
    const std::string filter = QtFileFilter(kernel::LoadResString(QueryStrings::kQueryFileFilter));
    QPointer<QFileDialog> dialog =
        new QFileDialog(parent, QString(), ui::FromAnsi(folder), ui::FromAnsi(filter));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("QRY"));
    std::optional<std::string> chosen;
    // The pointer is tested after exec() and before the selection is read, because the dialog may
    // have gone with its parent.
    if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
        chosen = ui::ToAnsi(dialog->selectedFiles().front());
    delete dialog;
    return chosen;
}

// The list goes in as the polygons on offer and comes out as those chosen. Without acceptance it
// is left as it was.
bool CQueryRunServices::ChoosePolygons(QWidget* parent, CRecordCodePage page,
                                       std::vector<VN_Field>& polygons) {
    QPointer<CPolygonsDlg> dialog = new CPolygonsDlg(parent, page);
    dialog->SetPolygons(polygons);
    const bool chosen = dialog->exec() == QDialog::Accepted && dialog;
    if (chosen) dialog->GetChosenPolygons(polygons);
    delete dialog;
    return chosen;
}

bool CQueryRunServices::AskValue(QWidget* parent, const CQueryPromptRequest& request, CZEB_String& value) {
    QPointer<CQueryInputDlg> dialog = new CQueryInputDlg(request, parent);
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    // Read before the delete, and only on acceptance, so a cancelled prompt leaves the caller's
    // value alone.
    if (accepted) value = dialog->GetValueText();
    delete dialog;
    return accepted;
}

// Null at any step, whether frame, bar or view, gives null, and the query dialog then drops its
// report.
QObject* CQueryRunServices::ReportView(QWidget* viewWindow) {
    CMainFrame* frame = FrameOf(viewWindow);
    CReportBarInterface* bar = frame != nullptr ? frame->GetReportBar() : nullptr;
    return bar != nullptr ? bar->GetReportView() : nullptr;
}

void CQueryRunServices::ShowReportBar(QWidget* viewWindow) {
    CMainFrame* frame = FrameOf(viewWindow);
    if (QDockWidget* dock = frame != nullptr ? frame->GetDockBar(kReportBarId) : nullptr) dock->show();
}

// An installed replacement wins. It is looked up on each call, so a change takes effect from the
// next call on.
CQueryRunServices& QueryRunServices() {
    static CQueryRunServices application;
    CQueryRunServices* installed = Installed();
    return installed != nullptr ? *installed : application;
}

// Returns the previous services so that the caller can put them back later. Null restores the
// application's own. Nothing is deleted here, so the installed object must outlive its use.
CQueryRunServices* SetQueryRunServices(CQueryRunServices* services) {
    return std::exchange(Installed(), services);
}
