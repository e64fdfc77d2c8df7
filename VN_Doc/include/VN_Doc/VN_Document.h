// VN_Document: the drawing document core. One open file set, a drawing (".atb", ".grf", ".qud", ".ngf",
// ".idx") or a records database (".dba", ".dbg", ".dbq", ".dbn", ".dbi"), with a temporary working copy
// of its index; the single entry point through which the rest of the system opens, saves and renders a
// drawing. The layers above own one per open drawing and one per redline overlay.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_Event.h"
#include "TolvanCore/CZEB_FileSystem.h"
#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_AttributeFile.h"
#include "VN_Doc/VN_ConnectSettings.h"
#include "VN_Doc/VN_ConnectTrace.h"
#include "VN_Doc/VN_CurrentItem.h"
#include "VN_Doc/VN_FieldIndexes.h"
#include "VN_Doc/VN_FindFlags.h"
#include "VN_Doc/VN_GraphicsFile.h"
#include "VN_Doc/VN_HitCandidates.h"
#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc/VN_QudIndex.h"
#include "VN_Doc/VN_RenderCursor.h"
#include "VN_Doc/VN_Result.h"
#include "VN_Doc/VN_RunningStops.h"
#include "VN_Doc/VN_TextFind.h"
#include "vn_device/CBox.h"

class CDrawDevice;
class CScanProgress;
class VN_DbFormat;

// The answer of the user to "the drawing's files cannot be reached".
enum class VN_AccessAnswer { Abort, Retry, Ignore };

// Asks the user whether to abort, retry or ignore; the user interface installs one (a system-modal
// message box titled `caption` with the stop icon). Called on the thread that called CheckFileAccess
// (the user-interface thread). Without a prompt installed the answer is Abort: the data layer never
// shows a window.
using VN_AccessPrompt =
    std::function<VN_AccessAnswer(const CZEB_String& message, const CZEB_String& caption)>;

// Ownership: the document owns its six file objects and the working copy's temporary file (deleted when
// the document goes). It owns nothing it is handed: database formats, devices, progress objects, cursors
// it gave out (their caller frees them, before the document goes).
//
// Threads: OpenFileSet, the save operations, the index copy and CheckFileAccess run on the user-interface
// thread while no render or scan runs; the other setters run on that thread too, also beside renders
// (the attribute header locks itself). RenderArea, ScanGraphics and CountQudBuckets run on worker
// threads, several at once on one document, each render on a cursor of its own; StopRender, StopScan,
// IsBusy and the extent and scale getters may be called from any thread meanwhile.
// A stop request stops only the operation it names: StopRender(cursor) that cursor's render, StopScan the
// scans running without a cursor. Results are vn_ret codes unless an operation says otherwise.
class VN_Document {
  public:
    // Document modes.
    static constexpr std::int32_t kModeDrawing = 0;
    static constexpr std::int32_t kModeDatabase = 1;
    static constexpr std::int32_t kModeNothingOpen = 2;

    // The companions in table order; a database set uses the extensions five places further on.
    enum Companion : std::uint32_t {
        kAttribute = 0,
        kGraphics,
        kQuadtree,
        kRecords,
        kIndex,
        kCompanionCount
    };
    static constexpr std::array<const char*, 2 * kCompanionCount> kExtensions = {
        "atb", "grf", "qud", "ngf", "idx", "dba", "dbg", "dbq", "dbn", "dbi"};

    // The open modes the callers pass: the application's drawing (read, share-read, read-only) and a
    // redline overlay (read and write, open-always, temporary working copy).
    static constexpr std::uint32_t kOpenDrawing = 0x40401;
    static constexpr std::uint32_t kOpenOverlay = 0x100023;

    // Results of CheckFileAccess (not vn_ret).
    static constexpr std::uint32_t kFileReachable = 1;
    static constexpr std::uint32_t kFileAbandoned = 3;

