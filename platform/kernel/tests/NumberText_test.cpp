// Number text with the classic runtime's results: parsing prefixes and overflow, _ltoa and _gcvt
// forms, fixed formatting and its rounding, and independence from a French LC_NUMERIC.
#include "kernel/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kernel {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(NumberText, Atol) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"  \t\n-17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"1.9", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},  // blanks only before the sign
        {"+-5", 0},
        {"0x1A", 0},
        {"007", 7},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"2147483648", kMin},  // wraps modulo 2^32
        {"4294967297", 1},
        {"-4294967295", 1},
        {"99999999999", 1215752191},  // 99999999999 mod 2^32
        {"\xA0"
         "5",
         0},  // no-break space is not a blank
    };
    for (const Case& c : cases) {
        EXPECT_EQ(atol(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(atoi(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(atol(nullptr), 0);
}

TEST(NumberText, StrtolSaturatesAndReportsTheEnd) {
    struct Case {
        const char* text;
        int base;
        int32_t value;
        std::size_t used;  // characters consumed
    };
    const Case cases[] = {
        {"123xyz", 10, 123, 3},
        {"  -42", 10, -42, 5},
        {"2147483647", 10, kMax, 10},
        {"2147483648", 10, kMax, 10},
        {"-2147483648", 10, kMin, 11},
        {"-2147483649", 10, kMin, 11},
        {"99999999999999999999 tail", 10, kMax, 20},
        {"ff", 16, 255, 2},
        {"0xFF", 16, 255, 4},
        {"0x1f", 0, 31, 4},
        {"017", 0, 15, 3},
        {"19", 0, 19, 2},
        {"z", 36, 35, 1},
        {"102", 2, 2, 2},
        {"0x", 16, 0, 0},  // a prefix without digits reads nothing
        {"", 10, 0, 0},
        {"+", 10, 0, 0},
        {"abc", 10, 0, 0},
        {"12", 1, 0, 0},  // bad base
        {"12", 37, 0, 0},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(strtol(c.text, &end, c.base), c.value) << '"' << c.text << "\" base " << c.base;
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used) << '"' << c.text << "\" base " << c.base;
    }
    EXPECT_EQ(strtol("7", nullptr, 10), 7);
}

TEST(NumberText, AtofReadsTheLongestNumberPrefix) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1.5abc", 1.5},
        {"  -2.25", -2.25},
        {"+.5", 0.5},
        {"3.", 3.0},
        {".", 0.0},
        {"", 0.0},
        {"x1", 0.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2.5d2", 250.0},  // 'd' is an exponent mark as well
        {"1D+1", 10.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1ex", 1.0},
        {"0x10", 0.0},  // no hexadecimal
        {"inf", 0.0},
        {"nan", 0.0},
        {"1,5", 1.0},  // the decimal mark is always '.'
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"1e-400", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(atof(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(atof("1e999"), HUGE_VAL);
    EXPECT_EQ(atof("-1e999"), -HUGE_VAL);
    EXPECT_EQ(atof(nullptr), 0.0);
}

TEST(NumberText, Ltoa) {
    struct Case {
        int32_t value;
        int radix;
        const char* text;
    };
    const Case cases[] = {
        {0, 10, "0"},
        {123, 10, "123"},
        {-123, 10, "-123"},
        {kMin, 10, "-2147483648"},
        {kMax, 10, "2147483647"},
        {255, 16, "ff"},
        {-1, 16, "ffffffff"},  // only radix 10 writes a sign
        {-1, 2, "11111111111111111111111111111111"},
        {kMin, 8, "20000000000"},
        {35, 36, "z"},
        {5, 1, ""},
        {5, 37, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_ltoa(c.value, c.radix), c.text) << c.value << " radix " << c.radix;
}

TEST(NumberText, GcvtForms) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {100.0, 10, "100."},
        {100.0, 3, "100"},  // no decimals left: no point
        {100.0, 2, "1.e+002"},
        {1e20, 7, "1.e+020"},
        {1e20, 1, "1e+020"},
        {0.0, 7, "0."},
        {1.5, 7, "1.5"},
        {-2.25, 7, "-2.25"},
        {0.5, 7, "0.5"},
        {0.1, 7, "0.1"},  // exponent -1 still uses the fixed form
        {0.01, 7, "1.e-002"},
        {0.000123, 7, "1.23e-004"},
        {12345678.0, 7, "1.234568e+007"},
        {1234567.0, 7, "1234567"},
        {9999999.6, 7, "10000000"},  // the form is chosen before rounding
        {3.14159265358979, 7, "3.141593"},
        {-0.125, 2, "-0.13"},  // ties round away from zero
        {1e-300, 7, "1.e-300"},
        {123.456, 0, "1e+002"},  // fewer than one digit counts as one
        {-1234567890.123, 12, "-1234567890.12"},
        {-123456789012.3, 12, "-123456789012"},
        {-1234567890123.0, 12, "-1.23456789012e+012"},
        {-0.12345678901234, 12, "-0.123456789012"},
        {-0.012345678901234, 12, "-1.23456789012e-002"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_gcvt(c.value, c.digits), c.text) << c.value << " / " << c.digits;
    EXPECT_EQ(_gcvt(HUGE_VAL, 7), "1.#INF");
    EXPECT_EQ(_gcvt(-HUGE_VAL, 7), "-1.#INF");
    EXPECT_EQ(_gcvt(std::numeric_limits<double>::quiet_NaN(), 7), "1.#QNAN");
}

TEST(NumberText, FixedFormatting) {
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {1.5, 2, "1.50"},
        {-1.5, 0, "-2"},
        {2.5, 0, "3"},  // ties go up on the decimal digits
        {0.125, 2, "0.13"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},  // 2.67499999999999982...: no tie
        {0.0, 3, "0.000"},
        {-0.001, 2, "-0.00"},
        {0.004, 1, "0.0"},
        {0.06, 1, "0.1"},
        {0.6, 0, "1"},
        {0.4, 0, "0"},
        {9.995, 2, "9.99"},     // 9.99499999999999921...
        {99.995, 2, "100.00"},  // 99.9950000000000045...
        {1234567.891, 2, "1234567.89"},
        {0.1, 20, "0.10000000000000001000"},  // never more than 17 significant digits
        {1e20, 1, "100000000000000000000.0"},
        {123.0, -1, "123.000000"},  // negative precision means 6
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.precision), c.text) << c.value << " / " << c.precision;
    EXPECT_EQ(FormatLf(3.25), "3.250000");
    EXPECT_EQ(FormatFixed(HUGE_VAL, 2), "inf");
    EXPECT_EQ(FormatFixed(1.0, 5000).size(), 2u + 1100u);  // precision is capped
    EXPECT_EQ(FormatFixed(1.7976931348623157e308, 0).size(), 309u);
}

TEST(NumberText, FormatCMatchesPrintf) {
    EXPECT_EQ(FormatC("%d|%.2f|%s|%e", -5, 1.25, "x", 1e20), "-5|1.25|x|1.000000e+20");
    EXPECT_EQ(FormatC("%s", ""), "");
    char small[4];
    EXPECT_EQ(SnprintfC(small, sizeof small, "%.3f", 1.5), 5);  // returns the full length, truncates
    EXPECT_STREQ(small, "1.5");
}

// A French LC_NUMERIC makes the C library read and write ',' as the decimal mark; ours must not.
class FrenchNumericLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr &&
            std::setlocale(LC_NUMERIC, "fr_FR.utf8") == nullptr) {
            GTEST_SKIP() << "the fr_FR.UTF-8 locale is not installed";
        }
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, m_previous.c_str()); }

  private:
    std::string m_previous;
};

TEST_F(FrenchNumericLocale, NumberTextKeepsThePoint) {
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locale is really in force
    EXPECT_EQ(atof("1.5"), 1.5);
    EXPECT_EQ(atof("1,5"), 1.0);
    EXPECT_EQ(atof("  -2.5e1x"), -25.0);
    EXPECT_EQ(FormatFixed(1.5, 2), "1.50");
    EXPECT_EQ(FormatLf(-0.25), "-0.250000");
    EXPECT_EQ(_gcvt(1.5, 7), "1.5");
    EXPECT_EQ(FormatC("%.2f %g", 1.5, 0.25), "1.50 0.25");
    char buffer[16];
    SnprintfC(buffer, sizeof buffer, "%.1f", 2.5);
    EXPECT_STREQ(buffer, "2.5");
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)).substr(0, 5), "fr_FR");  // left as it was
}

}  // namespace
}  // namespace kernel
