// The map view's print commands: File / Print, the direct print and File / Print Preview, through the
// print dialog and a print job over copies of the view's device and configuration.
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

#include "VN_Doc/VN_Document.h"
#include "kernel/Profile.h"
#include "mapview/CKorvoPreviewView.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapPrintJob.h"
#include "mapview/CMapViewServices.h"
#include "shell/CFrameDialogs.h"
#include "shell/CKorvoPrintDialog.h"
#include "shell/CMainFrame.h"
#include "shell/CPrintingDialog.h"
#include "ui/AnsiText.h"
#include "ui/CDocument.h"
#include "ui/CMDIChildWnd.h"
#include "vn_device/CDeviceLock.h"

namespace {

constexpr uint32_t kNotPrintedText = 36554;  // "The pages could not be printed."

// The document's title up to its last comma: the file name without the configuration (a file name may
// itself hold a comma).
std::string PrintTitle(const std::string& title) {
    const size_t comma = title.rfind(',');
    return comma == std::string::npos ? title : title.substr(0, comma);
}

}  // namespace

void CKorvoView::RegisterPrintCommands() {
    for (const uint32_t id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        OnCommand(id, [this](uint32_t command) { OnFilePrint(command); });
}

std::unique_ptr<CKorvoPrintDialog> CKorvoView::PreparePrintDialog(bool preview) {
    auto dialog = std::make_unique<CKorvoPrintDialog>(this, kernel::ApplicationProfile());
    dialog->SetPreview(preview);
    VN_Document* drawing = GetDrawing();
    if (drawing) dialog->SetScale(drawing->GetScale());
    dialog->SetUnits(m_configuration.Unit != 0 ? 2 : 5);
    dialog->SetTitle(PrintTitle(GetDocument() ? GetDocument()->GetTitle() : std::string()));
    {
        const CDeviceLock lock(*this);
        if (!lock) return nullptr;
        CRect rect;
        GetDrawingExtent(&rect);
        dialog->SetDrawingRect(rect);
        GetClipBox(&rect, false);
        dialog->SetViewRect(rect);
        CRect mark;
        dialog->SetSelectionRect(GetMarkRect(&mark) ? mark : CRect());
    }
    std::vector<VN_Field> polygons;
    std::vector<CBox> extents;
    if (drawing && drawing->GetPolygonExtents(polygons, extents) == vn_ret::Success) {
        dialog->SetPolygonList(polygons);
        dialog->SetPolygonRegions(extents);
    }
    return dialog;
}

std::unique_ptr<CMapPrintJob> CKorvoView::MakePrintJob(const CKorvoPrintDialog& dialog) {
    CMapPrintSource source;
    source.viewDevice = this;
    source.configuration = &m_configuration;
    source.displayScale = GetCurrentScale();
    for (const std::shared_ptr<COverlayItem>& item : m_overlays.GetItems())
        if (item->IsShown()) source.documents.push_back(&item->GetDocument());
    source.drawing = GetDrawing();
    source.screenDpiX = logicalDpiX();
    return std::make_unique<CMapPrintJob>(source, dialog.GetExclude5000(), dialog.GetForceBW());
}

bool CKorvoView::OnFilePrint(uint32_t command) {
    if (m_printing || !m_ready) return false;
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame() ? GetParentFrame()->GetMDIFrame() : nullptr);
    std::unique_ptr<CKorvoPrintDialog> dialog = std::move(m_pendingPrint);
    const bool preview = command == ID_FILE_PRINT_PREVIEW;
    if (!dialog) {
        // The browse or report lists may be what is to be printed.
        if (frame) {
            CPrintWhatDlg what(*frame, command);
            if (what.exec() != QDialog::Accepted) return false;
        }
        dialog = PreparePrintDialog(preview);
        if (!dialog) return false;
        if (command == ID_FILE_PRINT_DIRECT) {
            dialog->OnInitDialog();
            if (!dialog->GetModel().IsOkEnabled()) return false;
        } else if (dialog->exec() != QDialog::Accepted) {
            return false;
        }
    }
    // A preview handed back by its Print, or a direct print, may still lack the PDF's file.
    if (!preview && !dialog->EnsureOutputFile()) return false;
    m_printing = true;
    CancelRendering();
    std::unique_ptr<CMapPrintJob> job = MakePrintJob(*dialog);
    if (preview) {
        CKorvoPreviewView window(
            this, std::move(dialog), std::move(job),
            [this](std::unique_ptr<CKorvoPrintDialog> d) { m_pendingPrint = std::move(d); });
        window.exec();
        m_printing = false;
        // Print in the preview: the same dialog prints, without asking again.
        if (m_pendingPrint) QTimer::singleShot(0, this, [this] { OnFilePrint(ID_FILE_PRINT); });
        return true;
    }
    // Between batches the status window's Cancel, the timers and the paints run (the status bar's
    // progress pane polls the view); the status window keeps input from the other windows.
    CPrintingDialog status(this, ui::FromAnsi(dialog->GetModel().GetTitle()));
    const int32_t pages = std::max(dialog->GetPageCount(), 1);
    status.SetPage(1, pages);
    status.show();
    job->SetProgress([this, &status, pages](int32_t percent) {
        m_printProgress = std::clamp(percent, 1, 99);
        status.SetPage(static_cast<int32_t>(std::min<int64_t>(int64_t{percent} * pages / 100 + 1, pages)),
                       pages);
        QCoreApplication::processEvents();
        return !status.IsCancelled();
    });
    const bool printed = job->Print(*dialog);
    m_printProgress = -1;
    m_printing = false;
    status.hide();
    if (!printed && !job->WasCancelled()) MapViewServices().ShowMessage(this, kNotPrintedText);
    return printed;
}
