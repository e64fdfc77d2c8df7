// VN_GraphicsFile: a graphics element file (".grf") mapped read-only and worked on in place: validated at
// open, walked forward and backward, read into VN_GrRecord, written in place, appended or relocated,
// replayed into a CDrawDevice and searched for texts and fence names.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "TolvanCore/CZEB_Event.h"
#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_Mutex.h"
#include "TolvanCore/CZEB_StopWatch.h"
#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_FindFlags.h"
#include "VN_Doc/VN_GrFormat.h"
#include "VN_Doc/VN_GrRecord.h"
#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"

class CDrawDevice;
class CScanProgress;

// One mapping of the file and what was found in it; shared by every pass that started on it.
struct VN_GrfSnapshot {
    std::shared_ptr<const CZEB_Mapping> mapping;  // keeps the bytes mapped
    std::span<const std::uint8_t> bytes;          // the whole file as mapped (at most 4 GiB - 1)
    std::uint32_t lastElement = 0;                // offset of the last live record
};

// Thread rules. Any number of threads may read, walk, replay and search one open file at once, and one
// of them may write meanwhile: every pass decodes into buffers of its own and works on the snapshot of
// the mapping that was current when it started, which stays mapped until the pass ends, even when a
// write makes the file map anew. Writes are serialised by the file's own lock; a pass never takes it
// while it draws, so the lock order "device lock, then graphics file lock" cannot be broken. Open, Close
// and Commit must not race with any other call (the owner opens the file before sharing it and closes
// it after every pass has ended). SetAnsiTexts may be called at any time.
//
// Results are vn_ret codes as listed per operation. Cancellation: a pass polls, once per record, the
// event the caller hands it, or the file's own cancel-draw (cancel-search) event when none is given.
class VN_GraphicsFile {
  public:
    // WriteElement's offset that appends.
    static constexpr std::uint32_t kAppend = 0xFFFFFFFF;
    // ReadElement's part mask.
    static constexpr std::uint32_t kPartHeader = 0x01;
    static constexpr std::uint32_t kPartGroup = 0x02;
    static constexpr std::uint32_t kPartOvExtract = 0x04;
    static constexpr std::uint32_t kPartSymbol = 0x08;
    static constexpr std::uint32_t kPartText = 0x10;
    static constexpr std::uint32_t kPartLine = 0x20;
    static constexpr std::uint32_t kPartMarker = 0x40;
    static constexpr std::uint32_t kPartAll = 0x3FFF;

    // fs: the file system of the underlying file (null: the current one at each call); must outlive this.
    explicit VN_GraphicsFile(CZEB_FileSystem* fs = nullptr);
    ~VN_GraphicsFile();
    VN_GraphicsFile(const VN_GraphicsFile&) = delete;
    VN_GraphicsFile& operator=(const VN_GraphicsFile&) = delete;

    // The key that tells this file's elements from another's on a device both replay into: every
    // replay sets it with each element's Gr#, and highlights name it. Unique among the graphics files
    // of the process, never 0. Any thread.
    std::uint32_t GetElementOwner() const { return m_elementOwner; }

    // The program-wide setting "ANSIFonts" (section "Tolvan"), handed in by the owner: when on, texts
    // read into records are converted from the OEM to the ANSI code page and texts written from records
    // are converted back, so a read-modify-write keeps the stored bytes. Off by default: no conversion.
    // The replay and the search always see the stored OEM bytes.
    void SetAnsiTexts(bool on) { m_ansiTexts.store(on, std::memory_order_relaxed); }
    bool GetAnsiTexts() const { return m_ansiTexts.load(std::memory_order_relaxed); }

