// CExprTree: the parser and evaluator of query expressions such as [POLE_TYPE] = WOOD & ([HEIGHT] >= 40 |
// [HEIGHT] < 10). The tree knows nothing of records: each comparison goes to EvaluateLeaf, which a query
// run overrides with an index search, and & and | combine the sorted record lists of their subtrees.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_String.h"

// Token types. 0 and 1 are the logical operators, 2 to 8 the comparisons.
enum ExprTokenType : std::int32_t {
    kExprAnd = 0,           // &
    kExprOr = 1,            // |
    kExprContains = 2,      // %
    kExprGreater = 3,       // >
    kExprLess = 4,          // <
    kExprGreaterEqual = 5,  // >=
    kExprLessEqual = 6,     // <=
    kExprEqual = 7,         // =
    kExprNotEqual = 8,      // !=
    kExprOpen = 9,          // (
    kExprClose = 10,        // )
    kExprQuote = 11,        // "
    kExprOperand = 12,
};

enum ExprStatus : std::int32_t {
    kExprSuccess = 0,
    kExprSyntaxError = 1,
    kExprOutOfMemory = 2,
    kExprNotParsed = 3,  // also: evaluation failed
};

// Why the last SetExpression failed, with the byte offset in the text where it was found (for tests
// and diagnostics).
enum class ExprFailure : std::int32_t {
    None,
    EmptyText,
    OutOfMemory,
    UnclosedQuote,       // at the opening quote
    EmptyQuote,          // at the opening quote
    BlankInLastOperand,  // at the operand
    TooDeep,             // at the "(" that opens more than kMaxDepth groups
    Unbalanced,          // at the end of the text
    NoTokens,            // white space only
    EmptyGroup,          // a group level began with nothing left to read
    MissingOperand,      // at the operator that lacks an operand
    InvalidNode,         // at the operator whose operands do not fit it
    GroupWithoutResult,  // at the ")" that does not close exactly one node
    LeftoverOperands,    // at the end: a lone operand, or operands without operator
    ClosedEarly,         // at the ")" that closed the outermost level before the end
};

// One token, and once built one node of the tree. Operator fields come from the operator table; an
// operand node (the type every operand token has) carries its text and has no children.
struct ExprNode {
    ExprTokenType type = kExprOperand;
    std::int32_t precedence = 0;
    const char* op = "NULL";  // the table's text, never null
    std::int32_t logical = 0;
    CZEB_String operand;  // empty for operators
    ExprNode* right = nullptr;
    ExprNode* left = nullptr;
    std::int32_t offset = 0;  // of the token in the expression text
};

// One expression per SetExpression; a tree may be given another expression afterwards. The nodes belong
// to the tree and live until the next SetExpression or Clear; pointers to them (GetRoot, the node passed
// to EvaluateLeaf) are valid until then. Used on one thread at a time.
class CExprTree {
  public:
    // The deepest nesting of groups the parser accepts; one more "(" is a syntax error. Building recurses
    // once per level, evaluation not at all, so no expression can exhaust the stack.
    static constexpr std::int32_t kMaxDepth = 256;

    CExprTree() = default;
    CExprTree(const CExprTree&) = delete;
    CExprTree& operator=(const CExprTree&) = delete;
    virtual ~CExprTree();

    // Parses the text: the status becomes 3, any previous expression is dropped, then an empty (or null)
    // text gives 1; otherwise the text is tokenized and built. Returns the new status; on any status
    // but 0 there is no tree.
    ExprStatus SetExpression(const char* text);
    // With status 0 evaluates the tree and APPENDS its records to out (0, or 3 when a comparison or a
    // combination failed); otherwise returns the status and calls nothing. The status is not changed.
    ExprStatus Evaluate(std::vector<std::uint32_t>& out);

    // One comparison: append the records that satisfy it to out, ascending, and return true, or return
    // false to fail the whole evaluation. Called left to right in text order. The base appends nothing.
    virtual bool EvaluateLeaf(const CZEB_String& left, const ExprNode& node, const CZEB_String& right,
                              std::vector<std::uint32_t>& out);
    // & appends the intersection, | the union of two ascending lists taken as multisets (a number twice
    // in both stays twice; the union keeps the larger count); other nodes append nothing. True.
    virtual bool Combine(const std::vector<std::uint32_t>& left, const ExprNode& node,
                         const std::vector<std::uint32_t>& right, std::vector<std::uint32_t>& out);

    // The operand texts in text order, quoted ones included, one per call; restart goes back to the
    // first. An empty text after the last. The cursor belongs to this tree.
    CZEB_String GetNextOperand(bool restart);

    // Drops the nodes, the text and the token queue; the status stays.
    void Clear();

    ExprStatus GetStatus() const { return m_status; }
    const ExprNode* GetRoot() const { return m_root; }
    ExprFailure GetFailure() const { return m_failure; }
    std::int32_t GetFailureOffset() const { return m_failureOffset; }

  private:
    class Builder;

    bool Tokenize();
    void PushOperator(ExprTokenType type, std::int32_t offset);
    void PushOperand(const CZEB_String& text, std::int32_t offset);
    void BuildTree();
    // Notes the first failure of the current expression; the status is set by the caller.
    void Fail(ExprFailure reason, std::int32_t offset);
    bool EvaluateNode(const ExprNode* node, std::vector<std::uint32_t>& out);

    std::string m_text;  // private copy of the expression
    ExprStatus m_status = kExprNotParsed;
    ExprNode* m_root = nullptr;
    std::deque<ExprNode> m_nodes;     // every node of the expression, in creation order
    std::vector<ExprNode*> m_tokens;  // the token queue, in text order
    std::size_t m_nextOperand = 0;    // GetNextOperand's cursor into m_tokens
    ExprFailure m_failure = ExprFailure::None;
    std::int32_t m_failureOffset = -1;
};

// Whether the node is a comparison of two operands (both children operand nodes).
bool IsExprComparison(const ExprNode& node);
