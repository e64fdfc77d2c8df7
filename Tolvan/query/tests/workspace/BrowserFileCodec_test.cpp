// Tests of the browser file's bytes: a golden file of every kind of item, the wide-string marker, and
// the hostile files (empty, cut anywhere, nested too deep, an unknown selector, lengths past the end).
#include "query/workspace/CBrowserFileCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/Archive.h"
#include "kernel_testing/ByteBuilder.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceProgram.h"
#include "query/workspace/CWorkspaceQuery.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query_testing/FakeWorkspaceWindows.h"

namespace {

using tolvan_testing::ByteBuilder;

std::vector<uint8_t> Bytes(const ByteBuilder& b) {
    return b.Bytes();
}

// The root's record as the file begins: type, image, "Tolvan Browser", shown, then the child count.
ByteBuilder RootHead(uint32_t children) {
    ByteBuilder b;
    b.Raw({0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0E}).Text("Tolvan Browser", 14);
    b.Raw({0x01, 0x00, 0x00, 0x00}).U32(children);
    return b;
}

// Every kind: a folder (a 254-byte title) holding a query (a 255-byte path), a hidden drawing with its
// cache and blob, and a program whose arguments take 0xFFFE bytes.
std::vector<uint8_t> EveryKindFile() {
    ByteBuilder b = RootHead(3);
    b.Raw({0x00, 0x00, 0x00, 0x00});                                               // selector: folder
    b.Raw({0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFE}).Fill(254, 'f');  // type, image, title
    b.Raw({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});                       // shown, 1 child
    b.Raw({0x01, 0x00, 0x00, 0x00});                                               // selector: query
    b.Raw({0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 'Q'});            // type, image, title
    b.Raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});                       // shown, no child
    b.Raw({0xFF, 0xFF, 0x00}).Fill(255, 'q');                                      // path
    b.Raw({0x01, 0x00, 0x00, 0x00});                                               // folder expanded
    b.Raw({0x02, 0x00, 0x00, 0x00});                                               // selector: drawing
    b.Raw({0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 'D'});
    b.Raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});  // hidden, no child
    b.Raw({0x0B}).Text("/maps/d.grf", 11).Raw({0x06}).Text("<Auto>", 6);
    b.Raw({0x07, 0x00, 0x00, 0x00});                          // value
    b.Raw({0x44, 0x33, 0x22, 0x11, 0x00, 0x00, 0xD0, 0x01});  // time: low word, high word
    b.Raw({0x03, 0x00, 0x00, 0x00, 0xDE, 0xAD, 0xBE});        // blob
    b.Raw({0x03, 0x00, 0x00, 0x00});                          // selector: program
    b.Raw({0x03, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 'P'});
    b.Raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    b.Raw({0x0A}).Text("/usr/bin/p", 10);
    b.Raw({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}).Fill(0xFFFE, 'x');  // arguments
    b.Raw({0x00, 0x00, 0x00, 0x00});                                      // root expanded
    return Bytes(b);
}

void BuildEveryKind(CWorkspaceRoot& root) {
    auto folder = std::make_unique<CWorkspaceFolder>(std::string(254, 'f'));
    folder->SetExpanded(true);
    folder->AddChild(CWorkspaceQuery::ForFile(std::string(255, 'q')));
    folder->GetChild(0).SetTitle("Q");
    root.AddChild(std::move(folder));

    auto drawing = CWorkspaceDrawing::ForFile("/maps/d.grf");
    drawing->SetTitle("D");
    drawing->SetShown(false);
    drawing->SetValue(7);
    drawing->SetFileTime({0x11223344, 0x01D00000});
    const uint8_t blob[] = {0xDE, 0xAD, 0xBE};
    drawing->SetBlob(blob);
    root.AddChild(std::move(drawing));

    auto program = CWorkspaceProgram::ForFile("/usr/bin/p");
    program->SetTitle("P");
    program->SetArguments(std::string(0xFFFE, 'x'));
    root.AddChild(std::move(program));
}

TEST(BrowserFileCodec, EveryKindStoresTheGoldenBytesAndReadsThemBack) {
    const std::vector<uint8_t> golden = EveryKindFile();
    CWorkspaceRoot built;
    BuildEveryKind(built);
    EXPECT_EQ(CBrowserFileCodec::Store(built), golden);

    CWorkspaceRoot read;
    ASSERT_TRUE(CBrowserFileCodec::Load(golden, read));
    EXPECT_EQ(CBrowserFileCodec::Store(read), golden);
    ASSERT_EQ(read.GetChildCount(), 3u);
    CWorkspaceObject& folder = read.GetChild(0);
    ASSERT_NE(folder.AsFolder(), nullptr);
    EXPECT_TRUE(folder.AsFolder()->IsExpanded());
    EXPECT_EQ(folder.GetChild(0).GetType(), WorkspaceItemType::Query);
    CWorkspaceDrawing* drawing = read.GetChild(1).AsDrawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_FALSE(drawing->IsShown());
    EXPECT_EQ(drawing->GetConfiguration(), "<Auto>");
    EXPECT_EQ(drawing->GetFileTime().Ticks(), 0x01D0000011223344u);
    EXPECT_EQ(std::vector<uint8_t>(drawing->GetBlob().begin(), drawing->GetBlob().end()),
              (std::vector<uint8_t>{0xDE, 0xAD, 0xBE}));
    EXPECT_EQ(read.GetChild(2).GetType(), WorkspaceItemType::Program);
}

