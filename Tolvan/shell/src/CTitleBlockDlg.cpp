// The titleblock dialog and the print dialog's titleblock.
#include "shell/CTitleBlockDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kernel/Profile.h"
#include "shell/ShellHelpers.h"
#include "ui/AnsiText.h"

namespace {

// String ids of the dialog's own labels.
constexpr uint32_t kCaption = 36530;
// These are string-table ids, which ResourceText() turns into the text shown on the controls.
constexpr uint32_t kHeaderText = 36531, kFooterText = 36532;
// The order is fixed by the button ids that ColumnGroup() hands out: heading 0 stands over the
// buttons with id 0, and so on. Those ids are what accept() stores, so a saved column of 3 means
// None.
constexpr uint32_t kColumnHeadings[4] = {36533, 36534, 36535, 36536};  // Left, Center, Right, None
constexpr uint32_t kDateLabel = 36537, kTitleLabel = 36538, kScaleLabel = 36539, kPageLabel = 36540;
constexpr uint32_t kNotesLabel = 36541, kOutlinePageText = 36542, kOutlineTitleBlockText = 36543;
constexpr uint32_t kDateFormatLabel = 36544;

}  // namespace

CTitleBlockDlg::CTitleBlockDlg(QWidget* parent, std::shared_ptr<kernel::Profile> profile,
                               const QLocale& locale, const QDateTime& now)
    : QDialog(parent),
      m_profile(std::move(profile)),
      m_locale(locale),
      m_now(now),
      m_dates(WithControlId(new QComboBox(this), kDateList)),
      m_header(WithControlId(new QRadioButton(ResourceText(kHeaderText), this), kHeader)),
      m_footer(WithControlId(new QRadioButton(ResourceText(kFooterText), this), kFooter)),
      m_dateColumn(ColumnGroup(kDateColumns)),
      m_titleColumn(ColumnGroup(kTitleColumns)),
      m_pageColumn(ColumnGroup(kPageColumns)),
      m_scaleColumn(ColumnGroup(kScaleColumns)),
      m_notes(WithControlId(new QPlainTextEdit(this), kNotes)),
      m_outlinePage(WithControlId(new QCheckBox(ResourceText(kOutlinePageText), this), kOutlinePage)),
      m_outlineTitleBlock(
          WithControlId(new QCheckBox(ResourceText(kOutlineTitleBlockText), this), kOutlineTitleBlock)),
      m_pageText(WithControlId(new QLineEdit(this), kPageText)),
      m_scaleText(WithControlId(new QLineEdit(this), kScaleText)),
      m_titleText(WithControlId(new QLineEdit(this), kTitleText)) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(ResourceText(kCaption));
    // The profile parameter has been moved from by now, so only m_profile may be used here. The
    // date list built from m_now serves this load alone; exec() builds a new one for the combo
    // box.
    m_settings.Load(*m_profile, TitleBlockDateList(m_locale, m_now));
    // The outline-titleblock value is only carried: the row and the notes are always framed.
    m_outlineTitleBlock->hide();
    // Although hidden and disabled, the box still makes the round trip: ShowSettings() sets it and
    // accept() reads it back, so saving keeps the loaded value.
    m_outlineTitleBlock->setEnabled(false);
    // All the radio buttons have the dialog as parent, and Qt would treat ungrouped ones as one
    // exclusive set. The separate group lets the placement be chosen independently of the four
    // column rows.
    auto* placement = new QButtonGroup(this);
    placement->addButton(m_header, 0);
    placement->addButton(m_footer, 1);

    // Row 0 holds the headings and column 0 the row labels, so button n of a group lands in grid
    // column n + 1.
    auto* grid = new QGridLayout;
    for (int column = 0; column < 4; ++column)
        grid->addWidget(new QLabel(ResourceText(kColumnHeadings[column]), this), 0, column + 1);
    const std::pair<uint32_t, QButtonGroup*> rows[] = {{kDateLabel, m_dateColumn},
                                                       {kTitleLabel, m_titleColumn},
                                                       {kScaleLabel, m_scaleColumn},
                                                       {kPageLabel, m_pageColumn}};
    int row = 1;
    for (const auto& [label, group] : rows) {
        grid->addWidget(new QLabel(ResourceText(label), this), row, 0);
        // button() looks up by the id given in ColumnGroup(), not by the order of insertion.
        for (int column = 0; column < 4; ++column)
            grid->addWidget(group->button(column), row, column + 1);
        ++row;
    }
    auto* texts = new QGridLayout;
    texts->addWidget(new QLabel(ResourceText(kDateFormatLabel), this), 0, 0);
    texts->addWidget(m_dates, 0, 1);
    texts->addWidget(new QLabel(ResourceText(kTitleLabel), this), 1, 0);
    texts->addWidget(m_titleText, 1, 1);
    texts->addWidget(new QLabel(ResourceText(kScaleLabel), this), 2, 0);
    texts->addWidget(m_scaleText, 2, 1);
    texts->addWidget(new QLabel(ResourceText(kPageLabel), this), 3, 0);
    texts->addWidget(m_pageText, 3, 1);

    // Passing the dialog makes this its layout. The two grids were created without a parent and
    // get their owner when addLayout() takes them in.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_footer);
    layout->addLayout(grid);
    layout->addLayout(texts);
    layout->addWidget(new QLabel(ResourceText(kNotesLabel), this));
    layout->addWidget(m_notes);
    layout->addWidget(m_outlinePage);
    layout->addWidget(m_outlineTitleBlock);
    layout->addWidget(MakeDialogButtons(this));
}

