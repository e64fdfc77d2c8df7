// The reference-counted mapped view.
#include "TolvanCore/CZEB_Mapping.h"

#include <sys/mman.h>

#include <cerrno>
#include <new>

#include "TolvanCore/CZEB_FileSystem.h"

namespace {

// What an empty view points at: never written, since an empty view has no bytes.
uint8_t g_emptyView[1];

}  // namespace

std::shared_ptr<const CZEB_Mapping> CZEB_Mapping::Create(CZEB_FileSystem& fs, int fd, uint64_t size,
                                                         bool writable, int& error) {
    error = 0;
    void* address = nullptr;
    if (size > 0) {
        error = fs.Map(fd, size, writable, address);
        if (error != 0) return nullptr;
    }
    uint8_t* const data = size > 0 ? static_cast<uint8_t*>(address) : g_emptyView;
    try {
        return std::shared_ptr<const CZEB_Mapping>(new CZEB_Mapping(data, size, writable));
    } catch (const std::bad_alloc&) {
        if (size > 0) ::munmap(address, size);
        error = ENOMEM;
        return nullptr;
    }
}

CZEB_Mapping::~CZEB_Mapping() {
    // Unmapping is not routed through the file system: it cannot be reported from here, and a mapping
    // may outlive a file system that a test installed for a while.
    if (m_size > 0) ::munmap(m_data, m_size);
}

const uint8_t* CZEB_Mapping::Slice(uint64_t offset, uint64_t size) const {
    if (offset > m_size || size > m_size - offset) return nullptr;
    return m_data + offset;
}

int CZEB_Mapping::Sync(CZEB_FileSystem& fs) const {
    if (!m_writable || m_size == 0) return 0;
    return fs.SyncMapping(m_data, m_size);
}
