// The print dialog: its controls over the print model, the printer choice and its cached metrics.
#include "shell/CKorvoPrintDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "shell/CFilterEdit.h"
#include "shell/CPrinterChoice.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// Connects the print controls to m_model, which holds the choices and decides on texts, pages and
// enabled controls. Most clicks and typed scale texts go to the model, and ShowValues() then
// writes its state back to the controls. A new printer or title block goes through Recompute(),
// which hands the model the paper first. OnInitDialog() fills the polygon list and the values
// before the dialog runs, and exec() sees to that. GetPage() later looks up a page and, given a
// painter, draws its title block.
constexpr uint32_t kCaption = 36500;
constexpr uint32_t kSourceGroup = 36505;
constexpr uint32_t kSourceTexts[4] = {36506, 36507, 36508, 36509};
constexpr uint32_t kClipText = 36510, kScaleGroup = 36511, kFitText = 36512, kCustomText = 36513;
constexpr uint32_t kEqualsText = 36514, kPagesLabel = 36515, kActualLabel = 36516, kAreaLabel = 36517;
constexpr uint32_t kExcludeText = 36518, kForceText = 36519, kTitleblockText = 36520;
constexpr uint32_t kSavePdfCaption = 36521, kPdfFilter = 36522;

// A 1 x 1 image that reports `dpi`: fonts measure on it as on the printer.
QImage ResolutionProxy(int dpi) {
    QImage image(1, 1, QImage::Format_Mono);
    // Dots per inch become whole dots per metre, rounded and not cut: 96 / 0.0254 = 3779.53 gives
    // 3780.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

}  // namespace

// Looks for an entry with the same printer, format, layout and resolution before working out the
// pixels. All four must match, since a change in one can alter the printable area. No entry is
// dropped here, so the list grows with each new combination.
PrintablePaper CPrinterMetricsCache::Get(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    for (const Entry& e : m_entries) {
        if (e.printer == printer.printerName() && e.format == printer.outputFormat() && e.layout == layout &&
            e.resolution == printer.resolution())
            return e.paper;
    }
    const QRect paint = layout.paintRectPixels(printer.resolution());
    const PrintablePaper paper{paint.width(), paint.height(), printer.resolution(), printer.resolution()};
    m_entries.push_back({printer.printerName(), printer.outputFormat(), layout, printer.resolution(), paper});
    return paper;
}

CKorvoPrintDialog::CKorvoPrintDialog(QWidget* parent, std::shared_ptr<kernel::Profile> profile)
    : QDialog(parent), m_profile(profile), m_titleBlock(std::make_unique<CTitleBlockDlg>(this, profile)) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(ResourceText(kCaption));
    // Controls first: UpdatePaper() gets the printer from m_printerChoice, which BuildControls()
    // creates.
    BuildControls();
    UpdatePaper();
}

CKorvoPrintDialog::~CKorvoPrintDialog() = default;