    static constexpr std::uint32_t kDefaultBatchSize = 2048;   // Gr# per quadtree batch of a render
    static constexpr std::uint32_t kDefaultHitTolerance = 10;  // device pixels
    // A render window covering at least this share of the drawing's area replays the whole file.
    static constexpr double kWholeFileAreaRatio = 0.95;

    // fs: the file system of every file of the set (null: the current one at each call); must outlive
    // the document.
    explicit VN_Document(CZEB_FileSystem* fs = nullptr);
    // Closes every companion and deletes the working copy's temporary file.
    ~VN_Document();
    VN_Document(const VN_Document&) = delete;
    VN_Document& operator=(const VN_Document&) = delete;

    // ---- File set ----------------------------------------------------------------------------------------
    // Opens the set at path (once per document). Without an extension the set is path.grf, else
    // path.dbg; an extension whose first letter is 'd' or 'D' names a database set. Each companion is
    // found by its exact name, else by a name differing only in case. mode: the open mode word of
    // CZEB_File_w32, handed to the companions (the index always opens read-only, its working copy read-
    // write). Every failure pushes one record (id 1, 12, 13, 15 or 16, the file's path, the code) and
    // returns the failing open's code: OpenFailed (13) when neither path.grf nor path.dbg exists, else the
    // graphics file's, the record file's, the attribute header's or the working copy's code. A missing or
    // invalid quadtree pushes 14 and still opens (whole-file renders); so does a missing or invalid index.
    // A graphics file beginning with a header element opens standalone, with its quadtree only. An
    // overlay of this system opened with a temporary working copy is saved back at once (Save(null)),
    // whose failure, after a successful open, becomes the result. Refused (1), nothing changed, when this
    // document has opened (or tried to open) a set before. The ignored argument is kept for the callers,
    // which pass 0.
    vn_ret OpenFileSet(const char* path, std::uint32_t mode, std::uint32_t ignored = 0);

    // Saves a redline overlay's companions (attribute header, graphics, quadtree, records, index, in this
    // order): onto their own files, or with newPath to newPath with the drawing extensions. A companion
    // without a working copy has nothing to save. NotOwnOverlay (29), nothing changed, when the graphics
    // file is not an overlay of this system; Success without a commit when nothing was modified and no
    // new path is given. A failed commit pushes its identifier (17 to 21, the graphics file's name) and the
    // others are still tried; the result is then the first failure's code (WriteFailed, 18) and the
    // document stays modified. Success clears the modified flag.
    vn_ret Save(const char* newPath = nullptr);
    // Commits the attribute header onto its own name. Success (also for a standalone graphics file);
    // Failed (22), with error 17 pushed, when that does not succeed.
    vn_ret SaveAttributeFile();

    // Copies the index working copy over the index. The index is replaced as a whole or not at all: a
    // failed copy (CopyFailed, 19) leaves it as it was and keeps the edits in the working copy for the
    // next commit. Success without touching either file for a standalone graphics file or when the working
    // copy holds no uncommitted edit; NotOpen (12) when the index or the working copy is not open;
    // IndexNotWritable (31) when the index is not readable and writable; OpenFailed (13) when the working
    // copy does not reopen. Both files are reopened whatever the copy did.
    vn_ret CommitIndex();
    // Refreshes the working copy from the index, dropping its edits. NotOpen (12) for a standalone graphics
    // file or when either file is not open; IndexNotWritable (31); CopyFailed (19); OpenFailed (13) when
    // the working copy does not reopen.
    vn_ret BeginIndexEdit();

    // Asks whether the graphics file can still be reached: kFileReachable when it exists (or the user
    // chose Ignore), kFileAbandoned when it does not and the user chose Abort or prompt is false. With
    // prompt, the installed VN_AccessPrompt is asked ("Unable to access file <name>.\nPlease reinsert CD
    // or re-establish lost network connection.", captioned with the file's name) until the file appears
    // or the answer is not Retry.
    std::uint32_t CheckFileAccess(bool prompt);
    // Installs the prompt of CheckFileAccess for every document (null: headless, Abort); returns the one
    // it replaces. Any thread; the prompt itself is called outside the installer's lock.
    static VN_AccessPrompt SetAccessPrompt(VN_AccessPrompt prompt);

