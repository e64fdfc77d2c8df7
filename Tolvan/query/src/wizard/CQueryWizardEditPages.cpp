// The Query Wizard's editing pages: the expression (3) and the report columns (6).
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "kernel/StringTable.h"
#include "query/wizard/CQueryWizardPages.h"
#include "query/wizard/QueryWizardKeys.h"
#include "query/wizard/QueryWizardStrings.h"
#include "shell/CTitleTips.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"
#include "wizard/WizardControls.h"

using namespace wizard_controls;

namespace {

// The preview's headings are as wide as their text and 15 pixels.
constexpr int kHeadingPadding = 15;

}  // namespace

// ---- page 3: expression

CQW_3::CQW_3(CQueryWizard& wizard)
    : CQueryWizardPage(wizard, kQueryPageExpression),
      m_rules(Query()),
      m_operands(Named(new CTitleTipListBox, 1024)),
      m_operators(Named(new CTitleTipListBox, 1025)),
      m_expression(Named(new QPlainTextEdit, 1027)),
      m_label(Named(new QLabel(Text(QueryWizardStrings::kExpressionLabel)), 1042)) {
    // The operators are a fixed list and are added once, whereas Enter reloads the operands at
    // each visit.
    for (const std::string& entry : CQueryExpressionRules::OperatorEntries())
        m_operators->addItem(ui::FromAnsi(entry));
    auto* addOperand = Named(new QPushButton(Text(QueryWizardStrings::kAdd)), 1040);
    auto* addOperator = Named(new QPushButton(Text(QueryWizardStrings::kAdd)), 1041);
    auto* operandColumn = new QVBoxLayout;
    operandColumn->addWidget(new QLabel(Text(QueryWizardStrings::kOperandsLabel)));
    operandColumn->addWidget(m_operands, 1);
    operandColumn->addWidget(addOperand);
    auto* operatorColumn = new QVBoxLayout;
    operatorColumn->addWidget(new QLabel(Text(QueryWizardStrings::kOperatorsLabel)));
    operatorColumn->addWidget(m_operators, 1);
    operatorColumn->addWidget(addOperator);
    auto* lists = new QHBoxLayout;
    lists->addLayout(operandColumn);
    lists->addLayout(operatorColumn);
    auto* layout = new QVBoxLayout(Body());
    layout->addLayout(lists, 3);
    layout->addWidget(m_label);
    layout->addWidget(m_expression, 2);
    // Tab moves on to the next control instead of putting a tab character into the expression.
    m_expression->setTabChangesFocus(true);

    connect(m_expression, &QPlainTextEdit::textChanged, this, [this] {
        // Insert sets m_checking while it changes the text and runs the check itself afterwards,
        // so an insertion is checked once.
        if (!m_checking) CheckExpression();
    });
    connect(addOperand, &QPushButton::clicked, this, [this] { InsertOperand(); });
    connect(addOperator, &QPushButton::clicked, this, [this] { InsertOperator(); });
    connect(m_operands, &QListWidget::itemDoubleClicked, this, [this] { InsertOperand(); });
    connect(m_operators, &QListWidget::itemDoubleClicked, this, [this] { InsertOperator(); });
    // The list is its own context object, so the connection ends with it. The tip has to follow
    // the current row, which the keyboard can move as well as the mouse.
    for (CTitleTipListBox* list : {m_operands, m_operators})
        connect(list, &QListWidget::currentRowChanged, list, [list] { list->RefreshTip(); });
}

// Refills the page from the query. The expression is shown first, so it is there even when the
// operands cannot be loaded.
void CQW_3::Enter() {
    const CWaitCursor wait;
    m_operands->clear();
    {
        // Without the blocker, setPlainText would run CheckExpression before the operands are
        // loaded, and that would also write the text back to the query.
        const QSignalBlocker blocker(m_expression);
        m_expression->setPlainText(ui::FromAnsi(m_rules.Expression()));
    }
    // A failed load leaves the operand list empty, as it was cleared above.
    if (!m_rules.LoadOperands()) return;
    for (const std::string& operand : m_rules.Operands())
        m_operands->addItem(ui::FromAnsi(operand));
    CheckExpression();
}

void CQW_3::Leave() {
    m_rules.SetExpression(ui::ToAnsi(m_expression->toPlainText()));
}

// Runs after each change of the text: stores it, has the rules judge it, colours the label by the
// verdict and tells the wizard to ask again whether the page is complete.
void CQW_3::CheckExpression() {
    // The text is stored whether it is valid or not, so an unfinished expression is still there
    // when the user comes back.
    Leave();
    // After a click on an Add button or in a list the focus returns to the expression, where the
    // user can go on typing.
    m_expression->setFocus();
    m_valid = m_rules.Check(ui::ToAnsi(m_expression->toPlainText()));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, FromColorRef(m_valid ? kValidColor : kInvalidColor));
    m_label->setPalette(palette);
    emit completeChanged();
}

