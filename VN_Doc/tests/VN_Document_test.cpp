// Tests of the document's file set: which companions open for which names, what each failure pushes,
// overlay saves that fail part-way, the index working copy and its commit, the file-access prompt.
#include "VN_Doc/VN_Document.h"

#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "VN_Doc/VN_KeyValue.h"
#include "VN_Doc/VN_ValueList.h"
#include "VN_Doc_testing/DocumentTestSet.h"
#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::DocumentTestSet;
using tolvan_testing::ReadFileBytes;
using tolvan_testing::ScopedAccessPrompt;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteFileBytes;

using Files = DocumentTestSet::Files;

// The named temporary files in the test's temporary folder: all but the lock of this process's session
// ("ZEB-" and its tag), which stays until the process ends. Working copies have no name and never show.
std::vector<std::string> NamedTemporaries(const TempFolder& temp) {
    // Matching the prefix at position 0 drops a name such as "ZEB-42.tmp" but keeps
    // "ZEBa1B2c3.tmp", because the hyphen belongs to the prefix. Without this step the tests that
    // expect exactly one named temporary would count the lock as well.
    std::vector<std::string> names = temp.Files("tmp");
    std::erase_if(names, [](const std::string& name) { return name.rfind("ZEB-", 0) == 0; });
    return names;
}

// The working copies a file system made: unnamed files in the temporary folder.
std::size_t WorkingCopiesMade(const CZEB_FaultFileSystem& fs, const TempFolder& temp) {
    // Counted from the call log because an unnamed file can't be found by listing the folder. A
    // creation that failed has a nonzero result and is left out, and so is an unnamed file made in
    // another folder.
    std::size_t made = 0;
    for (const CZEB_FileCall& call : fs.Calls())
        if (call.op == CZEB_FileOp::CreateUnnamed && call.result == 0 &&
            call.path == temp.TmpdirPath() + "/ZEBXXXXXX")
            ++made;
    return made;
}

// The identifiers the document itself pushes (the file classes below it push 3 to 9, 29, 30, 32).
std::vector<std::uint32_t> DocumentErrors() {
    // Filtering by this set lets a test state what the document reports without also listing what
    // the file classes push for the same failure. Order and repeats are kept, so a comparison also
    // checks the sequence and that nothing is pushed twice. An identifier newly pushed by the
    // document must be added here, or the tests will not see it.
    static const std::set<std::uint32_t> kOwn = {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    std::vector<std::uint32_t> ids;
    for (const CZEB_ErrorRecord& record : theErrorStack.Snapshot())
        if (kOwn.count(ToNumber(record.GetId())) != 0) ids.push_back(ToNumber(record.GetId()));
    return ids;
}

// Returns the first record with the identifier, or null when there is none. The pointer points
// into the caller's vector, so it stays valid only while that vector lives and is not filled
// again; a second call with the same vector ends the use of the first result.
const CZEB_ErrorRecord* FindError(std::uint32_t id, std::vector<CZEB_ErrorRecord>& records) {
    records = theErrorStack.Snapshot();
    for (const CZEB_ErrorRecord& record : records)
        if (ToNumber(record.GetId()) == id) return &record;
    return nullptr;
}

// The error stack is shared by all tests in the process. It is emptied before and after each one,
// so the exact lists expected below hold in any test order.
class DocumentFileSetTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearErrors(); }
    void TearDown() override { ClearErrors(); }
};

// ---- Opening
// ------------------------------------------------------------------------------------------------

struct OpenCase {
    // One row of the table: the files on disk, the path opened, and the state of the document
    // afterwards. The state is checked after a failed open too, so the flags show how far the open
    // came before it stopped.
    const char* name;
    Files files;
    // Leaves the folder empty; the row's file selection is then not used.
    bool writeNothing;
    // The path opened, from the set's base path ("plan" in its folder).
    std::function<std::string(const DocumentTestSet&)> path;
    vn_ret result;
    // The document's own identifiers, in the order in which they are pushed.
    std::vector<std::uint32_t> errors;
    // The rows expect 0 for a set with a .grf file, 1 for a database set (.dbg) and 2 when a base
    // name matches no graphics file. A .grf named outright gives 0 even when it is missing, so the
    // mode then comes from the extension and not from a file found.
    std::int32_t mode;
    // Expected states after the open, in the order used by the checks at the end of the test. The
    // row initialisers are positional, so moving one of these silently changes the meaning of
    // every row.
    bool standalone, quadtree, records, attribute, index;
};

