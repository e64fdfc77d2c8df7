// VN_GraphicsFile: open and validation, the mapping snapshot, walking, reading elements into records and
// writing them back (in place, appended or relocated).
#include "VN_Doc/VN_GraphicsFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "kernel/Arithmetic.h"
#include "kernel/CodePage.h"

namespace {

using namespace VN_GrFormat;
namespace P = VN_GrPresence;

constexpr std::uint32_t kValidatedRecords = 5;

// Holds a CZEB_Mutex for one scope (it is recursive: WriteElement reads through the same lock).
class Hold {
  public:
    // Lock can fail, so its result is kept and the destructor releases only what was really taken.
    explicit Hold(CZEB_Mutex& mutex) : m_mutex(mutex), m_owns(mutex.Lock()) {}
    ~Hold() {
        if (m_owns) m_mutex.Unlock();
    }
    // A copy would unlock the same mutex a second time.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    bool Owns() const { return m_owns; }

  private:
    CZEB_Mutex& m_mutex;
    const bool m_owns;
};

// Works on a copy, so the element's own string keeps its encoding when the bytes are turned into
// OEM for the file.
std::string TextBytes(const CZEB_String& text, bool toOem) {
    std::string bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (toOem) kernel::AnsiToOemInPlace(bytes);
    return bytes;
}

}  // namespace

namespace {

// The element owners handed out so far; 0 stays "no document".
std::atomic<std::uint32_t> g_elementOwners{0};

}  // namespace

// The pre-increment gives the first object the key 1, which keeps 0 free, and the atomic counter
// lets files be created on several threads without sharing a key.
VN_GraphicsFile::VN_GraphicsFile(CZEB_FileSystem* fs) : m_elementOwner(++g_elementOwners), m_file(fs) {}

VN_GraphicsFile::~VN_GraphicsFile() {
    Close();
}

// ---- Open, close, mapping -----------------------------------------------------------------------------

vn_ret VN_GraphicsFile::Open(const char* path, std::uint32_t mode) {
    // The previous file goes first, so a failed open leaves the object closed and not still
    // attached to the old file.
    Close();
    Hold hold(m_lock);
    m_hasHeader = false;  // a header element belongs to the file it was read from
    if (!m_file.Open(path, mode)) return vn_ret::OpenFailed;
    m_stale = true;
    // An empty file opened for writing gets its signature element before it is mapped. This works
    // before m_open is set because WriteElement asks only whether m_file is open.
    if (m_file.GetSize() == 0 && (mode & CZEB_File_w32::kModeWrite) != 0) {
        const vn_ret rc = WriteSignature();
        if (rc != vn_ret::Success) {
            m_file.Close();
            return rc;
        }
    }
    if (const vn_ret rc = RemapLocked(true); rc != vn_ret::Success) {
        m_file.Close();
        return rc;
    }
    // The first five records must chain: each is live or obsolete and leads to the next. An empty file
    // holds no record to chain: a drawing without elements.
    std::uint32_t offset = 0;
    // With an empty file the loop must not run at all, since there is no record at offset 0 to
    // start from.
    const std::uint32_t validated = m_snapshot->bytes.empty() ? 0 : kValidatedRecords;
    for (std::uint32_t i = 0; i < validated; ++i) {
        const vn_ret rc = NextRecord(m_snapshot->bytes, m_snapshot->lastElement, offset);
        // A file with fewer than five records ends here and is still valid.
        if (rc == vn_ret::NoFurtherRecord) break;
        if (rc != vn_ret::Success) {
            theErrorStack.Push(VN_ErrorId::InvalidGraphicsFile, path, 0,
                               VN_Code(vn_ret::InvalidGraphicsFile));
            // Undoes what the opening has set up so far, including m_ownOverlay, which
            // WriteSignature may have turned on.
            m_snapshot.reset();
            m_file.Close();
            m_ownOverlay = false;
            return vn_ret::InvalidGraphicsFile;
        }
    }
    // Set only once mapping and chain check have succeeded, so the failure paths above leave it
    // false.
    m_open = true;
    // A first record that is no header element, or none at all in a new file, leaves a plain drawing;
    // one that cannot be read leaves no overlay signature.
    (void)ReadHeaderElement();
    (void)CheckSignature();
    return vn_ret::Success;
}