// The rules turn the list entry into the text to insert. With no current item nothing happens.
void CQW_3::InsertOperand() {
    if (const QListWidgetItem* item = m_operands->currentItem())
        Insert(CQueryExpressionRules::OperandInsertion(ui::ToAnsi(item->text())));
}

void CQW_3::InsertOperator() {
    if (const QListWidgetItem* item = m_operators->currentItem())
        Insert(CQueryExpressionRules::OperatorInsertion(ui::ToAnsi(item->text())));
}

void CQW_3::Insert(const std::string& text) {
    // Holds back the check that textChanged would start in the middle of the insertion. It is
    // cleared before the explicit check below.
    m_checking = true;
    QTextCursor cursor = m_expression->textCursor();
    // Text that is selected in the edit is replaced by the insertion.
    cursor.insertText(ui::FromAnsi(text));
    // textCursor returns a copy, so it is set back to place the caret behind the inserted text.
    m_expression->setTextCursor(cursor);
    m_checking = false;
    CheckExpression();
}

// ---- page 6: report columns

CQW_6::CQW_6(CQueryWizard& wizard)
    : CQueryWizardPage(wizard, kQueryPageColumns),
      m_rules(Query()),
      m_fields(Named(new CTitleTipListBox, 1006)),
      m_text(Named(new QLineEdit, 1030)),
      m_preview(Named(new QTreeWidget, 1005)),
      m_add(Named(new QPushButton(Text(QueryWizardStrings::kAdd)), 1160)),
      m_delete(Named(new QPushButton(Text(QueryWizardStrings::kDelete)), 1003)),
      m_left(Named(new QPushButton(QStringLiteral("<<")), 1007)),
      m_right(Named(new QPushButton(QStringLiteral(">>")), 1008)) {
    m_preview->setRootIsDecorated(false);
    // Four text lines leave room for the header, the single row and the scroll bar. With a font 15
    // pixels high this is 60 pixels.
    m_preview->setFixedHeight(m_preview->fontMetrics().height() * 4);
    m_preview->header()->setSectionsClickable(true);
    // A stretched last section would override the width that RebuildPreview computes for it.
    m_preview->header()->setStretchLastSection(false);
    m_preview->header()->setDefaultAlignment(Qt::AlignCenter);
    // The one visible cell text, the field name under the current column, is drawn in the colour
    // that page 3 uses for an invalid expression.
    QPalette red = m_preview->palette();
    red.setColor(QPalette::Text, FromColorRef(CQW_3::kInvalidColor));
    m_preview->setPalette(red);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_add, m_delete, m_left, m_right})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(new QLabel(Text(QueryWizardStrings::kReportableLabel)));
    fieldColumn->addWidget(m_fields, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(fieldColumn, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(Body());
    layout->addLayout(top, 1);
    layout->addWidget(new QLabel(Text(QueryWizardStrings::kColumnTextLabel)));
    layout->addWidget(m_text);
    layout->addWidget(new QLabel(Text(QueryWizardStrings::kHeaderLabel)));
    layout->addWidget(m_preview);

    connect(m_fields, &QListWidget::currentRowChanged, this, [this] {
        // Enter and SelectField change the current row themselves and call OnSelection when they
        // are done.
        if (!m_filling) OnSelection();
    });
    // textEdited is emitted for the user's typing only, so the setText in OnSelection does not
    // come back here as a changed heading.
    connect(m_text, &QLineEdit::textEdited, this, [this] { OnColumnText(); });
    auto addColumn = [this] {
        if (m_rules.Add()) RebuildPreview();
    };
    connect(m_add, &QPushButton::clicked, this, addColumn);
    connect(m_fields, &QListWidget::itemDoubleClicked, this, addColumn);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (!m_rules.Delete()) return;
        // The list follows the field that is current in the rules after the deletion. The preview
        // is rebuilt separately, because SelectField does nothing when no row holds that field.
        SelectField(m_rules.Current());
        RebuildPreview();
    });
    connect(m_left, &QPushButton::clicked, this, [this] {
        if (m_rules.MoveLeft()) RebuildPreview();
    });
    connect(m_right, &QPushButton::clicked, this, [this] {
        if (m_rules.MoveRight()) RebuildPreview();
    });
    connect(m_preview->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnHeadingClick(column); });
}