// The path has no extension, so the document itself must find out which graphics file the set has.
std::string Base(const DocumentTestSet& set) {
    return set.BasePath();
}
std::string WithExtension(const DocumentTestSet& set, const char* extension) {
    return set.BasePath() + "." + extension;
}

// Starts from a default selection, which is a complete drawing, and applies the change, so that a
// row names only what differs from it.
Files Make(std::function<void(Files&)> change) {
    Files files;
    change(files);
    return files;
}

// The rows together fix the order quadtree, records, attribute header, index. A missing record
// file leaves the quadtree loaded and the header and index closed; a missing header leaves the
// first two loaded and the index closed. Only those two stop the open. A missing quadtree is
// reported with 14 and the open goes on, and a missing index is not reported at all.
TEST_F(DocumentFileSetTest, WhichCompanionsOpen) {
    const OpenCase cases[] = {
        {"no file of the set", {}, true, Base, vn_ret::OpenFailed, {1}, 2, false, false, false, false, false},
        {"named graphics file missing",
         {},
         true,
         [](const DocumentTestSet& s) { return WithExtension(s, "grf"); },
         vn_ret::OpenFailed,
         {13},
         0,
         false,
         false,
         false,
         false,
         false},
        {"complete drawing by its base name",
         {},
         false,
         Base,
         vn_ret::Success,
         {},
         0,
         false,
         true,
         true,
         true,
         true},
        {"upper-case extensions and companions",
         Make([](Files& f) { f.upperCase = true; }),
         false,
         [](const DocumentTestSet& s) { return s.Folder() + "PLAN.GRF"; },
         vn_ret::Success,
         {},
         0,
         false,
         true,
         true,
         true,
         true},
        {"lower-case name of an upper-case set",
         Make([](Files& f) { f.upperCase = true; }),
         false,
         Base,
         vn_ret::Success,
         {},
         0,
         false,
         true,
         true,
         true,
         true},
        {"database set by an upper-case extension",
         Make([](Files& f) {
             // Both changes are needed: the set must have database names, and these must be in
             // upper case, for PLAN.DBG to exist.
             f.database = true;
             f.upperCase = true;
         }),
         false,
         [](const DocumentTestSet& s) { return s.Folder() + "PLAN.DBG"; },
         vn_ret::Success,
         {},
         1,
         false,
         true,
         true,
         true,
         true},
        {"database set by its base name",
         Make([](Files& f) { f.database = true; }),
         false,
         Base,
         vn_ret::Success,
         {},
         1,
         false,
         true,
         true,
         true,
         true},
        {"missing quadtree",
         Make([](Files& f) { f.quadtree = false; }),
         false,
         Base,
         vn_ret::Success,
         {14},
         0,
         false,
         false,
         true,
         true,
         true},
        {"missing record file",
         Make([](Files& f) { f.records = false; }),
         false,
         Base,
         vn_ret::OpenFailed,
         {15},
         0,
         false,
         true,
         false,
         false,
         false},
        {"missing attribute header",
         Make([](Files& f) { f.attribute = false; }),
         false,
         Base,
         vn_ret::OpenFailed,
         {12},
         0,
         false,
         true,
         true,
         false,
         false},
        {"missing index",
         Make([](Files& f) { f.index = false; }),
         false,
         Base,
         vn_ret::Success,
         {},
         0,
         false,
         true,
         true,
         true,
         false},
        {"standalone graphics file",
         Make([](Files& f) {
             // The quadtree stays in the selection, and the row expects it to load: it is the one
             // companion a standalone file still uses here. The other three are not written, and
             // their absence pushes no error, unlike in the rows for a drawing.
             f.standalone = true;
             f.records = false;
             f.attribute = false;
             f.index = false;
         }),
         false,
         Base,
         vn_ret::Success,
         {},
         0,
         true,
         true,
         false,
         false,
         false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the test and not once per row, so errors of the row before must be
        // dropped here.
        ClearErrors();
        // A fresh set for each row keeps files written for one row from being found as companions
        // in the next.
        DocumentTestSet set;
        set.AddMarkerPerCell();
        if (!c.writeNothing) set.Write(c.files);
        VN_Document doc;
        // A new document is needed for each row as well, since one document accepts only a single
        // open.
        EXPECT_EQ(doc.OpenFileSet(c.path(set).c_str(), VN_Document::kOpenDrawing), c.result);
        EXPECT_EQ(DocumentErrors(), c.errors);
        EXPECT_EQ(doc.GetMode(), c.mode);
        EXPECT_EQ(doc.IsStandalone(), c.standalone);
        EXPECT_EQ(doc.GetQudIndex().IsLoaded(), c.quadtree);
        EXPECT_EQ(doc.GetNgfFile().IsLoaded(), c.records);
        EXPECT_EQ(doc.GetAttributeFile().IsOpen(), c.attribute);
        EXPECT_EQ(doc.GetIndexFile().IsOpen(), c.index);
        // The working copy exists exactly when the whole set opened without a standalone graphics file.
        EXPECT_EQ(doc.GetIndexWorkingCopy().IsOpen(), c.result == vn_ret::Success && !c.standalone);
    }
}

// Two kinds of failure carry different details. When no graphics file is found, the record holds
// the bare base path and the code 0; when a companion is missing, it holds that companion's full
// path and the code its open returned.
TEST_F(DocumentFileSetTest, FailuresCarryThePathAndTheOpensCode) {
    DocumentTestSet set;
    set.AddMarkerPerCell();
    VN_Document nothing;
    EXPECT_EQ(nothing.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::OpenFailed);
    std::vector<CZEB_ErrorRecord> records;
    const CZEB_ErrorRecord* notFound = FindError(1, records);
    // The assertion stops the test here, because the lines below read through the pointer.
    ASSERT_NE(notFound, nullptr);
    EXPECT_STREQ(notFound->GetData(), set.BasePath().c_str());  // the path without extension
    EXPECT_EQ(notFound->GetReturnCode(), 0u);
    EXPECT_EQ(notFound->GetSeverity(), 0u);

    ClearErrors();
    Files files;
    files.quadtree = false;
    set.Write(files);
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    const CZEB_ErrorRecord* noQuadtree = FindError(14, records);
    // The open succeeded, yet the record is there: a missing quadtree is a report and not a
    // failure.
    ASSERT_NE(noQuadtree, nullptr);
    EXPECT_EQ(std::string(noQuadtree->GetData()), set.BasePath() + ".qud");
    EXPECT_EQ(noQuadtree->GetReturnCode(), VN_Code(vn_ret::OpenFailed));
}

// An invalid attribute header fails with its own code (8), never 12, and the retry leaves no working
// copy of the first attempt behind.
TEST_F(DocumentFileSetTest, InvalidAttributeHeaderFailsWithItsOwnCodeAndLeavesNoCopy) {
    TempFolder temp{TempFolder::Tmpdir::Inside};
    DocumentTestSet set;
    set.AddMarkerPerCell();
    set.Write();
    // The header is present and readable, so the open gets past the search for the file and fails
    // on its contents.
    WriteFileBytes(set.PathOf("atb", Files{}), std::vector<std::uint8_t>(1336, 0x11));
    {
        VN_Document doc;
        EXPECT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing),
                  vn_ret::InvalidAttributeFile);
        // The returned code tells an invalid header from a missing one; the identifier on the
        // error stack is 12 in both cases, as the table row for the missing header shows.
        EXPECT_EQ(DocumentErrors(), (std::vector<std::uint32_t>{12}));
        // Checked while the document still lives, so the copy must be gone when the failed open
        // returns and not merely when the destructor runs. The list is not filtered, so even a
        // session lock in this folder would fail the check.
        EXPECT_EQ(temp.Files("tmp"), std::vector<std::string>{});
    }
    EXPECT_EQ(temp.Files("tmp"), std::vector<std::string>{});
}

