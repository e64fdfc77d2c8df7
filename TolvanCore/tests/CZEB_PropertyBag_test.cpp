// The property bag: walking keys, '+'-joined key lists, typed setters and converting getters, and
// deep copies.
#include "TolvanCore/CZEB_PropertyBag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bag's tree as text, one "path=type:count" per value and "path/" per node, for whole-tree checks.
void Describe(const CZEB_PropertyNode& node, const std::string& path, std::vector<std::string>& out) {
    // The values of a node are listed before its children, and a child's line comes before its
    // content. Expected trees must follow this order. In the results below, type 0 is what
    // SetString stores and 2 what SetLong stores.
    for (const auto& [name, value] : node.GetValues())
        out.push_back(path + name.GetString() + "=" + std::to_string(value->GetType()) + ":" +
                      std::to_string(value->GetCount()));
    for (const auto& [name, child] : node.GetChildren()) {
        out.push_back(path + name.GetString() + "/");
        Describe(*child, path + name.GetString() + "/", out);
    }
}

// The root has no name and gets no line, so an empty bag gives an empty list.
std::vector<std::string> Describe(const CZEB_PropertyBag& bag) {
    std::vector<std::string> out;
    Describe(bag.GetRoot(), "", out);
    return out;
}

using Tree = std::vector<std::string>;

// stored is the number of values the setter reports, and tree is the whole bag afterwards,
// including nodes that were added without a value.
struct KeyCase {
    const char* key;
    int32_t stored;
    Tree tree;
};

