// The drawing analysis without its dialog: CLevelFcodeCollector marks the levels and fcodes of every
// element a scan hands it; CDrawingAnalysis runs the scan and the quadtree bucket count in a worker
// thread, with their progress (0.8 for the scan, 0.2 for the count) and a cancel that also holds when
// it comes before the scan starts.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_Result.h"

class VN_Document;
class VN_LayerHandler;
class VN_RenderCursor;

// Phase 0 is the element scan, phase 1 the bucket count. The bit sets are written by the scan's thread
// and read only after it has ended.
class CLevelFcodeCollector : public CScanProgress {
  public:
    static constexpr double kScanWeight = 0.8;
    static constexpr double kCountWeight = 0.2;

    CLevelFcodeCollector();

    // Marks bit (level + 32768) and bit (fcode + 32768) from the stored header's signed 16-bit level
    // and fcode; false, so that nothing is drawn.
    bool FilterElement(const uint8_t* header) override;
    // Marks every number unused in both handlers, then each number seen used, in ascending order.
    void ExportUsed(VN_LayerHandler& levels, VN_LayerHandler& fcodes) const;

  private:
    static constexpr size_t kWords = 65536 / 64;
    std::array<uint64_t, kWords> m_levels{};
    std::array<uint64_t, kWords> m_fcodes{};
};

// One analysis of one open document, from the user-interface thread: Start, then Cancel or wait until
// HasEnded, then Join and read the results. The document must outlive this object, which joins its
// worker when destroyed (after a Cancel).
class CDrawingAnalysis {
  public:
    // `collector`: the progress and filter of the scan (a test may give one of its own; null: a plain
    // collector).
    explicit CDrawingAnalysis(VN_Document& document,
                              std::unique_ptr<CLevelFcodeCollector> collector = nullptr);
    ~CDrawingAnalysis();
    CDrawingAnalysis(const CDrawingAnalysis&) = delete;
    CDrawingAnalysis& operator=(const CDrawingAnalysis&) = delete;

    // Starts the worker at below-normal priority; false when it cannot start (no cursor, no thread).
    bool Start();
    // Stops the scan, also one that has not begun yet; the worker then ends without results.
    void Cancel();
    // Waits for the worker to end, without a time limit.
    void Join();

    // 0 to 1.0 (any thread); 1.0 only once the bucket count is done.
    double GetProgress() const { return m_collector->GetProgress(); }
    // True once the worker has returned.
    bool HasEnded() const { return m_ended.load(std::memory_order_acquire); }
    // After the end: Success, Stopped (21) when cancelled, else the failure, whose record the worker
    // pushed (30 for a damaged graphics file, 10 for memory).
    vn_ret GetResult() const { return m_result; }

    // After a successful end: the used levels and fcodes, and the bucket total. 1.
    int GetUsedLayers(VN_LayerHandler& levels, VN_LayerHandler& fcodes) const;
    int GetBucketTotal(int32_t& total) const;

  private:
    void Run();
    vn_ret Analyse();

    VN_Document& m_document;
    const std::unique_ptr<CLevelFcodeCollector> m_collector;
    VN_RenderCursor* m_cursor = nullptr;  // owned; made before the worker starts
    std::thread m_worker;
    std::atomic<bool> m_ended{false};
    vn_ret m_result = vn_ret::Success;  // written by the worker before m_ended
    uint32_t m_bucketTotal = 0;         // written by the worker before m_ended
};
