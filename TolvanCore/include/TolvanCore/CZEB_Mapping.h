// A mapped view of a file, shared by reference count: the view stays mapped until its last holder lets
// it go, so a reader that took it before a remap finishes on it while the file object maps anew.
#pragma once

#include <cstdint>
#include <memory>

class CZEB_FileSystem;

class CZEB_Mapping {
  public:
    // Maps the first size bytes of fd, read-write when writable. A size of 0 gives an empty view (a
    // non-null Data() with no bytes behind it) without calling the system. Null and the errno value in
    // error when the system refuses the mapping. The view stays valid after fd is closed.
    static std::shared_ptr<const CZEB_Mapping> Create(CZEB_FileSystem& fs, int fd, uint64_t size,
                                                      bool writable, int& error);

    ~CZEB_Mapping();  // unmaps
    CZEB_Mapping(const CZEB_Mapping&) = delete;
    CZEB_Mapping& operator=(const CZEB_Mapping&) = delete;

    // The first byte. The bytes may be written only when Writable(). Bytes past Size() are not mapped;
    // bytes at or past the file's end are mapped but must not be touched (the system faults on them),
    // which holds as long as no one cuts the file below Size().
    uint8_t* Data() const { return m_data; }
    uint64_t Size() const { return m_size; }
    bool Writable() const { return m_writable; }

    // Start of [offset, offset + size) when that lies inside the view (checked without overflow), else
    // null. Slice(Size(), 0) is the end pointer.
    const uint8_t* Slice(uint64_t offset, uint64_t size) const;

    // Schedules the view's changed pages for writing (0 or an errno value); 0 for a read-only view.
    int Sync(CZEB_FileSystem& fs) const;

  private:
    CZEB_Mapping(uint8_t* data, uint64_t size, bool writable)
        : m_data(data), m_size(size), m_writable(writable) {}

    uint8_t* const m_data;
    const uint64_t m_size;
    const bool m_writable;
};
