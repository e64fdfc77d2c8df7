// The configuration's support data: the layer names file, the database format reload rule and the
// existence check of support files and folders.
#include "config/ConfigSupportData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TolvanCore/CZEB_ErrorStack.h"
#include "TolvanCore/CZEB_FaultFileSystem.h"
#include "archive/Archive.h"
#include "config/CConfiguration.h"
#include "config_testing/ConfigTestFiles.h"
#include "kernel_testing/FifoTrap.h"
#include "kernel_testing/TempFolder.h"

namespace {

using tolvan_testing::MessageRecorder;
using tolvan_testing::TempFolder;
using tolvan_testing::WriteSchema;

// Layer sets with a few names and a theme, as a configuration dialog leaves them.
void NameLayers(CConfiguration& config) {
    // The names cover a positive and a negative layer number, the largest signed 16-bit number and
    // a byte above 127. The theme must exist before a layer is added to it.
    config.LevelLayers.SetName(1, "Poles");
    config.LevelLayers.SetName(-7, "Cables");
    config.LevelLayers.AddTheme("Overhead");
    config.LevelLayers.AddThemeLayer("Overhead", 1);
    config.FcodeLayers.SetName(500, "Transformer");
    config.FcodeLayers.SetName(32767, "Customer \xC9");
}

// Compares the names, the number of themes and whether layer 1 belongs to "Overhead", which is the
// one theme NameLayers creates. The on and off states of layers are left out, so sets that differ
// there still count as the same.
bool SameNamesAndThemes(const VN_LayerHandler& a, const VN_LayerHandler& b) {
    return a.GetData().names == b.GetData().names && a.GetData().named == b.GetData().named &&
           a.CountThemes() == b.CountThemes() &&
           a.ThemeHasLayer("Overhead", 1) == b.ThemeHasLayer("Overhead", 1);
}

class LayerFile : public ::testing::Test {
  protected:
    TempFolder folder;
    MessageRecorder messages;
};

TEST_F(LayerFile, SaveCreatesTheFileWithBothArchivesAndLoadReadsThemBack) {
    CConfiguration config;
    NameLayers(config);
    config.LayerNamesFile = folder.Path("net.lyr").c_str();
    ASSERT_TRUE(config.SaveLayerFile());
    EXPECT_EQ(config.LayerFileLoaded, 1);
    // The file is exactly what the codec stores, the level archive first and the fcode archive
    // behind it, with nothing added around them.
    EXPECT_EQ(folder.Read("net.lyr"), CLayerFileCodec::Store(config.LevelLayers, config.FcodeLayers));

    CConfiguration loaded;
    loaded.LayerNamesFile = config.LayerNamesFile;
    ASSERT_TRUE(loaded.LoadLayerFile());
    EXPECT_EQ(loaded.LayerFileLoaded, 1);
    EXPECT_TRUE(SameNamesAndThemes(loaded.LevelLayers, config.LevelLayers));
    EXPECT_TRUE(SameNamesAndThemes(loaded.FcodeLayers, config.FcodeLayers));
    EXPECT_EQ(loaded.LevelLayers, config.LevelLayers);
    EXPECT_EQ(messages.Total(), 0u);
}

TEST_F(LayerFile, SavingOverALongerFileThenLoading) {
    // Longer than the new content, so a save that wrote over the beginning without replacing the
    // file would leave bytes of AB at the end.
    folder.Write("net.lyr", std::vector<uint8_t>(20000, 0xAB));
    CConfiguration config;
    NameLayers(config);
    config.LayerNamesFile = folder.Path("net.lyr").c_str();
    ASSERT_TRUE(config.SaveLayerFile());
    // The save replaces the file whole: no tail of the older content is left.
    EXPECT_EQ(folder.Read("net.lyr"), CLayerFileCodec::Store(config.LevelLayers, config.FcodeLayers));
    CConfiguration loaded;
    loaded.LayerNamesFile = config.LayerNamesFile;
    ASSERT_TRUE(loaded.LoadLayerFile());
    EXPECT_TRUE(SameNamesAndThemes(loaded.FcodeLayers, config.FcodeLayers));
    // A file that still carries a tail behind the two archives reads the same.
    std::vector<uint8_t> withTail = folder.Read("net.lyr");
    // The load stops after the second archive: 500 extra bytes neither fail it nor raise a
    // message.
    withTail.resize(withTail.size() + 500, 0xCD);
    folder.Write("net.lyr", withTail);
    CConfiguration tail;
    tail.LayerNamesFile = config.LayerNamesFile;
    ASSERT_TRUE(tail.LoadLayerFile());
    EXPECT_TRUE(SameNamesAndThemes(tail.LevelLayers, config.LevelLayers));
    EXPECT_EQ(messages.Total(), 0u);
}

// Four failures in a row on one object. The empty path is silent; the read-only file, the missing
// folder and the failed rename each raise one message, which gives the count of 3.
TEST_F(LayerFile, FailedSavesReturnFalseAndLeaveTheFlag) {
    CConfiguration config;
    NameLayers(config);

    config.LayerNamesFile = "";
    EXPECT_FALSE(config.SaveLayerFile());
    EXPECT_EQ(messages.Total(), 0u);  // no path: no message

    // A read-only file (no write permission bits, so root too) is a failed open.
    const std::string readOnly = folder.Write("ro.lyr", {1, 2, 3});
    chmod(readOnly.c_str(), 0444);
    config.LayerNamesFile = readOnly.c_str();
    EXPECT_FALSE(config.SaveLayerFile());
    EXPECT_EQ(folder.Read("ro.lyr"), (std::vector<uint8_t>{1, 2, 3}));

    // The save does not create missing parent folders.
    config.LayerNamesFile = folder.Path("no/such/folder/x.lyr").c_str();
    EXPECT_FALSE(config.SaveLayerFile());

    // A save that fails on the way (the rename) leaves the old content.
    const std::string existing = folder.Write("old.lyr", {9, 9});
    config.LayerNamesFile = existing.c_str();
    {
        // Makes the rename fail with EIO while the scoped object is alive. The new content only
        // takes the place of the old file through that rename, so the two old bytes must still be
        // there afterwards.
        CZEB_FaultFileSystem faults;
        faults.Fail(CZEB_FileOp::Rename, EIO);
        const CZEB_ScopedFileSystem scoped(faults);
        EXPECT_FALSE(config.SaveLayerFile());
    }
    EXPECT_EQ(folder.Read("old.lyr"), (std::vector<uint8_t>{9, 9}));
    // None of the attempts succeeded, so the flag still has its initial 0.
    EXPECT_EQ(config.LayerFileLoaded, 0);
    ASSERT_EQ(messages.Count(CConfigMessage::LayerFileInvalid), 3u);
    EXPECT_EQ(messages.messages[0].text, "The layer file is invalid.");
    EXPECT_EQ(messages.messages[0].caption, "Warning");
}

TEST_F(LayerFile, NamesFromWindowsDataFindTheFileIgnoringCase) {
    const std::string stored = folder.Write("Maps/NET.LYR", "");
    CConfiguration config;
    NameLayers(config);
    // The backslash counts as a separator, and both "maps" and "net.lyr" match the stored names in
    // another case. The save must go into the existing file and not create a second one beside it.
    config.LayerNamesFile = (folder.Path("maps") + "\\net.lyr").c_str();
    ASSERT_TRUE(config.SaveLayerFile());
    EXPECT_EQ(folder.Read("Maps/NET.LYR"), CLayerFileCodec::Store(config.LevelLayers, config.FcodeLayers));
    CConfiguration loaded;
    loaded.LayerNamesFile = config.LayerNamesFile;
    EXPECT_TRUE(loaded.LoadLayerFile());
    EXPECT_TRUE(SameNamesAndThemes(loaded.LevelLayers, config.LevelLayers));
}

// A file with the wrong beginning is reported, but the load still returns true and sets the flag.
// Because the path is emptied, a later SaveLayerFile has no target and cannot write over the
// rejected file.
TEST_F(LayerFile, WrongMagicEmptiesThePathAndTurnsEveryLayerOn) {
    std::vector<uint8_t> bytes = {6, 'N', 'O', 'T', 'L', 'Y', 'R', 0, 0, 0, 0};
    folder.Write("bad.lyr", bytes);
    CConfiguration config;
    NameLayers(config);
    // Switched off first, so that finding them on after the load shows that the states were reset.
    config.LevelLayers.SetOff(3);
    config.FcodeLayers.SetOff(4);
    config.LayerNamesFile = folder.Path("bad.lyr").c_str();
    EXPECT_TRUE(config.LoadLayerFile());
    EXPECT_TRUE(config.LayerNamesFile.IsEmpty());
    EXPECT_EQ(messages.Count(CConfigMessage::LayerFileInvalid), 1u);
    EXPECT_TRUE(config.LevelLayers.IsOn(3));
    EXPECT_TRUE(config.FcodeLayers.IsOn(4));
    EXPECT_EQ(config.LevelLayers.CountNames(), 0u);
    EXPECT_EQ(config.LayerFileLoaded, 1);
}

TEST_F(LayerFile, FileThatEndsEarlyKeepsTheFirstArchiveAndTurnsLayersOn) {
    CConfiguration source;
    NameLayers(source);
    std::vector<uint8_t> bytes = CLayerFileCodec::Store(source.LevelLayers, source.FcodeLayers);
    // The level archive is serialized alone to learn its length. It stands first in the file, so
    // this length is also the place where the fcode archive begins.
    CArchive levelArchive;
    source.LevelLayers.Serialize(levelArchive);
    const size_t levelBytes = levelArchive.GetBuffer().size();
    // Keeps the whole level archive and the first three bytes of the fcode archive.
    bytes.resize(levelBytes + 3);  // the fcode archive is cut short
    folder.Write("short.lyr", bytes);

    CConfiguration config;
    config.FcodeLayers.SetOff(9);
    config.LayerNamesFile = folder.Path("short.lyr").c_str();
    // Unlike a wrong beginning, an early end raises no message and keeps the path. The complete
    // first archive is used, and the second set ends without names and with its layers on.
    EXPECT_TRUE(config.LoadLayerFile());
    EXPECT_EQ(messages.Total(), 0u);
    EXPECT_FALSE(config.LayerNamesFile.IsEmpty());
    EXPECT_TRUE(config.FcodeLayers.IsOn(9));
    EXPECT_TRUE(SameNamesAndThemes(config.LevelLayers, source.LevelLayers));
    EXPECT_EQ(config.FcodeLayers.CountNames(), 0u);
}

TEST_F(LayerFile, LoadWithoutAFileClearsNamesAndLeavesTheFlag) {
    for (const char* path : {"", "missing.lyr"}) {
        CConfiguration config;
        NameLayers(config);
        config.LevelLayers.SetOff(2);
        // The temporary string lives until the end of this full expression, so the pointer from
        // c_str is still valid when it is assigned.
        config.LayerNamesFile = *path ? folder.Path(path).c_str() : "";
        EXPECT_FALSE(config.LoadLayerFile()) << path;
        EXPECT_EQ(config.LevelLayers.CountNames(), 0u) << path;
        EXPECT_EQ(config.LevelLayers.CountThemes(), 0u) << path;
        // With no file to read, names and themes are cleared but a layer that was off stays off; a
        // file that is read and rejected turns the layers on instead.
        EXPECT_TRUE(config.LevelLayers.IsOff(2)) << path;
        EXPECT_EQ(config.LayerFileLoaded, 0) << path;
    }
    EXPECT_EQ(messages.Total(), 0u);
}

// The layer names file read and written where a FIFO stands: both fail at once (the read used to wait on
// it for ever), and the FIFO is left as it was.
TEST_F(LayerFile, AFifoInThePlaceOfTheFileIsRefusedWithoutWaiting) {
    const tolvan_testing::FifoTrap fifo(folder.Path("names.lyr"));
    CConfiguration config;
    NameLayers(config);
    config.LayerNamesFile = fifo.Path().c_str();
    // Starts as true, so that the false checked below must come from the call itself.
    bool loaded = true;
    EXPECT_TRUE(fifo.Returns([&] { loaded = config.LoadLayerFile(); })) << "the read waited on the FIFO";
    EXPECT_FALSE(loaded);
    EXPECT_EQ(config.LayerFileLoaded, 0);
    // The failed load may have cleared the names, as it does for a missing file, so they are set
    // again to give the save something to write.
    NameLayers(config);
    bool saved = true;
    EXPECT_TRUE(fifo.Returns([&] { saved = config.SaveLayerFile(); }));
    EXPECT_FALSE(saved);
    // Uses lstat to look at the path itself: a save that had put a regular file in its place would
    // show here.
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// ---- The database format ----

struct ReloadCase {
    const char* what;
    const char* loadedFrom;  // the format loaded before (relative to the folder)
    const char* next;        // DatabaseFormatFile then
    bool reloads;
};

class DbFormatReload : public ::testing::TestWithParam<ReloadCase> {};

// The schemas are rewritten between the two loads, so the id tells whether the files were read
// again. For "db/water" it stays 11 without a reload and would become 99 with one.
TEST_P(DbFormatReload, FollowsTheSameFormatRule) {
    const ReloadCase& c = GetParam();
    TempFolder folder;
    folder.MakeFolder("db");
    folder.MakeFolder("maps.2002");
    WriteSchema(folder, "db/water", 11);
    WriteSchema(folder, "db/gas", 22);
    WriteSchema(folder, "maps.2002/a", 33);
    WriteSchema(folder, "maps.2002/b", 44);
    WriteSchema(folder, "maps.2002/water", 77);
    CConfiguration config;
    config.DatabaseFormatFile = folder.Path(c.loadedFrom).c_str();
    config.LoadDbFormat();
    const uint32_t first = config.DBFID;
    // Without an id from the first load, the comparison after the second would prove nothing.
    ASSERT_NE(first, 0u) << c.what;
    // Whatever the files hold now shows whether they are read again.
    WriteSchema(folder, "db/water", 99);
    WriteSchema(folder, "maps.2002/a", 99);
    config.DatabaseFormatFile = folder.Path(c.next).c_str();
    config.LoadDbFormat();
    if (c.reloads) {
        EXPECT_NE(config.DBFID, first) << c.what;
    } else {
        EXPECT_EQ(config.DBFID, first) << c.what;
    }
}

// Two paths name the same format when they agree without their last extension, ignoring case.
// Cutting at the first full stop would reduce "maps.2002/a.fmt" and "maps.2002/b.fmt" both to
// "maps" and miss the change. The folder counts too: "water" in the other folder gives 77 instead
// of 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbFormatReload,
    ::testing::Values(
        ReloadCase{"the same path", "db/water.fmt", "db/water.fmt", false},
        ReloadCase{"the same path in upper case", "db/water.fmt", "DB/WATER.fmt", false},
        ReloadCase{"another extension of the same base", "db/water.fmt", "db/water.idx", false},
        ReloadCase{"another format", "db/water.fmt", "db/gas.fmt", true},
        ReloadCase{"a full stop in a folder name does not hide the file's name", "maps.2002/a.fmt",
                   "maps.2002/b.fmt", true},
        ReloadCase{"same file behind a dotted folder", "maps.2002/a.fmt", "maps.2002/A.FMT", false},
        ReloadCase{"another folder, same file name", "db/water.fmt", "maps.2002/water.fmt", true}));

// A failed load leaves the id of the last good format in place. What differs is the next call with
// the same name: it tries again after a missing file, but not after files that were found and
// rejected.
TEST(DbFormat, FailedLoadsKeepTheIdAndRetryOnlyAfterAMissingFile) {
    TempFolder folder;
    WriteSchema(folder, "water", 11);
    CConfiguration config;
    config.DatabaseFormatFile = folder.Path("water.fmt").c_str();
    config.LoadDbFormat();
    ASSERT_EQ(config.DBFID, 11u);

    // Missing files: nothing loads, and the next call tries again.
    config.DatabaseFormatFile = folder.Path("later.fmt").c_str();
    config.LoadDbFormat();
    EXPECT_EQ(config.DBFID, 11u);
    WriteSchema(folder, "later", 55);
    config.LoadDbFormat();
    EXPECT_EQ(config.DBFID, 55u);

    // Files that do not belong together: nothing loads, and the same name is not tried again.
    WriteSchema(folder, "broken", 66, 67);
    config.DatabaseFormatFile = folder.Path("broken.fmt").c_str();
    config.LoadDbFormat();
    EXPECT_EQ(config.DBFID, 55u);
    WriteSchema(folder, "broken", 66);
    // The files match by now, yet the id stays 55 because this name has already been tried.
    config.LoadDbFormat();
    EXPECT_EQ(config.DBFID, 55u);
}

// ---- The existence check ----

class ValidateFiles : public ::testing::Test {
  protected:
    // The error stack is shared by the whole test program, and these tests count its records
    // exactly, so it is emptied before and after each of them.
    void SetUp() override { ClearErrors(); }
    void TearDown() override { ClearErrors(); }

