// The conversions of CRecordCodePage, through the fixed code page tables of the core string.
#include "query/CRecordCodePage.h"

#include "VN_Doc/VN_Document.h"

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