    // ---- Small accessors ---------------------------------------------------------------------------------
    std::int32_t GetMode() const { return m_mode; }
    bool IsStandalone() const { return m_standalone; }
    // The graphics file's name without its extension.
    CZEB_String GetBaseName() const;
    void SetDbFormat(const VN_DbFormat* format) { m_dbFormat = format; }  // not owned; must outlive its use
    const VN_DbFormat* GetDbFormat() const { return m_dbFormat; }
    // The database format id of the record file's header (0 when it is not open).
    std::uint32_t GetDbFormatId() const { return m_records.GetDbFormatId(); }
    // Rewrites that id: NotOpen (12), SeekFailed (17) or WriteFailed (18) from the record file.
    vn_ret SetDbFormatId(std::uint32_t id) { return m_records.WriteDbFormatId(id); }
    // The key of this document's elements in a device's highlights (VN_GraphicsFile::GetElementOwner).
    std::uint32_t GetElementOwner() const { return m_graphics.GetElementOwner(); }
    // True when the graphics file carries the signature of this system's overlays.
    bool IsOverlay() const { return m_graphics.IsOwnOverlay(); }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    vn_ret SetHitTolerance(std::uint32_t pixels);
    std::uint32_t GetHitTolerance() const { return m_hitTolerance; }
    std::uint32_t GetBatchSize() const { return m_batchSize; }
    // Moves offset to the graphics file's next element; NoFurtherRecord (20) past the last one.
    vn_ret NextGr(std::uint32_t& offset) { return m_graphics.NextElement(offset); }
    // True while at least one render of this document runs. Any thread.
    bool IsBusy() const { return m_busy.IsBusy(); }

    // Extents in stored coordinates. A standalone graphics file takes them from its header element (the
    // setters then do nothing and succeed); otherwise the attribute header holds them. Any thread.
    vn_ret GetExtents(CBox& out) const;
    vn_ret SetExtents(const CBox& range);
    vn_ret GetViewExtents(CBox& out) const;
    vn_ret SetViewExtents(const CBox& window);
    double GetScale() const;
    // Refused (1) for a scale the attribute header refuses.
    vn_ret SetScale(double scale);
    // The integer part of log10 of the scale (0 for a scale that is not a positive number).
    std::int32_t GetDecimals() const;

    // The companions, for the document's other operations and their tests.
    VN_AttributeFile& GetAttributeFile() { return m_attribute; }
    VN_GraphicsFile& GetGraphicsFile() { return m_graphics; }
    VN_QudIndex& GetQudIndex() { return m_quadtree; }
    VN_NgfFile& GetNgfFile() { return m_records; }
    VN_IndexFile& GetIndexFile() { return m_index; }
    VN_IndexFile& GetIndexWorkingCopy() { return m_workingCopy; }

    // ---- Rendering and scans (worker threads) -------------------------------------------------------------
    // A cursor for one render request (quadtree walk and stop request); null when there is no memory. The
    // caller frees it with DeleteRenderCursor once the render has returned. Any thread.
    VN_RenderCursor* CreateRenderCursor();
    // Refused (1) for null; else frees the cursor, Success.
    vn_ret DeleteRenderCursor(VN_RenderCursor* cursor);

