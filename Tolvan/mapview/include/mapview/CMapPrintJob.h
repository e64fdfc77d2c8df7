// CMapPrintJob: one print (or preview) of a map view's documents onto the pages of a print dialog. It
// draws through a print device of its own, a CDevGDI in target mode Printer over a CQtPrintTarget,
// which holds copies of the view device's libraries and palette; each page renders every shown
// document synchronously, filtered by a scan over the job's own copy of the view's configuration.
// The view's device, render thread, configuration and palette are never touched.
#pragma once

#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "config/CConfiguration.h"
#include "vn_device/CPaletteEx.h"
#include "vn_draw/CDevGDI.h"

class CKorvoPrintDialog;
class QPrinter;
class QPaintDevice;
class QPainter;
class VN_Document;

// What the job takes from the view, copied when the job is made.
struct CMapPrintSource {
    CDevGDI* viewDevice = nullptr;                  // its libraries and palette are copied under its lock
    const CConfiguration* configuration = nullptr;  // copied
    int32_t displayScale = 0;                       // the view's scale, which the visibility ranges test
    std::vector<VN_Document*> documents;            // the shown documents, in drawing order
    VN_Document* drawing = nullptr;  // the view's own drawing: the clip polygons are its elements
    double screenDpiX = 96.0;        // line widths and markers keep their size on paper
};

// User-interface thread. The documents must outlive the job; the view's device is only read while the
// job is made.
class CMapPrintJob {
  public:
    // Called after each batch of elements with the print's progress (0 to 100); false cancels.
    using Progress = std::function<bool(int32_t percent)>;
    // How many elements make a batch between two progress calls.
    static constexpr uint32_t kBatch = 2048;
    // Level and fcode 5000 (the defaults of redlines) are left out by "Exclude Level/Fcode 5000".
    static constexpr int16_t kRedlineLayer = 5000;

    // Copies from `source` and takes the two options from the dialog. The caller does not hold the
    // view device's lock (it is taken here).
    CMapPrintJob(const CMapPrintSource& source, bool exclude5000, bool forceBW);
    ~CMapPrintJob();
    CMapPrintJob(const CMapPrintJob&) = delete;
    CMapPrintJob& operator=(const CMapPrintJob&) = delete;

    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    // Draws page `page` of the dialog onto `device` with `painter`: the titleblock, then the map in the
    // rest of the page, clipped to the page's polygon. False for a page that does not exist or a
    // cancelled print.
    bool PrintPage(CKorvoPrintDialog& dialog, int32_t page, QPaintDevice& device, QPainter& painter);
    // Every page of the dialog onto its printer, a new sheet for each; a PDF file is replaced all or
    // nothing. False when the printer could not be opened, the file not written or the print was
    // cancelled.
    bool Print(CKorvoPrintDialog& dialog);
    bool WasCancelled() const { return m_cancelled; }

    // The job's copies, for the tests.
    const CConfiguration& GetConfiguration() const { return *m_configuration; }
    const CDevGDI& GetDevice() const { return m_device; }
    // The clip path of polygon `gr` of the drawing in the print device's pixels; empty when it cannot
    // be read.
    QPainterPath ClipPath(int32_t gr) const;

  private:
    bool PrintPages(CKorvoPrintDialog& dialog, QPrinter& printer);
    bool RenderPage(const CBox& world);

    CDevGDI m_device;
    std::shared_ptr<const CConfiguration> m_configuration;
    CPaletteEx m_palette;
    int32_t m_displayScale;
    std::vector<VN_Document*> m_documents;
    VN_Document* m_drawing;
    double m_screenDpiX;
    Progress m_progress;
    int32_t m_pageDone = 0;  // pages finished in this print
    int32_t m_pageTotal = 1;
    bool m_cancelled = false;
};
