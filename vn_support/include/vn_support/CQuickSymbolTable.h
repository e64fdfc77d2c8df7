// CQuickSymbolTable: the quick symbols of a configuration: names from "<file>.qsx", drawings from
// "<file>.qsy", recorded as symbols into a drawing device (quick symbol i is symbol i and symbol -i).
#pragma once

#include <string>

#include "VN_Doc/VN_Result.h"
#include "vn_support/CNameList.h"
#include "vn_support/CStrokeTable.h"

class CDrawDevice;

// Created, given its file, asked to Define into a device and dropped. Runs on the user-interface thread.
class CQuickSymbolTable {
  public:
    static constexpr double kSymbolSize = 64.0;  // every quick symbol's range is (0, 0, 64, 64)

    CQuickSymbolTable() : m_strokes(CStrokeCount::Entries) {}

    // As CLineStyleTable::SetFile with "qsx" and "qsy".
    vn_ret SetFile(const char* path);
    // Entry i becomes symbol i (and, for i != 0, symbol -i) with origin (a0, a1), named "FS" for entry 0,
    // else by line i - 1, else "????". Replaces any symbol of those numbers. Takes the device lock.
    // Refused (1) for a null device, NotOpen (12) when nothing is loaded, else Success.
    vn_ret Define(CDrawDevice* device);

    const CNameList& GetNames() const { return m_names; }
    const CStrokeTable& GetStrokes() const { return m_strokes; }

  private:
    void DefineOne(CDrawDevice& device, int32_t number, uint32_t entry, const CPoint& origin,
                   const char* name);

    CNameList m_names;
    CStrokeTable m_strokes;
    std::string m_path;
};
