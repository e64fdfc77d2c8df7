// The expression page's entries, insertions and check.
#include "query/wizard/CQueryExpressionRules.h"

#include <algorithm>
#include <cstring>

#include "VN_Doc/VN_DbFormat.h"
#include "kernel/AnsiCase.h"
#include "query/CExprTree.h"
#include "query/CQueryFile.h"
#include "query/wizard/QueryWizardKeys.h"

namespace {

// Names equal but for case are ordered by exact comparison, because std::sort would otherwise
// leave their order open.
bool ListOrder(const std::string& a, const std::string& b) {
    const int blind = kernel::_stricmp(a.c_str(), b.c_str());
    return blind != 0 ? blind < 0 : a < b;
}

// An operand's brackets: the text inside when it names a field ("[" first, "]" last, every bracket at
// either end stripped), nothing for a literal; false for one bracket in place without the other.
bool FieldOfOperand(const std::string& operand, std::string& field, bool& isField) {
    // Both searches find the first bracket of their kind. In "[Name]" they give 0 and 5 in a text
    // of 6, a field; "12" has neither, a literal; "[Name" and "[A]B]" have only the opening one in
    // place and are refused.
    const size_t open = operand.find('[');
    const size_t close = operand.find(']');
    const bool openFirst = open == 0;
    const bool closeLast = close != std::string::npos && close + 1 == operand.size();
    isField = openFirst && closeLast;
    if (openFirst != closeLast) return false;
    if (!isField) return true;
    const size_t first = operand.find_first_not_of("[]");
    const size_t last = operand.find_last_not_of("[]");
    // Empty when the operand holds nothing but brackets, as "[]" does.
    field = first == std::string::npos ? std::string() : operand.substr(first, last - first + 1);
    return true;
}

}  // namespace

const std::vector<std::string>& CQueryExpressionRules::OperatorEntries() {
    // Built and sorted once, on the first call, and shared from then on. In each entry the tab
    // parts the operator from its description, and OperatorInsertion depends on that.
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> list = {"=\tEqual",        "!=\tNot-equal",
                                         "<\tLess than",    "<=\tLess than, equal",
                                         ">\tGreater than", ">=\tGreater than, equal",
                                         "(\tLeft paren",   ")\tRight paren",
                                         "&\tAND",          "|\tOR",
                                         "%\tCONTAINS"};
        std::sort(list.begin(), list.end(), ListOrder);
        return list;
    }();
    return entries;
}

std::string CQueryExpressionRules::OperatorInsertion(std::string_view entry) {
    const size_t end = entry.find_first_of(" \t\r\n\v\f");
    // Cuts the entry at its first white space: "<=\tLess than, equal" gives " <=". An entry
    // without any is taken whole.
    return " " + std::string(entry.substr(0, end));
}

std::string CQueryExpressionRules::OperandInsertion(std::string_view entry) {
    // The brackets mark the text as a field for Check; the space parts it from what stands before
    // it.
    return " [" + std::string(entry) + "]";
}

// Fills the list that Check compares field names with, so it must run first. The old list is
// cleared before the tests, and a failed call therefore leaves no operands at all.
bool CQueryExpressionRules::LoadOperands() {
    m_operands.clear();
    const std::string dbf = query_keys::Text(m_query, CQueryFile::kDbf);
    const std::int32_t type = query_keys::RecordType(m_query);
    if (dbf.empty() || type < 0) return false;
    VN_DbFormat format;
    // A type above 16 bits is not looked up, as the cast below would turn it into a different one.
    if (type <= 0xFFFF && query_keys::LoadFormat(dbf, format)) {
        const VN_DbTable& table = format.GetTable(static_cast<std::uint16_t>(type));
        for (std::uint32_t n = 1; n <= table.GetFieldCount(); ++n)
            if (const char* name = table.GetFieldName(n)) m_operands.emplace_back(name);
        std::sort(m_operands.begin(), m_operands.end(), ListOrder);
    }
    // Put in after the sort so that it stays on top, and present even when the format could not be
    // loaded.
    m_operands.insert(m_operands.begin(), kUserSelect);
    return true;
}

// Accepts an expression when it parses and each bracketed operand names a known field. Literals
// are not looked up.
bool CQueryExpressionRules::Check(std::string_view expression) const {
    CExprTree tree;
    if (tree.SetExpression(std::string(expression).c_str()) != kExprSuccess) return false;
    // True starts the walk at the first operand and false moves on; an empty operand ends it.
    for (CZEB_String operand = tree.GetNextOperand(true); !operand.IsEmpty();
         operand = tree.GetNextOperand(false)) {
        std::string field;
        bool isField = false;
        if (!FieldOfOperand(operand.GetString(), field, isField)) return false;
        // The match is exact, so case counts here although the list is sorted without regard to
        // it: "[name]" is refused when the list has "Name".
        if (isField && std::find(m_operands.begin(), m_operands.end(), field) == m_operands.end())
            return false;
    }
    return true;
}

std::string CQueryExpressionRules::Expression() const {
    return query_keys::Text(m_query, CQueryFile::kExpression);
}

// Stores the text as given; Check is a separate call, so an expression it would refuse can be
// stored too.
void CQueryExpressionRules::SetExpression(const std::string& text) {
    query_keys::SetText(m_query, CQueryFile::kExpression, text);
}
