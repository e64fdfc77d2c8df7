// The Visibility page: eight rows of lock, scale and name.
#include "shell/configdlg/CVisibilityPage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include "config/CConfiguration.h"
#include "kernel/NumberText.h"
#include "kernel/StringTable.h"
#include "shell/CFilterEdit.h"
#include "ui/AnsiText.h"

// Binds each row of a check box, a scale field and a name field to one index of VisibilityLock,
// VisibilityRange and VisibilityName. Edits are stored as they are typed, and ShowTexts writes the
// stored values back into the fields on loading and when a field loses focus, so the user then
// sees what was really kept. ScaleFromText and IsRangeName stand between text and storage: an
// empty scale counts as 0, and a name with a comma is refused.
int32_t CVisibilityPage::ScaleFromText(const std::string& text) {
    return kernel::strtol(text.empty() ? "0" : text.c_str(), nullptr, 10);
}

bool CVisibilityPage::IsRangeName(const std::string& text) {
    return text.find(',') == std::string::npos;
}

CVisibilityPage::CVisibilityPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Text(36220), this), 0, 0);
    grid->addWidget(new QLabel(Text(36221), this), 0, 1);
    grid->addWidget(new QLabel(Text(36222), this), 0, 2);
    const std::string rangeFormat = kernel::LoadResString(36223);
    for (int i = 0; i < kRows; ++i) {
        const auto row = static_cast<size_t>(i);
        // Captions count from 1 and the arrays from 0: index 0 is captioned with 1 and sits in
        // grid row 1, below the headings in row 0.
        m_locks[row] = Named(
            new QCheckBox(ui::FromAnsi(kernel::FormatC(rangeFormat.c_str(), static_cast<long>(i + 1))), this),
            kLockIds[row]);
        m_scales[row] = Named(new CFilterEdit(this), kScaleIds[row]);
        m_scales[row]->rules.numeric = true;
        m_names[row] = Named(new CFilterEdit(this), kNameIds[row]);
        m_names[row]->rules.refused = ",";
        grid->addWidget(m_locks[row], i + 1, 0);
        grid->addWidget(m_scales[row], i + 1, 1);
        grid->addWidget(m_names[row], i + 1, 2);
        // Without the filter on both fields, eventFilter would not see them lose focus.
        m_scales[row]->installEventFilter(this);
        m_names[row]->installEventFilter(this);
        connect(m_locks[row], &QCheckBox::clicked, this, [this, row] {
            if (!m_config) return;
            m_config->VisibilityLock[row] = !m_config->VisibilityLock[row];
            NotifyChanged();
        });
        // textEdited fires for the user's edits but not for setText, so ShowTexts can refill the
        // fields without storing or notifying.
        connect(m_scales[row], &QLineEdit::textEdited, this, [this, row](const QString& text) {
            if (!m_config) return;
            m_config->VisibilityRange[row] = ScaleFromText(ui::ToAnsi(text));
            NotifyChanged();
        });
        connect(m_names[row], &QLineEdit::textEdited, this, [this, row](const QString& text) {
            const std::string name = ui::ToAnsi(text);
            if (!m_config || !IsRangeName(name)) return;  // a pasted ',' is not stored
            m_config->VisibilityName[row] = name.c_str();
            NotifyChanged();
        });
    }
    grid->setRowStretch(kRows + 1, 1);
}

void CVisibilityPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    for (size_t row = 0; row < kRows; ++row)
        m_locks[row]->setChecked(configuration && configuration->VisibilityLock[row] != 0);
    ShowTexts();
}

void CVisibilityPage::ShowTexts() {
    for (size_t row = 0; row < kRows; ++row) {
        if (m_config) {
            // A typed "0500" was stored as 500, so the field reads "500" once it is left.
            m_scales[row]->setText(QString::fromLatin1(kernel::_ltoa(m_config->VisibilityRange[row], 10)));
            m_names[row]->setText(ui::FromAnsi(m_config->VisibilityName[row].GetString()));
        } else {
            m_scales[row]->setText("0");
            m_names[row]->clear();
        }
    }
}

bool CVisibilityPage::eventFilter(QObject* watched, QEvent* event) {
    // This refreshes the texts of all rows, not just the watched field. The event is passed on to
    // the base class, not swallowed.
    if (event->type() == QEvent::FocusOut) ShowTexts();
    return CConfigPage::eventFilter(watched, event);
}
