// The comparison search of a query run: operands classified and looked up, operators mirrored for a
// field on the right, typed keys made from literals or the prompt's answer, and index searches whose
// records are kept in the chosen polygons.
#include "query/CQuerySearch.h"

#include <algorithm>
#include <memory>

#include "QueryFieldKey.h"
#include "VN_Doc/VN_Criterion.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "kernel/AnsiCase.h"

namespace {

// An operand equal to either of these texts stands for a value that EvaluateLeaf asks the prompt
// for when the comparison is run.
constexpr const char* kUserInput = "[_USER_INPUT_]";
constexpr const char* kUserSelect = "[User_Select]";

}  // namespace

CQuerySearch::CQuerySearch(VN_Document& document, const VN_DbFormat& format, CQueryStatusSink* status,
                           CQueryPrompt* prompt)
    : m_document(document),
      m_format(format),
      m_status(status),
      m_prompt(prompt),
      m_codePage(CRecordCodePage::Of(document)) {}

// The prompt markers are bracketed like field names, so they are tested first; in the other order
// "[User_Select]" would be looked up as a field.
QueryOperandClass CQuerySearch::ClassifyOperand(const CZEB_String& operand) {
    if (operand == kUserInput || operand == kUserSelect) return kQueryPrompt;
    const int length = operand.GetLength();
    // The length test keeps GetAt off an empty operand, which counts as a literal. A lone "[" is a
    // literal too, since its last character is not "]".
    if (length > 0 && operand.GetAt(0) == '[' && operand.GetAt(length - 1) == ']') return kQueryField;
    return kQueryLiteral;
}

// Returns the number of the first field whose name matches without regard to case, or -1 when the
// record type has no table or no field matches.
std::int32_t CQuerySearch::FindField(const CZEB_String& operand) const {
    const VN_DbTable* table = QueryTableOf(m_format, m_recordType);
    if (table == nullptr) return -1;
    // Trim changes the string it is called on, so the brackets come off a copy; a null text
    // becomes an empty name.
    CZEB_String name(operand.GetString() != nullptr ? operand.GetString() : "");
    name.Trim('[', 0);
    name.Trim(']', 1);
    const std::uint32_t count = table->GetFieldCount();
    // Field numbers run from 1 to count inclusive, so 0 is never a valid answer and SetKeyValue
    // refuses anything below 1.
    for (std::uint32_t n = 1; n <= count; ++n) {
        const char* fieldName = table->GetFieldName(n);
        if (fieldName != nullptr && kernel::_stricmp(fieldName, name.GetString()) == 0)
            return static_cast<std::int32_t>(n);
    }
    return -1;
}

// The search reads every comparison as field, operator, key. With the field on the right the
// ordering operators are therefore mirrored: 5 < [Depth] is searched as Depth greater than 5, and
// 5 >= [Depth] as Depth less than or equal to 5. Equality and inequality read the same both ways.
VN_CompareOp CQuerySearch::MapOperator(const ExprNode& node, bool fieldOnLeft) {
    switch (node.type) {
        case kExprEqual:
            return VN_OpEqual;
        case kExprNotEqual:
            return VN_OpNotEqual;
        case kExprLess:
            return fieldOnLeft ? VN_OpLess : VN_OpGreater;
        case kExprLessEqual:
            return fieldOnLeft ? VN_OpLessOrEqual : VN_OpGreaterOrEqual;
        case kExprGreater:
            return fieldOnLeft ? VN_OpGreater : VN_OpLess;
        case kExprGreaterEqual:
            return fieldOnLeft ? VN_OpGreaterOrEqual : VN_OpLessOrEqual;
        case kExprContains:
            return VN_OpContaining;  // the field's value contains the other operand, on either side
        default:
            return VN_OpAll;  // no comparison node
    }
}

bool CQuerySearch::SetKeyValue(VN_ValueList& values, std::int32_t field, const CZEB_String& text) const {
    const VN_DbTable* table = QueryTableOf(m_format, m_recordType);
    if (table == nullptr || field < 1) return false;
    const std::unique_ptr<VN_KeyValue> key =
        MakeQueryFieldKey(table->GetField(static_cast<std::uint32_t>(field)), field, text.GetString());
    // The key is null for a field type that has no key kind; such a field cannot be compared, and
    // the whole comparison fails.
    return key != nullptr && values.Add(*key) != 0;
}

