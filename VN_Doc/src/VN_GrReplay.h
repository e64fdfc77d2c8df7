// The replay of graphic elements into a drawing device, straight from the mapped record bytes: one
// painter per pass holds the decoded body of the element being drawn, so passes never share a buffer.
#pragma once

#include <cstdint>

#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_Result.h"
#include "vn_device/CPoint.h"

class CDrawDevice;
class CScanProgress;
class VN_DeviceRun;

class VN_GrElementPainter {
  public:
    // `owner`: the key of the graphics file the elements come from, set with each element's Gr#.
    explicit VN_GrElementPainter(std::uint32_t owner) : m_owner(owner) {}

    // Draws the record when the progress object's element filter accepts its header: the body is decoded
    // first, then the element's setters and primitives run under the device lock, which the pass's run
    // holds (taking it here when no run is open). Success (also for a filtered record, a failed device
    // lock and graphic types without drawing); MapFailed (16) for a body that cannot be decoded, with
    // nothing drawn. Defined with the passes, into whose record loops it is inlined: the call and the
    // record read back through memory cost a tenth of a replay.
    [[gnu::always_inline]] inline vn_ret Draw(CDrawDevice& device, VN_DeviceRun& run, CScanProgress& progress,
                                              const VN_GrFormat::RecordBytes& record);

  private:
    // Holds the run's lock and sets the element's number, colour, line style and width; false (nothing
    // set) when the device refused the lock.
    [[gnu::always_inline]] inline bool BeginElement(CDrawDevice& device, VN_DeviceRun& run,
                                                    const std::uint8_t* header);
    void DrawLine(CDrawDevice& device);
    static void DrawPlainLine(CDrawDevice& device, const CPoint* v, std::uint32_t n);
    static void DrawText(CDrawDevice& device, const VN_GrFormat::TextView& text);
    [[gnu::always_inline]] static inline void DrawSymbol(CDrawDevice& device,
                                                         const VN_GrFormat::SymbolView& symbol);
    [[gnu::always_inline]] static inline void DrawMarker(CDrawDevice& device, const GrfMarkerPart& marker);

    const std::uint32_t m_owner;
    // The decoded line or text being drawn (the decoders fill them only on success, and whole): kept here
    // so that no buffer or view is built per element.
    VN_GrFormat::LineBuffer m_line;
    VN_GrFormat::TextView m_text;
};
