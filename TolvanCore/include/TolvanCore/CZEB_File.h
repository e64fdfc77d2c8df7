// CZEB_File: the abstract file of the drawing-data layer. Every companion file of a drawing and every
// support-file reader works through this interface; CZEB_File_w32 is its form over a file descriptor.
#pragma once

#include <cstdint>

#include "TolvanCore/CZEB_String.h"

// The operations, in this order. Results: true (1) for success, false (0) for failure; counts and
// offsets as each operation of CZEB_File_w32 documents. Implementations do not throw.
class CZEB_File {
  public:
    virtual ~CZEB_File() = default;

    virtual bool Open(const char* path, uint32_t mode) = 0;
    virtual bool Close() = 0;
    virtual bool Commit(const char* newPath = nullptr) = 0;
    virtual uint32_t GetSize() const = 0;
    virtual bool SeekToBegin() = 0;
    virtual bool SeekToEnd() = 0;
    virtual bool Seek(uint32_t offset) = 0;
    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t Read(uint32_t count, void* buffer) = 0;
    virtual uint32_t Write(uint32_t count, const void* buffer) = 0;
    virtual void* Map(uint32_t access) = 0;
    virtual void Unmap() = 0;
    virtual CZEB_String GetFileName() const = 0;

  protected:
    CZEB_File() = default;
    CZEB_File(const CZEB_File&) = default;
    CZEB_File& operator=(const CZEB_File&) = default;
};
