// Parsing of query expressions: the tokenizer (one pass over the text) and the tree builder (operator
// precedence with an operator and an operand stack per group level).
#include <cstring>
#include <string_view>
#include <vector>

#include "ExprOperators.h"
#include "query/CExprTree.h"

namespace {

constexpr std::string_view kWhiteSpace = "\n\t\f\r ";

bool IsWhiteSpace(char c) {
    return kWhiteSpace.find(c) != std::string_view::npos;
}

// The row of the operator that starts at `at`: the longest text, the first row among equally long ones;
// -1 when none starts there.
int OperatorAt(std::string_view text, std::size_t at) {
    constexpr std::string_view kFirstCharacters = "&|%><!=()\"";
    if (kFirstCharacters.find(text[at]) == std::string_view::npos) return -1;
    int best = -1;
    for (std::size_t row = 0; row < kExprSearchedRows; ++row) {
        const std::string_view op = kExprOperators[row].text;
        if (text.compare(at, op.size(), op) != 0) continue;
        if (best < 0 || op.size() > kExprOperators[static_cast<std::size_t>(best)].text.size())
            best = static_cast<int>(row);
    }
    return best;
}

// [begin, end) of text without white space at either end.
void TrimRange(std::string_view text, std::size_t& begin, std::size_t& end) {
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
}

// An operator node is valid with two children that are not operands (& and |) or that are both
// operands (comparisons).
bool ValidateNode(const ExprNode* node) {
    if (node == nullptr || node->left == nullptr || node->right == nullptr) return false;
    const bool leftOperand = node->left->type == kExprOperand;
    const bool rightOperand = node->right->type == kExprOperand;
    if (node->logical != 0) return !leftOperand && !rightOperand;
    return leftOperand && rightOperand;
}

}  // namespace

void CExprTree::PushOperator(ExprTokenType type, std::int32_t offset) {
    const ExprOperatorRow& row = ExprRowOf(type);
    ExprNode& node = m_nodes.emplace_back();
    node.type = row.type;
    node.precedence = row.precedence;
    node.op = row.text.data();
    node.logical = row.logical;
    node.offset = offset;
    m_tokens.push_back(&node);
}

void CExprTree::PushOperand(const CZEB_String& text, std::int32_t offset) {
    ExprNode& node = m_nodes.emplace_back();
    node.operand = text;
    node.offset = offset;
    m_tokens.push_back(&node);
}

bool CExprTree::Tokenize() {
    const std::string_view text(m_text);
    const auto offsetOf = [](std::size_t at) { return static_cast<std::int32_t>(at); };
    const auto operandOf = [&](std::size_t begin, std::size_t end) {
        return CZEB_String(text.data() + begin, static_cast<int>(end - begin));
    };
    std::int32_t depth = 0;
    std::size_t rest = 0;  // start of the text not yet tokenized
    std::size_t at = 0;
    while (at < text.size()) {
        const int row = OperatorAt(text, at);
        if (row < 0) {
            ++at;
            continue;
        }
        const ExprOperatorRow& op = kExprOperators[static_cast<std::size_t>(row)];
        if (op.type == kExprOpen && ++depth > kMaxDepth) {
            m_status = kExprSyntaxError;
            Fail(ExprFailure::TooDeep, offsetOf(at));
            return false;
        }
        if (op.type == kExprClose) --depth;
        std::size_t begin = rest;
        std::size_t end = at;
        TrimRange(text, begin, end);
        if (begin < end) PushOperand(operandOf(begin, end), offsetOf(begin));
        if (op.type == kExprQuote) {
            PushOperator(kExprQuote, offsetOf(at));
            const std::size_t close = text.find('"', at + 1);
            if (close == std::string_view::npos) {
                m_status = kExprSyntaxError;
                Fail(ExprFailure::UnclosedQuote, offsetOf(at));
                return false;
            }
            if (close == at + 1) {
                m_status = kExprSyntaxError;
                Fail(ExprFailure::EmptyQuote, offsetOf(at));
                return false;
            }
            // Quoted text stands as written: blanks and operator characters included.
            PushOperand(operandOf(at + 1, close), offsetOf(at + 1));
            PushOperator(kExprQuote, offsetOf(close));
            at = rest = close + 1;
            continue;
        }
        PushOperator(op.type, offsetOf(at));
        at = rest = at + op.text.size();
    }
    std::size_t begin = rest;
    std::size_t end = text.size();
    TrimRange(text, begin, end);
    if (text.substr(begin, end - begin).find(' ') != std::string_view::npos) {
        m_status = kExprSyntaxError;
        Fail(ExprFailure::BlankInLastOperand, offsetOf(begin));
        return false;
    }
    if (begin < end) PushOperand(operandOf(begin, end), offsetOf(begin));
    // These two fail without a status of their own.
    if (depth != 0) {
        Fail(ExprFailure::Unbalanced, offsetOf(text.size()));
        return false;
    }
    if (m_tokens.empty()) {
        Fail(ExprFailure::NoTokens, 0);
        return false;
    }
    return true;
}