    struct Pushed {
        uint32_t id;
        std::string data;
        uint32_t line;
    };
    // ValidateFiles pushes a context record for each check as well as its errors. The context
    // records have the id None and are left out here; the errors keep their order on the stack.
    static std::vector<Pushed> Errors() {
        std::vector<Pushed> out;
        for (const CZEB_ErrorRecord& r : theErrorStack.Snapshot())
            if (r.GetId() != CZEB_ErrorId::None)
                out.push_back({ToNumber(r.GetId()), r.GetData(), r.GetLine()});
        return out;
    }

    TempFolder folder;
    MessageRecorder messages;
};

TEST_F(ValidateFiles, EmptyPathsPassWithTenContextRecords) {
    CConfiguration config;
    EXPECT_TRUE(config.ValidateFiles());
    const auto records = theErrorStack.Snapshot();
    ASSERT_EQ(records.size(), 10u);
    // One line number for each of the ten checks, in the order they run. They are compared
    // exactly, so a record that carries another number fails.
    const uint32_t lines[] = {1331, 1339, 1347, 1355, 1363, 1371, 1379, 1391, 1399, 1407};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(records[i].GetId(), CZEB_ErrorId::None);
        EXPECT_EQ(records[i].GetLine(), lines[i]);
        EXPECT_STREQ(records[i].GetModule(), "Configuration");
    }
    // The first run sets the switch that makes later calls return without checking.
    EXPECT_EQ(config.SkipValidation, 1);
}

