// CLineStyleTable: the line styles of a configuration: names from "<file>.stx", dash patterns from
// "<file>.stl", recorded as line-style definitions into a drawing device.
#pragma once

#include <string>

#include "VN_Doc/VN_Result.h"
#include "vn_support/CNameList.h"
#include "vn_support/CStrokeTable.h"

class CDrawDevice;

// Created, given its file, asked to Define into a device and dropped; the device keeps the definitions.
// Runs on the user-interface thread.
class CLineStyleTable {
  public:
    CLineStyleTable() : m_strokes(CStrokeCount::Entries) {}

    // The extension of path is replaced: "stx" names load first (their failure is returned: OpenFailed),
    // then the "stl" stroke table, whose result is returned. Refused (1) for a null path.
    vn_ret SetFile(const char* path);
    // Style 1 is solid ("SOLID", or the first name); entry k becomes style k + 2 named by line k + 1,
    // with advance (L, 0) and range (0, 0, L, L) for its pattern length L; entries without a name are
    // left out. Takes the device lock for the whole definition. Refused (1) for a null device, NotOpen
    // (12) when no pattern is loaded, else Success.
    vn_ret Define(CDrawDevice* device);

    const CNameList& GetNames() const { return m_names; }
    const CStrokeTable& GetStrokes() const { return m_strokes; }

  private:
    CNameList m_names;
    CStrokeTable m_strokes;
    std::string m_path;
};