// Runs from the constructor's initialiser list, while later members are not yet set, so it may use
// the dialog only as a parent. The array reference makes the compiler insist on exactly four
// control ids.
QButtonGroup* CTitleBlockDlg::ColumnGroup(const int (&ids)[4]) {
    auto* group = new QButtonGroup(this);
    for (int column = 0; column < 4; ++column)
        group->addButton(WithControlId(new QRadioButton(this), ids[column]), column);
    return group;
}

// The dates are listed afresh at each opening, so a dialog object kept for days still offers the
// current date.
int CTitleBlockDlg::exec() {
    m_dates->clear();
    for (const QString& date : TitleBlockDateList(m_locale, QDateTime::currentDateTime()))
        m_dates->addItem(date);
    // A saved index beyond the list selects nothing: with 6 entries, 5 picks the last one and 6
    // becomes -1.
    m_dates->setCurrentIndex(m_settings.dateFormat < m_dates->count() ? m_settings.dateFormat : -1);
    // Filling the controls from m_settings each time also discards what was typed in an earlier
    // run that ended in Cancel.
    ShowSettings();
    return QDialog::exec();
}

void CTitleBlockDlg::ShowSettings() {
    (m_settings.IsFooter() ? m_footer : m_header)->setChecked(true);
    // button() gives null for an id outside 0 to 3, so an odd column value in the profile leaves
    // the group's choice as it was.
    auto check = [](QButtonGroup* group, int32_t column) {
        if (QAbstractButton* button = group->button(column)) button->setChecked(true);
    };
    check(m_dateColumn, m_settings.dateColumn);
    check(m_titleColumn, m_settings.titleColumn);
    check(m_pageColumn, m_settings.pageColumn);
    check(m_scaleColumn, m_settings.scaleColumn);
    m_notes->setPlainText(ui::FromAnsi(m_settings.notes));
    m_outlinePage->setChecked(m_settings.outlinePage);
    m_outlineTitleBlock->setChecked(m_settings.outlineTitleBlock);
    m_pageText->setText(ui::FromAnsi(m_settings.pageText));
    m_scaleText->setText(ui::FromAnsi(m_settings.scaleText));
    m_titleText->setText(ui::FromAnsi(m_settings.titleText));
}

// Only this path copies the controls into m_settings. Saving comes before the base call, which
// ends the exec() loop.
void CTitleBlockDlg::accept() {
    m_settings.placement = m_footer->isChecked() ? 1 : 0;
    // checkedId() is -1 when no button of the group is checked, and that value is stored as it is.
    m_settings.dateColumn = m_dateColumn->checkedId();
    m_settings.titleColumn = m_titleColumn->checkedId();
    m_settings.pageColumn = m_pageColumn->checkedId();
    m_settings.scaleColumn = m_scaleColumn->checkedId();
    m_settings.notes = ui::ToAnsi(m_notes->toPlainText());
    m_settings.outlinePage = m_outlinePage->isChecked();
    m_settings.outlineTitleBlock = m_outlineTitleBlock->isChecked();
    m_settings.pageText = ui::ToAnsi(m_pageText->text());
    m_settings.scaleText = ui::ToAnsi(m_scaleText->text());
    m_settings.titleText = ui::ToAnsi(m_titleText->text());
    m_settings.dateFormat = m_dates->currentIndex();
    // The text is kept beside the index and is the date as formatted when exec() filled the list.
    m_settings.dateText = ui::ToAnsi(m_dates->currentText());
    m_settings.Save(*m_profile);
    QDialog::accept();
}

TitleBlockTexts CTitleBlockDlg::Texts(const TitleBlockPlace& place) const {
    return ExpandTitleBlockTexts(m_settings, m_values, place);
}

int CTitleBlockDlg::DrawTitleBlock(QPaintDevice& device, QPainter* painter,
                                   const TitleBlockPlace& place) const {
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return ::DrawTitleBlock(device, painter, m_settings, Texts(place));
}
