// The whole sample folder as tolvan-sample writes it: the sets, the support files beside them and the
// profile Tolvan.ini, whose configurations name files of this folder that load through the product's
// readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleBundle.h"
#include "TolvanCore/CZEB_FilePaths.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_Document.h"
#include "VN_Doc/VN_Field.h"
#include "config/CConfiguration.h"
#include "kernel/CodePage.h"
#include "kernel/Profile.h"
#include "kernel_testing/TempFolder.h"
#include "query/CQueryFile.h"
#include "query/CQuerySearch.h"
#include "ui/QSettingsProfile.h"
#include "vn_device/CDrawDevice.h"
#include "vn_support/CFontTable.h"
#include "vn_support/CLineStyleTable.h"
#include "vn_support/CQuickSymbolTable.h"
#include "vn_support/CSymbolFile.h"

namespace {

using tolvan_testing::TempFolder;

using namespace tolvan_sample;

// Each test has the writer fill a new folder, then starts again from the profile it wrote: a
// QSettingsProfile feeds a CConfiguration, and the paths held there go to the readers for fonts,
// line styles, symbols, schema and queries. The report is the expected side of the comparisons,
// the configuration the side under test. Order matters: the writer comes first, ReadProfile comes
// before a path field is used, LoadDbFormat before DbFormat is handed on, and a support table gets
// its file before it is defined into a device.
class SampleBundleTest : public ::testing::Test {
  protected:
    // Must stay above m_dir: members are initialised in declaration order, and m_dir takes its
    // path from this one. Googletest builds a new fixture for each test, so no test sees another's
    // files.
    const TempFolder m_folder{"samplebundle"};
    const std::filesystem::path m_dir = m_folder.Path();
};

TEST_F(SampleBundleTest, ProfileNamesTheFolderFilesAndTheyLoad) {
    const std::string out = (m_dir / "set").string();
    SampleBundleReport report;
    std::string error;
    ASSERT_EQ(WriteSampleBundle({out, 400, 3}, &report, &error), vn_ret::Success) << error;
    EXPECT_EQ(report.iniPath, out + "/Tolvan.ini");
    for (const std::string& path : {report.sets.graphicsPath, report.iniPath, report.files.fontList,
                                    report.files.lineStyles, report.files.quickSymbols, report.files.symbols,
                                    report.files.layerNames, report.sets.schemaBase + ".fmt"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        // Path equality compares spelling, not the folder on disk, so the report must give its
        // paths with exactly the prefix the test passed in.
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(out)) << path;
    }

    ui::QSettingsProfile profile(report.iniPath);
    CConfiguration network;
    ASSERT_TRUE(network.ReadProfile(profile, "Sample Network"));
    EXPECT_TRUE(network.ValidateFiles());
    EXPECT_EQ(std::string(network.DefaultDocDir), out);
    // Nothing in the test loads the layer names by a call of its own; the flag must be set by the
    // time the calls above have returned.
    EXPECT_EQ(network.LayerFileLoaded, 1);
    // The configuration's schema is the one the drawing's records were written with.
    VN_DbFormat schema;
    // Load takes the base path without an extension, while the configuration's DatabaseFormatFile
    // holds the same path with ".fmt".
    ASSERT_EQ(schema.Load(report.sets.schemaBase.c_str()), vn_ret::Success);
    EXPECT_EQ(std::string(network.DatabaseFormatFile), report.sets.schemaBase + ".fmt");
    // Loads the schema a second time, now from the path in the profile, so the equal ids compare
    // two separate loads.
    network.LoadDbFormat();
    EXPECT_EQ(network.DbFormat.GetId(), schema.GetId());
    CConfiguration records;
    // The literal holds one backslash, and the section further down a slash. Both characters are
    // special in QSettings keys, so these reads show that such section names survive the round
    // trip.
    ASSERT_TRUE(records.ReadProfile(profile, "Sample\\Records"));
    EXPECT_EQ(std::string(records.DatabaseFormatFile), report.sets.schemaBase + ".fmt");
    CConfiguration plain;
    EXPECT_TRUE(plain.ReadProfile(profile, "Sample/Plain"));
    // Opening the drawing selects the network configuration.
    EXPECT_EQ(profile.ReadString(CZEB_FullPath(report.sets.graphicsPath), "cfg"), "Sample Network");

    // The files the configuration names define into a device as a view applies them.
    CDrawDevice device;
    // The four kinds of support file follow one order: name the file, define it into the device,
    // then look something up there. The quick symbols stop at the result of Define.
    CFontTable fonts;
    ASSERT_EQ(fonts.SetFile(network.FontFile.GetString()), vn_ret::Success);
    EXPECT_EQ(fonts.Define(&device), vn_ret::Success);
    EXPECT_NE(device.FindFont(0), nullptr);
    CLineStyleTable styles;
    ASSERT_EQ(styles.SetFile(network.LineStyleFile.GetString()), vn_ret::Success);
    EXPECT_EQ(styles.Define(&device), vn_ret::Success);
    EXPECT_NE(device.FindLineStyle(2), nullptr);
    CQuickSymbolTable quick;
    ASSERT_EQ(quick.SetFile(network.QuickSymbolFile.GetString()), vn_ret::Success);
    EXPECT_EQ(quick.Define(&device), vn_ret::Success);
    CSymbolFile symbols;
    ASSERT_EQ(symbols.Open(network.SymbolFile.GetString()), vn_ret::Success);
    EXPECT_EQ(symbols.Define(&device), vn_ret::Success);
    ASSERT_NE(device.FindSymbol(kSymbolPole), nullptr);
    EXPECT_STREQ(device.FindSymbol(kSymbolTransformer)->GetName(), "TRANSFORMER");
}

// Answers every prompt with one value.
class FixedPrompt : public CQueryPrompt {
  public:
    // Keeps the pointer, not a copy, so the text must outlive the prompt; the string literal
    // passed below does.
    explicit FixedPrompt(const char* value) : m_value(value) {}
    bool AskValue(const CQueryPromptRequest&, CZEB_String& value) override {
        value = m_value;
        // Counting the calls lets the test tell a query that asks from one that doesn't.
        ++asked;
        return true;
    }
    int asked = 0;

