// Tests of the record search: texts against numbers, whole words, case, Y/N flags, floats, the record
// filter, the start and continuation positions, a cancel from another thread, and the records found on a
// generated file against a plain record-by-record match of their texts.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TolvanCore/CScanProgress.h"
#include "VN_Doc/VN_DbFormat.h"
#include "VN_Doc/VN_NgfFile.h"
#include "VN_Doc_testing/DbSchemaBuilder.h"
#include "VN_Doc_testing/NgfTestFiles.h"
#include "kernel/AnsiCase.h"
#include "kernel/CodePage.h"

namespace {

using tolvan_testing::DbSchemaBuilder;
using tolvan_testing::NgfFields;
using tolvan_testing::NgfTestFile;

using S = VN_NgfFile;

// The poles the searches look through: a name, numbers, lists, a flag.
DbSchemaBuilder PoleSchema() {
    DbSchemaBuilder schema(5);
    schema.Table("Pole", 12)
        .Field(1, 10, "Name")
        .Field(2, 4, "Height")
        .Field(3, 8, "Weight")
        .Field(4, 4, "Tags")
        .Field(5, 4, "Ids")
        .Field(7, 1, "Treated")
        .Field(8, 2, "Year")
        .Field(9, 4, "Load");
    return schema;
}

VN_DbFormat SearchFormat() {
    DbSchemaBuilder schema = PoleSchema();
    VN_DbFormat format;
    EXPECT_EQ(format.LoadFromBytes(schema.TableFile(), schema.FieldFile()), vn_ret::Success);
    return format;
}

struct SearchFile {
    NgfTestFile file;
    std::uint32_t r[7] = {};

    static std::vector<std::uint8_t> Pole(const char* name, std::int32_t height, double weight,
                                          std::uint32_t tags, std::uint32_t ids, char flag, std::int16_t year,
                                          float load) {
        return NgfFields()
            .Text(10, name)
            .Long(height)
            .Double(weight)
            .List(tags)
            .List(ids)
            .Flag(flag)
            .Short(year)
            .Float(load)
            .Bytes();
    }

    SearchFile() {
        r[1] = file.AddRecord({12, Pole("X AB Y", 7, 12.5, 0, 0, 'Y', 2, 1.1f)});
        const std::uint32_t area = r[1] + 31;
        file.PutU32(area + 22, file.AddStringList({"red", "Blue sky", std::string(290, 'x') + " QUIRK"}));
        file.PutU32(area + 26, file.AddLongList({5, 70001}));
        r[2] = file.AddRecord({12, Pole("XAB", 12, 0.0, 0, 0, 'N', 4464, 0.0f), 0x0001});
        r[3] = file.AddRecord({12, Pole("abc", 0, 0.0, 0, 0, 'n', 0, 0.0f)});
        r[4] = file.AddRecord({12, Pole("12.5", 0, 0.0, 0, 0, ' ', 0, 0.0f)});
        r[5] = file.AddRecord({99, NgfFields().Text(10, "AB").Bytes()});
        r[6] = file.AddRecord({12, Pole("quiet", 0, 0.0, 0, 0, 'Y', 0, 0.0f)});
    }
};

// Every record found from the start (or the end), one search after the other.
std::vector<std::uint32_t> FindAll(VN_NgfFile& ngf, const VN_DbFormat& format, const char* text,
                                   VN_SearchFlags flags, CScanProgress* filter = nullptr) {
    CScanProgress accepting;
    CScanProgress& progress = filter != nullptr ? *filter : accepting;
    std::vector<std::uint32_t> found;
    std::uint32_t at = VN_Has(flags, VN_SearchFlags::Backward) ? S::kSearchFromEnd : S::kSearchFromStart;
    for (int guard = 0; guard < 1000; ++guard) {
        const vn_ret rc = ngf.Search(progress, &format, at, text, flags);
        if (rc != vn_ret::FoundInRecords) {
            EXPECT_EQ(rc, vn_ret::Failed);
            break;
        }
        found.push_back(at);
    }
    return found;
}

class NgfSearchTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(m_ngf.OpenBytes(m_data.file.Bytes()), vn_ret::Success); }
    std::vector<std::uint32_t> Records(std::initializer_list<int> numbers) const {
        std::vector<std::uint32_t> out;
        for (const int n : numbers)
            out.push_back(m_data.r[n]);
        return out;
    }
    SearchFile m_data;
    VN_DbFormat m_format = SearchFormat();
    VN_NgfFile m_ngf;
};