bool VN_GraphicsFile::Close() {
    Hold hold(m_lock);
    m_open = false;
    // Open relies on this reset: it does not clear the flag on its normal path, and CheckSignature
    // returns early when the overlay is already known.
    m_ownOverlay = false;
    m_stale = true;
    // Drops this object's reference only. A reader that fetched the snapshot earlier holds its own
    // and can finish its walk.
    m_snapshot.reset();
    return m_file.Close();
}

bool VN_GraphicsFile::Commit(const char* newPath) {
    Hold hold(m_lock);
    return m_file.Commit(newPath);
}

CZEB_String VN_GraphicsFile::GetFileName() const {
    return m_file.GetFileName();
}

vn_ret VN_GraphicsFile::Remap(bool force) {
    // RemapLocked expects the lock to be held, so this public entry takes it.
    Hold hold(m_lock);
    return RemapLocked(force);
}

vn_ret VN_GraphicsFile::RemapLocked(bool force) {
    // The present mapping is reused only if nothing marked it stale, the caller does not insist,
    // and a snapshot exists.
    if (!m_stale && !force && m_snapshot) return vn_ret::Success;
    // The old mapping is given up first because it does not cover bytes appended since it was
    // made.
    m_file.Unmap();
    if (m_file.Map(CZEB_File_w32::kMapReadOnly) == nullptr) {
        // Without a snapshot SnapshotLocked tries to map again on the next request, even if
        // m_stale was false before a forced remap.
        m_snapshot.reset();
        return vn_ret::MapFailed;
    }
    auto snapshot = std::make_shared<VN_GrfSnapshot>();
    // The byte range below points into this mapping, so the two are kept together in one snapshot.
    snapshot->mapping = m_file.GetMapping();
    // Offsets are 32 bits wide, so the view ends at 4294967295 bytes even if the file is longer.
    const std::uint64_t size =
        std::min<std::uint64_t>(snapshot->mapping->Size(), std::numeric_limits<std::uint32_t>::max());
    snapshot->bytes = std::span<const std::uint8_t>(snapshot->mapping->Data(), static_cast<size_t>(size));
    m_stale = false;
    // An empty file skips the search for a last record and still yields a usable, empty snapshot.
    // When the search fails, m_stale goes back to true so that the next request starts over.
    if (size > 0 && FindLastRecord(snapshot->bytes, snapshot->lastElement) != vn_ret::Success) {
        m_snapshot.reset();
        m_stale = true;
        return vn_ret::InvalidGraphicsFile;
    }
    // Published only when complete. Replacing the pointer leaves readers of the earlier snapshot
    // undisturbed.
    m_snapshot = std::move(snapshot);
    return vn_ret::Success;
}

// Maps lazily: a write merely marks the snapshot stale, and the next reader pays for the remap
// here. The caller holds m_lock. Null means that the file is not open or could not be mapped and
// walked.
std::shared_ptr<const VN_GrfSnapshot> VN_GraphicsFile::SnapshotLocked() {
    if (m_stale || !m_snapshot) {
        if (!m_file.IsOpen() || RemapLocked(false) != vn_ret::Success) return nullptr;
    }
    return m_snapshot;
}

std::shared_ptr<const VN_GrfSnapshot> VN_GraphicsFile::Snapshot() {
    // The lock covers fetching the pointer, not the reading that follows, so a long walk does not
    // hold up writers.
    Hold hold(m_lock);
    return SnapshotLocked();
}

std::uint32_t VN_GraphicsFile::GetFileSize() {
    const auto snapshot = Snapshot();
    // The size as mapped, already limited to 32 bits in RemapLocked, so the cast loses nothing; 0
    // without a snapshot.
    return snapshot ? static_cast<std::uint32_t>(snapshot->bytes.size()) : 0;
}

std::uint32_t VN_GraphicsFile::GetLastElement() {
    const auto snapshot = Snapshot();
    // The result 0 is ambiguous: no snapshot, or a file whose only record starts at offset 0.
    return snapshot ? snapshot->lastElement : 0;
}

// ---- Signature and header element ---------------------------------------------------------------------

