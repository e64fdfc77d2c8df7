// The print dialog's widgets over its model: every control by its id, the preview's caption, the
// default printer of a print-to start and of File / Print Setup, the custom scale typed into the fields,
// Exclude5000 kept after Cancel, the printer metrics read once, and the titleblock drawn on a page with the
// page's texts.
#include "shell/CKorvoPrintDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "VN_Doc/VN_Field.h"
#include "kernel/MemoryProfile.h"
#include "kernel/StringTable.h"
#include "shell/CFilterEdit.h"
#include "shell/CPrintSetupDlg.h"
#include "shell/CPrinterChoice.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

class PrintDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
        dialog = std::make_unique<CKorvoPrintDialog>(nullptr, profile);
        dialog->SetPdfOutput(ui_testing::PrivateHome().toStdString() + "/out.pdf");
        dialog->SetTitle("plan.grf");
        dialog->SetDrawingRect(CRect(0, 100000, 100000, 0));
        dialog->SetViewRect(CRect(0, 26000, 40000, 0));
    }
    // The dialog's own control of that id (the titleblock dialog it owns has controls of its own).
    template <class T>
    T* Control(int id) {
        T* found = nullptr;
        for (QWidget* widget : dialog->findChildren<QWidget*>(QString::number(id)))
            if (widget->window() == dialog.get() && !found) found = dynamic_cast<T*>(widget);
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    std::shared_ptr<kernel::MemoryProfile> profile = std::make_shared<kernel::MemoryProfile>();
    std::unique_ptr<CKorvoPrintDialog> dialog;
};

TEST_F(PrintDialogTest, EveryControlCarriesItsId) {
    dialog->OnInitDialog();
    for (const int id : {1199, 1200, 1201, 1202, 1205, 1208})
        EXPECT_NE(Control<QRadioButton>(id), nullptr);
    for (const int id : {1007, 1008, 1229})
        EXPECT_NE(Control<QCheckBox>(id), nullptr);
    for (const int id : {1130, 1142, 1143})
        EXPECT_NE(Control<QLabel>(id), nullptr);
    EXPECT_NE(Control<CFilterEdit>(1209), nullptr);
    EXPECT_NE(Control<CFilterEdit>(1207), nullptr);
    EXPECT_NE(Control<QListWidget>(1203), nullptr);
    EXPECT_NE(Control<QPushButton>(1005), nullptr);
    EXPECT_NE(Control<QPushButton>(1025), nullptr);
    EXPECT_NE(Control<QComboBox>(1139), nullptr);
    EXPECT_NE(Control<QPushButton>(57670), nullptr);
    EXPECT_TRUE(Control<QRadioButton>(1200)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(1201)->isEnabled());
    EXPECT_EQ(Control<QLabel>(1130)->text(), "1 (1w x 1h)");
}

TEST_F(PrintDialogTest, PreviewIsCaptionedAndItsOkButtonReadsPreview) {
    dialog->SetPreview(true);
    dialog->OnInitDialog();
    EXPECT_EQ(dialog->windowTitle(), "Print Preview");
    EXPECT_EQ(Control<QPushButton>(1)->text(), "Preview");
}

// A preview needs no file: its OK closes without asking for the PDF's name.
TEST_F(PrintDialogTest, APreviewIntoAPdfAsksForNoFile) {
    CKorvoPrintDialog preview(nullptr, profile);
    preview.SetPreview(true);
    preview.SetViewRect(CRect(0, 26000, 40000, 0));
    preview.OnInitDialog();
    preview.accept();
    EXPECT_EQ(preview.result(), QDialog::Accepted);
}

