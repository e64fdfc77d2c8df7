// VN_AttributeFile: the drawing attribute header (".atb", ".dba"): one fixed record with the drawing's
// range, the saved view window, the coordinate scale, a table of views and eight zoom scales. Opened,
// validated, answered from memory and written back on commit.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

#include "TolvanCore/CZEB_File_w32.h"
#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Result.h"
#include "vn_device/CBox.h"

// The record, little-endian, packed: 1336 bytes in version 102, the first 1272 in version 101 (no zoom
// scales). Offsets from the start of the file.
namespace VN_AtbLayout {
inline constexpr std::size_t kRecordSize = 1336;
inline constexpr std::size_t kRecordSize101 = 1272;
inline constexpr std::uint16_t kMagicValue = 16;
inline constexpr std::uint16_t kVersion101 = 101;
inline constexpr std::uint16_t kVersion102 = 102;

inline constexpr std::size_t kMagic = 0;          // u16
inline constexpr std::size_t kVersion = 2;        // u16
inline constexpr std::size_t kCreationTime = 4;   // u32, seconds since 1970
inline constexpr std::size_t kKeptFloat = 16;     // f32, kept and rewritten
inline constexpr std::size_t kRange = 214;        // 4 x f64, drawing units
inline constexpr std::size_t kViewWindow = 246;   // 4 x f64, drawing units
inline constexpr std::size_t kScale = 278;        // f64, stored coordinate steps per drawing unit
inline constexpr std::size_t kKeptDouble0 = 286;  // f64, kept and rewritten
inline constexpr std::size_t kKeptDouble1 = 294;  // f64, kept and rewritten
inline constexpr std::size_t kCurrentView = 302;  // u32
inline constexpr std::size_t kWordEight = 306;    // u16, 8 in every built record
inline constexpr std::size_t kViewCount = 308;    // u16, 1 to 8
inline constexpr std::size_t kWordNine = 310;     // u16, 9 in every built record
inline constexpr std::size_t kViewOrder = 312;    // 64 x u16: 0 .. count - 1, 0xFFFF, zeros
inline constexpr std::size_t kViewOrderSlots = 64;
inline constexpr std::size_t kViewTable = 440;  // 16 entries of 52 bytes
inline constexpr std::size_t kViewSlots = 16;
inline constexpr std::size_t kViewEntrySize = 52;
inline constexpr std::size_t kZoomScales = 1272;  // 8 x f64, version 102 only
inline constexpr std::size_t kZoomScaleCount = 8;

// View entry, relative to its start.
inline constexpr std::size_t kViewScreen = 0;  // 4 x i16, 1/10000 of the window
inline constexpr std::size_t kViewWorld = 8;   // 4 x f64, drawing units
inline constexpr std::size_t kViewWordA = 40;  // i32, -1 in every built record
inline constexpr std::size_t kViewWordB = 44;  // i32, -1 in every built record

inline constexpr std::uint16_t kMaxViews = 8;
inline constexpr double kDefaultScale = 100.0;
inline constexpr float kDefaultKeptFloat = 250.0f;
inline constexpr std::array<double, kZoomScaleCount> kDefaultZoomScales = {0,    600,  1200,  2400,
                                                                           4800, 9600, 12000, 14400};
}  // namespace VN_AtbLayout

// Setters return Success or Refused (1) and never change the record when they refuse. Integer boxes are
// in stored coordinates; conversions from drawing units multiply by the scale and truncate toward zero,
// held inside the 32-bit range (NaN gives 0). Double rectangles and screen rectangles stay normalised
// (x1 <= x2, y1 <= y2) after a setter.
//
// Thread rules: every accessor takes the object's own lock, so render threads may read the range and
// scale while the user-interface thread extends the range or saves the view. Open, Commit and Close
// belong to the owner's thread and must not race with one another.
class VN_AttributeFile {
  public:
    using Record = std::array<std::uint8_t, VN_AtbLayout::kRecordSize>;

    // fs: the file system of the underlying file (null: the current one at each call); must outlive this.
    explicit VN_AttributeFile(CZEB_FileSystem* fs = nullptr);  // the default record, created now
    ~VN_AttributeFile();
    VN_AttributeFile(const VN_AttributeFile&) = delete;
    VN_AttributeFile& operator=(const VN_AttributeFile&) = delete;

