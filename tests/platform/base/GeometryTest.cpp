/*
 * Holds the rectangle and point types to the Win32 rules for edges, emptiness, size, intersection
 * and union. Two tests run their case tables through both the member and the free function of the
 * same name, so the two forms cannot drift apart.
 */
#include "platform/base/Geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryTest, EmptyMeansNoWidthOrNoHeight) {
    struct Case {
        CRect rect;
        bool empty;
    };
    const Case cases[] = {
        {CRect(0, 0, 10, 10), false},
        {CRect(-5, -5, -4, -4), false},
        {CRect(0, 0, 0, 10), true},
        {CRect(0, 0, 10, 0), true},
        {CRect(10, 0, 0, 10), true},  // inverted counts as empty
        {CRect(0, 10, 10, 0), true},
        {CRect(), true},
    };
    for (const Case& c : cases) {
        // A BOOL may be any nonzero value for true, so it is compared with FALSE before it meets a
        // bool.
        EXPECT_EQ(c.empty, c.rect.IsRectEmpty() != FALSE)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        EXPECT_EQ(c.rect.IsRectEmpty(), IsRectEmpty(&c.rect));
    }
}

TEST(GeometryTest, PointsOnTheLeftAndTopEdgesAreInsideRightAndBottomAreNot) {
    const CRect rect(10, 20, 30, 40);
    struct Case {
        CPoint point;
        bool inside;
    };
    const Case cases[] = {
        {CPoint(10, 20), true}, {CPoint(29, 39), true},  {CPoint(10, 39), true},
        {CPoint(30, 20), false}, {CPoint(10, 40), false}, {CPoint(9, 25), false},
        {CPoint(20, 19), false}, {CPoint(30, 40), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, rect.PtInRect(c.point) != FALSE) << c.point.x << "," << c.point.y;
        EXPECT_EQ(rect.PtInRect(c.point), PtInRect(&rect, c.point));
    }
    EXPECT_FALSE(CRect(5, 5, 5, 10).PtInRect(CPoint(5, 5)));  // an empty rectangle holds nothing
}

TEST(GeometryTest, MembersAreWindowsSized) {
    // Win32 coordinates are 32 bits wide, so four make 16 bytes; a 64-bit long would double that.
    // A mismatch stops the build.
    static_assert(sizeof(RECT) == 16 && sizeof(POINT) == 8 && sizeof(SIZE) == 8);
    static_assert(sizeof(CRect) == sizeof(RECT) && sizeof(CPoint) == sizeof(POINT));
    CRect rect(1, 2, 4, 8);
    // Both corners move: x by 10 and y by -2, so width and height stay 3 and 6.
    rect.OffsetRect(10, -2);
    EXPECT_EQ(CRect(11, 0, 14, 6), rect);
    EXPECT_EQ(3, rect.Width());
    EXPECT_EQ(6, rect.Height());
    LPCRECT plain = rect;
    EXPECT_TRUE(EqualRect(plain, &rect));
}

TEST(GeometryTest, IntersectionAndUnion) {
    CRect result;
    EXPECT_TRUE(result.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(CRect(5, 5, 10, 10), result);
    EXPECT_FALSE(result.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));  // only touching
    // The failed call also clears the result, which still held (5, 5, 10, 10) from the first
    // intersection.
    EXPECT_TRUE(result.IsRectNull());
    // The union is the bounding box, so it covers the gap between the two.
    EXPECT_TRUE(result.UnionRect(CRect(0, 0, 1, 1), CRect(5, 5, 6, 6)));
    EXPECT_EQ(CRect(0, 0, 6, 6), result);
    EXPECT_TRUE(result.UnionRect(CRect(), CRect(2, 2, 3, 3)));  // empty ones are left out
    EXPECT_EQ(CRect(2, 2, 3, 3), result);
}

}  // namespace