    // Draws every element meeting rect through the device, each one progress's element filter accepts:
    // by a whole-file replay when no quadtree is loaded, when rect covers 0.95 or more of the drawing's
    // area, or when it meets more than 0.8 of the quadtree's buckets; otherwise the quadtree hands the
    // elements of the visible part of rect (clipped to the device's view) in batches of the batch size.
    // Runs on the calling (render) thread; the caller does not hold the device lock, which the replay
    // takes for short runs of elements and the clip steps take around the clip box. progress is the per-call
    // scan object of this render (phases, fraction, filters); it ends at phase 0, fraction 0.0. Success;
    // Refused (1) for a null cursor; Stopped (21) once the cursor is stopped (also before the render began;
    // nothing is drawn after that); OutOfMemory (23) without a batch buffer; Failed (22) when the device
    // cannot be locked; else the failing count's, query's or replay's code (MapFailed, 16, for damaged
    // files).
    vn_ret RenderArea(VN_RenderCursor* cursor, CBox rect, CDrawDevice& device, CScanProgress& progress);
    // With a cursor: stops that cursor's render, Success. Without: StopScan. Any thread.
    vn_ret StopRender(VN_RenderCursor* cursor);
    // Stops the scans (ScanGraphics without a cursor) running now; later ones are not affected. Success.
    vn_ret StopScan();

    // Replays every element into a device that draws nothing, so that only progress's element filter
    // sees them (the drawing analysis). With a cursor the scan stops by StopRender(cursor), also when that
    // came first; without one, by StopScan while it runs. The replay's code: Success, Stopped (21), NotOpen
    // (12) for a closed or empty graphics file, MapFailed (16).
    vn_ret ScanGraphics(CScanProgress& progress, VN_RenderCursor* cursor = nullptr);
    // Counts the quadtree's buckets once and keeps the total; total (optional) receives it. Success
    // (a total of 0 without a quadtree), or MapFailed (16) for a damaged tree.
    vn_ret CountQudBuckets(std::uint32_t* total = nullptr);
    // Hands a total known from an earlier count to the quadtree. Success.
    vn_ret SetQudBucketCount(std::uint32_t total) { return m_quadtree.SetTotalBuckets(total); }

    // The operations from here on run on the user-interface thread, except FindText, which runs on a
    // render thread (several views' at once on one document), and StopFind, which may come from any
    // thread. "Unreachable" below is ReadFailed (15): CheckFileAccess with the prompt did not give
    // kFileReachable. The caller never holds a device lock when calling an operation that takes a device:
    // the file check may ask the user, and no dialog is shown under a lock.

    // ---- Elements and records ----------------------------------------------------------------------------
    // The element's attribute fields (codes 20 to 68) appended at the document's scale; a device names
    // symbols, markers, fonts and colours from its libraries (looked up under its lock: Failed, 22, when it
    // cannot be locked). Unreachable, or the read's code (InvalidElement, 2).
    vn_ret GetGrFields(std::uint32_t gr, std::vector<VN_Field>& fields, CDrawDevice* device = nullptr);
    // The element's extent at the document's scale; the read's code.
    vn_ret GetGrExtents(std::uint32_t gr, CBox& out);
    // The union of the extents of the record's elements; out is unchanged on failure. The links' read
    // code; NoSuchRecord (3) without linked elements; the first element's read code; elements after the
    // first whose extent cannot be had are left out.
    vn_ret GetNgrExtents(std::uint32_t ngr, CBox& out);
    // The record linked to the element (0 for none, and always 0 for a standalone graphics file).
    vn_ret GetGrNgr(std::uint32_t gr, std::uint32_t& ngr);
    // The record's first linked element, 1 when it has none; the read's code.
    vn_ret GetNgrFirstGr(std::uint32_t ngr, std::uint32_t& gr);
    // The whole record decoded with format, else the default format; FormatMismatch (11) without either.
    vn_ret ReadNgr(std::uint32_t ngr, VN_NgrRecord& out, const VN_DbFormat* format = nullptr);
    // Database field `field` of the record, decoded with format as given (no default); the read's code
    // (Failed, 22, for a null format or one without the record's type).
    vn_ret GetNgrField(std::uint32_t ngr, std::uint32_t field, VN_Field& out, const VN_DbFormat* format);
    // The record's attribute fields (codes 10 to 19, then its database fields) appended, with format or
    // the default one. Unreachable; FormatMismatch (11) for a standalone graphics file or without a
    // format; the read's code, with nothing appended.
    vn_ret GetNgrFields(std::uint32_t ngr, std::vector<VN_Field>& fields,
                        const VN_DbFormat* format = nullptr);
    // Marks the document modified (also when the write then fails) and appends the element; the record
    // receives its Gr#. The write's code.
    vn_ret AddGr(VN_GrRecord& record);
    // Sets the element's delete flag in place and marks the document modified. Failed (22) when the read
    // or the write fails (nothing is marked then).
    vn_ret DeleteGr(std::uint32_t gr);
    // Grows the attribute header's drawing range to hold box (stored coordinates). Success and nothing for
    // a standalone graphics file.
    vn_ret ExtendExtents(const CBox& box);

