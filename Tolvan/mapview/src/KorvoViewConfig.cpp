// The map view's configuration: choosing and reading it at the first update, applying it by the groups
// of a change mask, the redline attribute bar's state, and the settings commands.
#include "TolvanCore/CZEB_ErrorStack.h"
#include "VN_Doc/VN_Document.h"
#include "kernel/Profile.h"
#include "mapview/CKorvoView.h"
#include "mapview/CMapViewServices.h"
#include "mapview/ConfigurationChoice.h"
#include "mapview/ConfigurationDevice.h"
#include "shell/CKorvoDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CTrackerTool.h"
#include "shell/ShellHelpers.h"
#include "shell/configdlg/CConfigurationDialog.h"
#include "ui/CMDIChildWnd.h"
#include "vn_device/CDeviceLock.h"

// Carries a configuration from its choice to everything that depends on it. LoadConfiguration
// picks one and gives the document its name, title and used layers; ApplyConfiguration then pushes
// the groups named by the change mask to the device, the drawing, the overlays and the drawing
// tool. Device work runs under the device lock, while the error dialog and the forced attribute
// bar update wait until it is released. The bar's hidden attributes are worked out from the
// configuration and the interaction mode.
uint32_t AttributeBarHiddenMask(const CConfiguration& configuration, InteractionMode mode) {
    // The measure modes hide all five attributes whatever the configuration says; in the other
    // modes symbol and font stay visible.
    if (mode == InteractionMode::MeasureDistance || mode == InteractionMode::MeasureArea)
        return kAttributeSymbol | kAttributeStyle | kAttributeFont | kAttributeColor | kAttributeWeight;
    uint32_t mask = 0;
    if (configuration.RenderStyle == 0) mask |= kAttributeStyle;
    if (configuration.RenderWidelines == 0) mask |= kAttributeWeight;
    // The colour test runs the other way round from the two above: a non-zero ColorSet hides it.
    // RenderStyle 0, RenderWidelines 1 and ColorSet 2 give kAttributeStyle | kAttributeColor.
    if (configuration.ColorSet != 0) mask |= kAttributeColor;
    return mask;
}

bool CKorvoView::LoadConfiguration() {
    CKorvoDoc* document = GetKorvoDoc();
    if (document == nullptr) return false;
    const CConfigurationSource source{document->GetConfiguration(),
                                      document->GetCoreDocument().GetDbFormatId(), document->GetPath(),
                                      [this] { return MapViewServices().SelectConfiguration(this); }};
    if (!ChooseConfiguration(m_configuration, *kernel::ApplicationProfile(), source)) return false;
    // The name is read back from m_configuration after the choice, so the document records what
    // was really chosen.
    const std::string name = m_configuration.ConfigurationName.GetString();
    document->SetConfiguration(name);
    document->SetTitle(ViewDocumentTitle(document->GetPath(), name));
    if (QMdiSubWindow* frame = Frame()) frame->setWindowTitle(QString::fromStdString(GetDocumentTitle()));
    // A damaged analysis leaves the used sets as they are; the view opens all the same.
    document->GetUsedLayers(m_configuration.LevelLayers, m_configuration.FcodeLayers);
    PrepareViewConfiguration(m_configuration);
    return true;
}

// The result points into m_configuration, so the assignment in ApplyConfiguration changes what a
// holder of the pointer sees.
const VN_DbFormat* CKorvoView::GetDbFormat() const {
    return m_configuration.DbFormat.IsLoaded() ? &m_configuration.DbFormat : nullptr;
}

// Runs inside ApplyConfiguration's device lock and after its ClearErrors. A failure is not
// returned but pushed on the error stack, and the caller checks the error count afterwards.
void CKorvoView::ApplyDocumentGroups(ConfigChangeMask mask) {
    if (HasChangeGroup(mask, ConfigGroup::kSchema)) {
        if (m_configuration.DbFormat.IsLoaded()) {
            if (VN_Document* drawing = GetDrawing()) drawing->SetDbFormat(&m_configuration.DbFormat);
        } else {
            theErrorStack.Push(ConfigError::kDatabaseFormatFile,
                               m_configuration.DatabaseFormatFile.GetString(), 0, 0, 0, __LINE__,
                               ConfigError::kModule);
        }
    }
    if (HasChangeGroup(mask, ConfigGroup::kBlinkRate))
        SetBlinkRate(static_cast<uint32_t>(m_configuration.BlinkRate));
    // Parents follow the "up" values and children the "down" ones, depth and colour alike.
    VN_ConnectSettings connects;
    // The values are filled in whatever the mask says; the mask is tested at the setter. The
    // colour casts keep the low eight bits, so 300 would become 44.
    connects.upDepth = static_cast<uint32_t>(m_configuration.ConnectsDepthUp);
    connects.downDepth = static_cast<uint32_t>(m_configuration.ConnectsDepthDown);
    connects.upColour = static_cast<uint8_t>(m_configuration.ConnectsColorUp);
    connects.downColour = static_cast<uint8_t>(m_configuration.ConnectsColorDown);
    connects.selfColour = static_cast<uint8_t>(m_configuration.ConnectsColorSelect);
    for (const std::shared_ptr<COverlayItem>& item : m_overlays.GetItems()) {
        // Both setters only store their values.
        if (HasChangeGroup(mask, ConfigGroup::kConnects))
            (void)item->GetDocument().SetConnectSettings(connects);
        (void)item->GetDocument().SetHitTolerance(static_cast<uint32_t>(m_configuration.SelectRadius));
    }
}

