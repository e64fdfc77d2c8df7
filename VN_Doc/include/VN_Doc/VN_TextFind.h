// VN_TextFind: a document's incremental text search, the graphics file's texts and fence names first and
// then the fields of the non-graphic records, each call going on after the last hit.
#pragma once

#include <cstdint>
#include <mutex>

#include "TolvanCore/CZEB_Event.h"
#include "VN_Doc/VN_FindFlags.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc/VN_Result.h"
#include "VN_Doc/VN_RunningStops.h"

class CScanProgress;
class VN_DbFormat;
class VN_GraphicsFile;

// The kept positions are one pair for the document, shared by the searches of all its views; each running
// search has a stop request of its own. Threads: Find on any thread, several at once; Stop from any thread.
class VN_TextFind {
  public:
    // The files must outlive the search.
    VN_TextFind(VN_GraphicsFile& graphics, VN_NgfFile& records) : m_graphics(graphics), m_records(records) {}
    VN_TextFind(const VN_TextFind&) = delete;
    VN_TextFind& operator=(const VN_TextFind&) = delete;

    // The next occurrence of text after the last hit (VN_Document::FindText). withRecords: the records take
    // part when flags ask for them (false for a standalone graphics file). format decodes the records.
    // A continued search never finds its last hit again; once the graphics are exhausted continued searches
    // go on in the records, and once both are exhausted the next search starts again from the top.
    // FoundInGraphics (26) with position := Gr#; FoundInRecords (27) with position := Ngr#; NothingFound
    // (28); Stopped (21), the kept positions unchanged, by Stop or by cancel (null: none); OutOfMemory (23).
    vn_ret Find(std::uint32_t& position, VN_FindFlags flags, const char* text, CScanProgress& progress,
                const VN_DbFormat* format, bool withRecords, const CZEB_EventBase* cancel);
    // Stops the searches running now (later ones are not affected). Success.
    vn_ret Stop();

  private:
    // Where continued searches go on.
    enum class State : std::uint8_t { FromStart, AfterHit, Exhausted };
    struct Positions {
        State graphicsState = State::FromStart;
        std::uint32_t graphics = 0;  // Gr# of the last hit
        State recordsState = State::FromStart;
        std::uint32_t records = VN_NgfLayout::kFirstRecord;  // Ngr# of the last hit
    };

    vn_ret SearchGraphics(std::uint32_t& position, VN_FindFlags flags, const char* text,
                          CScanProgress& progress, const CZEB_EventBase& stop, Positions& positions);
    vn_ret SearchRecords(std::uint32_t& position, VN_FindFlags flags, const char* text,
                         CScanProgress& progress, const VN_DbFormat* format, const CZEB_EventBase& stop,
                         Positions& positions);
    // A hit becomes the place the next search goes on from, and the caller's position.
    static void KeepHit(std::uint32_t at, State& state, std::uint32_t& kept, std::uint32_t& position);

    VN_GraphicsFile& m_graphics;
    VN_NgfFile& m_records;
    std::mutex m_lock;  // guards m_positions; never held while searching
    Positions m_positions;
    VN_RunningStops m_running;
};