TEST_F(NgfSearchTest, FindsTextsNumbersAndFlagsByTheirRules) {
    const struct {
        const char* text;
        VN_SearchFlags flags;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"AB", VN_SearchFlags::Forward, Records({1, 2, 3})},  // the type 99 record is not in the format
        {"AB", VN_SearchFlags::Backward, Records({3, 2, 1})},
        {"AB", VN_SearchFlags::Forward | VN_SearchFlags::WholeWord, Records({1})},
        {"ab", VN_SearchFlags::Forward | VN_SearchFlags::MatchCase, Records({3})},
        {"ab", VN_SearchFlags::Forward | VN_SearchFlags::MatchCase | VN_SearchFlags::WholeWord, {}},
        {"sky", VN_SearchFlags::Forward, Records({1})},         // a string-list item
        {"12.5", VN_SearchFlags::Forward, Records({1, 2, 4})},  // double 12.5, long 12 (truncated), text
        {"12.5.", VN_SearchFlags::Forward, {}},                 // not a number, and no text holds it
        {".", VN_SearchFlags::Forward, Records({4})},
        {"1.1", VN_SearchFlags::Forward, Records({1})},    // a float field holding 1.1
        {"70001", VN_SearchFlags::Forward, Records({1})},  // a long-list item
        {"4464", VN_SearchFlags::Forward, Records({2})},   // a short
        {"70000", VN_SearchFlags::Forward, {}},            // no short holds 70000, whatever its low 16 bits
        {"N", VN_SearchFlags::Forward, Records({2})},
        {"n", VN_SearchFlags::Forward, Records({3})},  // the flag compares the character as typed
        {"Y", VN_SearchFlags::Forward, Records({1, 6})},
        {"y", VN_SearchFlags::Forward, Records({1})},  // only the text "X AB Y" of record 1
        {"", VN_SearchFlags::Forward, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAll(m_ngf, m_format, c.text, c.flags), c.expected)
            << "'" << c.text << "' " << ToNumber(c.flags);
}

TEST_F(NgfSearchTest, TheFirstRecordIsExaminedFromTheStartButNotFoundAgainWhenContinuing) {
    CScanProgress progress;
    std::uint32_t at = S::kSearchFromStart;
    ASSERT_EQ(m_ngf.Search(progress, &m_format, at, "X AB", VN_SearchFlags::Forward), vn_ret::FoundInRecords);
    EXPECT_EQ(at, 25u);
    EXPECT_DOUBLE_EQ(progress.GetProgress(), 25.0 / m_data.file.Size());
    EXPECT_EQ(m_ngf.Search(progress, &m_format, at, "X AB", VN_SearchFlags::Forward), vn_ret::Failed);
    at = 25;  // continuing after a hit at 25
    EXPECT_EQ(m_ngf.Search(progress, &m_format, at, "X AB", VN_SearchFlags::Forward), vn_ret::Failed);
    at = S::kSearchFromEnd;
    ASSERT_EQ(m_ngf.Search(progress, &m_format, at, "QUIET", VN_SearchFlags::Backward),
              vn_ret::FoundInRecords);
    EXPECT_EQ(at, m_data.r[6]);  // the last record, from the end
}

TEST_F(NgfSearchTest, TheRecordFilterDecidesWhichTypesAreSearched) {
    class Refusing : public CScanProgress {
      public:
        bool FilterRecord(std::uint32_t type) override {
            seen.push_back(type);
            return type != 12;
        }
        std::vector<std::uint32_t> seen;
    } filter;
    EXPECT_TRUE(FindAll(m_ngf, m_format, "AB", VN_SearchFlags::Forward, &filter).empty());
    EXPECT_EQ(filter.seen, (std::vector<std::uint32_t>{12, 12, 12, 12, 99, 12}));
}

TEST_F(NgfSearchTest, ATextFoundNowhereAsksTheRecordFilterNothing) {
    class Counting : public CScanProgress {
      public:
        bool FilterRecord(std::uint32_t) override {
            ++asked;
            return true;
        }
        int asked = 0;
    } filter;
    for (const VN_SearchFlags direction : {VN_SearchFlags::Forward, VN_SearchFlags::Backward}) {
        std::uint32_t at = direction == VN_SearchFlags::Forward ? S::kSearchFromStart : S::kSearchFromEnd;
        const std::uint32_t from = at;
        EXPECT_EQ(m_ngf.Search(filter, &m_format, at, "nothing like it", direction), vn_ret::Failed);
        EXPECT_EQ(at, from);
        EXPECT_DOUBLE_EQ(filter.GetProgress(), 1.0);
        CZEB_Event own;
        own.Set();
        EXPECT_EQ(m_ngf.Search(filter, &m_format, at, "nothing like it", direction, &own), vn_ret::Stopped);
    }
    EXPECT_EQ(filter.asked, 0);
}