TEST(BrowserFileCodec, WideTitleIsReadInTheAnsiPage) {
    ByteBuilder b = RootHead(1);
    b.Raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});  // folder: type, image
    b.Raw({0xFF, 0xFE, 0xFF, 0x07});                                                  // wide marker, 7 chars
    b.Raw({'R', 0x00, 0xE9, 0x00, 's', 0x00, 'e', 0x00, 'a', 0x00, 'u', 0x00, 0x14, 0x20});  // "Réseau—"
    b.Raw(
        {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});  // shown, none, collapsed
    b.Raw({0x00, 0x00, 0x00, 0x00});
    CWorkspaceRoot root;
    ASSERT_TRUE(CBrowserFileCodec::Load(Bytes(b), root));
    ASSERT_EQ(root.GetChildCount(), 1u);
    EXPECT_EQ(root.GetChild(0).GetTitle(), "R\xE9seau\x97") << "the em dash is 0x97 in Windows-1252";
}

TEST(BrowserFileCodec, EmptyFileLeavesTheRootAloneAndFails) {
    CWorkspaceRoot root;
    root.AddChild(std::make_unique<CWorkspaceFolder>("old"));
    EXPECT_FALSE(CBrowserFileCodec::Load({}, root));
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_EQ(root.GetTitle(), "Tolvan Browser");
}

// A folder record titled with one letter, without children.
ByteBuilder& Folder(ByteBuilder& b, char title) {
    b.Raw({0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, static_cast<uint8_t>(title)});
    return b.Raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
}

TEST(BrowserFileCodec, UnknownSelectorMakesNoChildAndReadingGoesOn) {
    ByteBuilder b = RootHead(3);
    Folder(b.Raw({0x00, 0x00, 0x00, 0x00}), 'A');
    b.Raw({0x07, 0x00, 0x00, 0x00});  // selector 7: no class, nothing more read for it
    Folder(b.Raw({0x00, 0x00, 0x00, 0x00}), 'B');
    b.Raw({0x00, 0x00, 0x00, 0x00});
    CWorkspaceRoot root;
    ASSERT_TRUE(CBrowserFileCodec::Load(Bytes(b), root));
    ASSERT_EQ(root.GetChildCount(), 2u);
    EXPECT_EQ(root.GetChild(0).GetTitle(), "A");
    EXPECT_EQ(root.GetChild(1).GetTitle(), "B");
}

