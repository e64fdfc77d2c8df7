// The drawing attribute header: the record held as its stored bytes, read and written field by field
// at the layout's offsets.
#include "VN_Doc/VN_AttributeFile.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "VN_Doc/VN_GrFormat.h"

namespace A = VN_AtbLayout;
using kernel::LoadF32;
using kernel::StoreF32;
using VN_GrFormat::LoadF64;
using VN_GrFormat::LoadI16;
using VN_GrFormat::LoadU16;
using VN_GrFormat::LoadU32;
using VN_GrFormat::StoreF64;
using VN_GrFormat::StoreU16;
using VN_GrFormat::StoreU32;

namespace {

// The cast keeps the low 32 bits of the clock's seconds, the width of the stored creation time.
std::uint32_t Now() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

// Coordinates are divided by the scale when stored, so zero, negative, infinite and NaN values
// must be kept out. AcceptRecord and SetScale both test with this before a scale reaches the
// record.
bool IsUsableScale(double scale) {
    return std::isfinite(scale) && scale > 0.0;
}

// A drawing-unit value times the scale, truncated toward zero and held inside the i32 range.
std::int32_t ToStored(double units, double scale) {
    // For example 1.2345 units at scale 1000 give 1234.5 and are stored as 1234, while -1.2345
    // gives -1234: both move toward zero, not down.
    const double value = std::trunc(units * scale);
    // NaN has to be caught first: it fails both range comparisons below and would reach the
    // integer cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // The limits are compared as doubles, which hold both i32 ends exactly, so the cast at the end
    // sees just values that fit.
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
std::int16_t ToInt16(std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX));
}

// Each axis is sorted on its own, so any two opposite corners give the same rectangle with x1 <=
// x2 and y1 <= y2.
CDoubleRect Normalised(CDoubleRect r) {
    if (r.x1 > r.x2) std::swap(r.x1, r.x2);
    if (r.y1 > r.y2) std::swap(r.y1, r.y2);
    return r;
}

// Byte offset of a view's entry within the record. The index is not checked here; callers compare
// it with UsableViews first, or pass a constant.
std::size_t ViewEntry(std::uint32_t index) {
    return A::kViewTable + A::kViewEntrySize * index;
}

}  // namespace

// Fills the in-memory record with defaults without touching a file. Open writes these values into
// an empty file opened for writing, so they are also the contents of a new drawing's header.
VN_AttributeFile::VN_AttributeFile(CZEB_FileSystem* fs) : m_file(fs) {
    std::uint8_t* r = m_record.data();
    StoreU16(r + A::kMagic, A::kMagicValue);
    StoreU16(r + A::kVersion, A::kVersion102);
    StoreU32(r + A::kCreationTime, Now());
    StoreF32(r + A::kKeptFloat, A::kDefaultKeptFloat);
    StoreF64(r + A::kScale, A::kDefaultScale);
    StoreU16(r + A::kViewCount, 1);
    const std::size_t view0 = ViewEntry(0);
    // The screen rectangle is four 16-bit values in the order x1, y1, x2, y2; offsets 4 and 6 are
    // its far corner.
    StoreU16(r + view0 + A::kViewScreen + 4, 10000);
    StoreU16(r + view0 + A::kViewScreen + 6, 10000);
    for (std::size_t i = 0; i < A::kZoomScaleCount; ++i)
        StoreF64(r + A::kZoomScales + 8 * i, A::kDefaultZoomScales[i]);
}

// The result of Close is dropped, and changes not passed to Commit are not written here.
VN_AttributeFile::~VN_AttributeFile() {
    Close();
}

// ---- Opening and saving -------------------------------------------------------------------------------