// A print-to start names the application's default printer: a PDF file's path (an ANSI text ending in
// ".pdf", in any letter case) or an installed printer; the dialog then opens on it.
TEST_F(PrintDialogTest, TheDefaultPrinterIsAPrinterOrAPdfFile) {
    const struct {
        QString printer;
        bool accepted;
    } cases[] = {
        {"/tmp/out.pdf", true}, {"/tmp/OUT.PDF", true},
        {"relative.pdf", true}, {"nowhere", false},
        {"out.pdf.txt", false}, {QString::fromUtf8("/tmp/\u043f.pdf"), false}};  // no Windows-1252 form
    for (const auto& c : cases)
        EXPECT_EQ(CPrinterChoice::IsPrinter(c.printer), c.accepted) << c.printer.toStdString();

    const QString pdf = ui_testing::PrivateHome() + "/default.pdf";
    CPrinterChoice::SetDefaultPrinter(pdf);
    CKorvoPrintDialog opened(nullptr, profile);
    CPrinterChoice::ResetDefaults();
    EXPECT_EQ(opened.GetPrinter().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(opened.GetPrinter().outputFileName(), pdf);
    EXPECT_TRUE(opened.EnsureOutputFile());  // named already: nothing is asked
}

// File / Print Setup: its OK makes the printer and page setup the ones every print dialog opens on; its
// Cancel leaves them.
TEST_F(PrintDialogTest, PrintSetupChoosesWhereEveryPrintDialogOpens) {
    for (const bool ok : {false, true}) {
        CPrinterChoice::ResetDefaults();
        CPrintSetupDlg setup(nullptr);
        setup.GetPrinterChoice().GetPrinter().setPageOrientation(QPageLayout::Landscape);
        ok ? setup.accept() : setup.reject();
        CKorvoPrintDialog opened(nullptr, profile);
        EXPECT_EQ(opened.GetPrinter().pageLayout().orientation(),
                  ok ? QPageLayout::Landscape : QPageLayout::Portrait)
            << ok;
        // The paper the arithmetic works with turned with the page.
        const PrintablePaper& paper = opened.GetModel().GetPages().GetPaper();
        EXPECT_EQ(paper.widthPixels > paper.heightPixels, ok) << ok;
    }
    CPrinterChoice::ResetDefaults();
}

TEST_F(PrintDialogTest, TypedCustomScaleShowsTheFactorOrDisablesOk) {
    dialog->OnInitDialog();
    QTest::mouseClick(Control<QRadioButton>(1208), Qt::LeftButton);
    CFilterEdit* paper = Control<CFilterEdit>(1209);
    CFilterEdit* ground = Control<CFilterEdit>(1207);
    ASSERT_TRUE(paper->isEnabled());
    paper->selectAll();
    QTest::keyClicks(paper, "1in");
    ground->selectAll();
    QTest::keyClicks(ground, "100ft");
    EXPECT_EQ(Control<QLabel>(1142)->text(), "1 : 1200.00");
    EXPECT_TRUE(Control<QPushButton>(1)->isEnabled());
    QTest::keyClick(ground, Qt::Key_Backspace);
    QTest::keyClick(ground, Qt::Key_Backspace);
    EXPECT_EQ(ground->text(), "100");
    EXPECT_FALSE(Control<QPushButton>(1)->isEnabled());
    EXPECT_EQ(Control<QLabel>(1142)->text(), "");
}

TEST_F(PrintDialogTest, Exclude5000IsKeptAfterCancel) {
    dialog->OnInitDialog();
    QTest::mouseClick(Control<QCheckBox>(1007), Qt::LeftButton);
    dialog->reject();
    EXPECT_EQ(profile->ReadInt("Tolvan", "Exclude5000"), 1);
    EXPECT_FALSE(profile->ReadInt("Tolvan", "ForceBW"));
}

TEST_F(PrintDialogTest, PolygonsChosenInTheListBecomeRegions) {
    dialog->SetUnits(2);
    dialog->SetPolygonList({VN_Field("South", 1, 12), VN_Field("North", 1, 34)});
    dialog->SetPolygonRegions({CBox(0, 0, 3000, 1000), CBox(5000, 0, 6000, 5000)});
    dialog->OnInitDialog();
    QTest::mouseClick(Control<QRadioButton>(1202), Qt::LeftButton);
    QListWidget* list = Control<QListWidget>(1203);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "North");
    list->selectAll();
    EXPECT_EQ(dialog->GetPageCount(), 2);
    EXPECT_EQ(Control<QLabel>(1130)->text(), "2");
    EXPECT_TRUE(Control<QPushButton>(1)->isEnabled());
    EXPECT_EQ(dialog->GetModel().GetPages().GetRegions()[0].clipPolygon, 34);
}

TEST_F(PrintDialogTest, PrinterMetricsAreReadOncePerPageSetup) {
    dialog->OnInitDialog();
    const size_t before = dialog->GetMetricsCache().Size();
    for (const char* text : {"1", "1i", "1in"})
        dialog->GetModel().OnScaleTextsChanged(text, "10ft");
    EXPECT_EQ(dialog->GetMetricsCache().Size(), before);
    EXPECT_EQ(before, 1u);
}

TEST_F(PrintDialogTest, ThePageCarriesItsTitleBlockTexts) {
    dialog->OnInitDialog();
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const std::optional<PrintPage> first = dialog->GetPage(1, page, &painter);
    painter.end();
    ASSERT_TRUE(first);
    EXPECT_FALSE(dialog->GetPage(2, page, nullptr));
    const TitleBlockTexts texts = dialog->GetTitleBlock().Texts(TitleBlockPlace{});
    EXPECT_EQ(texts.title, "plan.grf ");
    EXPECT_EQ(texts.scale.rfind("Scale: 1\" : ", 0), 0u) << texts.scale;  // the fitted feet per inch
    EXPECT_EQ(page.pixel(0, 0), qRgb(0, 0, 0));                           // the page outline
    EXPECT_GT(first->titleBlockPixels, 0);
}

}  // namespace
