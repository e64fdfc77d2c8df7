// VN_FieldIndexes: the field indexes and the polygon (named fence) index of one document, in its index file
// and the index's working copy: found where they are, built in the working copy on first use.
#pragma once

#include <cstdint>
#include <vector>

#include "VN_Doc/VN_IndexFile.h"
#include "VN_Doc/VN_Result.h"

class VN_DbFormat;
class VN_DbTable;
class VN_Field;
class VN_GraphicsFile;
class VN_IndexCriterion;
class VN_KeyValue;
class VN_NgfFile;
class VN_ValueList;

// An index is looked up in the index, then in the working copy; a new one is built in the working copy (the
// index itself when no working copy is open). A build that fails midway is dropped; when even the drop fails,
// the half-built index is remembered: no search uses it, it holds back the commit of its file, and the next
// build of it drops it first. Threads: the user-interface thread's.
class VN_FieldIndexes {
  public:
    // The files must outlive this.
    VN_FieldIndexes(VN_IndexFile& index, VN_IndexFile& workingCopy, const VN_NgfFile& records,
                    VN_GraphicsFile& graphics)
        : m_index(index), m_workingCopy(workingCopy), m_records(records), m_graphics(graphics) {}
    VN_FieldIndexes(const VN_FieldIndexes&) = delete;
    VN_FieldIndexes& operator=(const VN_FieldIndexes&) = delete;

    // Makes sure the index of the field (-1: the record type itself, keyed by Ngr#) of the record type
    // exists and is filled from every readable record of the type; format holds the type's table. An index
    // found is used untouched. Success; Refused (1) for a field the table lacks or one without key kind;
    // OutOfMemory (23); the index file's code.
    vn_ret Build(const VN_DbFormat& format, std::uint16_t recordType, std::int32_t field);
    // Runs the criterion over the index whose key parts are the criterion's values. The search's code;
    // NothingFound (28) when there is no usable such index.
    vn_ret Search(std::uint16_t recordType, VN_IndexCriterion& criterion);
    // Rebuilds the name index of the named fences from the graphics file; an element that cannot be read
    // is stepped over. Success, or the index file's code.
    vn_ret BuildPolygons();
    // Appends one field per named fence (text: the name; index: the Gr#), from the index, else from the
    // working copy; the working copy's code when neither lists them.
    vn_ret ListPolygons(std::vector<VN_Field>& out);
    // True while a half-built index that could not be dropped lies in file.
    bool HoldsHalfBuilt(const VN_IndexFile& file) const;

  private:
    // An index a failed build could not drop.
    struct Broken {
        const VN_IndexFile* file = nullptr;
        std::uint16_t recordType = 0;
        std::int32_t keyOffset = 0;  // the key part's record offset
        std::uint32_t partCount = 0;
        bool nameIndex = false;
    };

    bool IsBroken(const VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key,
                  bool nameIndex) const;
    void ForgetBroken(const VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key, bool nameIndex);
    // After a failed build: drops it, or remembers it as broken when that fails too.
    void DropFailedBuild(VN_IndexBuild& build, VN_IndexFile& file, std::uint16_t type,
                         const VN_ValueList& key, bool nameIndex);
    vn_ret RetryBroken(VN_IndexFile& file, std::uint16_t type, const VN_ValueList& key, bool nameIndex);
    // The key part of the field (none for -1); Refused as Build.
    static vn_ret MakeFieldKey(const VN_DbTable& table, std::int32_t field, VN_ValueList& key);
    vn_ret Fill(VN_IndexBuild& build, const VN_DbFormat& format, std::uint16_t recordType, std::int32_t field,
                VN_KeyValue* keyPart);

    VN_IndexFile& m_index;
    VN_IndexFile& m_workingCopy;
    const VN_NgfFile& m_records;
    VN_GraphicsFile& m_graphics;
    std::vector<Broken> m_broken;
};