    // Opens the file by the mode word of CZEB_File_w32. An empty file opened with write access first
    // receives the signature element. Success; OpenFailed (13) when the file cannot be opened; the code
    // of WriteSignature or Remap; InvalidGraphicsFile (4), with error 30 and the path pushed, when the
    // first five records do not chain. An empty file opened read-only opens: it has no elements.
    vn_ret Open(const char* path, std::uint32_t mode);
    // Releases the mapping (passes still running keep theirs) and closes the file; the base's result.
    bool Close();
    // Saves a temporary working copy over the opened file, or to newPath (CZEB_File_w32::Commit).
    bool Commit(const char* newPath = nullptr);
    CZEB_String GetFileName() const;
    bool IsOpen() const { return m_open.load(std::memory_order_acquire); }

    // Renews the mapping when a write made it stale, or always when forced. Success; MapFailed (16) when
    // the file cannot be mapped; InvalidGraphicsFile (4) when a non-empty file holds no record.
    vn_ret Remap(bool force);
    // The current snapshot (renewed first when stale); null while closed or when the mapping fails.
    std::shared_ptr<const VN_GrfSnapshot> Snapshot();
    std::uint32_t GetFileSize();
    std::uint32_t GetLastElement();

    // Appends the signature element (a hidden text "ZEB") and marks the file as this system's overlay.
    vn_ret WriteSignature();
    // Sets the own-overlay flag from the first record; Success or the reader's code.
    vn_ret CheckSignature();
    bool IsOwnOverlay() const { return m_ownOverlay.load(std::memory_order_acquire); }

    // Copies the body of a header element at offset 0 (a standalone drawing). Success (also when the
    // first record is no header element); InvalidElement (2) when the first record's Gr# field is not 0
    // or its bytes cannot be read.
    vn_ret ReadHeaderElement();
    bool HasHeaderElement() const { return m_hasHeader.load(std::memory_order_acquire); }
    // The header element's scale; Refused (1) for null, NothingFound (28) without a header element.
    vn_ret GetScale(double* scale) const;
    // The header element's range times its scale, truncated toward zero: (min x, min y, max x, max y).
    vn_ret GetRange(CBox* range) const;

    // Render cursors: CreateCursor resets the file's cancel-draw event and returns 1.
    std::uint32_t CreateCursor();
    void DeleteCursor(std::uint32_t /*cursor*/) {}
    // Set the file's cancel events (for passes that were handed no event of their own). Success.
    vn_ret CancelDraw();
    vn_ret CancelSearch();
    // True while at least one draw pass runs.
    bool IsDrawBusy() const { return m_drawPasses.load(std::memory_order_acquire) > 0; }

    // Reads the live element at offset into the record's element part (the scale stays) with the parts
    // the mask asks for, and moves offset to the next record. Success; InvalidElement (2) when no live
    // element is there or its bytes are damaged (the record is then unchanged).
    vn_ret ReadElement(std::uint32_t& offset, VN_GrRecord& record, std::uint32_t partMask);
    // Stores the record's element: appended (offset kAppend), in place when the stored record at offset
    // has the same length, else relocated: the new version is appended first and only then is the old
    // record marked Altered with the new Gr#, so a failed write leaves the old version live. The record
    // receives the header as written (Gr#, byte count). Success; the reader's code for an offset that
    // holds no live element; Refused (1) for an element that cannot be stored (a line of 0 or more than
    // 255 vertices or an arc entry that names no vertex, a body over 65535 bytes); SeekFailed (17);
    // WriteFailed (18). On failure the record is unchanged.
    vn_ret WriteElement(std::uint32_t offset, VN_GrRecord& record);

    // The bytes of the element's record as WriteElement stores it at grNumber (header, blocks, body; an
    // ExtraBlock as zeros), with texts converted from ANSI to OEM when ansiToOem is set. Success, or Refused
    // as WriteElement for an element that cannot be stored. For writers of whole files (the sample data).
    static vn_ret EncodeRecord(const VN_GrElement& element, std::uint32_t grNumber, bool ansiToOem,
                               std::vector<std::uint8_t>& out);