vn_ret VN_GraphicsFile::WriteSignature() {
    VN_GrRecord signature(kTypeText);
    // The signature is an ordinary text element, hidden from view. Open writes it only into an
    // empty file, which puts it at offset 0, where CheckSignature looks.
    signature.SetHidden(true);
    signature.SetOrigin({0, 0});
    signature.SetText(kSignatureText.data());
    const vn_ret rc = WriteElement(kAppend, signature);
    // Set directly, which saves CheckSignature from reading back what was just written.
    if (rc == vn_ret::Success) m_ownOverlay = true;
    return rc;
}

vn_ret VN_GraphicsFile::CheckSignature() {
    if (IsOwnOverlay()) return vn_ret::Success;
    const auto snapshot = Snapshot();
    if (!snapshot) return vn_ret::InvalidElement;
    RecordView view;
    // If the first record cannot be read, its error is passed on and m_ownOverlay stays false.
    if (const vn_ret rc = ReadRecord(snapshot->bytes, 0, view); rc != vn_ret::Success) return rc;
    // The namespace must be named, because the member function of the same name would otherwise
    // hide this one.
    m_ownOverlay = VN_GrFormat::IsOwnOverlay(snapshot->bytes);
    return vn_ret::Success;
}

vn_ret VN_GraphicsFile::ReadHeaderElement() {
    if (HasHeaderElement()) return vn_ret::Success;
    const auto snapshot = Snapshot();
    if (!snapshot) return vn_ret::InvalidElement;
    RecordView view;
    if (ReadRecord(snapshot->bytes, 0, view) != vn_ret::Success) return vn_ret::InvalidElement;
    // Success here does not mean that a header element exists: a first record of another type is a
    // plain drawing. HasHeaderElement tells the two apart.
    if (view.header.graphicType != kTypeHeader) return vn_ret::Success;
    if (DecodeHeaderElement(view.body, m_headerElement) != vn_ret::Success) return vn_ret::InvalidElement;
    // Set after the decoding succeeded, so GetScale and GetRange do not use a half-filled header.
    m_hasHeader = true;
    return vn_ret::Success;
}

vn_ret VN_GraphicsFile::GetScale(double* scale) const {
    if (scale == nullptr) return vn_ret::Refused;
    if (!HasHeaderElement()) return vn_ret::NothingFound;
    *scale = m_headerElement.GetScale();
    return vn_ret::Success;
}

vn_ret VN_GraphicsFile::GetRange(CBox* range) const {
    if (range == nullptr) return vn_ret::Refused;
    if (!HasHeaderElement()) return vn_ret::NothingFound;
    // The range is scaled before it becomes integer, which keeps the decimals: 0.125 at a scale of
    // 1000 gives 125, where converting first would give 0.
    const double scale = m_headerElement.GetScale();
    const std::array<double, 4> r = m_headerElement.GetRange();
    *range = CBox(kernel::TruncateToInt32(r[0] * scale), kernel::TruncateToInt32(r[1] * scale),
                  kernel::TruncateToInt32(r[2] * scale), kernel::TruncateToInt32(r[3] * scale));
    return vn_ret::Success;
}

// ---- Cursors and cancel events -----------------------------------------------------------------------

std::uint32_t VN_GraphicsFile::CreateCursor() {
    // A cursor has no state of its own, hence the constant result. The call serves to clear an
    // earlier CancelDraw, so it belongs before the drawing and not in the middle of one.
    m_cancelDraw.Reset();
    return 1;
}

vn_ret VN_GraphicsFile::CancelDraw() {
    return m_cancelDraw.Set() ? vn_ret::Success : vn_ret::Failed;
}

vn_ret VN_GraphicsFile::CancelSearch() {
    // Affects a search that is already running on the file's own event. FindText resets that event
    // when it starts and does not look at it when the caller passed another one.
    return m_cancelSearch.Set() ? vn_ret::Success : vn_ret::Failed;
}

// ---- Walking --------------------------------------------------------------------------------------------

vn_ret VN_GraphicsFile::NextElement(std::uint32_t& offset) {
    // The snapshot is fetched anew for this step, so an element appended between two calls is
    // reached by the same walk.
    const auto snapshot = Snapshot();
    if (!snapshot) return vn_ret::InvalidElement;
    return NextRecord(snapshot->bytes, snapshot->lastElement, offset);
}

