// A print of a map view's documents through a print device of its own.
#include "mapview/CMapPrintJob.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QPrinter>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_TempFiles.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_GrRecord.h"
#include "config/CConfigScan.h"
#include "shell/CKorvoPrintDialog.h"
#include "ui/AnsiText.h"
#include "vn_draw/CVNRenderDocument.h"
#include "vn_draw/RenderRecipe.h"
#include "vn_draw_qt/DevGdiQt.h"

namespace {

// The scan of one document's render on a page: the configuration's filter at the view's scale, and
// every kBatch elements a call that may stop the render.
class CPrintScan final : public CScanProgress {
  public:
    CPrintScan(std::shared_ptr<const CConfiguration> configuration, int32_t scale,
               std::function<void()> batchDone)
        : m_filter(std::move(configuration), CConfigScanSwitches::Render(scale)),
          m_batchDone(std::move(batchDone)) {}

    bool FilterElement(const uint8_t* header) override {
        if (++m_elements % CMapPrintJob::kBatch == 0) m_batchDone();
        return m_filter.FilterElement(header);
    }
    bool FilterRecord(uint32_t recordType) override { return m_filter.FilterRecord(recordType); }

  private:
    CConfigScan m_filter;
    std::function<void()> m_batchDone;
    uint32_t m_elements = 0;
};

// Keeps the running job, so that a cancel stops it.
class CPrintJobWatch final : public CRenderJobWatch {
  public:
    bool Starting(CRenderJob& job) override {
        m_job = &job;
        return true;
    }
    void Ended() override { m_job = nullptr; }
    void Stop() {
        if (!m_job) return;
        // A stop that cannot be made leaves the render to end by itself; the print is cancelled anyway.
        [[maybe_unused]] const vn_ret stopped = m_job->Stop();
    }

  private:
    CRenderJob* m_job = nullptr;
};

std::shared_ptr<const CConfiguration> PrintConfiguration(const CConfiguration& view, bool exclude5000) {
    auto copy = std::make_shared<CConfiguration>(view);
    if (exclude5000 && copy->LevelLayers.IsOn(CMapPrintJob::kRedlineLayer)) {
        copy->LevelLayers.SetOff(CMapPrintJob::kRedlineLayer);
        copy->FcodeLayers.SetOff(CMapPrintJob::kRedlineLayer);
    }
    return copy;
}

}  // namespace

CMapPrintJob::CMapPrintJob(const CMapPrintSource& source, bool exclude5000, bool forceBW)
    : m_device(static_cast<uint32_t>(source.configuration->PolyBufferSize)),
      m_configuration(PrintConfiguration(*source.configuration, exclude5000)),
      m_displayScale(source.displayScale),
      m_documents(source.documents),
      m_drawing(source.drawing),
      m_screenDpiX(source.screenDpiX > 0 ? source.screenDpiX : 96.0) {
    CBox extent;
    source.viewDevice->Lock();
    m_device.CopyLibrariesFrom(*source.viewDevice);
    m_palette = source.viewDevice->GetDevicePalette();
    extent = *source.viewDevice->GetExtentRect();
    source.viewDevice->Unlock();
    if (forceBW) m_palette.MakeMonoWhiteFirst();
    m_device.Lock();
    m_device.SetPalette(&m_palette);
    m_device.SetDrawingExtent(extent);
    m_device.EnableLineStyles(m_configuration->RenderStyle != 0);
    m_device.EnableLineWidths(m_configuration->RenderWidelines != 0);
    m_device.SetBatchLimit(m_configuration->PolyBufferSize);
    m_device.Unlock();
}

CMapPrintJob::~CMapPrintJob() = default;