    // Moves offset from a live or Altered record to the next record. Success; NoFurtherRecord (20, offset
    // 0) past the last record; InvalidElement (2) when the offset holds neither; MapFailed (16) when the
    // record's bytes are cut off.
    vn_ret NextElement(std::uint32_t& offset);
    // Moves offset back to the previous live record. Success; NoFurtherRecord (20, offset 0) at the start.
    vn_ret PreviousElement(std::uint32_t& offset);
    // The fcode of the live element at offset, then NextElement. InvalidElement (2) when none is there.
    vn_ret GetFcodeAndNext(std::uint32_t& offset, std::int16_t& fcode);

    // Replays every live element in file order into the device, each one the progress object's element
    // filter accepts, under the device's Lock: a pass holds it across a short run of records (at most
    // 256, or about a millisecond) and releases it between runs and before it returns, so another thread
    // waits for the lock at most one run; the element filter of a record in a run is asked under the
    // lock. Runs on any thread; the caller does not hold the device lock. Success; Refused (1) for a null
    // device or progress; NotOpen (12) when not open or empty; Stopped (21) when the cancel event is set
    // (checked before each record); MapFailed (16) at a damaged record (its device lock released). `cancel`:
    // the event of this pass, or null for the file's cancel-draw.
    vn_ret DrawAllElements(CDrawDevice* device, CScanProgress* progress,
                           const CZEB_EventBase* cancel = nullptr);
    // Replays the listed elements in array order. An entry that holds an obsolete (Altered) record is
    // replaced by the Gr# of the newer version (once per entry) and drawn from there; entries that hold
    // neither are skipped. The array belongs to the caller. Codes as DrawAllElements.
    vn_ret DrawElementList(CDrawDevice* device, CScanProgress* progress, std::uint32_t* grNumbers,
                           std::uint32_t count, const CZEB_EventBase* cancel = nullptr);
    // Searches texts and fence names from offset. A forward search from 0 examines the record at 0 unless
    // Continue is given (a search that found the element at 0 and goes on from there must not find it
    // again); a forward search steps over obsolete (relocated) records.
    // FoundInGraphics (26) with offset := the element's Gr#; Failed (22) when nothing (further) is found;
    // Stopped (21); NotOpen (12) for an empty or closed file; InvalidElement (2) when the position holds no
    // live element; MapFailed (16) at a damaged record; Refused (1) for a null text or progress. `cancel`:
    // the event of this search, or null for the file's cancel-search (which the search then resets at its
    // start).
    vn_ret FindText(CScanProgress* progress, std::uint32_t& offset, const char* text, VN_SearchFlags flags,
                    const CZEB_EventBase* cancel = nullptr);

  private:
    // Holds m_lock.
    vn_ret RemapLocked(bool force);
    std::shared_ptr<const VN_GrfSnapshot> SnapshotLocked();
    static vn_ret BuildRecordBytes(const VN_GrElement& element, bool toOem,
                                   std::span<const std::uint8_t> storedExtra, std::vector<std::uint8_t>& out);
    vn_ret WriteAt(std::uint32_t offset, std::span<const std::uint8_t> bytes);
    vn_ret AppendRecord(std::vector<std::uint8_t>& bytes, std::uint32_t& grNumber);
    void MarkPass(std::uint32_t count);

    const std::uint32_t m_elementOwner;
    CZEB_File_w32 m_file;  // guarded by m_lock
    CZEB_Mutex m_lock;     // serialises writes, remaps and the snapshot pointer (recursive)
    std::shared_ptr<const VN_GrfSnapshot> m_snapshot;  // guarded by m_lock
    bool m_stale = true;                               // guarded by m_lock

    std::atomic<bool> m_open{false};
    std::atomic<bool> m_ownOverlay{false};
    std::atomic<bool> m_hasHeader{false};
    std::atomic<bool> m_ansiTexts{false};
    GrfHeaderElement m_headerElement;  // written once, before m_hasHeader is set

    CZEB_Event m_cancelDraw;
    CZEB_Event m_cancelSearch;
    std::atomic<int> m_drawPasses{0};

    std::mutex m_stopWatchMutex;
    CZEB_StopWatch m_stopWatch;  // marks each draw pass with its item count; guarded by m_stopWatchMutex
};