TEST(BrowserFileCodec, ClassDecidesTheKindAndImagesOutsideTheListShowNone) {
    // Selector 2 (a drawing) over a record that says it is a folder, with image 99.
    ByteBuilder b = RootHead(1);
    b.Raw({0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x63, 0x00, 0x00, 0x00, 0x01, 'D'});
    b.Raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});  // shown, none, path, config ""
    b.Raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});  // value, time
    b.Raw({0xFB, 0xFF, 0xFF, 0xFF});  // blob length -5: no bytes follow
    b.Raw({0x00, 0x00, 0x00, 0x00});
    CWorkspaceRoot root;
    ASSERT_TRUE(CBrowserFileCodec::Load(Bytes(b), root));
    ASSERT_EQ(root.GetChildCount(), 1u);
    CWorkspaceObject& item = root.GetChild(0);
    EXPECT_EQ(item.GetType(), WorkspaceItemType::Drawing);
    ASSERT_NE(item.AsDrawing(), nullptr);
    EXPECT_TRUE(item.AsDrawing()->GetBlob().empty());
    query_testing::FakeWorkspaceImages images;
    EXPECT_EQ(item.GetImage(images), CWorkspaceObject::kNoImage);
    // Written again, the record says what the class is; the negative length becomes 0.
    const std::vector<uint8_t> again = CBrowserFileCodec::Store(root);
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 35, again.begin() + 39),
              (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x00}));
    EXPECT_EQ(std::vector<uint8_t>(again.end() - 8, again.end() - 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(BrowserFileCodec, BlobLongerThanTheBytesLeftFailsWithoutAllocating) {
    ByteBuilder b = RootHead(1);
    b.Raw({0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00});
    b.Raw({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    b.Raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    b.Raw({0xFF, 0xFF, 0xFF, 0x7F, 0xDE, 0xAD});  // 2^31 - 1 bytes announced, 2 there
    CWorkspaceRoot root;
    EXPECT_FALSE(CBrowserFileCodec::Load(Bytes(b), root));
    EXPECT_EQ(root.GetChildCount(), 0u) << "the drawing whose record broke off is dropped";
}

// A small file of every kind, for the cuts.
std::vector<uint8_t> SmallFile() {
    CWorkspaceRoot root;
    auto folder = std::make_unique<CWorkspaceFolder>("F");
    folder->AddChild(CWorkspaceQuery::ForFile("/q/a.qry"));
    root.AddChild(std::move(folder));
    auto drawing = CWorkspaceDrawing::ForFile("/maps/d.grf");
    const uint8_t blob[] = {1, 2, 3};
    drawing->SetBlob(blob);
    root.AddChild(std::move(drawing));
    auto program = CWorkspaceProgram::ForFile("/usr/bin/p");
    program->SetArguments("-x");
    root.AddChild(std::move(program));
    return CBrowserFileCodec::Store(root);
}

TEST(BrowserFileCodec, FileCutAtAnyByteFails) {
    const std::vector<uint8_t> whole = SmallFile();
    for (size_t size = 0; size < whole.size(); ++size) {
        CWorkspaceRoot root;
        // Copied into a buffer of exactly the cut size, so ASan sees any read past it.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(CBrowserFileCodec::Load(cut, root)) << "cut at " << size;
    }
    CWorkspaceRoot root;
    EXPECT_TRUE(CBrowserFileCodec::Load(whole, root));
}

// Folders nested `depth` records below the root's.
std::vector<uint8_t> NestedFile(int depth) {
    ByteBuilder b = RootHead(1);
    for (int level = 0; level < depth; ++level) {
        b.Raw({0x00, 0x00, 0x00, 0x00});  // selector
        b.Raw({0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
        b.U32(level + 1 < depth ? 1 : 0);
    }
    for (int level = 0; level <= depth; ++level)
        b.Raw({0x00, 0x00, 0x00, 0x00});  // expanded of each folder, the root's last
    return Bytes(b);
}

TEST(BrowserFileCodec, NestingIsBounded) {
    CWorkspaceRoot root;
    EXPECT_TRUE(CBrowserFileCodec::Load(NestedFile(CWorkspaceObject::kMaxNesting), root));
    EXPECT_EQ(root.GetChildCount(), 1u);
    EXPECT_EQ(CBrowserFileCodec::Store(root), NestedFile(CWorkspaceObject::kMaxNesting));

    for (const int depth : {CWorkspaceObject::kMaxNesting + 1, 10000}) {
        EXPECT_FALSE(CBrowserFileCodec::Load(NestedFile(depth), root)) << depth;
        EXPECT_EQ(root.GetChildCount(), 0u) << "the first child's record broke off";
    }

    // A tree the file could not hold again is not stored.
    CWorkspaceObject* at = &root;
    for (int level = 0; level <= CWorkspaceObject::kMaxNesting; ++level)
        at = &at->AddChild(std::make_unique<CWorkspaceFolder>());
    EXPECT_THROW(CBrowserFileCodec::Store(root), CArchiveException);
}

TEST(BrowserFileCodec, ClonesAreDeep) {
    CWorkspaceRoot root;
    BuildEveryKind(root);
    root.GetChild(0).AsFolder()->SetPath("/not/copied");
    const std::unique_ptr<CWorkspaceObject> copy = root.GetChild(0).Clone();
    const std::unique_ptr<CWorkspaceObject> drawingCopy = root.GetChild(1).Clone();
    ASSERT_EQ(copy->GetChildCount(), 1u);
    EXPECT_NE(&copy->GetChild(0), &root.GetChild(0).GetChild(0));
    EXPECT_TRUE(copy->AsFolder()->IsExpanded());
    EXPECT_EQ(copy->AsFolder()->GetPath(), "");

    root.GetChild(0).GetChild(0).SetTitle("changed");
    const uint8_t other[] = {9};
    root.GetChild(1).AsDrawing()->SetBlob(other);
    EXPECT_EQ(copy->GetChild(0).GetTitle(), "Q");
    EXPECT_NE(drawingCopy->AsDrawing()->GetBlob().data(), root.GetChild(1).AsDrawing()->GetBlob().data());
    EXPECT_EQ(drawingCopy->AsDrawing()->GetBlob().size(), 3u);
    EXPECT_FALSE(drawingCopy->IsShown());
    EXPECT_EQ(drawingCopy->AsDrawing()->GetValue(), 7);

    // Every item of the copied tree stores the same bytes.
    const std::unique_ptr<CWorkspaceObject> rootCopy = root.Clone();
    EXPECT_EQ(CBrowserFileCodec::Store(*rootCopy), CBrowserFileCodec::Store(root));
}

}  // namespace