bool CQuerySearch::BuildFieldIndex(std::int32_t field) {
    Show(kQueryBuildingIndex);
    if (m_document.BuildFieldIndex(&m_format, static_cast<std::uint32_t>(m_recordType), field) !=
        vn_ret::Success) {
        Show(kQueryFailedIndexBuild);
        return false;
    }
    return true;
}

// Runs one comparison and appends its records to out. True with nothing appended is a valid
// result; false means the comparison could not be carried out.
bool CQuerySearch::EvaluateLeaf(const CZEB_String& left, const ExprNode& node, const CZEB_String& right,
                                std::vector<std::uint32_t>& out) {
    const QueryOperandClass leftClass = ClassifyOperand(left);
    const QueryOperandClass rightClass = ClassifyOperand(right);
    const bool fieldOnLeft = leftClass == kQueryField;
    // Literals and prompts among themselves select nothing, and nothing is asked.
    if (!fieldOnLeft && rightClass != kQueryField) return true;
    // One side has to supply a fixed key value, so a comparison of two fields is refused.
    if (fieldOnLeft && rightClass == kQueryField) return false;
    const std::int32_t field = FindField(fieldOnLeft ? left : right);
    if (field < 0) {
        Show(kQueryFailedIndexRetrieve);
        return false;
    }
    // The index is built before the prompt is used, so a failed build ends the comparison without
    // asking the user anything.
    if (!BuildFieldIndex(field)) return false;
    Show(kQueryProcessing);
    const VN_CompareOp op = MapOperator(node, fieldOnLeft);

    // The side that is not the field supplies the value. If it is a prompt marker, AskValue gets
    // this string to put the answer in, and a false return from it ends the comparison.
    CZEB_String value = fieldOnLeft ? right : left;
    if ((fieldOnLeft ? rightClass : leftClass) == kQueryPrompt) {
        if (m_prompt == nullptr) return false;
        const CQueryPromptRequest request{m_document, m_format, static_cast<std::uint32_t>(m_recordType),
                                          field, op};
        if (!m_prompt->AskValue(request, value)) return false;
    }
    // Typed and written values are ANSI alike; keys are in the page the records decode to.
    VN_ValueList values;
    if (!SetKeyValue(values, field, m_codePage.KeyFromAnsi(value))) return false;
    // The operator travels with the key. Element 0 exists because SetKeyValue has just succeeded
    // on an empty list.
    values.GetAt(0)->SetOperator(op);
    VN_IndexCriterion criterion;
    criterion.SetValues(values);
    criterion.SetDistinct(0);
    return Collect(criterion, out);
}

bool CQuerySearch::FindAll(std::vector<std::uint32_t>& out) {
    // No field is compared here, so -1 is passed in place of a field number.
    if (!BuildFieldIndex(-1)) return false;
    Show(kQueryProcessing);
    VN_IndexCriterion criterion;  // no value: every record of the type
    return Collect(criterion, out);
}

// On failure the closing status follows any more specific one already shown, such as a failed
// index build.
bool CQuerySearch::Search(bool findAll, std::vector<std::uint32_t>& out) {
    const bool found = findAll ? FindAll(out) : Evaluate(out) == kExprSuccess;
    if (!found) Show(kQueryCompleteFailed);
    return found;
}

// Appends to out and leaves what earlier searches put there in place and in order. If out holds 9,
// 4 and the search finds 7, 2, out ends as 9, 4, 2, 7.
bool CQuerySearch::Collect(VN_IndexCriterion& criterion, std::vector<std::uint32_t>& out) {
    if (m_document.SearchFieldIndex(&m_format, static_cast<std::uint32_t>(m_recordType), criterion) !=
        vn_ret::Success)
        return false;
    const std::size_t first = out.size();
    const std::vector<std::uint32_t>& found = criterion.GetResults();
    if (m_entire) {
        out.insert(out.end(), found.begin(), found.end());
    } else {
        Show(kQueryProcessingPolygons);
        // With m_entire false, a record needs a polygon that contains it. An empty polygon list
        // therefore keeps nothing, and the search still succeeds.
        for (const std::uint32_t ngr : found)
            for (const VN_Field& polygon : m_polygons)
                if (m_document.IsNgrInPolygon(polygon.GetIndex(), ngr) == 1) out.push_back(ngr);
    }
    // Sorting starts at the old end of out, so only the records of this search are put in
    // ascending order.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    return true;
}

// The status sink is optional; without one the search runs silently.
void CQuerySearch::Show(QueryStatus status) {
    if (m_status != nullptr) m_status->SetStatus(status);
}