vn_ret VN_GraphicsFile::PreviousElement(std::uint32_t& offset) {
    const auto snapshot = Snapshot();
    if (!snapshot) {
        // The offset is set to 0 as well, so a backward loop ends at the start of the file instead
        // of keeping a position that means nothing.
        offset = 0;
        return vn_ret::NoFurtherRecord;
    }
    return PreviousRecord(snapshot->bytes, offset);
}

vn_ret VN_GraphicsFile::GetFcodeAndNext(std::uint32_t& offset, std::int16_t& fcode) {
    const auto snapshot = Snapshot();
    if (!snapshot) return vn_ret::InvalidElement;
    RecordView view;
    if (offset > snapshot->lastElement || ReadRecord(snapshot->bytes, offset, view) != vn_ret::Success)
        return vn_ret::InvalidElement;
    // Filled before the step to the next record, so for the last element `fcode` is valid although
    // the call reports that no further record follows.
    fcode = view.header.fcode;
    return NextRecord(snapshot->bytes, snapshot->lastElement, offset);
}

// ---- Reading -----------------------------------------------------------------------------------------

vn_ret VN_GraphicsFile::ReadElement(std::uint32_t& offset, VN_GrRecord& record, std::uint32_t partMask) {
    // Decodes into a local element and hands it over at the end, so on failure both `record` and
    // `offset` keep their values.
    const auto snapshot = Snapshot();
    if (!snapshot || offset > snapshot->lastElement) return vn_ret::InvalidElement;
    RecordView view;
    if (ReadRecord(snapshot->bytes, offset, view) != vn_ret::Success) return vn_ret::InvalidElement;

    VN_GrElement element;
    const std::uint8_t flags = view.header.flags;
    // A part is filled when the mask asks for it and, for the optional blocks, the record's flags
    // say it is stored. The presence bits tell the caller which fields hold data.
    if (partMask & kPartHeader) {
        element.presence |= P::kHeader;
        element.header = view.header;
    }
    if ((flags & kFlagGroup) && (partMask & kPartGroup)) {
        element.presence |= P::kGroup;
        element.group = view.GetGroupBlock();
    }
    if ((flags & kFlagOvExtract) && (partMask & kPartOvExtract)) {
        element.presence |= P::kOvExtract;
        element.ovExtract = view.GetOvExtractBlock();
    }

    // Asking for one of the four parts decodes the body whatever the element's type. A line read
    // with kPartText alone still yields its lists and fence name, but neither line header nor
    // vertices.
    if (partMask & (kPartSymbol | kPartText | kPartLine | kPartMarker)) {
        switch (view.header.graphicType) {
            case kTypeLine: {
                LineBuffer line;
                if (DecodeLineBody(view.body, (flags & kFlagFence) != 0, line) != vn_ret::Success)
                    return vn_ret::InvalidElement;
                if (partMask & kPartLine) {
                    element.presence |= P::kLine | P::kVertices;
                    element.line = line.header;
                    // Only the first `count` entries of the buffer belong to this line.
                    element.vertices.assign(line.vertices.begin(), line.vertices.begin() + line.count);
                }
                // Both lists get a closing 0 even when they are empty: 3, 7 becomes 3, 7, 0. The
                // presence bit is therefore taken from the stored lists and not from these copies.
                element.listA.assign(line.listA.begin(), line.listA.end());
                element.listA.push_back(0);
                element.listB.assign(line.listB.begin(), line.listB.end());
                element.listB.push_back(0);
                if (!line.listA.empty() || !line.listB.empty()) element.presence |= P::kArcLists;
                if (line.hasFenceName) {
                    element.presence |= P::kString;
                    element.text =
                        CZEB_String(line.fenceName.data(), static_cast<int>(line.fenceName.size()));
                }
                break;
            }
            case kTypeText: {
                TextView text;
                if (DecodeTextBody(view.body, text) != vn_ret::Success) return vn_ret::InvalidElement;
                // With the text part not asked for, the flags count as 0, which skips angle, font,
                // slant and space together; the string below is delivered all the same.
                const std::uint8_t textFlags = (partMask & kPartText) ? text.part.textFlags : 0;
                if (partMask & kPartText) {
                    element.presence |= P::kText;
                    element.textPart = text.part;
                }
                if (textFlags & kTextAngle) {
                    element.presence |= P::kAngle;
                    element.angle = AngleFromStored(text.angle);
                }
                if (textFlags & kTextFont) {
                    element.presence |= P::kFont;
                    element.font = text.font;  // unsigned: fonts 128 to 255 exist
                }
                if (textFlags & kTextSlant) {
                    element.presence |= P::kSlant;
                    // The stored byte is read as signed: 246 becomes -10. BuildRecordBytes turns
                    // -10 back into 246.
                    element.slant = static_cast<std::int8_t>(text.slant);
                }
                if (textFlags & kTextSpace) {
                    element.presence |= P::kSpace;
                    element.space = static_cast<std::int8_t>(text.space);
                }
                element.presence |= P::kString;
                element.text = CZEB_String(text.text.data(), static_cast<int>(text.text.size()));
                break;
            }
            case kTypeSymbol: {
                SymbolView symbol;
                if (DecodeSymbolBody(view.body, symbol) != vn_ret::Success) return vn_ret::InvalidElement;
                if (partMask & kPartSymbol) {
                    element.presence |= P::kSymbol;
                    element.symbol = symbol.part;
                    if (symbol.part.symbolFlags & kSymbolAngle) {
                        element.presence |= P::kAngle;
                        element.angle = AngleFromStored(symbol.angle);
                    }
                }
                break;
            }
            case kTypeMarker: {
                GrfMarkerPart marker;
                // Decoded even if the marker part is not wanted, so a damaged body is reported in
                // either case.
                if (DecodeMarkerBody(view.body, marker) != vn_ret::Success) return vn_ret::InvalidElement;
                if (partMask & kPartMarker) {
                    element.presence |= P::kMarker;
                    element.marker = marker;
                }
                break;
            }
            default:
                break;
        }
    }
    // Stored texts are OEM. BuildRecordBytes converts the other way under the same setting, so
    // reading and writing must agree on it.
    if (GetAnsiTexts()) element.text.OemToAnsi();

    // Moves past this record by its length, so a caller who wants to write the element back must
    // save the offset first. After the last element the offset lies beyond lastElement and the
    // next call returns InvalidElement.
    offset = offset + view.layout.length;
    VN_GrElement& target = record.MutableElement();
    target = std::move(element);
    return vn_ret::Success;
}

