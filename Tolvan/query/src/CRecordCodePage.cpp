// The conversions of CRecordCodePage, through the fixed code page tables of the kernel.
#include "query/CRecordCodePage.h"

#include "VN_Doc/VN_Document.h"
#include "kernel/CodePage.h"

// Converts texts between ANSI and the page of a document's records, with one flag, read from the
// document by Of, deciding whether anything is converted at all.
CRecordCodePage CRecordCodePage::Of(VN_Document& document) {
    return CRecordCodePage(document.GetNgfFile().GetAnsiTexts());
}

CZEB_String CRecordCodePage::KeyFromAnsi(const CZEB_String& ansi) const {
    CZEB_String key(ansi.GetString() != nullptr ? ansi.GetString() : "");
    if (!m_ansi) key.AnsiToOem();
    return key;
}

CZEB_String CRecordCodePage::AnsiFromRecord(const CZEB_String& record) const {
    CZEB_String text(record.GetString() != nullptr ? record.GetString() : "");
    if (!m_ansi) text.OemToAnsi();
    return text;
}

void CRecordCodePage::AnsiFromRecordInPlace(std::string& record) const {
    if (m_ansi) return;
    // Going through unsigned char keeps bytes from 0x80 up from turning negative where char is
    // signed.
    for (char& c : record)
        c = static_cast<char>(kernel::OemToAnsiChar(static_cast<unsigned char>(c)));
}