// CI runs as root: a read-only header is made so through the file layer's seam.
TEST_F(DocumentFileSetTest, ReadOnlyAttributeHeaderOpensWithoutItsWorkingCopy) {
    TempFolder temp{TempFolder::Tmpdir::Inside};
    DocumentTestSet set;
    set.AddMarkerPerCell();
    set.Write();
    CZEB_FaultFileSystem faults;
    // Only access checks on paths with ".atb" fail, so the other companions open as usual.
    faults.Fail(CZEB_FileOp::Access, EACCES, ".atb");
    VN_Document doc(&faults);
    ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    // Proves that the fault was met. Without this check the test could pass on a header that was
    // opened for writing.
    EXPECT_GE(faults.CountFailures(), 1u);
    EXPECT_TRUE(doc.GetAttributeFile().IsOpen());
    EXPECT_EQ(DocumentErrors(), std::vector<std::uint32_t>{});
    EXPECT_EQ(WorkingCopiesMade(faults, temp), 0u);  // the header has no copy
    EXPECT_EQ(NamedTemporaries(temp).size(), 1u);    // the index working copy
    // Saving the header then fails: it was opened read-only.
    EXPECT_EQ(doc.SaveAttributeFile(), vn_ret::Failed);
    // The successful open pushed nothing, so the 17 comes from the save alone.
    EXPECT_EQ(DocumentErrors(), std::vector<std::uint32_t>{17});
}