vn_ret VN_AttributeFile::Open(const char* path, std::uint32_t mode) {
    if (!m_file.Open(path, mode)) return vn_ret::OpenFailed;
    Record scratch{};
    // The buffer starts zeroed, so a file shorter than the full record, such as a version 101 one,
    // reads as zeros past its end.
    const std::uint32_t read = m_file.Read(static_cast<std::uint32_t>(scratch.size()), scratch.data());
    // An empty file opened for writing is treated as new and gets the current in-memory record.
    // Opened without the write flag, the empty file goes straight to the acceptance check below.
    if (read == 0 && (mode & CZEB_File_w32::kModeWrite) != 0) {
        BuildRecord(scratch);
        // The version decides how many bytes the file holds; Commit uses the same rule, so both
        // write the same length for a given version.
        const auto length = static_cast<std::uint32_t>(
            LoadU16(scratch.data() + A::kVersion) <= A::kVersion101 ? A::kRecordSize101 : A::kRecordSize);
        if (!m_file.SeekToBegin() || m_file.Write(length, scratch.data()) != length)
            return vn_ret::WriteFailed;
    }
    // New and existing files take the same path. For a new file this also replaces the in-memory
    // record with the built form, in which bytes that BuildRecord does not carry over are zero.
    if (AcceptRecord(scratch) == vn_ret::Success) return vn_ret::Success;
    theErrorStack.Push(VN_ErrorId::InvalidAttributeFile, path != nullptr ? path : "", 0, 0);
    return vn_ret::InvalidAttributeFile;
}

// Validates a private copy and swaps it in at the end, so a refused record leaves the current one
// as it was.
vn_ret VN_AttributeFile::AcceptRecord(std::span<const std::uint8_t> bytes) {
    Record record{};
    // Shorter input is padded with zeros and longer input is cut at the record size.
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    if (LoadU16(record.data() + A::kMagic) != A::kMagicValue) return vn_ret::InvalidAttributeFile;
    // There is a lower bound but no upper one: a version above 102 is accepted and handled like
    // 102 where the code tests for 101.
    if (LoadU16(record.data() + A::kVersion) < A::kVersion101) return vn_ret::InvalidAttributeFile;
    // A bad scale does not reject the file. It is replaced by the default so that later divisions
    // by the scale stay finite.
    if (!IsUsableScale(LoadF64(record.data() + A::kScale)))
        StoreF64(record.data() + A::kScale, A::kDefaultScale);
    const std::lock_guard<std::mutex> hold(m_lock);
    m_record = record;
    return vn_ret::Success;
}

// The int returned is not a vn_ret: here 0 means that the final file commit failed, whereas a
// failed write returns the number of WriteFailed, 18.
int VN_AttributeFile::Commit(const char* newPath) {
    // Works on a snapshot, so m_lock is not held during file access and setters on other threads
    // do not wait for the disk. A change made after this point is left for the next commit.
    const Record record = GetRecord();
    const auto length = static_cast<std::uint32_t>(
        LoadU16(record.data() + A::kVersion) <= A::kVersion101 ? A::kRecordSize101 : A::kRecordSize);
    if (!m_file.SeekToBegin()) return kSeekFailed;
    if (m_file.Write(length, record.data()) != length) return static_cast<int>(VN_Code(vn_ret::WriteFailed));
    return m_file.Commit(newPath) ? kCommitted : 0;
}

bool VN_AttributeFile::Close() {
    return m_file.Close();
}

VN_AttributeFile::Record VN_AttributeFile::GetRecord() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_record;
}

// Starts from zeros and copies just the known fields, so unknown bytes do not pass into a new
// file. It holds m_lock throughout and must not call the public getters, which lock the same
// non-recursive mutex.
void VN_AttributeFile::BuildRecord(Record& out) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    const std::uint8_t* r = m_record.data();
    out.fill(0);
    std::uint8_t* o = out.data();
    const std::uint16_t version = LoadU16(r + A::kVersion);
    StoreU16(o + A::kMagic, A::kMagicValue);
    StoreU16(o + A::kVersion, version);
    std::copy_n(r + A::kCreationTime, 4, o + A::kCreationTime);
    std::copy_n(r + A::kKeptFloat, 4, o + A::kKeptFloat);
    std::copy_n(r + A::kRange, 2 * 32, o + A::kRange);     // range and saved view window
    // One copy of 28 bytes covers three doubles and a 32-bit index, which relies on these fields
    // being adjacent in the layout.
    std::copy_n(r + A::kScale, 3 * 8 + 4, o + A::kScale);  // scale, the two kept doubles, current view
    StoreU16(o + A::kWordEight, 8);
    // The loops use the capped count so that they stay inside the view table, while the count
    // field itself is copied unchanged.
    const std::uint32_t views = UsableViews();
    StoreU16(o + A::kViewCount, LoadU16(r + A::kViewCount));
    StoreU16(o + A::kWordNine, 9);
    for (std::uint32_t i = 0; i < views; ++i)
        StoreU16(o + A::kViewOrder + 2 * i, static_cast<std::uint16_t>(i));
    // Ends the order list right after the last view: three views give 0, 1, 2, 0xFFFF.
    StoreU16(o + A::kViewOrder + 2 * views, 0xFFFF);
    for (std::uint32_t i = 0; i < views; ++i) {
        const std::size_t entry = ViewEntry(i);
        std::copy_n(r + entry, A::kViewWordA, o + entry);  // screen rectangle and window
        // Both trailing words are set to all ones rather than carried over from the current
        // record.
        StoreU32(o + entry + A::kViewWordA, 0xFFFFFFFF);
        StoreU32(o + entry + A::kViewWordB, 0xFFFFFFFF);
    }
    // Version 101 has no zoom scales in its record, so they stay zero in the output.
    if (version > A::kVersion101) std::copy_n(r + A::kZoomScales, 8 * A::kZoomScaleCount, o + A::kZoomScales);
}