void CKorvoPrintDialog::BuildControls() {
    m_printerChoice = new CPrinterChoice(this);
    // Another printer can mean another paper, so this goes through Recompute() and not just
    // ShowValues().
    m_printerChoice->SetOnChanged([this] { Recompute(); });

    auto* sourceBox = new QGroupBox(ResourceText(kSourceGroup), this);
    auto* sourceLayout = new QGridLayout(sourceBox);
    // Position matters: ShowValues() casts the index to CKorvoPrintModel::Source, so ids, texts
    // and that enum must keep one order.
    const int sourceIds[4] = {kEntireDocument, kView, kSelectedArea, kPolygons};
    for (int i = 0; i < 4; ++i) {
        m_sources[i] =
            WithControlId(new QRadioButton(ResourceText(kSourceTexts[i]), sourceBox), sourceIds[i]);
        sourceLayout->addWidget(m_sources[i], i, 0);
    }
    m_polygonList = WithControlId(new QListWidget(sourceBox), kPolygonList);
    m_polygonList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_polygonList->setEnabled(false);
    m_clip = WithControlId(new QCheckBox(ResourceText(kClipText), sourceBox), kClip);
    sourceLayout->addWidget(m_polygonList, 0, 1, 4, 1);
    sourceLayout->addWidget(m_clip, 4, 1);

    // A parent of its own makes the scale buttons an exclusive group apart from the source
    // buttons.
    auto* scaleBox = new QGroupBox(ResourceText(kScaleGroup), this);
    auto* scaleLayout = new QGridLayout(scaleBox);
    m_fit = WithControlId(new QRadioButton(ResourceText(kFitText), scaleBox), kFitToPage);
    m_custom = WithControlId(new QRadioButton(ResourceText(kCustomText), scaleBox), kCustom);
    m_paperEdit = WithControlId(new CFilterEdit(scaleBox), kPaperText);
    m_groundEdit = WithControlId(new CFilterEdit(scaleBox), kGroundText);
    m_pageCount = WithControlId(new QLabel(scaleBox), kPageCount);
    m_actualScale = WithControlId(new QLabel(scaleBox), kActualScale);
    m_printArea = WithControlId(new QLabel(scaleBox), kPrintArea);
    scaleLayout->addWidget(m_fit, 0, 0);
    scaleLayout->addWidget(m_custom, 1, 0);
    scaleLayout->addWidget(m_paperEdit, 1, 1);
    scaleLayout->addWidget(new QLabel(ResourceText(kEqualsText), scaleBox), 1, 2);
    scaleLayout->addWidget(m_groundEdit, 1, 3);
    const std::pair<uint32_t, QLabel*> values[] = {
        {kPagesLabel, m_pageCount}, {kActualLabel, m_actualScale}, {kAreaLabel, m_printArea}};
    int row = 2;
    for (const auto& [label, value] : values) {
        scaleLayout->addWidget(new QLabel(ResourceText(label), scaleBox), row, 0);
        scaleLayout->addWidget(value, row++, 1, 1, 3);
    }

    m_exclude5000 = WithControlId(new QCheckBox(ResourceText(kExcludeText), this), kExclude5000);
    m_forceBW = WithControlId(new QCheckBox(ResourceText(kForceText), this), kForceBW);
    auto* titleblock = WithControlId(new QPushButton(ResourceText(kTitleblockText), this), kTitleblock);
    QDialogButtonBox* buttons = MakeDialogButtons(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_printerChoice);
    layout->addWidget(sourceBox);
    layout->addWidget(scaleBox);
    layout->addWidget(m_exclude5000);
    layout->addWidget(m_forceBW);
    layout->addWidget(titleblock);
    layout->addWidget(buttons);

    for (CFilterEdit* edit : {m_paperEdit, m_groundEdit}) {
        edit->rules.allowed = CKorvoPrintModel::kScaleCharacters;
        // textEdited reports the user's typing but not setText(), so texts written back by
        // ShowValues() don't come round again. Either edit passes both texts, as the model takes
        // the pair.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_model.OnScaleTextsChanged(ui::ToAnsi(m_paperEdit->text()), ui::ToAnsi(m_groundEdit->text()));
            ShowValues();
        });
    }
    // clicked stays silent when code changes the state, so setChecked() in ShowValues() starts no
    // handler.
    connect(m_sources[0], &QRadioButton::clicked, this, [this] { m_model.OnEntireDocument(), ShowValues(); });
    connect(m_sources[1], &QRadioButton::clicked, this, [this] { m_model.OnView(), ShowValues(); });
    connect(m_sources[2], &QRadioButton::clicked, this, [this] { m_model.OnSelectedArea(), ShowValues(); });
    connect(m_sources[3], &QRadioButton::clicked, this, [this] {
        m_model.OnPolygons();
        // Rows may still be selected from earlier, so the model gets them before the values are
        // shown.
        m_model.SetChosenPolygons(ChosenPolygons());
        ShowValues();
    });
    connect(m_polygonList, &QListWidget::itemSelectionChanged, this, [this] {
        // This signal can also fire when code empties the list; the flag keeps that from replacing
        // the model's chosen polygons.
        if (m_showing) return;
        m_model.SetChosenPolygons(ChosenPolygons());
        ShowValues();
    });
    connect(m_clip, &QCheckBox::clicked, this, [this](bool on) { m_model.OnClip(on), ShowValues(); });
    connect(m_fit, &QRadioButton::clicked, this, [this] { m_model.OnFitToPage(), ShowValues(); });
    connect(m_custom, &QRadioButton::clicked, this, [this] {
        m_model.OnCustom();
        ShowValues();
        // Comes after ShowValues(), which enables the edit: a disabled one can't take the focus.
        m_paperEdit->setFocus();
        m_paperEdit->selectAll();
    });
    connect(m_exclude5000, &QCheckBox::clicked, this,
            [this](bool on) { m_model.OnExclude5000(on, *m_profile); });
    connect(m_forceBW, &QCheckBox::clicked, this, [this](bool on) { m_model.OnForceBW(on, *m_profile); });
    connect(titleblock, &QPushButton::clicked, this, [this] { OnTitleblock(); });
}