TEST_F(NgfSearchTest, RefusesWhatItCannotSearch) {
    CScanProgress progress;
    std::uint32_t at = 0;
    EXPECT_EQ(m_ngf.Search(progress, nullptr, at, "AB", VN_SearchFlags::Forward), vn_ret::Refused);
    EXPECT_EQ(m_ngf.Search(progress, &m_format, at, nullptr, VN_SearchFlags::Forward), vn_ret::Refused);
    EXPECT_EQ(m_ngf.Search(progress, &m_format, at, "AB", VN_SearchFlags::WholeWord), vn_ret::Failed);
    VN_NgfFile closed;
    EXPECT_EQ(closed.Search(progress, &m_format, at, "AB", VN_SearchFlags::Forward), vn_ret::NotOpen);
}

TEST_F(NgfSearchTest, ACancelFromAnotherThreadStopsTheSearch) {
    // The search thread announces the first record and waits until the cancel has been made.
    class Handshake : public CScanProgress {
      public:
        bool FilterRecord(std::uint32_t) override {
            std::unique_lock<std::mutex> hold(lock);
            if (!entered) {
                entered = true;
                changed.notify_all();
                changed.wait(hold, [this] { return cancelled; });
            }
            return true;
        }
        std::mutex lock;
        std::condition_variable changed;
        bool entered = false;
        bool cancelled = false;
    } progress;

    std::atomic<vn_ret> result{vn_ret::Success};
    std::thread search([&] {
        std::uint32_t at = S::kSearchFromStart;
        // The text is only in the last record, so the walk reaches the first one and stops there.
        result.store(m_ngf.Search(progress, &m_format, at, "quiet", VN_SearchFlags::Forward));
    });
    {
        std::unique_lock<std::mutex> hold(progress.lock);
        progress.changed.wait(hold, [&] { return progress.entered; });
        EXPECT_EQ(m_ngf.CancelSearch(), vn_ret::Success);
        progress.cancelled = true;
        progress.changed.notify_all();
    }
    search.join();
    EXPECT_EQ(result.load(), vn_ret::Stopped);

    // The next search resets the file's event; one that brings its own event polls that one instead.
    CScanProgress plain;
    std::uint32_t at = S::kSearchFromStart;
    EXPECT_EQ(m_ngf.Search(plain, &m_format, at, "AB", VN_SearchFlags::Forward), vn_ret::FoundInRecords);
    CZEB_Event own;
    own.Set();
    EXPECT_EQ(m_ngf.Search(plain, &m_format, at, "AB", VN_SearchFlags::Forward, &own), vn_ret::Stopped);
}

