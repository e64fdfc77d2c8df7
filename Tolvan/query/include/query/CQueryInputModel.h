// CQueryInputModel: the query input prompt without its window. It words the sentence that says which
// field of which record type is matched and how, and runs the live search: the distinct values of the
// field that match what the user has typed so far, for the prompt's list. The prompt dialog shows it.
#pragma once

#include <cstdint>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Criterion.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc/VN_ValueList.h"
#include "query/CRecordCodePage.h"

class VN_DbFormat;
class VN_Document;

// Texts in and out are ANSI; the model converts once into the records' page for the key and once back
// for each row. The document and the format are not owned and must outlive the model. User-interface
// thread only.
class CQueryInputModel {
  public:
    // op: the comparison as mapped for the field on the left.
    CQueryInputModel(VN_Document& document, const VN_DbFormat& format, std::uint32_t recordType,
                     std::int32_t field, VN_CompareOp op);

    // Lower case, a capital first letter and after each "_", and every blank or "_" shown as "_":
    // POLE_TYPE becomes Pole_Type, "POLE TYPE" becomes Pole_type.
    static void FormatFieldName(CZEB_String& text);
    // "equal to" ... "containing" for the codes 1 to 8; empty for any other code.
    static CZEB_String GetOperatorName(std::uint32_t op);
    // "Please define data to match the Height field in Pole records.  Poles with Heights greater than
    // the defined data will be matched."
    CZEB_String GetPromptText() const;

    // False when the field's type has no key kind: the model then never searches.
    bool CanSearch() const { return m_hasKey; }
    // The live search for the edit's text. "{No Data}" stands for the empty value: text is then emptied,
    // as the edit must be, and every value is listed. An empty text lists every value, and on a text
    // field "equal to" lists the values that begin with the text; otherwise the prompt's comparison
    // applies. One record per distinct value.
    void UpdateMatches(CZEB_String& text);
    // A pick in the list: text becomes the row's text and the search runs again.
    void Pick(std::uint32_t row, CZEB_String& text);

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_criterion.GetResults().size()); }
    // "%ld item(s)." with the count.
    CZEB_String GetCountText() const;
    // Row 0 is the value found last. A value that cannot be read, or is empty, shows as "{No Data}";
    // a row past the count is empty.
    CZEB_String GetRowText(std::uint32_t row) const;

  private:
    VN_Document& m_document;
    const VN_DbFormat& m_format;
    const std::uint32_t m_recordType;
    const std::int32_t m_field;
    const VN_CompareOp m_op;
    const CRecordCodePage m_codePage;
    bool m_hasKey = false;
    bool m_stringKey = false;
    VN_IndexCriterion m_criterion;  // its results: the records of the last search
};