void CKorvoPrintDialog::SetPdfOutput(const std::string& path) {
    m_printerChoice->SetPdfOutput(ui::FromAnsi(path));
    // The printable area may change with the output. The controls are not refreshed here;
    // OnInitDialog() does that before exec() shows the dialog.
    UpdatePaper();
}

QPrinter& CKorvoPrintDialog::GetPrinter() {
    return m_printerChoice->GetPrinter();
}

void CKorvoPrintDialog::UpdatePaper() {
    const PrintablePaper paper = m_metrics.Get(GetPrinter());
    // Gives the model the paper and a way to ask for the title block's height in printer pixels.
    // The height is worked out at the call, so it follows the settings then in force; paper is
    // captured by value so that the callback doesn't depend on this local. A default place is
    // measured, as no page is known at this point.
    m_model.SetPaper(paper, [this, paper] {
        QImage proxy = ResolutionProxy(paper.dpiY);
        CFontMeasurer measurer(&proxy);
        const TitleBlockLayout layout =
            LayOutTitleBlock(m_titleBlock->Settings(), m_titleBlock->Texts(TitleBlockPlace{}),
                             QSize(paper.widthPixels, paper.heightPixels), paper.dpiX, paper.dpiY, measurer);
        return layout.height;
    });
}

void CKorvoPrintDialog::OnTitleblock() {
    // A changed title block can have another height, which the model gets through the callback of
    // UpdatePaper().
    if (m_titleBlock->exec() == QDialog::Accepted) Recompute();
}

void CKorvoPrintDialog::Recompute() {
    UpdatePaper();
    m_model.Recompute();
    ShowValues();
}

void CKorvoPrintDialog::OnInitDialog() {
    UpdatePaper();  // the printer's page setup may have changed since it was chosen
    if (m_model.IsPreview()) {
        setWindowTitle(ResourceText(kPreviewCaption));
        m_ok->setText(ResourceText(kPreviewButton));
    }
    // Clearing the list could report a selection change, which must not reach the model.
    m_showing = true;
    m_polygonList->clear();
    for (const PrintPolygon& polygon : m_model.GetListedPolygons()) {
        auto* item = new QListWidgetItem(ui::FromAnsi(polygon.name), m_polygonList);
        // Lets ChosenPolygons() return the polygon's gr and not its text or row.
        item->setData(Qt::UserRole, polygon.gr);
    }
    m_showing = false;
    m_model.OnInitDialog(*m_profile);
    ShowValues();
}

int CKorvoPrintDialog::exec() {
    // show() and open() don't pass here, so with them OnInitDialog() has to be called first.
    OnInitDialog();
    return QDialog::exec();
}

