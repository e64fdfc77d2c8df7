// Progress of a long pass over a drawing (up to eight weighted phases) and the per-item filter that
// scans and renders consult for every graphic element and record. The configuration and the drawing
// analysis derive from it; a scan object of one render or find carries its own.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "TolvanCore/CElementFilterTable.h"

// Thread rules: the thread that runs the scan sets the phases and fractions and calls the filters;
// any other thread may call `GetProgress` (and the other getters) at the same time. Every field is an
// atomic, so a reader never sees a torn value; it may see a phase change half done, which moves the
// reported progress by at most one phase for one poll. Setup (count and weights) happens before the
// scan starts.
class CScanProgress {
  public:
    static constexpr uint32_t kMaxWeightedPhases = 8;
    // The stored header of a graphic element that `FilterElement` receives.
    static constexpr size_t kElementHeaderSize = 20;

    CScanProgress();
    virtual ~CScanProgress() = default;
    // Copies take a snapshot of the progress fields.
    CScanProgress(const CScanProgress& other);
    CScanProgress& operator=(const CScanProgress& other);

    // True when the element whose `kElementHeaderSize`-byte header (as stored) `header` points at is to
    // be processed. The base accepts every element. Called on the scan's thread.
    virtual bool FilterElement(const uint8_t* header);
    // True when a record of this record type is to be processed. The base accepts every record.
    virtual bool FilterRecord(uint32_t recordType);

    // FilterElement as a replay asks it once per element: through the table the scan published, inline,
    // or else through the call.
    [[gnu::always_inline]] bool AcceptsElement(const uint8_t* header) {
        return m_elementTable != nullptr ? m_elementTable->Accepts(header) : FilterElement(header);
    }
    // The table of a scan whose FilterElement answers what it answers for every header; null when the
    // scan filters through FilterElement only.
    const CElementFilterTable* GetElementTable() const { return m_elementTable; }

    // n = 0 is refused (false, nothing changes). Up to 8 phases each weigh 100 / n; more phases share
    // one uniform weight of 100 / n. The phase becomes 0; the fraction and the completed sum stay.
    bool SetPhaseCount(uint32_t n);
    // Refused (false) while a uniform weight is in use or for an index of 8 or more.
    bool SetPhaseWeight(uint32_t index, double weight);
    // Refused (false) for an index not below the phase count; otherwise enters phase `index` with the
    // weights of the phases before it completed and its own fraction 0.
    bool SetPhase(uint32_t index);
    // The fraction done (0 to 1) of the current phase.
    void SetPhaseFraction(double fraction);
    // completed + fraction x the current phase's weight: 0 to 1 with the defaults, a percentage after
    // `SetPhaseCount`.
    double GetProgress() const;

    uint32_t GetPhaseCount() const { return m_phaseCount.load(std::memory_order_relaxed); }
    uint32_t GetPhase() const { return m_phase.load(std::memory_order_relaxed); }
    double GetCompleted() const { return m_completed.load(std::memory_order_relaxed); }

  protected:
    // For a class whose FilterElement is the table's answer and which no further class overrides; the
    // table must live as long as this object and stay unchanged. A copy publishes none.
    void PublishElementTable(const CElementFilterTable* table) { m_elementTable = table; }

  private:
    double CurrentWeight() const;

    const CElementFilterTable* m_elementTable = nullptr;

    std::atomic<uint32_t> m_phaseCount;
    std::atomic<uint32_t> m_phase;
    std::array<std::atomic<double>, kMaxWeightedPhases> m_weight;
    std::atomic<double> m_uniformWeight;  // > 0: every phase weighs this; -1.0: m_weight applies
    std::atomic<double> m_fraction;
    std::atomic<double> m_completed;  // the weights of the phases before the current one
};