// The two kinds of working copy need two ways of counting: the header's copy is seen only in the
// call log, while the index working copy has a name and is seen in the folder. After the block the
// destructor must have removed the named one.
TEST_F(DocumentFileSetTest, TemporaryFilesGoWithTheDocument) {
    TempFolder temp{TempFolder::Tmpdir::Inside};
    DocumentTestSet set;
    set.AddMarkerPerCell();
    set.Write();
    {
        // Declared before the document, and so destroyed after it: the document keeps using the
        // file system until its own destructor has finished.
        CZEB_FaultFileSystem log;
        VN_Document doc(&log);
        ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        EXPECT_EQ(WorkingCopiesMade(log, temp), 1u);   // the header's copy, without a name
        EXPECT_EQ(NamedTemporaries(temp).size(), 1u);  // the index working copy
    }
    EXPECT_EQ(NamedTemporaries(temp), std::vector<std::string>{});
}

// A document can be opened once, whether that open succeeds or fails. The refusal must also come
// before any work is done, which the unchanged folder listing shows.
TEST_F(DocumentFileSetTest, ADocumentOpensOneSetOnly) {
    TempFolder temp{TempFolder::Tmpdir::Inside};
    DocumentTestSet set;
    set.AddMarkerPerCell();
    set.Write();
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    const std::vector<std::string> copies = temp.Files("tmp");
    EXPECT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Refused);
    EXPECT_EQ(temp.Files("tmp"), copies);
    // The refused call leaves the set that is already open untouched.
    EXPECT_TRUE(doc.GetIndexWorkingCopy().IsOpen());
    VN_Document failed;
    EXPECT_EQ(failed.OpenFileSet((set.Folder() + "missing").c_str(), VN_Document::kOpenDrawing),
              vn_ret::OpenFailed);
    // The set named here is complete and would open in a new document. It is refused because of
    // the earlier failure, so a caller who wants to retry needs another document.
    EXPECT_EQ(failed.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Refused);
}

// A standalone graphics file has no attribute header to hold extents or scale. Its setters
// therefore succeed without effect and its values come from the graphics file, while a drawing
// answers from its header and can refuse a value.
TEST_F(DocumentFileSetTest, ExtentsAndScaleOfAStandaloneAndOfADrawing) {
    DocumentTestSet set;
    set.AddMarkerPerCell();
    // Chosen to differ from the standalone's range, so that the two sources cannot be confused:
    // the standalone yields 0, 0, 4000, 4000 and the drawing yields exactly this box.
    set.SetExtent(CBox(100, 200, 3000, 4000));
    Files standalone;
    standalone.standalone = true;
    standalone.records = standalone.attribute = standalone.index = false;
    {
        set.Write(standalone);
        VN_Document doc;
        ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        CBox extent;
        EXPECT_EQ(doc.GetExtents(extent), vn_ret::Success);
        EXPECT_EQ(extent, CBox(0, 0, 4000, 4000));  // the header element's range times its scale
        EXPECT_EQ(doc.SetExtents(CBox(1, 1, 2, 2)), vn_ret::Success);
        // Reading the extents again shows that the box 1, 1, 2, 2 was accepted but not kept.
        EXPECT_EQ(doc.GetViewExtents(extent), vn_ret::Success);
        EXPECT_EQ(extent, CBox(0, 0, 4000, 4000));
        EXPECT_EQ(doc.GetScale(), 100.0);
        // The decimals follow from the scale: 100 is ten to the power 2.
        EXPECT_EQ(doc.GetDecimals(), 2);
        EXPECT_EQ(doc.SetScale(25.0), vn_ret::Success);  // nothing to set
        // Starting an index edit needs an index and is refused, while the two saves below have
        // nothing to write and count as done.
        EXPECT_EQ(doc.BeginIndexEdit(), vn_ret::NotOpen);
        EXPECT_EQ(doc.CommitIndex(), vn_ret::Success);
        EXPECT_EQ(doc.SaveAttributeFile(), vn_ret::Success);
        EXPECT_EQ(std::string(doc.GetBaseName().GetString()), set.BasePath());
    }
    // Removes the standalone's graphics file before the drawing is written, so that the second
    // open cannot pick it up by the shared base name.
    std::filesystem::remove(set.PathOf("grf", standalone));
    set.Write();
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    CBox extent;
    EXPECT_EQ(doc.GetExtents(extent), vn_ret::Success);
    EXPECT_EQ(extent, CBox(100, 200, 3000, 4000));
    // 25 is not a power of ten and is refused. 1000 is ten to the power 3, so it is accepted and
    // gives three decimals.
    EXPECT_EQ(doc.SetScale(25.0), vn_ret::Refused);
    EXPECT_EQ(doc.SetScale(1000.0), vn_ret::Success);
    EXPECT_EQ(doc.GetDecimals(), 3);
    EXPECT_EQ(doc.GetDbFormatId(), 77u);
}

