// Tests of the query expression parser and evaluator: what parses into which tree, what fails with which
// status at which offset, the walk order of comparisons, the multiset combination and the cursor.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "query/CExprTree.h"

namespace {

using List = std::vector<std::uint32_t>;

// The tree as an S-expression: an operator as "(op left right)", an operand in braces.
std::string Dump(const ExprNode* node) {
    // Calls itself for both children, so its depth is that of the tree. It suits the short
    // expressions here; the chain of 100000 terms is never dumped.
    if (node == nullptr) return "null";
    if (node->type == kExprOperand) return "{" + std::string(node->operand.GetString()) + "}";
    return std::string("(") + node->op + " " + Dump(node->left) + " " + Dump(node->right) + ")";
}

// Answers each comparison with the list given for its left operand and notes the calls in order.
class LeafTree : public CExprTree {
  public:
    // Stands in for the database search. An implementation appends its record numbers to out and
    // returns true, or returns false to fail the whole evaluation.
    bool EvaluateLeaf(const CZEB_String& left, const ExprNode& node, const CZEB_String& right,
                      List& out) override {
        // Noted before the failure check, so a comparison that fails still appears in calls as the
        // last entry.
        calls.push_back(std::string(left.GetString()) + node.op + right.GetString());
        if (std::string(left.GetString()) == failOn) return false;
        // A left operand without a list is a comparison with no hits, not a failure. The key is
        // the operand as the tree keeps it, brackets included, such as "[A]".
        const auto it = lists.find(left.GetString());
        if (it != lists.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        return true;
    }
    std::map<std::string, List> lists;
    std::vector<std::string> calls;
    std::string failOn;
};

// One row of the parse table. A null tree marks a row that must fail, and the loop picks its last
// checks by it.
struct ParseCase {
    const char* text;
    ExprStatus status;
    ExprFailure failure;
    std::int32_t offset;  // of the failure; -1 on success
    const char* tree;     // on success
};

// The operator & binds tighter than |, so "[A] = 1 | [B] = 2 & [D] = 3" has | at the root and the
// & as its right child. Equal operators group to the left: of two | in a row, the first becomes
// the left child of the second.
TEST(CExprTreeTest, ParsesAndFailsAsTheLanguageSays) {
    using F = ExprFailure;
    // Offsets count from 0. An operator that can't take its operands is reported at its own place:
    // "[A] = 1 = 2" fails at 8, the second "=". Operands left over and parentheses that don't
    // balance are reported at the text's length, so "5" gives 1 and "[A] = 1)" gives 8. A blank in
    // an unquoted operand is refused just where that operand ends the text: "[N] = New York" fails
    // at 6, while the same comparison inside parentheses parses. A tab there is accepted.
    const ParseCase cases[] = {
        {"[A] = 1 | [B] = 2 & [D] = 3", kExprSuccess, F::None, -1,
         "(| (= {[A]} {1}) (& (= {[B]} {2}) (= {[D]} {3})))"},
        {"[A] = 1 & [B] = 2 | [C] = 3", kExprSuccess, F::None, -1,
         "(| (& (= {[A]} {1}) (= {[B]} {2})) (= {[C]} {3}))"},
        {"[A] = 1 | [B] = 2 | [C] = 3", kExprSuccess, F::None, -1,
         "(| (| (= {[A]} {1}) (= {[B]} {2})) (= {[C]} {3}))"},
        {"[A] >= 5", kExprSuccess, F::None, -1, "(>= {[A]} {5})"},
        {"[A]>=5", kExprSuccess, F::None, -1, "(>= {[A]} {5})"},
        {"[A] <= 5", kExprSuccess, F::None, -1, "(<= {[A]} {5})"},
        {"[A] != 5", kExprSuccess, F::None, -1, "(!= {[A]} {5})"},
        {"[A] % OAK", kExprSuccess, F::None, -1, "(% {[A]} {OAK})"},
        {"[N] = \"A & B\"", kExprSuccess, F::None, -1, "(= {[N]} {A & B})"},
        {"[N] = \" x \"", kExprSuccess, F::None, -1, "(= {[N]} { x })"},
        {"[N] = \"\"", kExprSyntaxError, F::EmptyQuote, 6, nullptr},
        {"[N] = \"A", kExprSyntaxError, F::UnclosedQuote, 6, nullptr},
        {"[N] = New York", kExprSyntaxError, F::BlankInLastOperand, 6, nullptr},
        {"[N] = \"New York\"", kExprSuccess, F::None, -1, "(= {[N]} {New York})"},
        {"([N] = New York)", kExprSuccess, F::None, -1, "(= {[N]} {New York})"},
        {"[Pole Type] = 5", kExprSuccess, F::None, -1, "(= {[Pole Type]} {5})"},
        {"5 = [Pole Type]", kExprSyntaxError, F::BlankInLastOperand, 4, nullptr},
        {"[A] = New\tYork", kExprSuccess, F::None, -1, "(= {[A]} {New\tYork})"},
        {"5", kExprSyntaxError, F::LeftoverOperands, 1, nullptr},
        {"[A] =", kExprSyntaxError, F::MissingOperand, 4, nullptr},
        {"= 5", kExprSyntaxError, F::MissingOperand, 0, nullptr},
        {"[A] = 1 &", kExprSyntaxError, F::MissingOperand, 8, nullptr},
        {"[A] = 1 = 2", kExprSyntaxError, F::InvalidNode, 8, nullptr},
        {"[A] = [B] = [D]", kExprSyntaxError, F::InvalidNode, 10, nullptr},
        {"[A] = 1 & 5", kExprSyntaxError, F::InvalidNode, 8, nullptr},
        {"[B] = ([A] = 1)", kExprSyntaxError, F::InvalidNode, 4, nullptr},
        {"[A] ([B])", kExprSyntaxError, F::LeftoverOperands, 9, nullptr},
        {"[A] = 1 [B]", kExprSyntaxError, F::BlankInLastOperand, 6, nullptr},
        {"([A] = 1", kExprNotParsed, F::Unbalanced, 8, nullptr},
        {"[A] = 1)", kExprNotParsed, F::Unbalanced, 8, nullptr},
        {"()", kExprNotParsed, F::GroupWithoutResult, 1, nullptr},
        {")(", kExprNotParsed, F::GroupWithoutResult, 0, nullptr},
        {"[A] = 1) & ([B] = 2", kExprNotParsed, F::ClosedEarly, 7, nullptr},
        {"(([A] = 1))", kExprSuccess, F::None, -1, "(= {[A]} {1})"},
        {"[A] = (5)", kExprSuccess, F::None, -1, "(= {[A]} {5})"},
        {"(5) = [A]", kExprSuccess, F::None, -1, "(= {5} {[A]})"},
        {"1 = 1", kExprSuccess, F::None, -1, "(= {1} {1})"},
        {"", kExprSyntaxError, F::EmptyText, 0, nullptr},
        {" \t\r\n ", kExprNotParsed, F::NoTokens, 0, nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh tree for each row, so no status or cursor is carried over from the row before.
        // Reuse has its own test below.
        CExprTree tree;
        EXPECT_EQ(tree.SetExpression(c.text), c.status);
        EXPECT_EQ(tree.GetStatus(), c.status);
        EXPECT_EQ(tree.GetFailure(), c.failure);
        EXPECT_EQ(tree.GetFailureOffset(), c.offset);
        if (c.tree != nullptr) {
            EXPECT_EQ(Dump(tree.GetRoot()), c.tree);
        } else {
            EXPECT_EQ(tree.GetRoot(), nullptr);
            // A failed parse leaves no operands either: even a restarted cursor yields the empty
            // string at once.
            EXPECT_TRUE(tree.GetNextOperand(true).IsEmpty());
        }
    }
}

// A null pointer gives the same status as the empty text in the table above.
TEST(CExprTreeTest, NullTextIsEmpty) {
    CExprTree tree;
    EXPECT_EQ(tree.SetExpression(nullptr), kExprSyntaxError);
}

TEST(CExprTreeTest, GroupsNestUpToTheLimit) {
    // nested(2) gives "(([A] = 1))": each level adds one pair of parentheses and no node to the
    // tree.
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '(') + "[A] = 1" +
               std::string(static_cast<std::size_t>(depth), ')');
    };
    CExprTree tree;
    // The limit itself is still allowed; only the next group is too deep.
    EXPECT_EQ(tree.SetExpression(nested(CExprTree::kMaxDepth).c_str()), kExprSuccess);
    EXPECT_EQ(Dump(tree.GetRoot()), "(= {[A]} {1})");