// A path has to exist and be of the right kind. Id 1 stands for a file and id 2 for a folder that
// fails the check; the error carries the path as its data.
TEST_F(ValidateFiles, MissingFilesAndFoldersOfTheWrongKind) {
    const std::string file = folder.Write("sym.grf", {1});
    const std::string dir = folder.MakeFolder("docs");
    CConfiguration config;
    config.SymbolFile = file.c_str();                          // passes
    config.QuickSymbolFile = folder.Path("none.qsy").c_str();  // missing
    config.LineStyleFile = dir.c_str();                        // a folder named as a file
    config.FontFile = (folder.Path() + "\\SYM.GRF").c_str();   // found ignoring case
    config.DefaultDocDir = dir.c_str();                        // passes
    config.RedlineDocDir = file.c_str();                       // a file named as a folder
    config.QueryDocDir = folder.Path("nowhere").c_str();       // missing
    EXPECT_FALSE(config.ValidateFiles());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].id, 1u);
    EXPECT_EQ(errors[0].data, folder.Path("none.qsy"));
    // Three above 1339, the context line of the same check; the other three errors here keep that
    // distance, for example 1402 to 1399.
    EXPECT_EQ(errors[0].line, 1342u);
    EXPECT_EQ(errors[1].id, 1u);
    EXPECT_EQ(errors[1].line, 1350u);
    EXPECT_EQ(errors[2].id, 2u);
    EXPECT_EQ(errors[2].data, file);
    EXPECT_EQ(errors[2].line, 1402u);
    EXPECT_EQ(errors[3].id, 2u);
    EXPECT_EQ(errors[3].line, 1410u);
    // Ten context records and four errors: the checks go on after a failure, so one run reports
    // everything it finds.
    EXPECT_EQ(theErrorStack.GetSize(), 14u);

    // Checked once: until the dialog clears the switch nothing is checked or pushed.
    ClearErrors();
    // True here means that nothing was checked; the files and folders are still missing.
    EXPECT_TRUE(config.ValidateFiles());
    EXPECT_EQ(theErrorStack.GetSize(), 0u);
}

TEST_F(ValidateFiles, AMissingLayerFileIsCreated) {
    CConfiguration config;
    NameLayers(config);
    config.LayerNamesFile = folder.Path("new.lyr").c_str();
    // A layer file that does not exist is saved from the names in memory, and this counts as
    // passing without an error record.
    EXPECT_TRUE(config.ValidateFiles());
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(folder.Read("new.lyr"), CLayerFileCodec::Store(config.LevelLayers, config.FcodeLayers));

    // A new object is needed, because the first one has its switch set and would skip the check.
    CConfiguration cannot;
    // The parent folder is missing, so the file cannot be created. The failed save raises its
    // message, and the check adds an error record of its own.
    cannot.LayerNamesFile = folder.Path("missing/new.lyr").c_str();
    EXPECT_FALSE(cannot.ValidateFiles());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].id, 1u);
    EXPECT_EQ(errors[0].line, 1385u);
    EXPECT_EQ(messages.Count(CConfigMessage::LayerFileInvalid), 1u);
}

}  // namespace
