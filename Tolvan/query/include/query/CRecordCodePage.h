// The code page chain between the user's texts and record texts. Records store OEM texts and decode
// them as OEM, or as ANSI when the program-wide "ANSIFonts" is set; field indexes hold the decoded
// texts. The user types and reads ANSI (Windows-1252). Every crossing converts exactly once: user text
// and query literals become keys in the decoded page, decoded texts become ANSI for display. The query
// search, the input prompt, the report cells and the browse windows share it.
#pragma once

#include <string>

#include "TolvanCore/CZEB_String.h"

class VN_Document;

// A value; safe to copy and to use from any thread.
class CRecordCodePage {
  public:
    explicit CRecordCodePage(bool recordsDecodeToAnsi) : m_ansi(recordsDecodeToAnsi) {}
    // The page the document's records decode to.
    static CRecordCodePage Of(VN_Document& document);

    bool DecodesToAnsi() const { return m_ansi; }
    // A search key from an ANSI text.
    CZEB_String KeyFromAnsi(const CZEB_String& ansi) const;
    // An ANSI text for display from a decoded record text.
    CZEB_String AnsiFromRecord(const CZEB_String& record) const;
    // The same, in place.
    void AnsiFromRecordInPlace(std::string& record) const;

  private:
    bool m_ansi;
};
