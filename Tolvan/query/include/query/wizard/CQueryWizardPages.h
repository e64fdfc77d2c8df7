// The Query Wizard's pages, CQW_1 to CQW_7: thin QWizardPages over the rule classes. A page's
// objectName is its dialog id (1107 to 1113); its controls are named by their ids, which repeat
// across pages, so a control is looked up within its page.
#pragma once

#include <QWizardPage>

#include <cstdint>
#include <string>

#include "query/wizard/CQueryColumnRules.h"
#include "query/wizard/CQueryExpressionRules.h"
#include "query/wizard/CQueryFormatRules.h"
#include "query/wizard/CQueryNameRules.h"

class CListCtrlPlus;
class CQueryFile;
class CQueryWizard;
class CTitleTipListBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;

// What every page shares: the query file, its picture (static 1004) and its number.
class CQueryWizardPage : public QWizardPage {
  public:
    CQueryWizardPage(CQueryWizard& wizard, int page);

    // Fills the controls from the query file; the wizard calls it whenever the page becomes current.
    virtual void Enter() = 0;
    // Writes the page's keys; called when the page is left by Next or Back.
    virtual void Leave() = 0;

    // Qt fills a page only on Next and resets it on Back: here Enter fills it, and Back writes.
    void initializePage() override {}
    void cleanupPage() override { Leave(); }
    bool validatePage() override;
    int nextId() const override;

  protected:
    // The page after this one, from its controls (as NextQueryWizardPage).
    virtual int NextPage() const;
    // A message box over the wizard.
    void Message(const std::string& text);
    // The area beside the picture that holds the page's controls.
    QWidget* Body() const { return m_body; }
    CQueryFile& Query() { return m_query; }
    CQueryWizard& Wizard() { return m_wizard; }

  private:
    CQueryWizard& m_wizard;
    CQueryFile& m_query;
    QWidget* m_body;
    const int m_page;
};

// Page 1: the query's name (1000), description (1001) and folder (1161), with browse 1013.
class CQW_1 final : public CQueryWizardPage {
  public:
    explicit CQW_1(CQueryWizard& wizard);
    void Enter() override;
    void Leave() override;
    bool validatePage() override;
    bool isComplete() const override;
    // Applies the name as typed: an existing query is loaded, and the name shows its full path.
    void ApplyName();

  private:
    void Fill();
    void RefreshDirectory();
    void Browse();

    CQueryNameRules m_rules;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QLineEdit* m_directory;
};

// Page 2: the database format file (1015, browse 1013) and its record types (list 1014).
class CQW_2 final : public CQueryWizardPage {
  public:
    explicit CQW_2(CQueryWizard& wizard);
    void Enter() override;
    void Leave() override;
    bool validatePage() override;
    bool isComplete() const override;
    // Lists the record types of the format file shown.
    void ListRecordTypes();

  private:
    void FillRows();
    void Browse();

    CQueryFormatRules m_rules;
    std::vector<QueryRecordTypeRow> m_rows;
    CListCtrlPlus* m_list;
    QLineEdit* m_path;
};

// Page 3: the expression (1027) over the operands (1024) and operators (1025), label 1042.
class CQW_3 final : public CQueryWizardPage {
  public:
    static constexpr std::uint32_t kValidColor = 0x00BF00;    // COLORREF: green
    static constexpr std::uint32_t kInvalidColor = 0x0000FF;  // COLORREF: red

    explicit CQW_3(CQueryWizard& wizard);
    void Enter() override;
    void Leave() override;
    bool isComplete() const override { return m_valid; }
    // Parses the expression and checks its fields; colours the label and offers Next when valid.
    void CheckExpression();
    // Inserts the selected operand (" [name]") or operator (" op") over the expression's selection.
    void InsertOperand();
    void InsertOperator();

  private:
    void Insert(const std::string& text);

    CQueryExpressionRules m_rules;
    CTitleTipListBox* m_operands;
    CTitleTipListBox* m_operators;
    QPlainTextEdit* m_expression;
    QLabel* m_label;
    bool m_valid = true;
    bool m_checking = false;
};

// Page 4: the actions 1013 "Highlight items", 1010 "Locate items" and 1014 "Report on items".
class CQW_4 final : public CQueryWizardPage {
  public:
    explicit CQW_4(CQueryWizard& wizard);
    void Enter() override;
    void Leave() override;
    bool isComplete() const override;

  protected:
    int NextPage() const override;

  private:
    QCheckBox* m_hilite;
    QCheckBox* m_locate;
    QCheckBox* m_report;
};

// Page 5: the scope, 1011 entire / 1012 polygons, and the search, 1013 all / 1014 matching.
class CQW_5 final : public CQueryWizardPage {
  public:
    explicit CQW_5(CQueryWizard& wizard);
    void Enter() override;
    void Leave() override;

  protected:
    int NextPage() const override;

  private:
    QRadioButton* m_entire;
    QRadioButton* m_polygons;
    QRadioButton* m_findAll;
    QRadioButton* m_findMatching;
};

// Page 6: the report columns: reportable fields 1006, column text 1030, preview 1005, Add 1160,
// Del 1003, "<<" 1007 and ">>" 1008.
class CQW_6 final : public CQueryWizardPage {
  public:
    explicit CQW_6(CQueryWizard& wizard);
    void Enter() override;
    void Leave() override;
    bool isComplete() const override { return m_rules.CanGoOn(); }
    const CQueryColumnRules& Rules() const { return m_rules; }

  private:
    void SelectField(std::int32_t field);
    void OnSelection();
    void OnColumnText();
    void OnHeadingClick(int column);
    void RebuildPreview();
    void UpdateButtons();

    CQueryColumnRules m_rules;
    CTitleTipListBox* m_fields;
    QLineEdit* m_text;
    QTreeWidget* m_preview;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_left;
    QPushButton* m_right;
    bool m_filling = false;
};

// Page 7: the summary (1009) and Finish.
class CQW_7 final : public CQueryWizardPage {
  public:
    explicit CQW_7(CQueryWizard& wizard);
    void Enter() override;
    void Leave() override {}
    // Finish: saves the query and makes it known; false keeps the wizard open.
    bool validatePage() override;

  private:
    QTextEdit* m_summary;
};
