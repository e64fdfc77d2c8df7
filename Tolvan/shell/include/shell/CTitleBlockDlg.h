// CTitleBlockDlg: the "Titleblock" dialog (template 254) that edits the titleblock's settings and keeps
// them in the profile, and the titleblock of the print dialog that owns it: the per-page values and the
// measure and drawing on a page.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

#include "shell/CTitleBlock.h"
#include "shell/TitleBlockLayout.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace kernel {
class Profile;
}

class CTitleBlockDlg : public QDialog {
  public:
    static constexpr int kTemplateId = 254;
    // The controls' ids (their objectName).
    static constexpr int kDateList = 1143;
    static constexpr int kHeader = 1008, kFooter = 1009;
    static constexpr int kDateColumns[4] = {1010, 1014, 1017, 1020};
    static constexpr int kTitleColumns[4] = {1011, 1015, 1018, 1021};
    static constexpr int kPageColumns[4] = {1012, 1016, 1019, 1022};
    static constexpr int kScaleColumns[4] = {1023, 1024, 1025, 1029};
    static constexpr int kNotes = 1144;
    static constexpr int kOutlinePage = 1007, kOutlineTitleBlock = 1013;
    static constexpr int kPageText = 1027, kScaleText = 1207, kTitleText = 1026;

    // Loads the settings from `profile` (which must outlive the dialog), the date text from the date
    // list of `now` in `locale`.
    CTitleBlockDlg(QWidget* parent, std::shared_ptr<kernel::Profile> profile,
                   const QLocale& locale = QLocale::system(),
                   const QDateTime& now = QDateTime::currentDateTime());

    // Fills the date list anew, shows the settings and runs the dialog.
    int exec() override;
    // Reads the controls, writes the settings to the profile and closes.
    void accept() override;

    const CTitleBlockSettings& Settings() const { return m_settings; }
    CTitleBlockSettings& Settings() { return m_settings; }
    // %f, %p, %n and %d of the next page.
    void SetValues(const TitleBlockValues& values) { m_values = values; }
    // The texts of a page at `place` with the current values.
    TitleBlockTexts Texts(const TitleBlockPlace& place) const;
    // Lays out (and with a painter, draws) the titleblock of a page at `place` on `device`; its height in
    // device pixels.
    int DrawTitleBlock(QPaintDevice& device, QPainter* painter, const TitleBlockPlace& place) const;

  private:
    void ShowSettings();
    QButtonGroup* ColumnGroup(const int (&ids)[4]);

    std::shared_ptr<kernel::Profile> m_profile;
    QLocale m_locale;
    QDateTime m_now;
    CTitleBlockSettings m_settings;
    TitleBlockValues m_values;
    QComboBox* m_dates;
    QRadioButton* m_header;
    QRadioButton* m_footer;
    QButtonGroup* m_dateColumn;
    QButtonGroup* m_titleColumn;
    QButtonGroup* m_pageColumn;
    QButtonGroup* m_scaleColumn;
    QPlainTextEdit* m_notes;
    QCheckBox* m_outlinePage;
    QCheckBox* m_outlineTitleBlock;
    QLineEdit* m_pageText;
    QLineEdit* m_scaleText;
    QLineEdit* m_titleText;
};