QPainterPath CMapPrintJob::ClipPath(int32_t gr) const {
    QPainterPath path;
    if (!m_drawing || gr < 0) return path;
    VN_GrRecord record;
    uint32_t offset = static_cast<uint32_t>(gr);
    if (m_drawing->GetGraphicsFile().ReadElement(offset, record, VN_GraphicsFile::kPartAll) !=
        vn_ret::Success)
        return path;
    QPolygonF polygon;
    for (CPoint vertex : record.GetElement().vertices) {
        m_device.WorldToDevice(vertex);
        polygon << QPointF(vertex.x, vertex.y);
    }
    if (polygon.size() >= 3) {
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    return path;
}

bool CMapPrintJob::PrintPage(CKorvoPrintDialog& dialog, int32_t page, QPaintDevice& device,
                             QPainter& painter) {
    if (m_cancelled) return false;
    const std::optional<::PrintPage> found = dialog.GetPage(page, device, &painter);  // draws the titleblock
    if (!found) return false;
    // The map fills the page less the titleblock's band: below a header, above a footer. The device's
    // rectangle starts at the band's edge, so world y (up) meets the painter's y (down) there.
    const int band = found->titleBlockPixels;
    const bool footer = dialog.GetTitleBlock().Settings().IsFooter();
    const QRect area(0, footer ? 0 : band, device.width(), device.height() - band);
    if (area.height() <= 0) return true;

    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), area.size()));
    CQtPrintTarget target(painter);
    m_device.Lock();
    m_device.DiscardBatches();
    m_device.SetTargetMode(TargetMode::Printer);
    m_device.SelectPrintPalette(&target);
    m_device.SetAspectRatio(device.logicalDpiX(), device.logicalDpiY());
    m_device.Resize(nullptr, CRect(0, 0, area.width(), area.height()));
    m_device.SetResolutionScale(device.logicalDpiX() / m_screenDpiX);
    const bool zoomed = m_device.ZoomToRect(found->world);
    m_device.Unlock();
    if (found->clipPolygon != -1) {
        const QPainterPath clip = ClipPath(found->clipPolygon);
        if (!clip.isEmpty()) painter.setClipPath(clip, Qt::IntersectClip);
    }
    if (zoomed) RenderPage(found->world);
    m_device.Lock();
    m_device.Flush(nullptr, m_cancelled, true);
    m_device.SetTargetMode(TargetMode::Image);
    m_device.SelectPrintPalette(nullptr);
    m_device.SetResolutionScale(1.0);
    m_device.Unlock();
    painter.restore();
    ++m_pageDone;
    return !m_cancelled;
}

bool CMapPrintJob::RenderPage(const CBox& world) {
    for (size_t i = 0; i < m_documents.size() && !m_cancelled; ++i) {
        CVNRenderDocument document(*m_documents[i]);
        CPrintJobWatch watch;
        const auto percent = [this, i] {
            const double done = m_pageDone + static_cast<double>(i) / static_cast<double>(m_documents.size());
            return static_cast<int32_t>(100.0 * done / std::max(m_pageTotal, 1));
        };
        CPrintScan scan(m_configuration, m_displayScale, [&] {
            if (m_progress && !m_progress(percent())) {
                m_cancelled = true;
                watch.Stop();
            }
        });
        CAreaRender render(m_device, document, scan);
        render.Run(world, &watch);
    }
    if (m_progress && !m_cancelled &&
        !m_progress(static_cast<int32_t>(100.0 * (m_pageDone + 1) / std::max(m_pageTotal, 1))))
        m_cancelled = true;
    return !m_cancelled;
}

bool CMapPrintJob::Print(CKorvoPrintDialog& dialog) {
    QPrinter& printer = dialog.GetPrinter();
    const QString target =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (target.isEmpty()) return PrintPages(dialog, printer);
    // The file layer names files in ANSI: another name would be written.
    if (!ui::HasAnsiForm(target)) return false;
    // A PDF is saved as every file is: drawn into a temporary file, then copied over the target all or
    // nothing, so a cancelled or failed print leaves an earlier file of that name as it was.
    CZEB_FileSystem& fs = CZEB_FileSystem::Current();
    std::string temporary;
    if (CZEB_MakeTempFile(fs, temporary) != 0) return false;
    printer.setOutputFileName(ui::FromAnsi(temporary));
    bool printed = PrintPages(dialog, printer);
    printer.setOutputFileName(target);
    printed = printed && CZEB_CopyFile(temporary, ui::ToAnsi(target), CZEB_CopyDurability::Durable, fs) == 0;
    fs.Remove(temporary);
    return printed;
}

bool CMapPrintJob::PrintPages(CKorvoPrintDialog& dialog, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    m_pageTotal = dialog.GetPageCount();
    m_pageDone = 0;
    for (int32_t page = 1; page <= m_pageTotal && !m_cancelled; ++page) {
        if (page > 1) printer.newPage();
        PrintPage(dialog, page, printer, painter);
    }
    return painter.end() && !m_cancelled;
}
