#include <gtest/gtest.h>

#include <cstdio>

#include "model/parsestation.h"
#include "model_test_util.h"

namespace {

struct Case {
    const char* text;
    double want;
};

const Case kCases[] = {
    {"K1+234.5", 1234.5},
    {"234.5", 234.5},
    {"AK0+010", 10},
    {"K2＋100", 2100},      // full-width plus sign
    {"+50", 50},            // a leading plus is skipped like any non-digit
    {"K0+000", 0},
    {"K12+345.678", 12345.678},
    {"ZK3+5", 3005},
    {"K1+", 1000},
    {"", 0},
    {"K", 0},
    {"-20", 20},            // the sign is a leading non-digit too
    {"K1+234,5", 1234},     // a comma is never a decimal point
};

void CheckAll() {
    for (const Case& c : kCases) EXPECT_DOUBLE_EQ(ParseStation(c.text), c.want) << c.text;
}

}  // namespace

TEST(ParseStation, FormsOfAStationText) { CheckAll(); }

TEST(ParseStation, SameResultsInACommaDecimalLocale) {
    mt::CommaLocale loc;
    if (!loc.ok()) GTEST_SKIP() << "no comma-decimal locale on this machine";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5") << "the locale is not in effect";
    CheckAll();
}

TEST(ParseStation, HugeKilometreFigureDoesNotOverflow) {
    // Clamped to the int range and multiplied in double.
    EXPECT_DOUBLE_EQ(ParseStation("K99999999999+1"), 2147483647.0 * 1000 + 1);
}
