// The settings-only digitising tool.
#include "app/CSettingsTracker.h"

// Stores what a digitising tool is told, a mode, a run state, a settings block and a flag word,
// and does nothing else with it. Commands move the state without touching the settings, and
// settings are merged field by field under the caller's mask, so a caller can change one value
// without knowing the rest.
int CSettingsTracker::SetMode(TrackerMode mode) {
    m_mode = mode;
    return 1;
}

// Suspend outside Active is the one command here that returns 0. Undo and Resume in a state they
// don't apply to change nothing yet still return 1, while Start and Reset work from any state.
int CSettingsTracker::Command(TrackerCommand command) {
    switch (command) {
        case TrackerCommand::Start:
            m_state = TrackerState::Active;
            break;
        case TrackerCommand::Suspend:
            if (m_state != TrackerState::Active) return 0;
            m_state = TrackerState::Suspended;
            break;
        case TrackerCommand::Reset:
            m_state = TrackerState::Idle;
            break;
        case TrackerCommand::Undo:
            if (m_state == TrackerState::Active) m_state = TrackerState::Idle;
            break;
        case TrackerCommand::Resume:
            if (m_state == TrackerState::Suspended) m_state = TrackerState::Active;
            break;
    }
    return 1;
}

void CSettingsTracker::GetSettings(CTrackerSettings* block) const {
    if (!block) return;
    *block = m_settings;
    // SetSettings never stores a mask, so the copied one says nothing about the fields and is
    // replaced here.
    block->mask = CTrackerSettings::kAllFields;
}

void CSettingsTracker::SetSettings(const CTrackerSettings& block) {
    using S = CTrackerSettings;
    const uint32_t mask = block.mask;
    if (mask & S::kTextSize1) m_settings.textSize[1] = block.textSize[1];
    if (mask & S::kTextSize0) m_settings.textSize[0] = block.textSize[0];
    if (mask & S::kTextAngle) m_settings.textAngle = block.textAngle;
    if (mask & S::kTextWidth) m_settings.textWidth = block.textWidth;
    // Folds an angle above pi back into the half turn: 4.712388981 (270 degrees) is stored as
    // 1.570796327 (90 degrees). GetSettings then returns the folded value, not the one passed in.
    if (mask & S::kLockAngle)
        m_settings.lockAngle =
            block.lockAngle > 3.141592654 ? 6.283185308 - block.lockAngle : block.lockAngle;
    if (mask & S::kSymbolAngle) m_settings.symbolAngle = block.symbolAngle;
    if (mask & S::kAngleLock) m_settings.angleLock = block.angleLock;
    if (mask & S::kFrontArrow) m_settings.frontArrow = block.frontArrow;
    if (mask & S::kBackArrow) m_settings.backArrow = block.backArrow;
    if (mask & S::kSymbolSize) m_settings.symbolSize = block.symbolSize;
    if (mask & S::kWeight) m_settings.weight = block.weight;
    if (mask & S::kStyle) m_settings.style = block.style;
    if (mask & S::kColor) m_settings.color = block.color;
    if (mask & S::kFont) m_settings.font = block.font;
    if (mask & S::kSymbol) m_settings.symbol = block.symbol;
    if (mask & S::kTargetView) m_settings.targetView = block.targetView;
    if (mask & S::kScale) m_settings.scale = block.scale;
    if (mask & S::kMetric) m_settings.metric = block.metric;
}

uint32_t CSettingsTracker::SetFlags(uint32_t word) {
    const uint32_t previous = m_flags;
    m_flags = word;
    return previous;
}