// ---- Saving overlays
// -------------------------------------------------------------------------------------------

// A new overlay is made by opening it; reopening it puts its companions on working copies.
class OverlaySaveTest : public DocumentFileSetTest {
  protected:
    // The creating document is local and closes when this function ends, so each test starts from
    // files on disk that nothing holds open. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        DocumentFileSetTest::SetUp();
        m_base = m_set.BasePath();
        VN_Document made;  // a new overlay is named with its extension: there is no file to find yet
        ASSERT_EQ(made.OpenFileSet(Companion("grf").c_str(), VN_Document::kOpenOverlay), vn_ret::Success);
        ASSERT_TRUE(made.IsOverlay());
        // Drops what the creating open pushed, so that a test sees only its own errors.
        ClearErrors();
    }
    std::string Companion(const char* extension) const { return m_base + "." + extension; }

    // Supplies only the folder and the base name. Its Write is not called in these tests, so the
    // overlay's files are those the document made itself.
    DocumentTestSet m_set{"red"};
    std::string m_base;
};

// The new overlay gets three files and no quadtree or index, and the missing index goes unreported
// when it is reopened, as it does for a drawing.
TEST_F(OverlaySaveTest, NewOverlayHasItsFilesAndReopens) {
    for (const char* extension : {"grf", "ngf", "atb"})
        EXPECT_TRUE(std::filesystem::exists(Companion(extension))) << extension;
    EXPECT_EQ(std::filesystem::file_size(Companion("grf")), 41u);  // the signature element
    VN_Document doc;
    EXPECT_EQ(doc.OpenFileSet(Companion("grf").c_str(), VN_Document::kOpenOverlay), vn_ret::Success);
    EXPECT_TRUE(doc.IsOverlay());
    EXPECT_EQ(DocumentErrors(), std::vector<std::uint32_t>{14});  // overlays have no quadtree
}