    // ---- Field indexes and polygons ----------------------------------------------------------------------
    // Makes sure an index of the field (-1: the record type itself, keyed by Ngr#) of the record type
    // exists and is filled: one found in the index or in its working copy is used as it is, untouched;
    // otherwise it is built in the working copy (the index itself when no working copy is open), from
    // every readable record of the type (a record whose field cannot be read is left out). A build that
    // fails midway is dropped, so no later search meets a partial index. Success; Refused (1) without a
    // format, for an unknown record type or field, or a field type without key kind; unreachable;
    // NotForStandalone (32); the index file's code (NothingFound, 28, when nothing can be found).
    vn_ret BuildFieldIndex(const VN_DbFormat* format, std::uint32_t recordType, std::int32_t field);
    // Runs the criterion over the index (of the index, else of the working copy) whose key parts are the
    // criterion's values; the criterion collects the matching Ngr#. The search's code; Refused,
    // unreachable, NotForStandalone as above; NothingFound (28) when there is no usable such index.
    vn_ret SearchFieldIndex(const VN_DbFormat* format, std::uint32_t recordType,
                            VN_IndexCriterion& criterion);
    // Rebuilds the name index of the drawing's named fences in the working copy (else the index) from the
    // graphics file; an element that cannot be read is stepped over. Success; unreachable;
    // NotForStandalone; the index file's code (the partial index dropped).
    vn_ret BuildPolygonIndex();
    // Appends one field per named fence (text: the name; index: the Gr#), from the index, else from the
    // working copy. Unreachable, or the working copy's code when neither lists them.
    vn_ret GetPolygons(std::vector<VN_Field>& out);
    // GetPolygons, and each fence's extent appended to extents. Unreachable; NothingFound (28) for a
    // standalone graphics file; GetPolygons' code; the first extent's failure, after which both vectors
    // are empty.
    vn_ret GetPolygonExtents(std::vector<VN_Field>& names, std::vector<CBox>& extents);
    // 1 when both elements read and the fence holds the element's first vertex (origin); else 0.
    int IsGrInPolygon(std::uint32_t fence, std::uint32_t gr);
    // 1 when any element linked to the record lies in the fence as above; else 0.
    int IsNgrInPolygon(std::uint32_t fence, std::uint32_t ngr);

