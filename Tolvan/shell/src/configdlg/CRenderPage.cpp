// The Render page: eleven render switches in two groups.
#include "shell/configdlg/CRenderPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "config/CConfiguration.h"

// Builds one check box per entry of a static table, which ties a control id and a caption to a
// member of CConfiguration and to one of the two groups. SetConfig keeps the caller's pointer and
// loads the boxes from it, and a click writes straight back through that pointer and notifies.
// m_boxes is filled in table order, which SetConfig relies on when it pairs box i with entry i.
const std::vector<CRenderPage::Switch>& CRenderPage::Switches() {
    static const std::vector<Switch> switches = {
        {1053, 36183, &CConfiguration::RenderLines, true},
        {1054, 36184, &CConfiguration::RenderSymbols, true},
        {1009, 36185, &CConfiguration::RenderText, true},
        {1010, 36186, &CConfiguration::RenderMarkers, true},
        {1013, 36187, &CConfiguration::RenderIntelligence, false},
        {1007, 36188, &CConfiguration::RenderPureGraphic, false},
        {1012, 36189, &CConfiguration::RenderHidebit, false},
        {1014, 36190, &CConfiguration::RenderVisibit, false},
        {1015, 36191, &CConfiguration::RenderStyle, false},
        {1011, 36192, &CConfiguration::RenderWidelines, false},
        {1075, 36193, &CConfiguration::RenderDeleted, false},
    };
    return switches;
}

CRenderPage::CRenderPage(QWidget* parent) : CConfigPage(kTemplateId, parent) {
    auto* elements = new QGroupBox(Text(36181), this);
    auto* attributes = new QGroupBox(Text(36182), this);
    auto* elementsLayout = new QVBoxLayout(elements);
    auto* attributesLayout = new QVBoxLayout(attributes);
    for (const Switch& s : Switches()) {
        QGroupBox* group = s.elements ? elements : attributes;
        auto* box = Named(new QCheckBox(Text(s.textId), group), s.id);
        (s.elements ? elementsLayout : attributesLayout)->addWidget(box);
        m_boxes.push_back(box);
        const auto member = s.member;
        connect(box, &QCheckBox::clicked, this, [this, member] {
            if (!m_config) return;
            // clicked is not emitted by setChecked, so loading the boxes in SetConfig flips
            // nothing. The stored value is toggled, not copied from the box: a nonzero value
            // becomes 0, and 0 becomes 1.
            m_config->*member = !(m_config->*member);
            NotifyChanged();
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(36180), this));
    layout->addWidget(elements);
    layout->addWidget(attributes);
    layout->addStretch();
}

void CRenderPage::SetConfig(CConfiguration* configuration) {
    m_config = configuration;
    EnableControls(configuration != nullptr);
    // With no configuration the && stops before the member is read, and the boxes are cleared.
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(configuration && configuration->*Switches()[i].member != 0);
}
