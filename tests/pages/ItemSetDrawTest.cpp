// An item set drawing its children through its scratch bitmap.
#include "skins/DibMgr.h"
#include "tests/pages/PageWindowFixture.h"

namespace {

class ItemSetDrawTest : public PageWindowTest {};

TEST_F(ItemSetDrawTest, ChildrenAreCopiedToTheirRectanglesInsideTheirBorders) {
    TestPage* page = Show("main", "bordered", CRect(0, 0, 204, 100));
    ASSERT_NE(nullptr, page);
    CDibMgr target(nullptr, 204, 100);
    target.FlushRGB(RGB(1, 2, 3));
    page->Root()->Draw(target.GetDC());
    CDC* dc = target.GetDC();
    // Blocks paint their background colour, still unresolved without a skin.
    EXPECT_EQ(RGB(1, 2, 3), dc->GetPixel(0, 0));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, dc->GetPixel(1, 1));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, dc->GetPixel(98, 98));
    EXPECT_EQ(RGB(1, 2, 3), dc->GetPixel(99, 99));
    // The line draws nothing: its copy shows what the scratch bitmap held.
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, dc->GetPixel(101, 50));
    EXPECT_EQ(RGB(0, 0, 0), dc->GetPixel(101, 99));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, dc->GetPixel(104, 0));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, dc->GetPixel(203, 99));
}

// A group child draws straight onto the target, not through the scratch
// bitmap: its selected block paints its client area from the target's
// origin, over what the line before it copied there.
TEST_F(ItemSetDrawTest, GroupChildDrawsStraightOntoTheTarget) {
    TestPage* page = Show("main", "grouped", CRect(0, 0, 200, 100));
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(CRect(100, 0, 200, 100), page->GetPageItemByName("Inside")->GetRect());
    CDibMgr target(nullptr, 200, 100);
    target.FlushRGB(RGB(1, 2, 3));
    page->Root()->Draw(target.GetDC());
    CDC* dc = target.GetDC();
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, dc->GetPixel(0, 0));
    EXPECT_EQ(SKIN_COLOR_NOT_FOUND, dc->GetPixel(99, 99));
    EXPECT_EQ(RGB(1, 2, 3), dc->GetPixel(100, 0));
    EXPECT_EQ(RGB(1, 2, 3), dc->GetPixel(199, 99));
}

TEST_F(ItemSetDrawTest, EmptySetDrawsNothing) {
    CItemSet set(nullptr, nullptr);
    CDibMgr target(nullptr, 10, 10);
    target.FlushRGB(RGB(9, 9, 9));
    set.Draw(target.GetDC());
    set.Draw(nullptr);
    EXPECT_EQ(RGB(9, 9, 9), target.GetDC()->GetPixel(5, 5));
}

}  // namespace