    EXPECT_EQ(tree.SetExpression(nested(300).c_str()), kExprSyntaxError);
    EXPECT_EQ(tree.GetFailure(), ExprFailure::TooDeep);
    // The opening parentheses fill the text from offset 0, so the first one beyond the limit
    // stands at offset kMaxDepth.
    EXPECT_EQ(tree.GetFailureOffset(), CExprTree::kMaxDepth);
    EXPECT_EQ(tree.GetRoot(), nullptr);

    // Many groups one after another are not deep.
    std::string flat = "([A] = 1)";
    // Gives 401 groups in a row, more than the 300 that failed when nested. Each closes before the
    // next opens, so the depth never passes 1.
    for (int i = 0; i < 400; ++i)
        flat += " | ([A] = 1)";
    EXPECT_EQ(tree.SetExpression(flat.c_str()), kExprSuccess);
}

TEST(CExprTreeTest, AHundredThousandTermChainParsesAndEvaluatesWithoutRecursion) {
    // Equal operators group to the left, so this tree is about as deep as it has terms. A parser,
    // evaluator or destructor that called itself per level would need a stack frame for each of
    // them.
    constexpr int kTerms = 100000;
    for (const char* join : {" & ", " | "}) {
        SCOPED_TRACE(join);
        std::string text = "[A] = 1";
        for (int i = 1; i < kTerms; ++i)
            text += std::string(join) + "[A] = 1";
        LeafTree tree;
        // Every term yields the same list. Intersection and union of equal lists are that list
        // again, so one expectation serves both operators.
        tree.lists["[A]"] = {2, 4, 8};
        ASSERT_EQ(tree.SetExpression(text.c_str()), kExprSuccess);
        List out;
        EXPECT_EQ(tree.Evaluate(out), kExprSuccess);
        EXPECT_EQ(out, (List{2, 4, 8}));
        // Each term is evaluated, even though all have the same text: no result is reused and no
        // term is skipped.
        EXPECT_EQ(tree.calls.size(), static_cast<std::size_t>(kTerms));
    }
}

TEST(CExprTreeTest, CombinesListsAsMultisets) {
    struct Case {
        const char* text;
        List a;
        List b;
        List expected;
    };
    // A number keeps the smaller of its two counts under & and the larger under |. With 5 twice in
    // a and three times in b, & gives {5, 5} and | gives {5, 5, 5, 7}. Input and result lists are
    // ascending. The last row holds the order to unsigned values: as a signed number 0xFFFFFFFF
    // would come before 0.
    const Case cases[] = {
        {"[A] = 1 & [B] = 2", {3, 5, 9}, {5, 9, 12}, {5, 9}},
        {"[A] = 1 | [B] = 2", {3, 5, 9}, {5, 9, 12}, {3, 5, 9, 12}},
        {"[A] = 1 & [B] = 2", {5, 5, 7}, {5, 5, 5}, {5, 5}},
        {"[A] = 1 | [B] = 2", {5, 5, 7}, {5, 5, 5}, {5, 5, 5, 7}},
        {"[A] = 1 & [B] = 2", {}, {1, 2}, {}},
        {"[A] = 1 | [B] = 2", {}, {1, 2}, {1, 2}},
        {"[A] = 1 | [B] = 2", {0, 0xFFFFFFFFu}, {7}, {0, 7, 0xFFFFFFFFu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LeafTree tree;
        tree.lists["[A]"] = c.a;
        tree.lists["[B]"] = c.b;
        ASSERT_EQ(tree.SetExpression(c.text), kExprSuccess);
        // The 42 must stay in front and take no part in the merge, although it is larger than most
        // of the results.
        List out = {42};  // evaluation appends
        EXPECT_EQ(tree.Evaluate(out), kExprSuccess);
        List expected = {42};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected);
    }
}

TEST(CExprTreeTest, ComparisonsAreEvaluatedInTextOrder) {
    // The three texts build different trees from the same comparisons, and the order of calls
    // stays that of the text. No lists are set, so each comparison is empty; an & whose left side
    // is empty still evaluates its right side.
    for (const char* text : {"[A] = 1 | [B] > 2 & [C] < 3", "([A] = 1 | [B] > 2) & [C] < 3",
                             "[A] = 1 & ([B] > 2 | ([C] < 3))"}) {
        SCOPED_TRACE(text);
        LeafTree tree;
        ASSERT_EQ(tree.SetExpression(text), kExprSuccess);
        List out;
        EXPECT_EQ(tree.Evaluate(out), kExprSuccess);
        EXPECT_EQ(tree.calls, (std::vector<std::string>{"[A]=1", "[B]>2", "[C]<3"}));
    }
}

TEST(CExprTreeTest, AFailedComparisonFailsTheEvaluationOnly) {
    LeafTree tree;
    tree.failOn = "[B]";
    ASSERT_EQ(tree.SetExpression("[A] = 1 | [B] = 2 | [C] = 3"), kExprSuccess);
    List out;
    // The walk stops at the failing comparison, so [C] is never asked.
    EXPECT_EQ(tree.Evaluate(out), kExprNotParsed);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"[A]=1", "[B]=2"}));
    // GetStatus keeps telling about the parse. The failure of the evaluation is seen in the return
    // value of Evaluate alone.
    EXPECT_EQ(tree.GetStatus(), kExprSuccess);
}