// With a null configuration the current one is applied again under the given mask. With a
// configuration and mask 0, the mask is worked out from the differences between the two.
void CKorvoView::ApplyConfiguration(ConfigChangeMask mask, const CConfiguration* configuration) {
    const CWaitCursor wait;
    bool reloaded = false;
    bool failed = false;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        // The comparison must come before the copy below, after which both sides would be equal
        // and no change could be found.
        if (mask == 0 && configuration != nullptr) m_configuration.GetChangeMask(*configuration, mask);
        if (configuration != nullptr && configuration != &m_configuration) m_configuration = *configuration;
        m_scans.SetConfiguration(m_configuration);
        // Cleared first, so that the count read below covers this application alone.
        ClearErrors();
        reloaded = ApplyConfigurationToDevice(*this, m_configuration, mask, ProfileAnsiFonts());
        ApplyDocumentGroups(mask);
        // Kept in a local because the dialog that needs it opens after the lock's scope has ended.
        failed = GetErrorCount() != 0;
        if (failed)
            theErrorStack.Push(ConfigError::kConfiguration, m_configuration.ConfigurationName.GetString(), 0,
                               0, 0, __LINE__, ConfigError::kModule);
    }
    // No dialog of the view opens under the device lock: the render thread waits on it per element.
    if (failed && !MapViewServices().ShowErrors(this)) CloseFrame();
    // UpdateAttributeBar takes the device lock itself, so it is called outside the block above.
    if (reloaded) UpdateAttributeBar(false, true);
    // Set after errors too; until then ExecuteFind refuses a search through the overlays.
    m_ready = true;
    if (!HasChangeGroup(mask, ConfigGroup::kRedraw)) return;
    if (g_drawTracker != nullptr) {
        g_drawTracker->Command(TrackerCommand::Suspend);
        CTrackerSettings settings;
        settings.mask = CTrackerSettings::kMetric;
        // Any non-zero Unit counts as metric, the same test HandleTrackerEvent uses to choose
        // between "m" and "ft".
        settings.metric = m_configuration.Unit != 0 ? 1 : 0;
        g_drawTracker->SetSettings(settings);
        g_drawTracker->Command(TrackerCommand::Resume);
    }
    if (auto* frame = dynamic_cast<ui::CMDIChildWnd*>(Frame()))
        frame->ActivateFrame(ui::CMDIChildWnd::kShowDefault);
    Refresh(true);
}

void CKorvoView::UpdateAttributeBar(bool deactivating, bool force) {
    CMapViewServices& services = MapViewServices();
    // A view that loses the bar passes no view and an empty mask, and needs no device lock.
    if (deactivating) {
        services.UpdateAttributeBar(*this, nullptr, force, 0);
        return;
    }
    // Without a main frame the mode falls back to ZoomIn, which leaves the mask to the
    // configuration alone.
    const auto* frame =
        dynamic_cast<const CMainFrame*>(GetParentFrame() ? GetParentFrame()->GetMDIFrame() : nullptr);
    const uint32_t hidden = AttributeBarHiddenMask(
        m_configuration, frame != nullptr ? frame->GetMode() : InteractionMode::ZoomIn);
    const CDeviceLock lock(*this);
    if (lock) services.UpdateAttributeBar(*this, this, force, hidden);
}

void CKorvoView::RegisterCommands() {
    // The settings commands open the View Configuration dialog at their tab; the ids without one are off.
    OnCommandRange(kFirstSettingsCommand, kLastSettingsCommand, [this](uint32_t id) {
        if (!ViewSettingsTab(id)) return;
        MapViewServices().RunViewSettings(*this, id);
        m_drags.ReleaseGuard();  // the click that closed the dialog was not the map's
    });
    // Enabling uses the same ViewSettingsTab test as the handler above, so an id is enabled
    // exactly when its command would open the dialog.
    CCmdTarget::OnUpdateRange(kFirstSettingsCommand, kLastSettingsCommand, [](ui::CCmdUI& cmdUI) {
        cmdUI.Enable(ViewSettingsTab(cmdUI.GetId()).has_value());
    });
}
