// The drawing analysis: the level and fcode collector and the worker that scans and counts.
#include "shell/CDrawingAnalysis.h"

#include <bit>
#include <new>
#include <system_error>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_Exception.h"
#include "TolvanCore/CZEB_SE_Translator.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_LayerHandler.h"
#include "kernel/LittleEndian.h"
#include "kernel/ThreadPriority.h"

namespace {

constexpr const char* kModule = "DrawingAnalysis";
constexpr CZEB_ErrorId kOutOfMemoryError{10};
constexpr CZEB_ErrorId kInvalidGraphicsError{30};
constexpr uint32_t kLevelOffset = 6, kFcodeOffset = 8;  // signed 16-bit fields of the stored header

void Mark(std::array<uint64_t, 1024>& bits, int16_t number) {
    const uint32_t index = static_cast<uint32_t>(number + 32768);
    bits[index >> 6] |= uint64_t{1} << (index & 63);
}

void Export(const std::array<uint64_t, 1024>& bits, VN_LayerHandler& handler) {
    handler.SetAllUnused();
    for (uint32_t word = 0; word < bits.size(); ++word) {
        for (uint64_t rest = bits[word]; rest != 0; rest &= rest - 1) {
            const uint32_t index = word * 64 + static_cast<uint32_t>(std::countr_zero(rest));
            handler.SetUsed(static_cast<int16_t>(static_cast<int32_t>(index) - 32768));
        }
    }
}

}  // namespace

CLevelFcodeCollector::CLevelFcodeCollector() {
    // Weights as fractions, so that the whole analysis reads 1.0 when done (a phase count would make
    // the weights percentages).
    SetPhaseCount(2);
    SetPhaseWeight(0, kScanWeight);
    SetPhaseWeight(1, kCountWeight);
}

bool CLevelFcodeCollector::FilterElement(const uint8_t* header) {
    Mark(m_levels, kernel::LoadI16(header + kLevelOffset));
    Mark(m_fcodes, kernel::LoadI16(header + kFcodeOffset));
    return false;
}

void CLevelFcodeCollector::ExportUsed(VN_LayerHandler& levels, VN_LayerHandler& fcodes) const {
    Export(m_levels, levels);
    Export(m_fcodes, fcodes);
}

CDrawingAnalysis::CDrawingAnalysis(VN_Document& document, std::unique_ptr<CLevelFcodeCollector> collector)
    : m_document(document),
      m_collector(collector ? std::move(collector) : std::make_unique<CLevelFcodeCollector>()) {}

CDrawingAnalysis::~CDrawingAnalysis() {
    Cancel();
    Join();
    if (m_cursor != nullptr) (void)m_document.DeleteRenderCursor(m_cursor);
}

bool CDrawingAnalysis::Start() {
    if (m_cursor != nullptr) return false;  // one run per object
    m_cursor = m_document.CreateRenderCursor();
    if (m_cursor == nullptr) return false;
    try {
        m_worker = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CDrawingAnalysis::Cancel() {
    // The cursor's stop is kept: a scan that has not begun yet returns Stopped at its start.
    if (m_cursor != nullptr) (void)m_document.StopRender(m_cursor);
}

void CDrawingAnalysis::Join() {
    if (m_worker.joinable()) m_worker.join();
}

void CDrawingAnalysis::Run() {
    InstallSETranslator();
    kernel::LowerThreadPriority();
    vn_ret result = vn_ret::Failed;
    CZEB_ErrorId error = kInvalidGraphicsError;
    try {
        result = Analyse();
        if (result == vn_ret::OutOfMemory) error = kOutOfMemoryError;
    } catch (const std::bad_alloc&) {
        result = vn_ret::OutOfMemory;
        error = kOutOfMemoryError;
    } catch (const CZEB_MemoryException&) {
        result = vn_ret::OutOfMemory;
        error = kOutOfMemoryError;
    } catch (...) {
        // Whatever a filter or a reader threw, the analysis has failed; nothing escapes the thread.
        result = vn_ret::Failed;
    }
    if (result != vn_ret::Success && result != vn_ret::Stopped) {
        try {
            const std::string file = m_document.GetGraphicsFile().GetFileName().GetString();
            theErrorStack.Push(error, file.c_str(), kCZEB_SeverityError, VN_Code(result), 0, __LINE__,
                               kModule);
        } catch (const std::bad_alloc&) {
            // The failure stands even when its record cannot be had.
        }
    }
    m_result = result;
    m_ended.store(true, std::memory_order_release);
}

vn_ret CDrawingAnalysis::Analyse() {
    vn_ret scanned = m_document.ScanGraphics(*m_collector, m_cursor);
    // An open file without elements is a drawing in which nothing is used.
    if (scanned == vn_ret::NotOpen && m_document.GetGraphicsFile().IsOpen() && !m_cursor->IsStopped())
        scanned = vn_ret::Success;
    if (scanned != vn_ret::Success) return scanned;
    m_collector->SetPhase(1);
    (void)m_document.CountQudBuckets(&m_bucketTotal);  // a damaged tree counts what it can
    m_collector->SetPhaseFraction(1.0);
    return vn_ret::Success;
}

int CDrawingAnalysis::GetUsedLayers(VN_LayerHandler& levels, VN_LayerHandler& fcodes) const {
    m_collector->ExportUsed(levels, fcodes);
    return 1;
}

int CDrawingAnalysis::GetBucketTotal(int32_t& total) const {
    total = static_cast<int32_t>(m_bucketTotal);
    return 1;
}