// ---- Helpers (callers hold m_lock) --------------------------------------------------------------------

std::uint32_t VN_AttributeFile::UsableViews() const {
    // The stored count can come from a file and be larger than the table, so every access to a
    // view entry is bounded by this smaller number.
    return std::min<std::uint32_t>(LoadU16(m_record.data() + A::kViewCount), A::kViewSlots);
}

// Four consecutive doubles in the order x1, y1, x2, y2, the order StoreRect writes. Values are
// drawing units, not scaled integers.
CDoubleRect VN_AttributeFile::LoadRect(std::size_t offset) const {
    const std::uint8_t* p = m_record.data() + offset;
    return {LoadF64(p), LoadF64(p + 8), LoadF64(p + 16), LoadF64(p + 24)};
}

void VN_AttributeFile::StoreRect(std::size_t offset, CDoubleRect rect) {
    std::uint8_t* p = m_record.data() + offset;
    StoreF64(p, rect.x1);
    StoreF64(p + 8, rect.y1);
    StoreF64(p + 16, rect.x2);
    StoreF64(p + 24, rect.y2);
}

// For methods that already hold m_lock; calling GetScale there would lock the mutex twice.
double VN_AttributeFile::ScaleLocked() const {
    return LoadF64(m_record.data() + A::kScale);
}

// ---- Range, view window and scale ---------------------------------------------------------------------

void VN_AttributeFile::GetRange(CBox& out) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    // The record keeps drawing units, and integers are derived on each call with the current
    // scale: 1.5 units at scale 1000 come out as 1500.
    const CDoubleRect r = LoadRect(A::kRange);
    const double s = ScaleLocked();
    out = {ToStored(r.x1, s), ToStored(r.y1, s), ToStored(r.x2, s), ToStored(r.y2, s)};
}

CDoubleRect VN_AttributeFile::GetRangeUnits() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return LoadRect(A::kRange);
}

vn_ret VN_AttributeFile::SetRange(const CBox& range) {
    const std::lock_guard<std::mutex> hold(m_lock);
    const double s = ScaleLocked();
    // The scale is a double, so the division keeps fractions: 1500 at scale 1000 is stored as 1.5.
    StoreRect(A::kRange, Normalised({range.x1 / s, range.y1 / s, range.x2 / s, range.y2 / s}));
    return vn_ret::Success;
}

vn_ret VN_AttributeFile::ExtendRange(const CBox& box) {
    const std::lock_guard<std::mutex> hold(m_lock);
    const double s = ScaleLocked();
    const CDoubleRect add = Normalised({box.x1 / s, box.y1 / s, box.x2 / s, box.y2 / s});
    CDoubleRect range = LoadRect(A::kRange);
    // An all-zero range stands for no range yet, so the first box replaces it. Merging instead
    // would pull in the origin: a first box from 5 to 8 would give 0 to 8.
    if (range.x1 == 0.0 && range.y1 == 0.0 && range.x2 == 0.0 && range.y2 == 0.0) {
        range = add;
    } else {
        range.x1 = std::min(range.x1, add.x1);
        range.y1 = std::min(range.y1, add.y1);
        range.x2 = std::max(range.x2, add.x2);
        range.y2 = std::max(range.y2, add.y2);
    }
    StoreRect(A::kRange, range);
    return vn_ret::Success;
}