    // ---- Hit testing and the current item ----------------------------------------------------------------
    // Collects the candidate elements around the world point: the elements the device hits within the
    // hit tolerance (in pixels) that filter's element filter lets through (null: every element), and of
    // those the ones without a record, with an unreadable record, or whose record type filter's record
    // filter accepts. filter is the per-call scan object of this hit test (its selection rules). The
    // device lock is held for the whole replay, so a render drawing into the same device waits and
    // neither loses elements nor adds hits; the clip box is the device's view box meanwhile and the
    // previous one is restored. Clears the current item. Success; unreachable; Failed (22) when the
    // device cannot be locked or no render cursor can be had; OutOfMemory (23); the code of an element
    // read that failed, after which no candidate is left.
    vn_ret HitTest(std::int32_t x, std::int32_t y, CDrawDevice& device, CScanProgress* filter = nullptr);
    // Hands out the next candidate (nearest first) and makes it the current item when its fields read.
    // Refused (1) when none is left (the list empties after its last), else GetGrFields' code.
    vn_ret GetNextHit(std::uint32_t& gr);
    std::size_t GetCandidateCount() const { return m_candidates.Remaining(); }
    // Current Gr# 1, current Ngr# 0.
    void ClearCurrent();
    // Fills the current item from attribute fields: 33 level, 34 fcode, 36 Gr#, 37 Ngr#, a record's own
    // 10 Ngr# and 11 record type, 19 its links (pairs {Gr#, graphic type}); other codes are skipped.
    void SetCurrentFromFields(const std::vector<VN_Field>& fields);
    const VN_CurrentItem& GetCurrentItem() const { return m_current; }

    // ---- Text search -------------------------------------------------------------------------------------
    // The next occurrence of text after the last hit: the graphics file's texts and fence names first,
    // then the records' fields (format, else the default format; progress's record filter says which
    // record types take part). A continued search never finds its last hit again; once the graphics are
    // exhausted continued searches go on in the records, and once both are exhausted the next search
    // starts again from the top (the first element and the first record included). FoundInGraphics (26)
    // with position := Gr#; FoundInRecords (27) with position := Ngr#; NothingFound (28); Stopped (21),
    // the kept positions unchanged, by StopFind or by cancel (the caller's own stop of this search, or
    // null). Any thread; several at once on one document.
    vn_ret FindText(std::uint32_t& position, VN_FindFlags flags, const char* text, CScanProgress& progress,
                    const VN_DbFormat* format, const CZEB_EventBase* cancel = nullptr);
    // Stops the text searches of this document running now (later ones are not affected). Success. Any
    // thread.
    vn_ret StopFind();

    // ---- Connectivity ------------------------------------------------------------------------------------
    vn_ret SetConnectSettings(const VN_ConnectSettings& settings);
    const VN_ConnectSettings& GetConnectSettings() const { return m_connect; }
    // Highlights the record's elements in the self colour, its children's down to the down depth in the
    // down colour and its parents' up to the up depth in the up colour (depth first; a record is drawn
    // once per direction). Success; unreachable; NotForStandalone (32); Failed (22) when a record cannot
    // be made current or the device cannot be locked. What was highlighted before a failure stays.
    vn_ret ShowConnects(std::uint32_t ngr, CDrawDevice& device, CScanProgress* progress = nullptr);
    // Adds the element, under this document's key, to the device's highlight map with the palette index,
    // or removes it (remove nonzero), and redraws it; kAllElements removes every element of this document
    // from the map and redraws them. The highlights of other documents shown by the device stay.
    // All under the device lock with the view box as clip (the previous clip restored afterwards). The
    // redraw's code; Failed (22) when the device cannot be locked.
    static constexpr std::uint32_t kAllElements = 0xFFFFFFFF;
    vn_ret HighlightGr(std::uint32_t gr, CDrawDevice& device, std::uint32_t remove, std::uint8_t paletteIndex,
                       CScanProgress* progress = nullptr);
    // The same for every element linked to the record (kAllElements: as HighlightGr). NotForStandalone
    // (32); the links' read code; Success for a record without elements.
    vn_ret HighlightNgr(std::uint32_t ngr, CDrawDevice& device, std::uint32_t remove,
                        std::uint8_t paletteIndex, CScanProgress* progress = nullptr);
    // One step of the trace (VN_TraceCommand); its result as listed there, -3 for an unknown command.
    std::int32_t TraceStep(std::uint32_t command);
    // Frames on the trace stack minus 1 (-1 when empty).
    std::int32_t GetTraceDepth() const { return m_trace.Depth(); }
    // Reads the record (no format) and makes it the current item (its Ngr#, type and links). Success;
    // Refused (1) when it cannot be read.
    vn_ret SetCurrentRecord(std::uint32_t ngr);