// Builds the levels of one expression from the token queue, front to back: each "(" opens a level
// (one recursion, at most kMaxDepth deep), its ")" closes it.
class CExprTree::Builder {
  public:
    explicit Builder(CExprTree& tree) : m_tree(tree), m_tokens(tree.m_tokens) {}

    // One level; null on failure, with the status and the failure noted.
    ExprNode* Level() {
        if (m_next >= m_tokens.size()) return Failed(kExprNotParsed, ExprFailure::EmptyGroup, TextEnd());
        std::vector<ExprNode*> operators;
        std::vector<ExprNode*> operands;
        bool seen = false;  // an operator or a group
        const auto reduce = [&]() {
            ExprNode* op = operators.back();
            operators.pop_back();
            if (operands.size() < 2) {
                Failed(kExprSyntaxError, ExprFailure::MissingOperand, op->offset);
                return false;
            }
            op->right = operands.back();
            operands.pop_back();
            op->left = operands.back();
            operands.pop_back();
            operands.push_back(op);
            if (!ValidateNode(op)) {
                Failed(kExprSyntaxError, ExprFailure::InvalidNode, op->offset);
                return false;
            }
            return true;
        };
        const auto reduceAll = [&]() {
            while (!operators.empty())
                if (!reduce()) return false;
            return true;
        };
        while (m_next < m_tokens.size()) {
            ExprNode* token = m_tokens[m_next++];
            switch (token->type) {
                case kExprQuote:
                    break;
                case kExprOpen: {
                    ++m_depth;
                    ExprNode* group = Level();
                    --m_depth;
                    if (group == nullptr) return nullptr;
                    operands.push_back(group);
                    seen = true;
                    break;
                }
                case kExprClose:
                    if (!reduceAll()) return nullptr;
                    if (operands.size() != 1)
                        return Failed(kExprNotParsed, ExprFailure::GroupWithoutResult, token->offset);
                    if (m_depth == 0) m_closedOutermost = token->offset;
                    return operands.back();
                case kExprOperand:
                    operands.push_back(token);
                    break;
                default:
                    if (operators.empty()) {
                        seen = true;
                    } else if (token->precedence <= operators.back()->precedence) {
                        // Equal precedences group from the left.
                        while (!operators.empty() && token->precedence <= operators.back()->precedence)
                            if (!reduce()) return nullptr;
                    }
                    operators.push_back(token);
                    break;
            }
        }
        if (!reduceAll()) return nullptr;
        if (operands.size() != 1 || !seen)
            return Failed(kExprSyntaxError, ExprFailure::LeftoverOperands, TextEnd());
        m_tree.m_status = kExprSuccess;
        return operands.back();
    }

    // The offset of the ")" that ended the outermost level, or -1.
    std::int32_t ClosedOutermost() const { return m_closedOutermost; }

  private:
    ExprNode* Failed(ExprStatus status, ExprFailure reason, std::int32_t offset) {
        m_tree.m_status = status;
        m_tree.Fail(reason, offset);
        return nullptr;
    }
    std::int32_t TextEnd() const { return static_cast<std::int32_t>(m_tree.m_text.size()); }

    CExprTree& m_tree;
    const std::vector<ExprNode*>& m_tokens;
    std::size_t m_next = 0;
    std::int32_t m_depth = 0;
    std::int32_t m_closedOutermost = -1;
};

void CExprTree::BuildTree() {
    Builder builder(*this);
    ExprNode* root = builder.Level();
    // A ")" closing the outermost level ends the build early with the status unchanged (not 0): the
    // tokens after it were never read, so there is no tree.
    if (root != nullptr && m_status != kExprSuccess)
        Fail(ExprFailure::ClosedEarly, builder.ClosedOutermost());
    m_root = m_status == kExprSuccess ? root : nullptr;
}
