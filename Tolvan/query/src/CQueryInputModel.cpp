// The input prompt's sentence and live search over the field index of the prompted field.
#include "query/CQueryInputModel.h"

#include <memory>
#include <string>

#include "QueryFieldKey.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_Field.h"
#include "kernel/AnsiCase.h"
#include "kernel/StringTable.h"
#include "query/QueryStrings.h"

namespace {

CZEB_String Resource(std::uint32_t id) {
    return CZEB_String(kernel::LoadResString(id).c_str());
}

// Always yields a definition: an unknown record type or a field number below 1 gives the zero one,
// so callers need no null test.
const VN_FieldDef& FieldDefOf(const VN_DbFormat& format, std::uint32_t recordType, std::int32_t field) {
    const VN_DbTable* table = QueryTableOf(format, static_cast<std::int32_t>(recordType));
    if (table == nullptr || field < 1) return VN_FieldDef::Zero();
    return table->GetField(static_cast<std::uint32_t>(field));
}

}  // namespace

CQueryInputModel::CQueryInputModel(VN_Document& document, const VN_DbFormat& format, std::uint32_t recordType,
                                   std::int32_t field, VN_CompareOp op)
    : m_document(document),
      m_format(format),
      m_recordType(recordType),
      m_field(field),
      m_op(op),
      m_codePage(CRecordCodePage::Of(document)) {
    const VN_FieldDef& def = FieldDefOf(format, recordType, field);
    m_hasKey = QueryFieldHasKey(def);
    // A trial key with empty text, made only to learn whether the field's keys are strings.
    // UpdateMatches uses the answer to pick its operator.
    const std::unique_ptr<VN_KeyValue> key = MakeQueryFieldKey(def, field, "");
    m_stringKey = key != nullptr && key->GetKeyKind() == VN_KeyString;
}

// Capitalises each part between underscores. "PIPE_TYPE" becomes "pipe_type", then "Pipe Type",
// and the last loop puts the underscore back, giving "Pipe_Type". A space already in the name also
// ends as an underscore, but the letter after it stays small.
void CQueryInputModel::FormatFieldName(CZEB_String& text) {
    text.MakeLower();
    const int length = text.GetLength();
    if (length > 0)
        text.SetAt(0, static_cast<char>(kernel::AnsiToUpper(static_cast<unsigned char>(text[0]))));
    for (int i = 0; i < length; ++i) {
        if (text[i] != '_') continue;
        text.SetAt(i, ' ');
        if (i + 1 < length)
            text.SetAt(i + 1,
                       static_cast<char>(kernel::AnsiToUpper(static_cast<unsigned char>(text[i + 1]))));
    }
    for (int i = 0; i < length; ++i)
        if (text[i] == ' ') text.SetAt(i, '_');
}

// The names must stand in the string table in the order of the operators, since the id is the
// first name's id plus the distance from VN_OpEqual. An operator outside the range gives an empty
// name.
CZEB_String CQueryInputModel::GetOperatorName(std::uint32_t op) {
    if (op < VN_OpEqual || op > VN_OpContaining) return CZEB_String();
    return Resource(QueryStrings::kFirstOperatorName + op - VN_OpEqual);
}

CZEB_String CQueryInputModel::GetPromptText() const {
    const VN_DbTable* table = QueryTableOf(m_format, static_cast<std::int32_t>(m_recordType));
    CZEB_String type(table != nullptr ? table->GetName() : "");
    const char* fieldName =
        table != nullptr && m_field > 0 ? table->GetFieldName(static_cast<std::uint32_t>(m_field)) : nullptr;
    CZEB_String field(fieldName != nullptr ? fieldName : "");
    FormatFieldName(type);
    FormatFieldName(field);
    const std::string sentence = kernel::LoadResString(QueryStrings::kPromptSentence);
    CZEB_String text;
    // The arguments must keep the order and number of the placeholders in the sentence resource;
    // field and type each appear twice.
    text.Format(sentence.c_str(), field.GetString(), type.GetString(), type.GetString(), field.GetString(),
                GetOperatorName(m_op).GetString());
    return text;
}

// Turns the text into a key, searches the field index and leaves the finds in m_criterion, from
// which the rows and the count are read. A field without a key leaves everything as it is.
void CQueryInputModel::UpdateMatches(CZEB_String& text) {
    if (!m_hasKey) return;
    // The edit empties at once, and its change runs the search for the empty text.
    if (text == Resource(QueryStrings::kNoData)) text = "";
    // Empty text lists everything. An equality search on a string field is widened to a prefix
    // search, so typing "ma" can already show "main"; other operators are used as they are.
    VN_CompareOp op = m_op;
    if (text.IsEmpty())
        op = VN_OpAll;
    else if (m_stringKey && m_op == VN_OpEqual)
        op = VN_OpBeginsWith;
    // The typed text is ANSI while the index holds the records' code page, so it is converted
    // before the key is made.
    const CZEB_String key = m_codePage.KeyFromAnsi(text);
    const std::unique_ptr<VN_KeyValue> value =
        MakeQueryFieldKey(FieldDefOf(m_format, m_recordType, m_field), m_field, key.GetString());
    value->SetOperator(op);
    VN_ValueList values;
    values.Add(*value);
    m_criterion.SetValues(values);
    m_criterion.SetDistinct(1);
    // The criterion is kept from one search to the next, so the earlier finds have to go before
    // the new ones are collected.
    m_criterion.ClearResults();
    // What the search collected is shown whatever its result.
    (void)m_document.SearchFieldIndex(&m_format, m_recordType, m_criterion);
}

void CQueryInputModel::Pick(std::uint32_t row, CZEB_String& text) {
    // The row's text must be read first, because the search replaces the results that the row
    // number refers to.
    text = GetRowText(row);
    UpdateMatches(text);
}

CZEB_String CQueryInputModel::GetCountText() const {
    const std::string format = kernel::LoadResString(QueryStrings::kItemCount);
    CZEB_String text;
    text.Format(format.c_str(), static_cast<long>(GetCount()));
    return text;
}

// Rows run backwards through the results: with five found, row 0 reads index 4 and row 4 reads
// index 0. A row past the end gives an empty text.
CZEB_String CQueryInputModel::GetRowText(std::uint32_t row) const {
    const std::vector<std::uint32_t>& found = m_criterion.GetResults();
    if (row >= found.size()) return CZEB_String();
    const std::uint32_t ngr = found[found.size() - 1 - row];
    VN_Field value;
    CZEB_String text;
    if (m_document.GetNgrField(ngr, static_cast<std::uint32_t>(m_field), value, &m_format) == vn_ret::Success)
        (void)value.Format(text, false);
    // A failed read and an empty value look the same in the list. When such a row is picked,
    // UpdateMatches turns this text back into the empty one.
    if (text.IsEmpty()) return Resource(QueryStrings::kNoData);
    return m_codePage.AnsiFromRecord(text);
}