  private:
    enum class Route { WholeFile, Quadtree, Done };

    CZEB_FileSystem& FS() const { return m_fs != nullptr ? *m_fs : CZEB_FileSystem::Current(); }
    bool Unreachable() { return CheckFileAccess(true) != kFileReachable; }
    std::string CompanionPath(Companion companion) const;
    vn_ret OpenCompanions(const char* path, std::uint32_t mode);
    vn_ret OpenAttributeFile(const std::string& path, std::uint32_t mode);
    vn_ret OpenIndexFiles(const std::string& path);
    vn_ret ReopenIndexFiles(const std::string& indexPath);
    // The way RenderArea takes for rect (normalised in place), with the buckets it meets on the quadtree
    // way; Done with the result in `result` when the count or the drawing's extent (whose failure is
    // pushed as an invalid graphics file) ended the call.
    Route ChooseRoute(VN_RenderCursor& cursor, CBox& rect, std::uint32_t& bucketCount, vn_ret& result);
    vn_ret ReplayWholeFile(CDrawDevice& device, CScanProgress& progress, const CZEB_EventBase& stop);
    vn_ret ReplayQuadtree(VN_RenderCursor& cursor, CBox rect, CDrawDevice& device, CScanProgress& progress,
                          std::uint32_t bucketCount);
    // Clips the device to rect under the device lock and takes the visible part back into rect; false
    // when nothing of it is visible. Failed when the device cannot be locked.
    static vn_ret ClipToDevice(CDrawDevice& device, CBox& rect, bool& visible);

    vn_ret PrepareFieldIndex(const VN_DbFormat* format, std::uint32_t recordType, const VN_DbFormat*& use);
    vn_ret ReadWholeElement(std::uint32_t gr, VN_GrRecord& out);
    vn_ret ReadLinks(std::uint32_t ngr, VN_NgrRecord& out);
    // Adds or removes the elements in the highlight map and redraws them, under the device lock.
    vn_ret HighlightElements(std::vector<std::uint32_t> elements, CDrawDevice& device, bool remove,
                             std::uint8_t paletteIndex, bool removeAll, CScanProgress* progress);
    // The depth-first walk of one direction; Success or Failed.
    vn_ret TraceDirection(bool children, std::uint32_t depth, std::uint8_t colour, CDrawDevice& device,
                          CScanProgress* progress);

    CZEB_FileSystem* const m_fs;
    bool m_openTried = false;  // OpenFileSet was called
    std::int32_t m_mode = kModeNothingOpen;
    std::uint32_t m_tableOffset = 0;  // 0 drawing set, 5 database set (into kExtensions)
    std::string m_basePath;           // the set's path without extension, as opened
    const VN_DbFormat* m_dbFormat = nullptr;
    std::uint32_t m_hitTolerance = kDefaultHitTolerance;
    const std::uint32_t m_batchSize = kDefaultBatchSize;

    VN_AttributeFile m_attribute;
    VN_GraphicsFile m_graphics;
    VN_QudIndex m_quadtree;
    VN_NgfFile m_records;
    VN_IndexFile m_index;
    VN_IndexFile m_workingCopy;
    std::string m_workingPath;        // the working copy's temporary file, owned; empty when none was made
    bool m_uncommittedEdits = false;  // the working copy holds edits a failed CommitIndex did not copy

    bool m_modified = false;
    bool m_standalone = false;

    VN_BusyCount m_busy;             // renders running on this document
    VN_RunningStops m_runningScans;  // the scans running without a cursor

    VN_CurrentItem m_current;
    VN_ConnectSettings m_connect;
    VN_HitCandidates m_candidates;  // of the last hit test
    VN_ConnectTrace m_trace{m_records};
    VN_FieldIndexes m_indexes{m_index, m_workingCopy, m_records, m_graphics};
    VN_TextFind m_find{m_graphics, m_records};
};