void VN_AttributeFile::GetViewExtents(CBox& out) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    const CDoubleRect r = LoadRect(A::kViewWindow);
    const double s = ScaleLocked();
    out = {ToStored(r.x1, s), ToStored(r.y1, s), ToStored(r.x2, s), ToStored(r.y2, s)};
}

// The window is kept twice, as the saved window and as the current view's own window; both are
// written under one lock so that they agree.
vn_ret VN_AttributeFile::SetViewExtents(const CBox& window) {
    const std::lock_guard<std::mutex> hold(m_lock);
    const double s = ScaleLocked();
    const CDoubleRect units = Normalised({window.x1 / s, window.y1 / s, window.x2 / s, window.y2 / s});
    StoreRect(A::kViewWindow, units);
    const std::uint32_t current = LoadU32(m_record.data() + A::kCurrentView);
    // The current view index can lie past the usable entries, for instance when read from a file;
    // then just the saved window is updated.
    if (current < UsableViews()) StoreRect(ViewEntry(current) + A::kViewWorld, units);
    return vn_ret::Success;
}

double VN_AttributeFile::GetScale() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return ScaleLocked();
}

vn_ret VN_AttributeFile::SetScale(double scale) {
    // The test looks at the whole part, which must be a multiple of ten: 1000 passes and 25 is
    // refused.
    if (!IsUsableScale(scale) || std::fmod(std::trunc(scale), 10.0) != 0.0) return vn_ret::Refused;
    const std::lock_guard<std::mutex> hold(m_lock);
    // Stored rectangles are in drawing units and are not converted, so a new scale changes the
    // integers GetRange and GetViewExtents return but not the drawing's size in units.
    StoreF64(m_record.data() + A::kScale, scale);
    return vn_ret::Success;
}

std::int32_t VN_AttributeFile::GetDecimals() const {
    // Scale 1000 gives 3, and a scale between powers of ten rounds toward zero: 500 gives 2.
    // GetScale takes the lock itself, so it must not be held here.
    return static_cast<std::int32_t>(std::trunc(std::log10(GetScale())));
}

// ---- Plain values -------------------------------------------------------------------------------------

std::uint16_t VN_AttributeFile::GetVersion() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return LoadU16(m_record.data() + A::kVersion);
}

vn_ret VN_AttributeFile::SetVersion(std::uint16_t version) {
    if (version != A::kVersion101 && version != A::kVersion102) return vn_ret::Refused;
    const std::lock_guard<std::mutex> hold(m_lock);
    // The version also selects the length Commit writes and whether BuildRecord carries the zoom
    // scales.
    StoreU16(m_record.data() + A::kVersion, version);
    return vn_ret::Success;
}

std::uint32_t VN_AttributeFile::GetCreationTime() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return LoadU32(m_record.data() + A::kCreationTime);
}

// Zero asks for the current time, so it cannot be stored as a creation time through this method.
vn_ret VN_AttributeFile::SetCreationTime(std::uint32_t seconds) {
    const std::lock_guard<std::mutex> hold(m_lock);
    StoreU32(m_record.data() + A::kCreationTime, seconds != 0 ? seconds : Now());
    return vn_ret::Success;
}

float VN_AttributeFile::GetKeptFloat() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return LoadF32(m_record.data() + A::kKeptFloat);
}

vn_ret VN_AttributeFile::SetKeptFloat(float value) {
    const std::lock_guard<std::mutex> hold(m_lock);
    StoreF32(m_record.data() + A::kKeptFloat, value);
    return vn_ret::Success;
}

double VN_AttributeFile::GetKeptDouble(std::uint32_t which) const {
    // An index above 1 reads as 0.0, which a caller cannot tell from a stored zero; the setter
    // refuses such an index.
    if (which > 1) return 0.0;
    const std::lock_guard<std::mutex> hold(m_lock);
    return LoadF64(m_record.data() + (which == 0 ? A::kKeptDouble0 : A::kKeptDouble1));
}

vn_ret VN_AttributeFile::SetKeptDouble(std::uint32_t which, double value) {
    if (which > 1) return vn_ret::Refused;
    const std::lock_guard<std::mutex> hold(m_lock);
    StoreF64(m_record.data() + (which == 0 ? A::kKeptDouble0 : A::kKeptDouble1), value);
    return vn_ret::Success;
}