// The key is taken apart like a path. The directories become nodes, a drive and a root separator
// are ignored, and an empty level adds no node. A value name with several dots keeps its first and
// last pieces, so "v.x.y" is stored as "v.y". A key ending in a separator has no value name: it
// stores nothing and returns 0, yet its node "A/" is still added.
TEST(CZEB_PropertyBag, KeysNameNodesAndTheirLastComponentNamesTheValue) {
    const KeyCase cases[] = {
        {R"(Query\Expression)", 1, {"Query/", "Query/Expression=0:1"}},
        {R"(A\B\v)", 1, {"A/", "A/B/", "A/B/v=0:1"}},
        {"v", 1, {"v=0:1"}},
        {R"(\A\v)", 1, {"A/", "A/v=0:1"}},
        {"A/v", 1, {"A/", "A/v=0:1"}},
        {R"(A\v.x.y)", 1, {"A/", "A/v.y=0:1"}},
        {R"(A\v.txt)", 1, {"A/", "A/v.txt=0:1"}},
        {R"(D:\A\v)", 1, {"A/", "A/v=0:1"}},
        {R"(A\)", 0, {"A/"}},
        {"", 0, {}},
        {".", 0, {}},
        {R"(A\\B\v)", 1, {"A/", "A/B/", "A/B/v=0:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CZEB_PropertyBag bag;
        EXPECT_EQ(bag.SetString(c.key, "x"), c.stored);
        EXPECT_EQ(Describe(bag), c.tree);
    }
}

TEST(CZEB_PropertyBag, SettersStoreUnderEveryKeyGettersReadTheFirst) {
    CZEB_PropertyBag bag;
    // The setter returns the number of entries it stored under, here 3.
    EXPECT_EQ(bag.SetLong(R"(A\x+B\x+D\x)", 7), 3);
    EXPECT_EQ(Describe(bag), (Tree{"A/", "A/x=2:1", "B/", "B/x=2:1", "D/", "D/x=2:1"}));

    // Changing B\x alone makes the two values differ, so the 8 read below shows which key was
    // used.
    EXPECT_EQ(bag.SetLong(R"(B\x)", 8), 1);
    int32_t out = 0;
    EXPECT_EQ(bag.GetLong(R"(B\x+A\x)", out), 1);
    EXPECT_EQ(out, 8) << "only the first key is read";

    // Empty entries of a list store nothing and do not count.
    EXPECT_EQ(bag.SetLong(R"(C\y++)", 1), 1);
}

// The new value takes the place of the old one with its own type, so the tree shows a single "v",
// now of type 0. Reading it as a number uses the leading digits, and "17 apples" gives 17.
TEST(CZEB_PropertyBag, ASetterReplacesAValueOfAnyType) {
    CZEB_PropertyBag bag;
    bag.SetLong(R"(A\v)", 42);
    bag.SetString(R"(A\v)", "17 apples");
    EXPECT_EQ(Describe(bag), (Tree{"A/", "A/v=0:1"}));
    int32_t out = 0;
    EXPECT_EQ(bag.GetLong(R"(A\v)", out), 1);
    EXPECT_EQ(out, 17);
}

TEST(CZEB_PropertyBag, GettersCopyUpToCapacityAndTheCount) {
    CZEB_PropertyBag bag;
    const int32_t three[] = {10, 20, 30};
    ASSERT_EQ(bag.SetLongs("n", three, 3), 1);

    // The slots start at -1 so that an untouched one can be recognised. The getter returns what it
    // copied, the smaller of capacity and stored count: 2 for room for two, 3 for room for five
    // and 0 for no room.
    int32_t out[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(bag.GetLongs("n", out, 2), 2);
    EXPECT_EQ(out[1], 20);
    EXPECT_EQ(out[2], -1) << "nothing beyond the capacity is written";
    EXPECT_EQ(bag.GetLongs("n", out, 5), 3);
    EXPECT_EQ(out[2], 30);
    EXPECT_EQ(out[3], -1);
    EXPECT_EQ(bag.GetLongs("n", out, 0), 0);

    // Conversion applies to all elements of the array, not just to the first.
    CZEB_String texts[3];
    EXPECT_EQ(bag.GetStrings("n", texts, 3), 3);
    EXPECT_STREQ(texts[2].GetString(), "30");
}

// A getter changes the bag even when it finds nothing: looking for X\Y\v adds the nodes X and X\Y,
// though no value. The return value of 0 is how a caller learns that the output was not written.
TEST(CZEB_PropertyBag, MissingValuesLeaveTheOutputAndAddTheNodes) {
    CZEB_PropertyBag bag;
    CZEB_String out("untouched");
    EXPECT_EQ(bag.GetString(R"(X\Y\v)", out), 0);
    EXPECT_STREQ(out.GetString(), "untouched");
    EXPECT_EQ(Describe(bag), (Tree{"X/", "X/Y/"}));

    int32_t flag = 99;
    bag.SetLong(R"(X\other)", 1);
    EXPECT_EQ(bag.GetBool(R"(X\v)", flag), 0);
    EXPECT_EQ(flag, 99);
}

// set is a plain function pointer, so the lambdas in the table can't capture anything.
struct GetterCase {
    const char* name;
    void (*set)(CZEB_PropertyBag&);
    const char* asString;
    int32_t asLong;
    int32_t asBool;
};

// A value stored as BOOL is returned unchanged, so 5 reads as 5, whereas a long or a text gives 1
// for anything that is not zero. Text is converted through its leading number: " 12x" counts as 12
// and therefore 1, "abc" and "-0" as 0.
TEST(CZEB_PropertyBag, GettersConvertWhatIsStored) {
    const GetterCase cases[] = {
        {"BOOL 5", [](CZEB_PropertyBag& b) { b.SetBool("v", 5); }, "5", 5, 5},
        {"BOOL 0", [](CZEB_PropertyBag& b) { b.SetBool("v", 0); }, "0", 0, 0},
        {"long -3", [](CZEB_PropertyBag& b) { b.SetLong("v", -3); }, "-3", -3, 1},
        {"text abc", [](CZEB_PropertyBag& b) { b.SetString("v", "abc"); }, "abc", 0, 0},
        {"text ' 12x'", [](CZEB_PropertyBag& b) { b.SetString("v", " 12x"); }, " 12x", 12, 1},
        {"text '-0'", [](CZEB_PropertyBag& b) { b.SetString("v", "-0"); }, "-0", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZEB_PropertyBag bag;
        c.set(bag);
        CZEB_String text;
        // No row expects -99, so a getter that leaves its output alone fails the row.
        int32_t number = -99;
        int32_t flag = -99;
        EXPECT_EQ(bag.GetString("v", text), 1);
        EXPECT_EQ(bag.GetLong("v", number), 1);
        EXPECT_EQ(bag.GetBool("v", flag), 1);
        EXPECT_STREQ(text.GetString(), c.asString);
        EXPECT_EQ(number, c.asLong);
        EXPECT_EQ(flag, c.asBool);
    }
}

// An array without elements is still a stored value: the setter returns 1 and the tree shows a
// count of 0. Reading it has no element to copy, so it returns 0 and keeps the output, just like a
// missing value.
TEST(CZEB_PropertyBag, EmptyArraysAreStoredAndReadAsNothing) {
    CZEB_PropertyBag bag;
    EXPECT_EQ(bag.SetStrings("v", nullptr, 0), 1);
    EXPECT_EQ(Describe(bag), (Tree{"v=0:0"}));
    CZEB_String out("kept");
    EXPECT_EQ(bag.GetString("v", out), 0);
    EXPECT_STREQ(out.GetString(), "kept");
}

// A node holds its values and its children in separate collections, so the second setter neither
// replaces the value "same" nor fails because of it.
TEST(CZEB_PropertyBag, AValueAndAChildMayShareAName) {
    CZEB_PropertyBag bag;
    bag.SetLong("same", 1);
    bag.SetLong(R"(same\inner)", 2);
    EXPECT_EQ(Describe(bag), (Tree{"same=2:1", "same/", "same/inner=2:1"}));
}

TEST(CZEB_PropertyBag, CopiesAreDeep) {
    CZEB_PropertyBag bag;
    bag.SetString(R"(Q\e)", "A>1");
    auto blobs = std::make_unique<CZEB_BlobArrayValue>();
    blobs->Append({1, 2, 3});
    // The block array is handed over to the node, after which blobs is empty. The test therefore
    // looks the value up again through the tree.
    bag.GetRoot().GetOrAddChild("Q").SetValue("b", std::move(blobs));

    CZEB_PropertyBag copy(bag);
    // The original is changed after the copy was made, so a text shared between the two bags would
    // show up in the copy.
    bag.SetString(R"(Q\e)", "changed");
    CZEB_String out;
    copy.GetString(R"(Q\e)", out);
    EXPECT_STREQ(out.GetString(), "A>1");

    // The casts rely on "b" being stored as a block array in both bags. The pointers belong to the
    // bags and stay valid only as long as those values do.
    const auto* original =
        static_cast<const CZEB_BlobArrayValue*>(bag.GetRoot().FindChild("Q")->FindValue("b"));
    const auto* copied =
        static_cast<const CZEB_BlobArrayValue*>(copy.GetRoot().FindChild("Q")->FindValue("b"));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Items(), original->Items());
    // Equal content at different addresses shows that the bytes themselves were duplicated.
    EXPECT_NE(copied->Items()[0].data(), original->Items()[0].data());

    CZEB_PropertyBag assigned;
    // The target already holds a value that the source lacks, so the assignment has to clear it
    // and not merge the two trees.
    assigned.SetLong("gone", 1);
    assigned = copy;
    EXPECT_EQ(Describe(assigned), Describe(copy));
}

// One value sits below a node and one directly in the root, so both collections of the root have
// to be emptied.
TEST(CZEB_PropertyBag, RemoveAllEmptiesTheRoot) {
    CZEB_PropertyBag bag;
    bag.SetLong(R"(A\x)", 1);
    bag.SetLong("y", 1);
    bag.RemoveAll();
    EXPECT_TRUE(Describe(bag).empty());
}

}  // namespace