// ---- Writing -----------------------------------------------------------------------------------------

vn_ret VN_GraphicsFile::EncodeRecord(const VN_GrElement& element, std::uint32_t grNumber, bool ansiToOem,
                                     std::vector<std::uint8_t>& out) {
    // Produces the record's bytes without touching the file. No stored block is passed, so an
    // ExtraBlock comes out as zeros, and the given number replaces the one in the element's
    // header.
    const vn_ret rc = BuildRecordBytes(element, ansiToOem, {}, out);
    if (rc == vn_ret::Success) StoreU32(out.data() + kGrNumberOffset, grNumber);
    return rc;
}

vn_ret VN_GraphicsFile::BuildRecordBytes(const VN_GrElement& e, bool toOem,
                                         std::span<const std::uint8_t> storedExtra,
                                         std::vector<std::uint8_t>& out) {
    // Encodes the body, then lays out header, optional blocks and body in one buffer. The Gr# is
    // copied from the element as it stands; callers overwrite it once the record's place is known.
    const std::uint8_t flags = e.header.flags;
    // The body first: its length is the header's byte count.
    std::vector<std::uint8_t> body;
    std::size_t length = 0;
    vn_ret rc = vn_ret::Success;
    switch (e.header.graphicType) {
        case kTypeLine: {
            const std::uint32_t n = e.line.vertexCount;
            // The count in the line header decides: a count of 3 with 5 vertices writes the first
            // 3, while 5 with only 3 would read past the vector and is refused.
            if (n == 0 || n > e.vertices.size()) return vn_ret::Refused;
            const std::string fenceName = TextBytes(e.text, toOem);
            LineInput line;
            line.header = e.line;
            line.vertices = std::span<const VN_GrfPoint>(e.vertices.data(), n);
            line.listA = e.listA;
            line.listB = e.listB;
            line.fence = (flags & kFlagFence) != 0;
            line.fenceName = fenceName;
            const std::size_t size = LineBodySize(line);
            // A size of 0 means there is no body to encode. The upper limit for lines is checked
            // after the switch.
            if (size == 0) return vn_ret::Refused;
            body.resize(size);
            rc = EncodeLineBody(line, body, length);
            break;
        }
        case kTypeText: {
            const std::string text = TextBytes(e.text, toOem);
            TextInput input;
            input.part = e.textPart;
            input.angle = AngleToStored(e.angle);
            input.font = static_cast<std::uint8_t>(e.font);
            input.slant = static_cast<std::uint8_t>(e.slant);
            input.space = static_cast<std::uint8_t>(e.space);
            input.text = text;
            const std::size_t size = TextBodySize(input);
            if (size == 0 || size > kMaxBodySize) return vn_ret::Refused;
            body.resize(size);
            rc = EncodeTextBody(input, body, length);
            break;
        }
        case kTypeSymbol: {
            SymbolView symbol;
            symbol.part = e.symbol;
            symbol.angle = AngleToStored(e.angle);
            // Room for the longer form with an angle; `length` tells afterwards how many of these
            // bytes count.
            body.resize(kSymbolWithAngleSize);
            rc = EncodeSymbolBody(symbol, body, length);
            break;
        }
        case kTypeMarker:
            body.resize(kMarkerSize);
            rc = EncodeMarkerBody(e.marker, body, length);
            break;
        default:
            break;  // no body
    }
    if (rc != vn_ret::Success) return vn_ret::Refused;
    // Must come before the cast below, which keeps 16 bits and would silently shorten the byte
    // count of a longer body.
    if (length > kMaxBodySize) return vn_ret::Refused;

    GrfElementHeader header = e.header;
    // The layout depends on this count, so it is set before LayoutOf is called. The caller's
    // element is not changed here.
    header.byteCount = static_cast<std::uint16_t>(length);
    const RecordLayout layout = LayoutOf(header);
    // Filling with zeros matters: a flagged ExtraBlock without stored bytes is not written again
    // below.
    out.assign(layout.length, 0);
    EncodeHeader(header, std::span<std::uint8_t, kHeaderSize>(out.data(), kHeaderSize));
    if (flags & kFlagGroup)
        EncodeGroupBlock(e.group, std::span<std::uint8_t, kGroupBlockSize>(out.data() + layout.groupOffset,
                                                                           kGroupBlockSize));
    if (flags & kFlagOvExtract)
        std::memcpy(out.data() + layout.ovExtractOffset, e.ovExtract.bytes.data(), kOvExtractBlockSize);
    // The ExtraBlock is not interpreted: keep the stored one, else write zeros.
    if ((flags & kFlagExtra) && storedExtra.size() == kExtraBlockSize)
        std::memcpy(out.data() + layout.extraOffset, storedExtra.data(), kExtraBlockSize);
    if (length > 0) std::memcpy(out.data() + layout.bodyOffset, body.data(), length);
    return vn_ret::Success;
}

