// Weighted multi-phase progress and the accept-all filters of the scan base.
#include "TolvanCore/CScanProgress.h"

namespace {
// Turns a phase number and the fraction done within that phase into one progress value: the
// weights of the finished phases plus the fraction times the current weight. SetPhaseCount comes
// before SetPhaseWeight and SetPhase, because it resets the weights and the phase. When there are
// more phases than the weight table holds, all share m_uniformWeight; a negative value there means
// the table counts.
constexpr double kPerPhaseWeights = -1.0;
constexpr auto kRelaxed = std::memory_order_relaxed;
}  // namespace

CScanProgress::CScanProgress()
    : m_phaseCount(1), m_phase(0), m_uniformWeight(kPerPhaseWeights), m_fraction(0.0), m_completed(0.0) {
    for (auto& w : m_weight)
        w.store(0.0, kRelaxed);
    // The single default phase weighs 1.0, so before any set-up the progress equals the fraction
    // itself; the shares of SetPhaseCount add up to 100 instead.
    m_weight[0].store(1.0, kRelaxed);
}

// Atomics have no copy constructor, so the members are set up first and then copied one by one.
CScanProgress::CScanProgress(const CScanProgress& other) : CScanProgress() {
    *this = other;
}

CScanProgress& CScanProgress::operator=(const CScanProgress& other) {
    if (this == &other) return *this;
    m_phaseCount.store(other.m_phaseCount.load(kRelaxed), kRelaxed);
    m_phase.store(other.m_phase.load(kRelaxed), kRelaxed);
    for (size_t i = 0; i < kMaxWeightedPhases; ++i)
        m_weight[i].store(other.m_weight[i].load(kRelaxed), kRelaxed);
    m_uniformWeight.store(other.m_uniformWeight.load(kRelaxed), kRelaxed);
    m_fraction.store(other.m_fraction.load(kRelaxed), kRelaxed);
    m_completed.store(other.m_completed.load(kRelaxed), kRelaxed);
    return *this;
}

bool CScanProgress::FilterElement(const uint8_t* /*header*/) {
    return true;
}

bool CScanProgress::FilterRecord(uint32_t /*recordType*/) {
    return true;
}

bool CScanProgress::SetPhaseCount(uint32_t n) {
    if (n == 0) return false;
    const double share = 100.0 / static_cast<double>(n);
    if (n <= kMaxWeightedPhases) {
        m_uniformWeight.store(kPerPhaseWeights, kRelaxed);
        for (uint32_t i = 0; i < n; ++i)
            m_weight[i].store(share, kRelaxed);
    } else {
        m_uniformWeight.store(share, kRelaxed);
    }
    m_phaseCount.store(n, kRelaxed);
    m_phase.store(0, kRelaxed);
    return true;
}

// Refused in uniform mode, where the table is not read. A new weight for a finished phase counts
// only from the next SetPhase, which sums the table again.
bool CScanProgress::SetPhaseWeight(uint32_t index, double weight) {
    if (m_uniformWeight.load(kRelaxed) > 0.0 || index >= kMaxWeightedPhases) return false;
    m_weight[index].store(weight, kRelaxed);
    return true;
}

// With four phases of 25 each, SetPhase(2) stores 50 as completed; a fraction of 0.5 then gives 50
// + 0.5 * 25 = 62.5.
bool CScanProgress::SetPhase(uint32_t index) {
    if (index >= m_phaseCount.load(kRelaxed)) return false;
    const double uniform = m_uniformWeight.load(kRelaxed);
    double completed = 0.0;
    if (uniform > 0.0) {
        completed = static_cast<double>(index) * uniform;
    } else {
        for (uint32_t i = 0; i < index; ++i)
            completed += m_weight[i].load(kRelaxed);
    }
    // Fraction first, so a reader between the stores sees the new phase start, not the old fraction
    // applied to the new phase's weight.
    m_fraction.store(0.0, kRelaxed);
    m_completed.store(completed, kRelaxed);
    m_phase.store(index, kRelaxed);
    return true;
}

void CScanProgress::SetPhaseFraction(double fraction) {
    m_fraction.store(fraction, kRelaxed);
}

double CScanProgress::CurrentWeight() const {
    const double uniform = m_uniformWeight.load(kRelaxed);
    if (uniform > 0.0) return uniform;
    const uint32_t phase = m_phase.load(kRelaxed);
    // While SetPhaseCount leaves uniform mode, a reader can still see the old, larger phase
    // number; the check keeps it inside the table.
    return phase < kMaxWeightedPhases ? m_weight[phase].load(kRelaxed) : 0.0;
}

double CScanProgress::GetProgress() const {
    return m_completed.load(kRelaxed) + m_fraction.load(kRelaxed) * CurrentWeight();
}