  private:
    const char* m_value;
};

// The two query files lie in the configuration's query folder, address its records format and run on
// the sample drawing; what they find is checked against the records' own fields.
TEST_F(SampleBundleTest, TheQueryFilesRunOnTheSampleDrawing) {
    const std::string out = (m_dir / "q").string();
    SampleBundleReport report;
    std::string error;
    ASSERT_EQ(WriteSampleBundle({out, 3000, 3}, &report, &error), vn_ret::Success) << error;
    ui::QSettingsProfile profile(report.iniPath);
    CConfiguration network;
    ASSERT_TRUE(network.ReadProfile(profile, "Sample Network"));
    network.LoadDbFormat();
    ASSERT_EQ(report.queryPaths.size(), 2u);
    VN_Document doc;
    ASSERT_EQ(doc.OpenFileSet(report.sets.graphicsPath.c_str(), VN_Document::kOpenDrawing), vn_ret::Success);
    // The document gets the address of a member of network, which is declared before doc and so is
    // destroyed after it. The format has to be loaded by this point.
    doc.SetDbFormat(&network.DbFormat);

    // Reads field n of record ngr straight from the document, independently of the search. ASSERT
    // macros return void and can't be used in a lambda that returns a value, so a failed read is
    // noted and an unfilled field comes back.
    const auto field = [&](std::uint32_t ngr, std::uint32_t n) {
        VN_Field value;
        EXPECT_EQ(doc.GetNgrField(ngr, n, value, &network.DbFormat), vn_ret::Success);
        return value;
    };
    // The position in queryPaths matters: the checks below expect the query on height and material
    // first and the one on rating second.
    for (std::size_t k = 0; k < report.queryPaths.size(); ++k) {
        const std::string& path = report.queryPaths[k];
        SCOPED_TRACE(path);
        EXPECT_EQ(std::filesystem::path(path).parent_path(),
                  std::filesystem::path(network.QueryDocDir.GetString()));
        CQueryFile query;
        ASSERT_TRUE(query.Read(path.c_str()));
        CZEB_String dbf;
        CZEB_String expression;
        std::int32_t recordType = 0;
        // Only 0 selects the search limited to a polygon; the start value -1 would count as an
        // entire search.
        std::int32_t entire = -1;
        std::int32_t columns = 0;
        query.GetBag().GetString(CQueryFile::kDbf, dbf);
        query.GetBag().GetString(CQueryFile::kExpression, expression);
        query.GetBag().GetLong(CQueryFile::kRecordType, recordType);
        query.GetBag().GetBool(CQueryFile::kEntire, entire);
        query.GetBag().GetLong(CQueryFile::kColumnCount, columns);
        EXPECT_EQ(std::string(dbf.GetString()), std::string(network.DatabaseFormatFile.GetString()));
        EXPECT_GT(columns, 0);

        // A new prompt for each query starts the count at 0 again. Its answer, 200, is the lower
        // limit checked on the ratings below.
        FixedPrompt prompt("200");
        CQuerySearch search(doc, network.DbFormat, nullptr, &prompt);
        search.SetRecordType(recordType);
        search.SetEntire(entire != 0);
        // Declared outside the if because the record checks of the second query read polygons[0];
        // that query must therefore be one whose entire flag is 0.
        std::vector<VN_Field> polygons;
        if (entire == 0) {
            ASSERT_EQ(doc.GetPolygons(polygons), vn_ret::Success);
            ASSERT_FALSE(polygons.empty());
            search.SetPolygons({polygons[0]});
        }
        ASSERT_EQ(search.SetExpression(expression.GetString()), kExprSuccess);
        std::vector<std::uint32_t> found;
        ASSERT_TRUE(search.Search(false, found));
        // Without a hit the loop below would check nothing and the test would pass emptily.
        ASSERT_FALSE(found.empty());
        // The records must come in ascending order; is_sorted accepts equal neighbours, so it
        // would not notice a record listed twice.
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
        for (const std::uint32_t ngr : found) {
            if (k == 0) {
                double height = 0;
                EXPECT_EQ(field(ngr, 2).GetDouble(height), vn_ret::Success);
                EXPECT_GE(height, 15.0);
                CZEB_String material;
                EXPECT_EQ(field(ngr, 3).Format(material, false), vn_ret::Success);
                EXPECT_STREQ(material.GetString(), "Wood");
            } else {
                std::int32_t rating = 0;
                // Field 2 is read as a whole number here but as a double in the first query: the
                // field numbers count within each query's own record type.
                EXPECT_EQ(field(ngr, 2).GetLong(rating), vn_ret::Success);
                EXPECT_GE(rating, 200);
                EXPECT_EQ(doc.IsNgrInPolygon(polygons[0].GetIndex(), ngr), 1);
            }
        }
        // The second query asks once for the whole search, not once for each record it examines.
        EXPECT_EQ(prompt.asked, k == 0 ? 0 : 1);
    }
}

// scripts/run.sh names the folder relative to the working folder; the profile must still name the files
// wherever the viewer is started from.
TEST_F(SampleBundleTest, RelativeFolderGivesAbsolutePathsInTheProfile) {
    // The working folder belongs to the whole process, so it is saved here and put back after the
    // write.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    SampleBundleReport report;
    const vn_ret rc = WriteSampleBundle({"rel", 200, 2}, &report);
    // Restored before the result is asserted: a failed ASSERT leaves the test at once, and later
    // tests would then run inside a folder that is being removed. From here on, a relative path in
    // the profile would no longer lead to the files.
    std::filesystem::current_path(before);
    ASSERT_EQ(rc, vn_ret::Success);

    ui::QSettingsProfile profile((m_dir / "rel" / "Tolvan.ini").string());
    CConfiguration network;
    ASSERT_TRUE(network.ReadProfile(profile, "Sample Network"));
    // Pointers rather than copies, so that the loop can recognise DefaultDocDir by its address.
    for (const CZEB_String* path :
         {&network.FontFile, &network.LineStyleFile, &network.QuickSymbolFile, &network.SymbolFile,
          &network.LayerNamesFile, &network.DatabaseFormatFile, &network.DefaultDocDir}) {
        const std::filesystem::path file(path->GetString());
        ASSERT_TRUE(file.is_absolute()) << file;
        // equivalent asks whether both paths reach the same folder, however they are spelled.
        // DefaultDocDir is the folder itself, so its parent is m_dir; a file such as rel/fonts.idx
        // has rel as its parent.
        EXPECT_TRUE(std::filesystem::equivalent(file.parent_path(),
                                                path == &network.DefaultDocDir ? m_dir : m_dir / "rel"))
            << file;
    }
    EXPECT_TRUE(network.ValidateFiles());
}

// A folder named beyond ASCII: the sets and the profile are named in UTF-8 on disk, as the desktop shows
// them, and the profile's ANSI paths lead back to them.
TEST_F(SampleBundleTest, AnAnsiFolderIsNamedInUtf8OnDisk) {
    // A hex escape takes in every hex digit that follows; \xE9 ends properly because s is not one.
    const std::string out = (m_dir / "R\xE9seau \x80").string();  // "Réseau €" in ANSI
    SampleBundleReport report;
    std::string error;
    ASSERT_EQ(WriteSampleBundle({out, 200, 4}, &report, &error), vn_ret::Success) << error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    // Comparing the whole list also rules out a second folder under the ANSI bytes. The byte E9
    // becomes C3 A9, and 80 becomes E2 82 AC.
    EXPECT_EQ(names, std::vector<std::string>{"R\xC3\xA9seau \xE2\x82\xAC"});
    EXPECT_TRUE(std::filesystem::is_regular_file(m_dir / "R\xC3\xA9seau \xE2\x82\xAC" / "plan.grf"));

    // The report gives the path in ANSI, but this profile is opened by its UTF-8 name, hence the
    // conversion.
    ui::QSettingsProfile profile(kernel::AnsiToUtf8(report.iniPath));
    CConfiguration network;
    ASSERT_TRUE(network.ReadProfile(profile, "Sample Network"));
    EXPECT_EQ(std::string(network.FontFile), out + "/fonts.idx");
    EXPECT_TRUE(network.ValidateFiles());
    EXPECT_EQ(network.LayerFileLoaded, 1);
    EXPECT_EQ(profile.ReadString(CZEB_FullPath(report.sets.graphicsPath), "cfg"), "Sample Network");
    CDrawDevice device;
    CFontTable fonts;
    // The ANSI path from the profile goes to the reader unconverted, so it must find the UTF-8
    // folder by itself.
    ASSERT_EQ(fonts.SetFile(network.FontFile.GetString()), vn_ret::Success);
    EXPECT_EQ(fonts.Define(&device), vn_ret::Success);
}

}  // namespace
