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

TEST(DecimalScanTest, ReadsFractionsAsPlainDecimalTextOnly) {
    struct Case {
        const char* text;
        BOOL scanned;
        double value;
        int consumed;
    };
    const Case cases[] = {
        {"0.46", TRUE, 0.46, 4},         {" -.5;", TRUE, -0.5, 4},
        {"+3.", TRUE, 3.0, 3},           {"1.5e2x", TRUE, 150.0, 5},
        {"2E-1", TRUE, 0.2, 4},          {"7e", TRUE, 7.0, 1},
        {"7e+", TRUE, 7.0, 1},           {"1.2.3", TRUE, 1.2, 3},
        {"0x1p-1", TRUE, 0.0, 1},        {"0x.8", TRUE, 0.0, 1},
        {"1e999", TRUE, 0.0, 5},         {"-1e-999", TRUE, 0.0, 7},
        {"inf", FALSE, 9.0, 0},          {"nan", FALSE, 9.0, 0},
        {".", FALSE, 9.0, 0},            {"-", FALSE, 9.0, 0},
        {"", FALSE, 9.0, 0},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        double value = 9.0;
        EXPECT_EQ(c.scanned, ScanDecimalDoubleAt(p, value)) << c.text;
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.consumed, p - c.text) << c.text;
    }
}

}  // namespace