void CKorvoPrintDialog::accept() {
    // A preview asks for no file. If the file dialog is cancelled, this dialog stays open.
    if (!m_model.IsPreview() && !EnsureOutputFile()) return;
    QDialog::accept();
}

bool CKorvoPrintDialog::EnsureOutputFile() {
    QPrinter& printer = GetPrinter();
    // Only PDF output without a name needs the question; once chosen, the name stays in the
    // printer and isn't asked for again.
    if (printer.outputFormat() != QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) return true;
    const QString path = QFileDialog::getSaveFileName(this, ResourceText(kSavePdfCaption), QString(),
                                                      ResourceText(kPdfFilter));
    if (path.isEmpty()) return false;
    printer.setOutputFileName(path);
    return true;
}

std::vector<int32_t> CKorvoPrintDialog::ChosenPolygons() const {
    std::vector<int32_t> chosen;
    for (int i = 0; i < m_polygonList->count(); ++i) {
        const QListWidgetItem* item = m_polygonList->item(i);
        if (item->isSelected()) chosen.push_back(item->data(Qt::UserRole).toInt());
    }
    return chosen;
}

void CKorvoPrintDialog::ShowValues() {
    m_showing = true;
    for (int i = 0; i < 4; ++i) {
        m_sources[i]->setEnabled(m_model.IsSourceEnabled(static_cast<CKorvoPrintModel::Source>(i)));
        // The checked button of an exclusive group ignores setChecked(false). Going from source 0
        // to 3, button 0 stays checked until setChecked(true) on button 3 clears it.
        m_sources[i]->setChecked(m_model.GetSource() == i);
    }
    m_polygonList->setEnabled(m_model.IsPolygonListEnabled());
    m_clip->setEnabled(m_model.IsClipEnabled());
    m_clip->setChecked(m_model.GetClip());
    (m_model.GetScaleMode() == CKorvoPrintModel::Custom ? m_custom : m_fit)->setChecked(true);
    m_paperEdit->setEnabled(m_model.AreCustomFieldsEnabled());
    m_groundEdit->setEnabled(m_model.AreCustomFieldsEnabled());
    // Only texts the user did not just type are written back, so the cursor stays where it was.
    if (ui::ToAnsi(m_paperEdit->text()) != m_model.GetPaperText())
        m_paperEdit->setText(ui::FromAnsi(m_model.GetPaperText()));
    if (ui::ToAnsi(m_groundEdit->text()) != m_model.GetGroundText())
        m_groundEdit->setText(ui::FromAnsi(m_model.GetGroundText()));
    m_pageCount->setText(ui::FromAnsi(m_model.GetPageCountText()));
    m_actualScale->setText(ui::FromAnsi(m_model.GetActualScaleText()));
    m_printArea->setText(ui::FromAnsi(m_model.GetPrintAreaText()));
    m_exclude5000->setChecked(m_model.GetExclude5000());
    m_forceBW->setChecked(m_model.GetForceBW());
    m_ok->setEnabled(m_model.IsOkEnabled());
    m_showing = false;
}

// Returns nothing for a page the model doesn't have. Otherwise the title block takes on the values
// of the page's region, even when painter is null; in that case nothing is drawn and just the page
// comes back.
std::optional<PrintPage> CKorvoPrintDialog::GetPage(int32_t page, QPaintDevice& device, QPainter* painter) {
    const std::optional<PrintPage> found = m_model.GetPages().GetPage(page);
    if (!found) return std::nullopt;
    const PrintRegion& region = m_model.GetPages().GetRegions()[found->region];
    m_titleBlock->SetValues(TitleBlockValues{region.title, region.name, region.paperText, region.groundText});
    if (painter)
        m_titleBlock->DrawTitleBlock(
            device, painter,
            TitleBlockPlace{found->column, found->row, found->pagesAcross, found->pagesDown});
    return found;
}
