// CExprTree's life cycle and evaluation: the expression's text and nodes, the walk that hands each
// comparison to EvaluateLeaf and combines the lists of & and |, and the operand cursor.
#include "query/CExprTree.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "TolvanCore/CZEB_Exception.h"

// Turns an expression's text into nodes and evaluates them to a list of 32-bit numbers.
// SetExpression must succeed before Evaluate does any work; until then Evaluate just returns the
// stored status. The walk passes each node whose two children are operands to EvaluateLeaf as one
// unit, and joins the lists of other nodes in Combine. Failure details outlive the clearing of a
// failed expression.
bool IsExprComparison(const ExprNode& node) {
    return node.left != nullptr && node.right != nullptr && node.left->type == kExprOperand &&
           node.right->type == kExprOperand;
}

CExprTree::~CExprTree() = default;

ExprStatus CExprTree::SetExpression(const char* text) {
    m_status = kExprNotParsed;
    m_failure = ExprFailure::None;
    m_failureOffset = -1;
    Clear();
    if (text == nullptr || *text == '\0') {
        m_status = kExprSyntaxError;
        Fail(ExprFailure::EmptyText, 0);
        return m_status;
    }
    try {
        m_text = text;
        if (Tokenize()) BuildTree();
    } catch (const std::bad_alloc&) {
        m_status = kExprOutOfMemory;
        Fail(ExprFailure::OutOfMemory, 0);
    } catch (const CZEB_MemoryException&) {
        m_status = kExprOutOfMemory;
        Fail(ExprFailure::OutOfMemory, 0);
    }
    // Drops a half-built tree, while m_status and the recorded failure stay readable because Clear
    // touches neither.
    if (m_status != kExprSuccess) Clear();
    return m_status;
}

ExprStatus CExprTree::Evaluate(std::vector<std::uint32_t>& out) {
    if (m_status != kExprSuccess) return m_status;
    // A failed walk leaves m_status at success, so the same tree can be evaluated again.
    return EvaluateNode(m_root, out) ? kExprSuccess : kExprNotParsed;
}

bool CExprTree::EvaluateLeaf(const CZEB_String&, const ExprNode&, const CZEB_String&,
                             std::vector<std::uint32_t>&) {
    // Adds nothing to the list, so here a comparison succeeds with an empty result.
    return true;
}

// Both lists must be in ascending order, as the set algorithms require. For {1,3,5} and {3,5,8}, &
// gives {3,5} and | gives {1,3,5,8}; any other node type adds nothing.
bool CExprTree::Combine(const std::vector<std::uint32_t>& left, const ExprNode& node,
                        const std::vector<std::uint32_t>& right, std::vector<std::uint32_t>& out) {
    if (node.type == kExprAnd)
        std::set_intersection(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(out));
    else if (node.type == kExprOr)
        std::set_union(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(out));
    return true;
}

// A post-order walk with a stack of its own: a chain of a hundred thousand terms is as safe as three.
bool CExprTree::EvaluateNode(const ExprNode* root, std::vector<std::uint32_t>& out) {
    struct Pending {
        const ExprNode* node;
        bool leftDone;
        std::vector<std::uint32_t> left;
    };
    std::vector<Pending> stack;
    std::vector<std::uint32_t> done;  // the list of the subtree finished last
    enum class Step { Done, Pushed, Failed };
    // Finishes a comparison or an absent subtree into `done` at once; pushes any other node.
    const auto begin = [&](const ExprNode* node) {
        done.clear();
        if (node == nullptr) return Step::Done;
        if (IsExprComparison(*node))
            return EvaluateLeaf(node->left->operand, *node, node->right->operand, done) ? Step::Done
                                                                                        : Step::Failed;
        stack.push_back({node, false, {}});
        return Step::Pushed;
    };
    Step step = begin(root);
    while (step != Step::Failed && !stack.empty()) {
        Pending& top = stack.back();
        if (step == Step::Pushed) {
            // Going down left first; a null or comparison child finishes at once, and the next
            // round then takes its list from `done`.
            step = begin(top.node->left);
        } else if (!top.leftDone) {
            top.left = std::exchange(done, {});
            // Set before begin, whose push_back may move the stack's elements and leave `top`
            // dangling.
            top.leftDone = true;
            step = begin(top.node->right);
        } else {
            std::vector<std::uint32_t> combined;
            if (!Combine(top.left, *top.node, done, combined)) return false;
            done = std::move(combined);
            stack.pop_back();
        }
    }
    if (step == Step::Failed) return false;
    // Results are appended after whatever the caller had in `out`, and only here, so a failed walk
    // leaves it unchanged.
    out.insert(out.end(), done.begin(), done.end());
    return true;
}

CZEB_String CExprTree::GetNextOperand(bool restart) {
    if (restart) m_nextOperand = 0;
    while (m_nextOperand < m_tokens.size()) {
        const ExprNode* token = m_tokens[m_nextOperand++];
        if (token->type == kExprOperand) return token->operand;
    }
    // An empty string marks the end; further calls keep returning it until a restart.
    return CZEB_String();
}

void CExprTree::Clear() {
    m_root = nullptr;
    m_tokens.clear();
    m_nodes.clear();
    m_nextOperand = 0;
    m_text.clear();
}

void CExprTree::Fail(ExprFailure reason, std::int32_t offset) {
    // The first failure wins, so a later, more general one cannot overwrite its reason and offset.
    if (m_failure != ExprFailure::None) return;
    m_failure = reason;
    m_failureOffset = offset;
}