// The check for an own overlay comes before anything is written and covers saving under a new name
// too. A refused save keeps the modified flag, so the caller can still tell that there are unsaved
// changes.
TEST_F(OverlaySaveTest, SaveOfTheApplicationsDrawingIsRefused) {
    DocumentTestSet drawing;
    drawing.AddMarkerPerCell();
    drawing.Write();
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(drawing.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    // Needed because saving an unmodified document could succeed simply by having nothing to do.
    doc.SetModified(true);
    EXPECT_EQ(doc.Save(nullptr), vn_ret::NotOwnOverlay);
    EXPECT_EQ(doc.Save((drawing.Folder() + "copy").c_str()), vn_ret::NotOwnOverlay);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(std::filesystem::exists(drawing.Folder() + "copy.grf"));
}

TEST_F(OverlaySaveTest, UnmodifiedSaveCommitsNothingAndSaveAsWritesTheCopies) {
    CZEB_FaultFileSystem log;
    VN_Document doc(&log);
    ASSERT_EQ(doc.OpenFileSet(m_base.c_str(), VN_Document::kOpenOverlay), vn_ret::Success);
    // Drops the calls made while opening, so that the count below belongs to the save alone.
    log.ClearCalls();
    EXPECT_EQ(doc.Save(nullptr), vn_ret::Success);
    // A commit replaces the target by a rename, so zero renames means that no companion was
    // committed.
    EXPECT_EQ(log.CountCalls(CZEB_FileOp::Rename), 0u);

    const std::string copy = m_set.Folder() + "copy";
    // The modified flag matters only for a save to the document's own name. A new name is written
    // even though nothing has changed, and for the same reason the copies must equal the originals
    // byte for byte.
    EXPECT_EQ(doc.Save(copy.c_str()), vn_ret::Success);
    // The companions on working copies go to the new name; the quadtree and the index have none.
    for (const char* extension : {"grf", "ngf", "atb"})
        EXPECT_EQ(ReadFileBytes(copy + "." + extension), ReadFileBytes(Companion(extension))) << extension;
    EXPECT_FALSE(std::filesystem::exists(copy + ".qud"));
    EXPECT_FALSE(std::filesystem::exists(copy + ".idx"));
}

// A failed commit does not stop the ones after it, as the three identifiers of the first row show.
// A save can therefore leave some companions replaced and others not; the flag stays set so that
// the next save runs them all again.
TEST_F(OverlaySaveTest, FailedCommitsReturnTheFirstFailureAndKeepTheDocumentModified) {
    struct Case {
        const char* name;
        int skip;   // renames that pass before the failing ones
        int times;  // renames that fail (-1: all)
        std::vector<std::uint32_t> errors;
    };
    // The commits run attribute header, graphics, quadtree, records, index; three have working copies.
    const Case cases[] = {
        {"every commit fails", 0, -1, {17, 18, 20}},
        {"only the graphics file fails", 1, 1, {18}},
        {"only the record file fails", 2, 1, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearErrors();
        CZEB_FaultFileSystem faults;
        VN_Document doc(&faults);
        ASSERT_EQ(doc.OpenFileSet(m_base.c_str(), VN_Document::kOpenOverlay), vn_ret::Success);
        // Opening an overlay pushes 14 for its missing quadtree, which would otherwise stand at
        // the head of the list compared below.
        ClearErrors();
        // Without the flag the save would commit nothing and no rename would meet the fault.
        doc.SetModified(true);
        // The empty filter is not tied to any one companion, so skip and times alone select which
        // renames fail.
        faults.Fail(CZEB_FileOp::Rename, EIO, "", c.skip, c.times);
        EXPECT_EQ(doc.Save(nullptr), vn_ret::WriteFailed);
        EXPECT_EQ(DocumentErrors(), c.errors);
        EXPECT_TRUE(doc.IsModified());
        std::vector<CZEB_ErrorRecord> records;
        const CZEB_ErrorRecord* first = FindError(c.errors.front(), records);
        ASSERT_NE(first, nullptr);
        // The record names the graphics file whichever companion failed, so the identifier is what
        // tells them apart.
        EXPECT_EQ(std::string(first->GetData()), Companion("grf"));
        // Once the disk works again the same save succeeds and clears the flag.
        faults.ClearFaults();
        // The document is not reopened in between, which shows that the working copies outlive a
        // failed commit.
        EXPECT_EQ(doc.Save(nullptr), vn_ret::Success);
        EXPECT_FALSE(doc.IsModified());
    }
}

// ---- The index working copy
// ------------------------------------------------------------------------------------

class IndexWorkingCopyTest : public DocumentFileSetTest {
  protected:
    // Every test here starts from a complete drawing whose index has no name index yet, so finding
    // one later proves that an edit arrived.
    void SetUp() override {
        DocumentFileSetTest::SetUp();
        m_set.AddMarkerPerCell();
        m_set.Write();
        m_indexPath = m_set.PathOf("idx", Files{});
    }
    // Adds a fence name to the index's name index (made when missing).
    static void AddName(VN_IndexFile& index, const char* name, std::uint32_t gr) {
        // Creating is expected to succeed even when the name index is already there. The
        // assertions below leave only this helper when they fail, so the calling test carries on.
        EXPECT_EQ(index.CreateNameIndex(), vn_ret::Success);
        std::uint32_t root = 0;
        ASSERT_EQ(index.FindNameIndex(&root), vn_ret::Success);
        VN_ValueList key;
        key.Add(VN_StringValue(name));
        ASSERT_EQ(index.InsertKey(root, gr, key), vn_ret::Success);
    }
    // Tells only that a name index exists, not which names it holds. That is enough here, because
    // the index written by the set has none.
    static bool HasNames(VN_IndexFile& index) {
        std::uint32_t root = 0;
        return index.FindNameIndex(&root) == vn_ret::Success;
    }

    DocumentTestSet m_set;
    std::string m_indexPath;
};

TEST_F(IndexWorkingCopyTest, UnmodifiedCopyCommitsNothing) {
    CZEB_FaultFileSystem log;
    VN_Document doc(&log);
    ASSERT_EQ(doc.OpenFileSet(m_set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    const std::vector<std::uint8_t> before = ReadFileBytes(m_indexPath);
    log.ClearCalls();
    EXPECT_EQ(doc.CommitIndex(), vn_ret::Success);
    EXPECT_EQ(log.CountCalls(CZEB_FileOp::Rename), 0u);
    // The commit ends before it reopens either file, so an unmodified copy costs no file access
    // beyond the check itself.
    EXPECT_EQ(log.CountCalls(CZEB_FileOp::Open), 0u);
    EXPECT_EQ(ReadFileBytes(m_indexPath), before);
}

TEST_F(IndexWorkingCopyTest, CommitReplacesTheIndexAndAFailedOneKeepsTheEdits) {
    CZEB_FaultFileSystem faults;
    VN_Document doc(&faults);
    ASSERT_EQ(doc.OpenFileSet(m_set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    // Creating the name index and inserting the key marks the copy as modified, without which the
    // commit would do nothing.
    AddName(doc.GetIndexWorkingCopy(), "North", 41);
    const std::vector<std::uint8_t> before = ReadFileBytes(m_indexPath);

    // The commit has to put the new index in place by a rename, so failing it lets the copying run
    // and stops only the replacement.
    faults.Fail(CZEB_FileOp::Rename, EIO);
    EXPECT_EQ(doc.CommitIndex(), vn_ret::CopyFailed);
    EXPECT_EQ(ReadFileBytes(m_indexPath), before);  // all or nothing: the index is as it was
    ASSERT_TRUE(doc.GetIndexFile().IsOpen());       // both reopened, the document stays usable
    ASSERT_TRUE(doc.GetIndexWorkingCopy().IsOpen());
    // The edit must be missing from one file and present in the other: the failed commit neither
    // leaked it into the index nor lost it from the copy.
    EXPECT_FALSE(HasNames(doc.GetIndexFile()));
    EXPECT_TRUE(HasNames(doc.GetIndexWorkingCopy()));

    // The reopened copy is not "modified" any more, but its edits still reach the index.
    faults.ClearFaults();
    // No new edit is made before this call, so what reaches the index is the edit from before the
    // failure.
    EXPECT_EQ(doc.CommitIndex(), vn_ret::Success);
    EXPECT_TRUE(HasNames(doc.GetIndexFile()));
    EXPECT_EQ(ReadFileBytes(m_indexPath).size() % VN_IndexFile::kBlockSize, 0u);  // no growth reserve copied
}

TEST_F(IndexWorkingCopyTest, BeginIndexEditCopiesTheIndexIntoTheWorkingCopy) {
    {
        // The name is put into the index file directly, and the file is closed before the document
        // opens it, so the later copy can only have taken it from disk.
        VN_IndexFile index;
        ASSERT_EQ(index.Open(m_indexPath.c_str(), CZEB_MappedFile::kRead | CZEB_MappedFile::kWrite, 0),
                  vn_ret::Success);
        AddName(index, "South", 71);
        index.Close();
    }
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(m_set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    EXPECT_FALSE(HasNames(doc.GetIndexWorkingCopy()));  // the working copy starts empty
    // This call brings the contents of the index into the working copy. Without it an edit starts
    // from an empty file.
    EXPECT_EQ(doc.BeginIndexEdit(), vn_ret::Success);
    EXPECT_TRUE(HasNames(doc.GetIndexWorkingCopy()));
    EXPECT_TRUE(doc.GetIndexFile().IsOpen());
}

TEST_F(IndexWorkingCopyTest, RefusalsOfTheIndexCopy) {
    CZEB_FaultFileSystem faults;
    VN_Document doc(&faults);
    ASSERT_EQ(doc.OpenFileSet(m_set.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    AddName(doc.GetIndexWorkingCopy(), "North", 41);
    // Both directions need a writable index: the commit would replace it, and starting an edit is
    // refused early rather than at the commit.
    faults.Fail(CZEB_FileOp::Access, EACCES, ".idx");
    EXPECT_EQ(doc.CommitIndex(), vn_ret::IndexNotWritable);
    EXPECT_EQ(doc.BeginIndexEdit(), vn_ret::IndexNotWritable);
    faults.ClearFaults();
    faults.Fail(CZEB_FileOp::CreateUnnamed, ENOSPC);  // no new file, named or not, for the copy
    faults.Fail(CZEB_FileOp::CreateUnique, ENOSPC);
    EXPECT_EQ(doc.BeginIndexEdit(), vn_ret::CopyFailed);
    // A copy that could not be made leaves the document with an open working copy.
    EXPECT_TRUE(doc.GetIndexWorkingCopy().IsOpen());

    Files noIndex;
    noIndex.index = false;
    DocumentTestSet other;
    other.AddMarkerPerCell();
    other.Write(noIndex);
    // A set without an index still opens with a working copy, but there is no index to copy from
    // or to, so both calls report NotOpen.
    VN_Document withoutIndex;
    ASSERT_EQ(withoutIndex.OpenFileSet(other.BasePath().c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    EXPECT_EQ(withoutIndex.CommitIndex(), vn_ret::NotOpen);
    EXPECT_EQ(withoutIndex.BeginIndexEdit(), vn_ret::NotOpen);
}

// ---- Reaching the files
// ----------------------------------------------------------------------------------------

TEST_F(DocumentFileSetTest, CheckFileAccessAsksTheInstalledPrompt) {
    using A = VN_AccessAnswer;
    struct Case {
        const char* name;
        bool missing;
        bool prompt;
        bool installed;
        // One answer is used for each prompt. A prompt beyond the end of the list makes at()
        // throw, so a loop that asks too often fails instead of running on.
        std::vector<A> answers;
        // Moves the file back while the prompt is showing, as if the user had restored the
        // connection before choosing Retry.
        bool restoreOnFirstRetry;
        std::uint32_t result;
        // The number of prompts expected. It tells the silent outcomes apart from those that a
        // user chose.
        std::size_t asked;
    };
    // Ignore reports the file as reachable although it is still missing, whereas Abort gives it
    // up. Retry checks again: in the last row the file is back, so the second answer, Abort, is
    // never asked for.
    const Case cases[] = {
        {"reachable", false, true, true, {}, false, VN_Document::kFileReachable, 0},
        {"missing, no prompt asked for",
         true,
         false,
         true,
         {A::Ignore},
         false,
         VN_Document::kFileAbandoned,
         0},
        {"missing, headless", true, true, false, {}, false, VN_Document::kFileAbandoned, 0},
        {"missing, abort", true, true, true, {A::Abort}, false, VN_Document::kFileAbandoned, 1},
        {"missing, ignore", true, true, true, {A::Ignore}, false, VN_Document::kFileReachable, 1},
        {"missing, retry twice then abort",
         true,
         true,
         true,
         {A::Retry, A::Retry, A::Abort},
         false,
         VN_Document::kFileAbandoned,
         3},
        {"back after a retry", true, true, true, {A::Retry, A::Abort}, true, VN_Document::kFileReachable, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentTestSet set;
        set.AddMarkerPerCell();
        const std::string graphics = set.Write();
        VN_Document doc;
        // The file must be present for the open and is moved away only afterwards, so the check
        // looks at the path anew and does not rely on the file already being open.
        ASSERT_EQ(doc.OpenFileSet(graphics.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
        const std::string away = graphics + ".away";
        if (c.missing) std::filesystem::rename(graphics, away);
        std::vector<std::string> messages, captions;
        // The prompt refers to the local lists, which are declared before it and so outlive it. An
        // empty prompt stands for a program that runs without a user interface.
        ScopedAccessPrompt installed(
            c.installed ? VN_AccessPrompt([&](const CZEB_String& message, const CZEB_String& caption) {
                messages.push_back(message.GetString());
                captions.push_back(caption.GetString());
                // The message has already been added, so the first prompt takes answer 0 and the
                // second takes answer 1.
                const A answer = c.answers.at(messages.size() - 1);
                if (answer == A::Retry && c.restoreOnFirstRetry) std::filesystem::rename(away, graphics);
                return answer;
            })
                        : VN_AccessPrompt());
        EXPECT_EQ(doc.CheckFileAccess(c.prompt), c.result);
        // Ends the test on a wrong count, since the first elements are read below.
        ASSERT_EQ(messages.size(), c.asked);
        if (c.asked > 0) {
            EXPECT_EQ(messages[0], "Unable to access file " + graphics +
                                       ".\nPlease reinsert CD or re-establish lost network connection.");
            EXPECT_EQ(captions[0], graphics);
        }
    }
}

}  // namespace
