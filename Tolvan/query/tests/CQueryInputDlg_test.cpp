// Tests of the query input prompt offscreen: its controls show the model's sentence, list and count,
// typing and picking search again, "{No Data}" empties the edit, and the prompt of the application's
// services ends as Cancel when its view closes under it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "kernel/StringTable.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryInputDlg.h"
#include "query/CQueryRunServices.h"
#include "support/QuerySampleSet.h"
#include "ui_testing/QtTestEnvironment.h"

namespace {

using namespace sample_values;

class QueryInputDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kernel::SetResourceLanguage(kernel::ResourceLanguage::English);
        for (const char* type : {"Wood", "Concrete", "OAK", "Oak wood", "", "Oaken", "\xC9ternit"})
            set.AddPole({Text(type), Long(10)});
        set.Open();
        ASSERT_EQ(set.Doc().BuildFieldIndex(&set.Format(), QuerySampleSet::kPole, QuerySampleSet::kPoleType),
                  vn_ret::Success);
    }
    CQueryPromptRequest Request(std::int32_t field, VN_CompareOp op) {
        return {set.Doc(), set.Format(), QuerySampleSet::kPole, field, op};
    }
    template <class T>
    static T* Control(const QDialog& dialog, uint32_t id) {
        return dialog.findChild<T*>(QString::number(id));
    }
    static std::vector<QString> Rows(const QDialog& dialog) {
        const QAbstractItemModel* model = Control<QListView>(dialog, CQueryInputDlg::kListId)->model();
        std::vector<QString> rows;
        for (int i = 0; i < model->rowCount(); ++i)
            rows.push_back(model->index(i, 0).data().toString());
        return rows;
    }

    tolvan_testing::TempFolder folder;
    QuerySampleSet set{folder};
};

TEST_F(QueryInputDlgTest, TheControlsShowTheSentenceTheValuesAndTheirCount) {
    const CQueryInputDlg dialog(Request(QuerySampleSet::kPoleType, VN_OpEqual), nullptr);
    EXPECT_EQ(dialog.objectName(), "292");
    EXPECT_EQ(dialog.windowTitle(), "The query requires input for further processing...");
    EXPECT_EQ(Control<QPlainTextEdit>(dialog, CQueryInputDlg::kPromptId)->toPlainText(),
              "Please define data to match the Pole_Type field in Pole records.  Poles with Pole_Types equal "
              "to the defined data will be matched.");
    // An empty edit lists every value, the last found first, decoded once for display.
    const std::vector<QString> rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.front(), "{No Data}");
    EXPECT_EQ(rows.back(), QString::fromUtf8("Éternit"));
    EXPECT_EQ(Control<QLabel>(dialog, CQueryInputDlg::kCountId)->text(), "7 item(s).");
}

TEST_F(QueryInputDlgTest, TypingAndPickingSearchAgain) {
    CQueryInputDlg dialog(Request(QuerySampleSet::kPoleType, VN_OpEqual), nullptr);
    auto* edit = Control<QLineEdit>(dialog, CQueryInputDlg::kValueId);
    QTest::keyClicks(edit, "OA");
    EXPECT_EQ(Rows(dialog), (std::vector<QString>{"OAK", "Oak wood", "Oaken"}));
    EXPECT_EQ(Control<QLabel>(dialog, CQueryInputDlg::kCountId)->text(), "3 item(s).");

    auto* list = Control<QListView>(dialog, CQueryInputDlg::kListId);
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(edit->text(), "Oak wood");
    EXPECT_EQ(Rows(dialog), std::vector<QString>{"Oak wood"});

    // A picked accented value keys the search the same way a typed one does.
    edit->setText(QString::fromUtf8("Éter"));
    ASSERT_EQ(Rows(dialog).size(), 1u);
    list->setCurrentIndex(list->model()->index(0, 0));
    EXPECT_EQ(dialog.GetValueText(), "\xC9ternit");
    EXPECT_EQ(Rows(dialog).size(), 1u);

    edit->setText("{No Data}");
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(Rows(dialog).size(), 7u);
}

TEST_F(QueryInputDlgTest, AFieldOfNoKeyKindSearchesNothing) {
    CQueryInputDlg dialog(Request(QuerySampleSet::kOdd, VN_OpEqual), nullptr);
    QTest::keyClicks(Control<QLineEdit>(dialog, CQueryInputDlg::kValueId), "1");
    EXPECT_TRUE(Rows(dialog).empty());
    EXPECT_EQ(Control<QLabel>(dialog, CQueryInputDlg::kCountId)->text(), "0 item(s).");
}

TEST_F(QueryInputDlgTest, TheApplicationsPromptEndsAsCancelWhenItsViewCloses) {
    auto* view = new QWidget;
    view->show();
    // The view goes once the prompt waits in its event loop; the prompt goes with it.
    QTimer::singleShot(0, view, [view] { delete view; });
    CQueryRunServices services;
    CZEB_String value = "unchanged";
    EXPECT_FALSE(services.AskValue(view, Request(QuerySampleSet::kPoleType, VN_OpEqual), value));
    EXPECT_EQ(value, "unchanged");
}

}  // namespace