vn_ret VN_GraphicsFile::WriteAt(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    if (!m_file.Seek(offset)) return vn_ret::SeekFailed;
    const auto count = static_cast<std::uint32_t>(bytes.size());
    // A short write counts as failure. Part of the bytes may then be in the file, which is why
    // WriteElement marks the snapshot stale.
    if (m_file.Write(count, bytes.data()) != count) return vn_ret::WriteFailed;
    return vn_ret::Success;
}

vn_ret VN_GraphicsFile::AppendRecord(std::vector<std::uint8_t>& bytes, std::uint32_t& grNumber) {
    const std::uint32_t size = m_file.GetSize();
    if (size == CZEB_File_w32::kInvalidSize) return vn_ret::SeekFailed;
    // Added in 64 bits so that the sum cannot wrap; a record ending beyond the 32-bit range could
    // not be addressed.
    if (std::uint64_t{size} + bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return vn_ret::WriteFailed;
    // An element's number is the offset of its record. In a file of 1000 bytes the new one is
    // 1000, and the first write carries the complement 4294966295 in that field.
    grNumber = size;
    // The record goes out with a Gr# field that does not match its offset, and becomes live only when the
    // last four bytes land: a write cut short leaves no half record that readers would take for one.
    StoreU32(bytes.data() + kGrNumberOffset, ~grNumber);
    if (const vn_ret rc = WriteAt(grNumber, bytes); rc != vn_ret::Success) return rc;
    std::uint8_t live[4];
    StoreU32(live, grNumber);
    // Brings the buffer in line with what the file holds after the final write.
    StoreU32(bytes.data() + kGrNumberOffset, grNumber);
    return WriteAt(grNumber + kGrNumberOffset, live);
}

vn_ret VN_GraphicsFile::WriteElement(std::uint32_t offset, VN_GrRecord& record) {
    // Held to the end, so no other writer using this lock can move the end of the file between
    // measuring it and appending.
    Hold hold(m_lock);
    if (!hold.Owns()) return vn_ret::Failed;
    if (!m_file.IsOpen()) return vn_ret::NotOpen;
    // The record is only read until the write has succeeded; a failure leaves the caller's header
    // as it was.
    const VN_GrElement& element = record.GetElement();

    std::vector<std::uint8_t> bytes;
    std::uint32_t newGr = 0;
    vn_ret rc = vn_ret::Success;
    if (offset == kAppend) {
        rc = BuildRecordBytes(element, GetAnsiTexts(), {}, bytes);
        if (rc == vn_ret::Success) rc = AppendRecord(bytes, newGr);
    } else {
        // Kept for the whole branch, because `stored` and `storedExtra` refer to its bytes. The
        // lock is already held, hence the variant that does not take it.
        const auto snapshot = SnapshotLocked();
        RecordView stored;
        if (!snapshot || offset > snapshot->lastElement ||
            ReadRecord(snapshot->bytes, offset, stored) != vn_ret::Success)
            return vn_ret::InvalidElement;
        std::span<const std::uint8_t> storedExtra;
        if (stored.header.flags & kFlagExtra)
            storedExtra = stored.record.subspan(stored.layout.extraOffset, kExtraBlockSize);
        rc = BuildRecordBytes(element, GetAnsiTexts(), storedExtra, bytes);
        if (rc != vn_ret::Success) return rc;
        // Equal length means that no neighbour moves, so the element keeps its offset and with it
        // its number.
        if (bytes.size() == stored.layout.length) {
            // Same length: in place.
            newGr = offset;
            // The element may have been read from another place and carry that number, so its own
            // offset is stored instead.
            StoreU32(bytes.data() + kGrNumberOffset, newGr);
            rc = WriteAt(offset, bytes);
        } else {
            // Relocate: the new version first, then the old record's header leads to it.
            const GrfElementHeader oldHeader = stored.header;
            // For an element at 500 in a file of 1000 bytes, the new version lands at 1000 and the
            // header at 500 is then redirected to 1000. In the reverse order, a failed append
            // would leave the old header leading nowhere.
            rc = AppendRecord(bytes, newGr);
            if (rc == vn_ret::Success) {
                std::uint8_t altered[kHeaderSize];
                EncodeHeader(AlteredHeader(oldHeader, newGr), std::span<std::uint8_t, kHeaderSize>(altered));
                // Only the header is replaced; the old body stays in the file as dead bytes.
                rc = WriteAt(offset, altered);
                if (rc != vn_ret::Success) {
                    // Keep one live version: take the new one back out of the walk.
                    std::uint8_t dead[4];
                    // The complement no longer matches the record's offset, the same mark
                    // AppendRecord uses for a record that is not yet live.
                    StoreU32(dead, ~newGr);
                    // Best effort: the failed write above is what the caller is told.
                    (void)WriteAt(newGr + kGrNumberOffset, dead);
                }
            }
        }
    }
    // A record rewritten in place changes bytes the shared mapping already shows and leaves the walk's
    // end where it was, so the snapshot stands; a record appended, or a write that failed, needs a new one.
    if (rc != vn_ret::Success || newGr != offset) m_stale = true;
    if (rc != vn_ret::Success) return rc;
    GrfElementHeader& header = record.MutableElement().header;
    // This is how the caller learns where the element now lives: after an append or relocation,
    // later calls must use this number as the offset.
    header.grNumber = newGr;
    // BuildRecordBytes put the body length into its own copy of the header, so it is taken back
    // from the encoded bytes.
    header.byteCount = LoadU16(bytes.data() + 10);
    return vn_ret::Success;
}