// ---- Views --------------------------------------------------------------------------------------------

std::uint32_t VN_AttributeFile::GetCurrentView() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return LoadU32(m_record.data() + A::kCurrentView);
}

vn_ret VN_AttributeFile::SetCurrentView(std::uint32_t index) {
    const std::lock_guard<std::mutex> hold(m_lock);
    // Compared with the stored count, not the capped one, so an accepted index may still have no
    // entry in the view table. Code that uses it as an entry must check UsableViews.
    if (index >= LoadU16(m_record.data() + A::kViewCount)) return vn_ret::Refused;
    StoreU32(m_record.data() + A::kCurrentView, index);
    return vn_ret::Success;
}

std::uint32_t VN_AttributeFile::GetViewCount() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return LoadU16(m_record.data() + A::kViewCount);
}

vn_ret VN_AttributeFile::SetViewCount(std::uint32_t count) {
    if (count == 0 || count > A::kMaxViews) return vn_ret::Refused;
    const std::lock_guard<std::mutex> hold(m_lock);
    // Just the number changes: view entries and the current view index keep their values.
    StoreU16(m_record.data() + A::kViewCount, static_cast<std::uint16_t>(count));
    return vn_ret::Success;
}

CBox VN_AttributeFile::GetViewScreen(std::uint32_t index) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    // A view without an entry gives a default box instead of an error.
    if (index >= UsableViews()) return {};
    const std::uint8_t* p = m_record.data() + ViewEntry(index) + A::kViewScreen;
    return {LoadI16(p), LoadI16(p + 2), LoadI16(p + 4), LoadI16(p + 6)};
}

vn_ret VN_AttributeFile::SetViewScreen(std::uint32_t index, const CBox& screen) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (index >= UsableViews()) return vn_ret::Refused;
    std::uint8_t* p = m_record.data() + ViewEntry(index) + A::kViewScreen;
    // Corners are sorted before being narrowed, and clamping keeps their order: 40000 and -5
    // become -5 and 32767.
    const std::int16_t x1 = ToInt16(std::min(screen.x1, screen.x2));
    const std::int16_t y1 = ToInt16(std::min(screen.y1, screen.y2));
    const std::int16_t x2 = ToInt16(std::max(screen.x1, screen.x2));
    const std::int16_t y2 = ToInt16(std::max(screen.y1, screen.y2));
    // The cast keeps the bit pattern, and GetViewScreen reads it back as signed: -5 is stored as
    // 65531 and returns as -5.
    StoreU16(p, static_cast<std::uint16_t>(x1));
    StoreU16(p + 2, static_cast<std::uint16_t>(y1));
    StoreU16(p + 4, static_cast<std::uint16_t>(x2));
    StoreU16(p + 6, static_cast<std::uint16_t>(y2));
    return vn_ret::Success;
}

CDoubleRect VN_AttributeFile::GetViewWindow(std::uint32_t index) const {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (index >= UsableViews()) return {};
    return LoadRect(ViewEntry(index) + A::kViewWorld);
}

vn_ret VN_AttributeFile::SetViewWindow(std::uint32_t index, const CDoubleRect& window) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (index >= UsableViews()) return vn_ret::Refused;
    // The window is already in drawing units, so no scale is applied, unlike in SetViewExtents.
    StoreRect(ViewEntry(index) + A::kViewWorld, Normalised(window));
    return vn_ret::Success;
}

double VN_AttributeFile::GetZoomScale(std::uint32_t index) const {
    // -1.0 marks an index out of range.
    if (index >= A::kZoomScaleCount) return -1.0;
    const std::lock_guard<std::mutex> hold(m_lock);
    return LoadF64(m_record.data() + A::kZoomScales + 8 * index);
}

vn_ret VN_AttributeFile::SetZoomScale(std::uint32_t index, double scale) {
    if (index >= A::kZoomScaleCount) return vn_ret::Refused;
    const std::lock_guard<std::mutex> hold(m_lock);
    // The value is stored unchecked, and a record built for version 101 leaves it out.
    StoreF64(m_record.data() + A::kZoomScales + 8 * index, scale);
    return vn_ret::Success;
}