TEST(CExprTreeTest, LiteralsAreComparedLikeAnythingElse) {
    LeafTree tree;
    ASSERT_EQ(tree.SetExpression("1 = 1"), kExprSuccess);
    List out;
    EXPECT_EQ(tree.Evaluate(out), kExprSuccess);
    // Two literals are not worked out by the tree: the comparison reaches EvaluateLeaf with "1" on
    // the left, like a field.
    EXPECT_EQ(tree.calls, std::vector<std::string>{"1=1"});
}

TEST(CExprTreeTest, AReusedTreeForgetsItsLastExpression) {
    LeafTree tree;
    tree.lists["[A]"] = {1};
    ASSERT_EQ(tree.SetExpression("[A] = 1"), kExprSuccess);
    // A failure that sets no status of its own does not leave the old success standing.
    EXPECT_EQ(tree.SetExpression("([A] = 1"), kExprNotParsed);
    EXPECT_EQ(tree.GetRoot(), nullptr);
    List out;
    // Without a tree Evaluate refuses before it asks for any comparison, which the empty call list
    // shows.
    EXPECT_EQ(tree.Evaluate(out), kExprNotParsed);
    EXPECT_TRUE(tree.calls.empty());
    EXPECT_EQ(tree.SetExpression(""), kExprSyntaxError);
    EXPECT_EQ(tree.GetFailure(), ExprFailure::EmptyText);
    EXPECT_EQ(tree.GetRoot(), nullptr);

    ASSERT_EQ(tree.SetExpression("[B] = 2 | [A] = 1"), kExprSuccess);
    EXPECT_EQ(tree.GetFailure(), ExprFailure::None);
    EXPECT_EQ(tree.Evaluate(out), kExprSuccess);
    EXPECT_EQ(out, List{1});
    // Evaluate has walked the tree just before, yet the cursor still stands at the first operand.
    EXPECT_STREQ(tree.GetNextOperand(false).GetString(), "[B]");
}

