// The rules of the Query Wizard's expression page (CQW_3): the operand and operator entries, the texts
// their insertion puts into the expression, and the check that makes the expression valid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CQueryFile;

class CQueryExpressionRules {
  public:
    // The entry that stands for a value the user picks when the query runs.
    static constexpr const char* kUserSelect = "User_Select";

    // `query` must outlive the rules.
    explicit CQueryExpressionRules(CQueryFile& query) : m_query(query) {}

    // The operator entries, "op\tname", in the list's sorted order.
    static const std::vector<std::string>& OperatorEntries();
    // " op": the operator of an entry (its text up to the first white space) after a blank.
    static std::string OperatorInsertion(std::string_view entry);
    // " [entry]".
    static std::string OperandInsertion(std::string_view entry);

    // Fills the operands from "Dbf" and "Record #": the record type's field names sorted as the list
    // sorts them (ANSI case ignored, then bytes), with "User_Select" first. False, and no operands,
    // without "Dbf" or a "Record #" of 0 or more (no check is made then); a format that cannot be
    // loaded still gives "User_Select" alone.
    bool LoadOperands();
    const std::vector<std::string>& Operands() const { return m_operands; }

    // Whether the expression parses and every bracketed operand names an entry exactly, case included.
    // A literal holds no "[" first and no "]" last; a field has both; one without the other is invalid.
    bool Check(std::string_view expression) const;

    std::string Expression() const;               // "Expression"; empty when absent
    void SetExpression(const std::string& text);  // "Expression"

  private:
    CQueryFile& m_query;
    std::vector<std::string> m_operands;
};
