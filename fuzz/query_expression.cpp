// Fuzz target of the query expression parser and evaluator. The first byte steers the synthetic
// comparisons (which fail, how long their lists are); the rest, up to a NUL, is the expression. Beyond
// not crashing or recursing without bound it checks that the status is 0 to 3, that only status 0
// leaves a tree, that a parse is repeatable, that the operand cursor ends, that comparisons reach
// EvaluateLeaf only as comparisons of two operands, and that every combined list is ascending.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "query/CExprTree.h"

namespace {

// A comparison's list: up to seven numbers from a hash of its operands, ascending with repeats; fails
// when the hash meets the steering byte's failure bits.
class SyntheticTree : public CExprTree {
  public:
    explicit SyntheticTree(std::uint8_t steer) : m_steer(steer) {}

    bool EvaluateLeaf(const CZEB_String& left, const ExprNode& node, const CZEB_String& right,
                      std::vector<std::uint32_t>& out) override {
        if (!IsExprComparison(node) || node.type < kExprContains || node.type > kExprNotEqual) std::abort();
        ++leaves;
        std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(node.type);
        for (const CZEB_String* text : {&left, &right})
            for (const char* p = text->GetString(); *p != '\0'; ++p)
                hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
        if ((m_steer & 0x80) != 0 && (hash & 0x1F) == (m_steer & 0x1F)) return false;
        const std::uint32_t count = hash % 8;
        std::vector<std::uint32_t> list;
        for (std::uint32_t i = 0; i < count; ++i)
            list.push_back((hash >> (i % 24)) % 16);
        std::sort(list.begin(), list.end());
        out.insert(out.end(), list.begin(), list.end());
        return true;
    }
    bool Combine(const std::vector<std::uint32_t>& left, const ExprNode& node,
                 const std::vector<std::uint32_t>& right, std::vector<std::uint32_t>& out) override {
        if (!std::is_sorted(left.begin(), left.end()) || !std::is_sorted(right.begin(), right.end()))
            std::abort();
        return CExprTree::Combine(left, node, right, out);
    }

    std::size_t leaves = 0;

  private:
    const std::uint8_t m_steer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);  // cut at a NUL by the parser
    SyntheticTree tree(data[0]);
    const ExprStatus status = tree.SetExpression(text.c_str());
    if (status < kExprSuccess || status > kExprNotParsed) std::abort();
    if ((status == kExprSuccess) != (tree.GetRoot() != nullptr)) std::abort();
    if ((status == kExprSuccess) != (tree.GetFailure() == ExprFailure::None)) std::abort();

    // The cursor ends: never more operands than bytes, then empty for good.
    std::size_t operands = 0;
    for (bool restart = true; !tree.GetNextOperand(restart).IsEmpty(); restart = false)
        if (++operands > text.size()) std::abort();
    if (!tree.GetNextOperand(false).IsEmpty()) std::abort();

    std::vector<std::uint32_t> out;
    const ExprStatus evaluated = tree.Evaluate(out);
    if (status != kExprSuccess && (evaluated != status || tree.leaves != 0 || !out.empty())) std::abort();
    if (status == kExprSuccess && evaluated != kExprSuccess && evaluated != kExprNotParsed) std::abort();
    if (!std::is_sorted(out.begin(), out.end())) std::abort();
    if (tree.GetStatus() != status) std::abort();

    // The same text parses the same way again on the used tree.
    if (tree.SetExpression(text.c_str()) != status) std::abort();
    return 0;
}
