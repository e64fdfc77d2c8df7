// CKorvoPrintDialog: the map view's print dialog (template 238): the printer (a system printer or a PDF
// file) with its page setup, the print source, the scale, the page count, actual scale and print area,
// the titleblock and the two options. Its rules are CKorvoPrintModel; the page arithmetic
// CPageArithmetic; the titleblock CTitleBlockDlg, which it owns.
#pragma once

#include <QDialog>
#include <QPrinter>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/CKorvoPrintModel.h"
#include "shell/CTitleBlockDlg.h"

class CFilterEdit;
class CPrinterChoice;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// A printer's printable paper, read once per printer and page setup: making a printer context for
// every keystroke is slow over a print server.
class CPrinterMetricsCache {
  public:
    // The printable area of `printer` in its own resolution.
    PrintablePaper Get(const QPrinter& printer);
    size_t Size() const { return m_entries.size(); }

  private:
    struct Entry {
        QString printer;
        int format;
        QPageLayout layout;
        int resolution;
        PrintablePaper paper;
    };
    std::vector<Entry> m_entries;
};

class CKorvoPrintDialog : public QDialog {
  public:
    static constexpr int kTemplateId = 238;
    // The controls' ids (their objectName).
    static constexpr int kEntireDocument = 1199, kView = 1200, kSelectedArea = 1201, kPolygons = 1202;
    static constexpr int kPolygonList = 1203, kFitToPage = 1205, kCustom = 1208;
    static constexpr int kPaperText = 1209, kGroundText = 1207;
    static constexpr int kPageCount = 1130, kActualScale = 1142, kPrintArea = 1143;
    static constexpr int kTitleblock = 1005, kExclude5000 = 1007, kForceBW = 1008, kClip = 1229;
    static constexpr uint32_t kPreviewCaption = 33624;  // "Print Preview"
    static constexpr uint32_t kPreviewButton = 33625;   // "Preview"

    // `profile` keeps the two options and the titleblock's settings. The dialog opens on the
    // application's default printer settings (CPrinterChoice).
    CKorvoPrintDialog(QWidget* parent, std::shared_ptr<kernel::Profile> profile);
    ~CKorvoPrintDialog() override;

    // ---- Filled by the map view before the dialog opens -------------------------------------------------
    void SetTitle(const std::string& title) { m_model.SetTitle(title); }
    void SetScale(double scale) { m_model.SetScale(scale); }
    void SetUnits(int32_t unit) { m_model.SetUnits(unit); }
    void SetDrawingRect(const CRect& rect) { m_model.SetDrawingRect(rect); }
    void SetViewRect(const CRect& rect) { m_model.SetViewRect(rect); }
    void SetSelectionRect(const CRect& rect) { m_model.SetSelectionRect(rect); }
    void SetPolygonList(const std::vector<VN_Field>& polygons) { m_model.SetPolygonList(polygons); }
    void SetPolygonRegions(const std::vector<CBox>& extents) { m_model.SetPolygonRegions(extents); }
    void SetPreview(bool preview) { m_model.SetPreview(preview); }
    // Prints into a PDF file at `path` (ANSI) instead of the default printer.
    void SetPdfOutput(const std::string& path);

    // Sets the dialog up from the values (as the dialog opens); exec does it first.
    void OnInitDialog();
    int exec() override;
    // A print (not a preview) into a PDF without a file asks for one first.
    void accept() override;
    // True when the printer has somewhere to print: a system printer, or a PDF whose file is named
    // (else asked for now; false when the user cancels).
    bool EnsureOutputFile();

    // ---- Read by the print -------------------------------------------------------------------------------
    QPrinter& GetPrinter();
    const CKorvoPrintModel& GetModel() const { return m_model; }
    CKorvoPrintModel& GetModel() { return m_model; }
    CTitleBlockDlg& GetTitleBlock() { return *m_titleBlock; }
    int32_t GetPageCount() const { return m_model.GetPageCount(); }
    // Page `page` (from 1) and, with a painter, its titleblock drawn on `device` with the page's texts.
    // Nothing past the last page.
    std::optional<PrintPage> GetPage(int32_t page, QPaintDevice& device, QPainter* painter);
    bool GetExclude5000() const { return m_model.GetExclude5000(); }
    bool GetForceBW() const { return m_model.GetForceBW(); }
    const CPrinterMetricsCache& GetMetricsCache() const { return m_metrics; }

  private:
    void BuildControls();
    void OnTitleblock();
    // The printer's paper and titleblock measure into the model.
    void UpdatePaper();
    void Recompute();
    // The model's state into the controls.
    void ShowValues();
    std::vector<int32_t> ChosenPolygons() const;

    std::shared_ptr<kernel::Profile> m_profile;
    CKorvoPrintModel m_model;
    std::unique_ptr<CTitleBlockDlg> m_titleBlock;
    CPrinterMetricsCache m_metrics;
    bool m_showing = false;  // ShowValues is writing the controls

    CPrinterChoice* m_printerChoice = nullptr;
    QRadioButton* m_sources[4] = {};
    QListWidget* m_polygonList = nullptr;
    QCheckBox* m_clip = nullptr;
    QRadioButton* m_fit = nullptr;
    QRadioButton* m_custom = nullptr;
    CFilterEdit* m_paperEdit = nullptr;
    CFilterEdit* m_groundEdit = nullptr;
    QLabel* m_pageCount = nullptr;
    QLabel* m_actualScale = nullptr;
    QLabel* m_printArea = nullptr;
    QCheckBox* m_exclude5000 = nullptr;
    QCheckBox* m_forceBW = nullptr;
    QPushButton* m_ok = nullptr;
};
