/*
 * Checks decimal formatting, parsing and rounding against fixed tables, then RoundDecimal against
 * a long run of generated values. Two rules run through the tables: rounding works on the shortest
 * decimal text of a double, with ties going away from zero, and a comma-decimal locale changes
 * nothing. The last test ties the parts together: it prints with FixedText, reads the text back
 * with ParseDouble and holds RoundDecimal to that result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../common/archive_util.h"
#include "basedata/basedata.h"
#include "framework/cstring.h"
#include "framework/format.h"

using ewtest::CommaLocale;

TEST(Format, RoundsTiesAwayFromZeroOnTheShortestText) {
    struct Case { const char* fmt; double v; const char* want; } cases[] = {
        {"%.2f", 1.125, "1.13"},
        {"%.3f", -0.5625, "-0.563"},
        {"%.3f", 2.0005, "2.001"},
        {"%.2f", 2.675, "2.68"},     // binary 2.67499..., printed 2.675
        {"%.0f", 0.5, "1"},
        {"%.0f", -2.5, "-3"},
        {"%.2f", 9.995, "10.00"},
        {"%.3f", 0.0, "0.000"},
        {"%.1f", 1e-20, "0.0"},
        {"%.3f", 123456789.0625, "123456789.063"},
        {"%8.2f", 3.14159, "    3.14"},
        {"%-8.1f|", 2.25, "2.3     |"},
        {"%08.2f", -1.5, "-0001.50"},
        {"%+.1f", 0.25, "+0.3"},
        {"%f", 1.0, "1.000000"},
        {"%.4f%%", 0.012345, "0.0123%"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt_c::Format(c.fmt, c.v), c.want) << c.fmt << " " << c.v;
}

TEST(Format, OtherConversionsAndMixedArguments) {
    EXPECT_EQ(fmt_c::Format("K%d+%.3f", 1, 234.5), "K1+234.500");
    EXPECT_EQ(fmt_c::Format("%s=%5d|%-3s|%x|%c", "n", 42, "a", 255, 'Z'), "n=   42|a  |ff|Z");
    EXPECT_EQ(fmt_c::Format("1:%.0f", 200.0), "1:200");
    EXPECT_EQ(fmt_c::Format("%ld %lld %u", 5L, 6LL, 7u), "5 6 7");
    // Width 7 and precision 2 come from the arguments. 1.005 is stored slightly below the tie, yet
    // gives 1.01 because its shortest text is what gets rounded.
    EXPECT_EQ(fmt_c::Format("%*.*f", 7, 2, 1.005), "   1.01");
    CString s;
    s.Format("%d年%d月%d日", 2026, 12, 19);
    EXPECT_EQ(s, "2026年12月19日");
}

TEST(Format, IgnoresACommaDecimalLocale) {
    CommaLocale loc;
    if (!loc.ok()) GTEST_SKIP() << "no comma-decimal locale on this machine";
    char buf[32];
    // Proves that the C library really prints a comma now; without this the checks below could
    // pass with the locale having no effect.
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5") << "the locale is not in effect";
    EXPECT_EQ(fmt_c::Format("%.3f", 1234.5), "1234.500");
    EXPECT_EQ(fmt_c::Format("%g", 0.25), "0.25");
    EXPECT_DOUBLE_EQ(fmt_c::ParseDouble("234.5"), 234.5);
    EXPECT_DOUBLE_EQ(fmt_c::RoundDecimal(1.0005, 3), 1.001);
    EXPECT_EQ(CDataFormat::OutputData(2.5, 2, 0), "2.50");
}

TEST(Parse, LikeTheCLibraryInTheCLocale) {
    // The count includes leading blanks: "  -1.25abc" uses 2 + 5 = 7 characters. Text without a
    // number gives 0 and uses none.
    struct Case { const char* text; double want; size_t used; } cases[] = {
        {"234.5", 234.5, 5}, {"  -1.25abc", -1.25, 7}, {"+3", 3, 2}, {".5", 0.5, 2},
        {"1e3", 1000, 3}, {"abc", 0, 0}, {"", 0, 0}, {"-", 0, 0}, {"12,5", 12, 2},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a call that leaves the count unwritten fails even where 0 is
        // wanted.
        size_t used = 99;
        EXPECT_DOUBLE_EQ(fmt_c::ParseDouble(c.text, &used), c.want) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    EXPECT_EQ(fmt_c::ParseInt(" 42x"), 42);
    EXPECT_EQ(fmt_c::ParseInt("-7"), -7);
    EXPECT_EQ(fmt_c::ParseInt("99999999999"), 2147483647);
    EXPECT_EQ(fmt_c::ParseInt("x"), 0);
}

TEST(BaseData, FormatDataRoundsInPlace) {
    struct Case { double v; int n; double want; } cases[] = {
        {2.0005, 3, 2.001}, {-2.0005, 3, -2.001}, {1.23456789, 5, 1.23457}, {0.1 + 0.2, 3, 0.3},
        {1e18, 3, 1e18}, {7.0, 0, 7.0},
    };
    for (const auto& c : cases) {
        double d = c.v;
        CDataFormat::FormatData(d, c.n);
        // Compared exactly: 0.1 + 0.2 is 0.30000000000000004 and must become the very double
        // written 0.3.
        EXPECT_EQ(d, c.want) << c.v;
    }
    EXPECT_EQ(CDataFormat::OutputData(1.5, 3, 1), "1.5");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(CDataFormat::OutputData(-0.0001, 2, 0), "0.00");
    EXPECT_EQ(CDataFormat::OutputData(12.0, -1, 0), "12");
}

TEST(Format, FastRoundingAgreesWithTheText) {
    // RoundDecimal takes a shortcut away from ties; it must give the double
    // that rounding the printed digits gives, bit for bit.
    uint64_t seed = 88172645463325252ull;
    auto next = [&] { seed ^= seed << 13; seed ^= seed >> 7; seed ^= seed << 17; return seed; };
    for (int i = 0; i < 200000; ++i) {
        int d = int(next() % 7);
        double scale = std::pow(10.0, double(next() % 9) - 3);
        double v = (double(int64_t(next() % 2000001) - 1000000) / 997.0) * scale;
        // Every fifth value is about (k + 5) / 10^(d+1), a decimal tie when k ends in 0: d = 2 and
        // k = 120 give 0.12 + 0.005 = 0.125.
        if (i % 5 == 0) v = double(int64_t(next() % 200001) - 100000) / std::pow(10.0, d + 1) + 0.5 / std::pow(10.0, d);
        std::string text = fmt_c::FixedText(v, d);
        double viaText = fmt_c::ParseDouble(text.c_str());
        // memcmp tells -0.0 from 0.0, so a text such as "-0.00" has to count as negative zero
        // whichever zero the parser returned.
        if (text[0] == '-' && viaText == 0) viaText = -0.0;
        double fast = fmt_c::RoundDecimal(v, d);
        ASSERT_EQ(std::memcmp(&fast, &viaText, sizeof fast), 0) << v << " at " << d << ": " << text;
    }
}