TEST(CExprTreeTest, EveryTreeHasItsOwnOperandCursor) {
    CExprTree first;
    ASSERT_EQ(first.SetExpression("[A] = \"x y\" & [B] % 2"), kExprSuccess);
    auto second = std::make_unique<CExprTree>();
    ASSERT_EQ(second->SetExpression("[C] = 3"), kExprSuccess);

    // With true the cursor goes back to the first operand and returns it; with false it returns
    // the next one. The operands come in text order, quoted ones without their quotes.
    EXPECT_STREQ(first.GetNextOperand(true).GetString(), "[A]");
    EXPECT_STREQ(second->GetNextOperand(true).GetString(), "[C]");
    EXPECT_STREQ(first.GetNextOperand(false).GetString(), "x y");
    EXPECT_STREQ(second->GetNextOperand(false).GetString(), "3");
    EXPECT_TRUE(second->GetNextOperand(false).IsEmpty());
    second->SetExpression("[D] = 4");  // a new expression starts its cursor afresh
    EXPECT_STREQ(second->GetNextOperand(false).GetString(), "[D]");
    // Destroying one tree between two steps of the other must not disturb the other's position, as
    // a shared cursor would.
    second.reset();
    EXPECT_STREQ(first.GetNextOperand(false).GetString(), "[B]");
    EXPECT_STREQ(first.GetNextOperand(false).GetString(), "2");
    EXPECT_TRUE(first.GetNextOperand(false).IsEmpty());
    // Once at the end the cursor stays there and does not wrap round; only true starts it again.
    EXPECT_TRUE(first.GetNextOperand(false).IsEmpty());
    EXPECT_STREQ(first.GetNextOperand(true).GetString(), "[A]");
}

}  // namespace