TEST(NgfMatchText, MatchesOccurrencesWordsAndCase) {
    const struct {
        const char* search;
        std::string field;
        VN_SearchFlags flags;
        int expected;
    } cases[] = {
        {"AB", "X AB Y", VN_SearchFlags::WholeWord, 1},
        {"AB", "AB", VN_SearchFlags::WholeWord, 1},
        {"AB", "XAB", VN_SearchFlags::WholeWord, 0},
        {"AB", "ABC", VN_SearchFlags::WholeWord, 0},
        {"AB", "XAB\tAB", VN_SearchFlags::WholeWord, 1},  // a later occurrence counts
        {"AB", "ab", VN_SearchFlags::WholeWord, 1},
        {"AB", "xaby", VN_SearchFlags::None, 1},
        {"ab", "AB", VN_SearchFlags::MatchCase, 0},
        {"\x90T\x90", "\x82t\x82", VN_SearchFlags::None, 1},  // OEM e-acute upper-cased through the ANSI page
        {"", "anything", VN_SearchFlags::None, 0},
        {"LONGER", "LONG", VN_SearchFlags::None, 0},
        {"END", std::string(300, 'e') + " end", VN_SearchFlags::WholeWord, 1},
        {"EEEF", std::string(300, 'e') + "f", VN_SearchFlags::None, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VN_NgfFile::MatchText(c.search, c.field.c_str(), c.flags), c.expected)
            << c.search << " in " << c.field;
}

// A generated file of pole and duct records whose names and string lists mix case pairs inside and outside
// ASCII, texts that fill their field so an occurrence runs on into the next field, and records of a
// type the format lacks; every text search finds exactly the records a plain match of each record's
// texts in file order finds, forward and backward.
TEST(NgfSearchGenerated, FindsTheRecordsAPlainMatchOfTheirTextsFinds) {
    const std::vector<std::string> vocabulary = {
        "qzxj", "QZXJ", "q\x82zx", "Q\x90ZX", "abcdefghQZ", "x qzx y", "qzxqzx", "plain", "", "QZ", "zx j"};
    struct Texts {
        std::uint32_t at = 0;
        bool searched = true;
        std::vector<std::string> texts;
    };
    NgfTestFile file;
    std::vector<Texts> records;
    std::uint32_t seed = 11;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 240; ++i) {
        Texts record;
        const std::string& name = vocabulary[next(static_cast<std::uint32_t>(vocabulary.size()))];
        // "XJ" as the height's low bytes: right after a full name, "...QZ" runs on into "QZXJ".
        const std::int32_t height = name.size() == 10 && next(2) == 0 ? 'X' | ('J' << 8) : 3;
        record.searched = next(9) != 0;
        const std::uint16_t flags = next(3) == 0 ? 0x0001 : 0;
        if (record.searched && next(2) == 0) {
            record.at = file.AddRecord({13, NgfFields().Text(10, name.c_str()).Long(height).Bytes(), flags});
            record.texts.push_back(name);
        } else if (record.searched) {
            record.at =
                file.AddRecord({12, SearchFile::Pole(name.c_str(), height, 0.5, 0, 0, 'N', 1, 0.0f), flags});
            record.texts.push_back(name);
            if (next(4) == 0) {
                std::vector<std::string> items;
                for (std::uint32_t k = next(3) + 1; k > 0; --k)
                    items.push_back(vocabulary[next(static_cast<std::uint32_t>(vocabulary.size()))]);
                const std::uint32_t area = record.at + 31 + (flags != 0 ? 18 : 0);
                file.PutU32(area + 22, file.AddStringList(items));
                record.texts.insert(record.texts.end(), items.begin(), items.end());
            }
        } else {
            record.at = file.AddRecord({99, NgfFields().Text(10, name.c_str()).Bytes()});
        }
        records.push_back(record);
    }
    VN_NgfFile ngf;
    ASSERT_EQ(ngf.OpenBytes(file.Bytes()), vn_ret::Success);
    // The poles of the other tests, and ducts: a name and a height, no list.
    DbSchemaBuilder schema = PoleSchema();
    schema.Table("Duct", 13).Field(1, 10, "Name").Field(2, 4, "Height");
    VN_DbFormat format;
    ASSERT_EQ(format.LoadFromBytes(schema.TableFile(), schema.FieldFile()), vn_ret::Success);

    const struct {
        const char* text;  // as typed (ANSI)
        VN_SearchFlags flags;
    } cases[] = {
        {"qzxj", VN_SearchFlags::None},           {"QZXJ", VN_SearchFlags::MatchCase},
        {"q\xe9z", VN_SearchFlags::None},  // ANSI e acute: OEM 0x82 and 0x90 both
        {"Q\xc9Z", VN_SearchFlags::MatchCase},    {"qzx", VN_SearchFlags::WholeWord},
        {"zx j", VN_SearchFlags::None},           {"xqz", VN_SearchFlags::None},
        {"nowhere at all", VN_SearchFlags::None}, {"ghqz", VN_SearchFlags::None},
        {"ghqzx", VN_SearchFlags::None},  // only across the end of a name
    };
    for (const auto& c : cases) {
        std::string typed = c.text;
        if (!VN_Has(c.flags, VN_SearchFlags::MatchCase)) kernel::AnsiMakeUpper(typed);
        const std::string stored = kernel::AnsiToOem(typed);
        std::vector<std::uint32_t> expected;
        for (const Texts& record : records) {
            bool hit = false;
            for (const std::string& text : record.texts)
                hit |= record.searched && VN_NgfFile::MatchText(stored.c_str(), text.c_str(), c.flags) == 1;
            if (hit) expected.push_back(record.at);
        }
        EXPECT_EQ(FindAll(ngf, format, c.text, c.flags | VN_SearchFlags::Forward), expected) << c.text;
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(FindAll(ngf, format, c.text, c.flags | VN_SearchFlags::Backward), expected) << c.text;
    }
}

}  // namespace