    // Opens the file and reads up to 1336 bytes; an empty file opened with write access first receives
    // the record built from the current values. Success; OpenFailed (13); WriteFailed (18) when that first
    // record cannot be written; InvalidAttributeFile (8), with error 29 and the path pushed, when the
    // magic is not 16 or the version is below 101 (the file stays open).
    vn_ret Open(const char* path, std::uint32_t mode);
    // The validation step of Open over bytes already read (at most the first 1336 are used); on success
    // they become the record. A stored scale that is not a positive finite number is replaced by 100.0.
    // Success or InvalidAttributeFile (nothing pushed).
    vn_ret AcceptRecord(std::span<const std::uint8_t> bytes);

    // Writes the record (1272 bytes for version 101, else 1336) at the start of the file, then saves a
    // temporary working copy over the file or newPath. kCommitted (1) on success; kSeekFailed (0);
    // VN_Code(WriteFailed) (18) for a short write; 0 when the copy fails.
    static constexpr int kCommitted = 1;
    static constexpr int kSeekFailed = 0;
    int Commit(const char* newPath = nullptr);
    bool Close();
    CZEB_String GetFileName() const { return m_file.GetFileName(); }
    bool IsOpen() const { return m_file.IsOpen(); }

    // The current values packed as a record the system builds: a zeroed image with the fields, the
    // words 8 and 9, the view order list and, for each view below the count, its entry with both -1
    // words; the zoom scales only above version 101.
    void BuildRecord(Record& out) const;
    Record GetRecord() const;  // the record as held (what Commit writes)

    void GetRange(CBox& out) const;
    vn_ret SetRange(const CBox& range);
    // Grows the range to hold the box (any corner order): the smaller lower and the larger upper bounds.
    // A range whose four bounds are all 0 is empty and takes the box as it is. Success.
    vn_ret ExtendRange(const CBox& box);
    CDoubleRect GetRangeUnits() const;  // in drawing units, as stored
    void GetViewExtents(CBox& out) const;
    // The saved view window; also the current view's window when the current view is below the count.
    vn_ret SetViewExtents(const CBox& window);

    double GetScale() const;
    // Refused for a scale that is not a positive finite number or whose integer part is not a multiple
    // of 10 (100.0 and 10.5 are taken, 25.0 is not).
    vn_ret SetScale(double scale);
    // The integer part of log10 of the scale: 100.0 gives 2, 0.5 gives 0.
    std::int32_t GetDecimals() const;

    std::uint16_t GetVersion() const;
    vn_ret SetVersion(std::uint16_t version);  // 101 or 102
    std::uint32_t GetCreationTime() const;
    vn_ret SetCreationTime(std::uint32_t seconds);  // 0 means now
    float GetKeptFloat() const;
    vn_ret SetKeptFloat(float value);
    double GetKeptDouble(std::uint32_t which) const;  // which 0 (offset 286) or 1 (294); 0.0 otherwise
    vn_ret SetKeptDouble(std::uint32_t which, double value);

    std::uint32_t GetCurrentView() const;
    vn_ret SetCurrentView(std::uint32_t index);  // below the view count
    std::uint32_t GetViewCount() const;
    vn_ret SetViewCount(std::uint32_t count);  // 1 to 8
    // Views below the view count; the getters give zeros for any other index.
    CBox GetViewScreen(std::uint32_t index) const;                  // each value an i16
    vn_ret SetViewScreen(std::uint32_t index, const CBox& screen);  // held inside the i16 range
    CDoubleRect GetViewWindow(std::uint32_t index) const;
    vn_ret SetViewWindow(std::uint32_t index, const CDoubleRect& window);

    double GetZoomScale(std::uint32_t index) const;  // -1.0 for 8 or more
    vn_ret SetZoomScale(std::uint32_t index, double scale);

  private:
    // The number of views whose entries exist: the view count, held to the 16 slots.
    std::uint32_t UsableViews() const;
    CDoubleRect LoadRect(std::size_t offset) const;
    void StoreRect(std::size_t offset, CDoubleRect rect);
    double ScaleLocked() const;

    mutable std::mutex m_lock;  // guards m_record
    Record m_record{};
    CZEB_File_w32 m_file;
};