// Reloads the rules from the query and refills the field list. The list shows what the rules
// offer, and the rules keep the chosen columns, their order and their headings.
void CQW_6::Enter() {
    const CWaitCursor wait;
    // When the rules cannot be set up, the list and the preview are left alone and only the
    // buttons are brought into line.
    if (!m_rules.Enter()) {
        UpdateButtons();
        return;
    }
    // Clearing the list can move its current row, and OnSelection must not run on a half-filled
    // list.
    m_filling = true;
    m_fields->clear();
    for (const QueryReportable& entry : m_rules.Reportable()) {
        auto* item = new QListWidgetItem(ui::FromAnsi(entry.name), m_fields);
        // The field number travels with the item, as a row's position in the list is not its
        // field.
        item->setData(Qt::UserRole, entry.field);
    }
    m_filling = false;
    if (m_fields->count() > 0) m_fields->setCurrentRow(0);
    // Called directly as well, since an empty list gives no row change and the text and preview
    // still have to be refreshed.
    OnSelection();
}

void CQW_6::Leave() {
    m_rules.Write();
}

// Makes the row of this field current. When no row has it, the list, the text and the preview stay
// as they are.
void CQW_6::SelectField(std::int32_t field) {
    for (int row = 0; row < m_fields->count(); ++row) {
        if (m_fields->item(row)->data(Qt::UserRole).toInt() != field) continue;
        // The signal is held back and OnSelection called once by hand, so it also runs when the
        // row was already current and setCurrentRow would emit nothing.
        m_filling = true;
        m_fields->setCurrentRow(row);
        m_filling = false;
        OnSelection();
        return;
    }
}

// Brings the rules, the heading edit and the preview to the list's current row. Without a current
// row the rules keep their current field, and its heading is shown.
void CQW_6::OnSelection() {
    if (const QListWidgetItem* item = m_fields->currentItem())
        m_rules.SetCurrent(item->data(Qt::UserRole).toInt());
    m_text->setText(ui::FromAnsi(m_rules.Heading(m_rules.Current())));
    RebuildPreview();
    m_fields->RefreshTip();
}

void CQW_6::OnColumnText() {
    m_rules.SetCurrentHeading(ui::ToAnsi(m_text->text()));
    // A heading can be typed before its field is added. The preview shows only added columns, so
    // it changes only for one of those.
    if (m_rules.IsColumn(m_rules.Current())) RebuildPreview();
}

// A click on a preview heading selects that column's field, as a click in the field list would.
void CQW_6::OnHeadingClick(int column) {
    const std::vector<std::int32_t>& columns = m_rules.Columns();
    // The header's section number is used as an index into the columns, so it is tested against
    // their count first.
    if (column < 0 || column >= static_cast<int>(columns.size())) return;
    const std::int32_t field = columns[static_cast<size_t>(column)];
    // Set before the list is searched, so the field becomes current even if the list has no row
    // for it.
    m_rules.SetCurrent(field);
    SelectField(field);
    RebuildPreview();
}

// Draws the preview anew from the rules: one heading for each column and a single row in which
// only the current column carries text. It ends with UpdateButtons, so callers need not refresh
// the buttons themselves.
void CQW_6::RebuildPreview() {
    m_preview->clear();
    const std::vector<std::int32_t>& columns = m_rules.Columns();
    const int count = static_cast<int>(columns.size());
    m_preview->setColumnCount(count);
    const std::string unknown = kernel::LoadResString(QueryWizardStrings::kUnknown);
    QStringList headings, cells;
    int scroll = 0;
    const int current = m_rules.CurrentColumn();
    for (int column = 0; column < count; ++column) {
        const std::int32_t field = columns[static_cast<size_t>(column)];
        const QString heading = ui::FromAnsi(m_rules.Heading(field));
        headings << heading;
        // The current column shows the field's own name under its heading, which the user may have
        // changed. The others get a blank.
        cells << (column == current ? ui::FromAnsi(m_rules.ReportableName(field, unknown))
                                    : QStringLiteral(" "));
        // Adds up the headings left of the current column, to scroll it into view. Two headings of
        // 40 and 60 pixels before it give 100.
        if (column < current) scroll += m_preview->fontMetrics().horizontalAdvance(heading);
    }
    m_preview->setHeaderLabels(headings);
    // Without columns there is no row either.
    if (count > 0) new QTreeWidgetItem(m_preview, cells);
    for (int column = 0; column < count; ++column)
        m_preview->setColumnWidth(
            column, m_preview->fontMetrics().horizontalAdvance(headings[column]) + kHeadingPadding);
    // Set after the widths, on which the scroll range depends. The bar limits the value to its
    // range.
    m_preview->horizontalScrollBar()->setValue(scroll);
    UpdateButtons();
}

// The rules alone decide which buttons can be used, so this has to follow each change of the
// columns or of the current field.
void CQW_6::UpdateButtons() {
    m_add->setEnabled(m_rules.CanAdd());
    m_delete->setEnabled(m_rules.CanDelete());
    m_left->setEnabled(m_rules.CanMoveLeft());
    m_right->setEnabled(m_rules.CanMoveRight());
    emit completeChanged();
}
