/*
 * Checks that the decimal scanner reads a leading integer as scanf's %d does, but clamps values
 * out of range to the limits of int.
 */
#include "platform/base/DecimalScan.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DecimalScanTest, ReadsAsPercentDWouldButSaturates) {
    struct Case {
        const char* text;
        BOOL scanned;
        int value;
        int consumed;
    };
    const Case cases[] = {
        {"42", TRUE, 42, 2},           {" \t-7px", TRUE, -7, 4},
        {"+0012,5", TRUE, 12, 5},      {"2147483648", TRUE, INT_MAX, 10},
        {"-99999999999999999999", TRUE, INT_MIN, 21},
        {"abc", FALSE, 99, 0},         {"-", FALSE, 99, 0},
        {"", FALSE, 99, 0},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        // A failed scan must leave this 99 as it is and the pointer unmoved, even for "-", where a
        // sign was seen.
        int value = 99;
        EXPECT_EQ(c.scanned, ScanDecimalIntAt(p, value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.consumed, p - c.text) << c.text;
    }
    int value = 5;
    EXPECT_FALSE(ScanDecimalInt(nullptr, value));
    EXPECT_EQ(5, value);
}

}  // namespace
