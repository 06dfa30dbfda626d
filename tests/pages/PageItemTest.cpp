/*
 * Drives CPageItem and its template attributes with no window on screen. Most tests parse a
 * one-element XML text, pass it to ReadProperty and check the sizes, flags and names the item then
 * reports; others call the setters and look at the attributes written back to the element. A
 * parent item set decides which axis counts, so sizing tests make one first and read the item
 * under it. The fixture holds the parser and those sets for the whole test, so parent pointers
 * stay valid.
 */
#include "pages/PageItem.h"

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "pages/ItemGroup.h"
#include "pages/ItemSet.h"
#include "tests/pages/XmlFixture.h"

namespace {

// Counts the SetVisible calls that reach an item.
class CountingItem : public CPageItem {
public:
    using CPageItem::CPageItem;
    // Counts the call before passing it on, so the base class still behaves as usual and a call
    // that changes no visible state is noticed too.
    void SetVisible(BOOL bVisible) override {
        ++setVisibleCalls;
        CPageItem::SetVisible(bVisible);
    }
    int setVisibleCalls = 0;
};

class PageItemTest : public testing::Test {
protected:
    // An item read from a template element, under parent.
    CPageItem Read(const std::string& xml, CPageItem* parent = nullptr) {
        CPageItem item(nullptr, parent);
        item.ReadProperty(xml_.Parse(xml));
        return item;
    }
    // Makes a parent that lays out along one axis: under "v" the width attributes count, under "h"
    // the height attributes. The pointer stays good when sets_ grows, because the vector moves the
    // unique_ptrs and not the sets.
    CItemSet* Set(const char* direction) {
        sets_.push_back(std::make_unique<CItemSet>(nullptr, nullptr));
        sets_.back()->ReadProperty(
            xml_.Parse(std::string("<itemset direction=\"") + direction + "\"/>"));
        return sets_.back().get();
    }

    XmlFixture xml_;
    std::vector<std::unique_ptr<CItemSet>> sets_;
};

TEST_F(PageItemTest, ConstructorDefaults) {
    CPageItem item(nullptr, nullptr);
    EXPECT_EQ(PAGEITEM_BASE, item.GetType());
    EXPECT_TRUE(item.IsVisible());
    EXPECT_FALSE(item.IsSolidSize());
    EXPECT_EQ(0u, item.GetGroupID());
    EXPECT_TRUE(item.GetRect().IsRectNull());
    EXPECT_EQ(0.0, item.GetSizeRate());
    EXPECT_EQ(nullptr, item.GetParentPageItem());
}

TEST_F(PageItemTest, RateWinsOverFixedSizeOnTheSameAxis) {
    // With both a rate and a fixed width given, the 120 is not kept at all: GetSolidWidth answers
    // 0. The minimum belongs to rated sizes, so 40 survives.
    CPageItem item = Read("<block width=\"0.3\" solidwidth=\"120\" minwidth=\"40\"/>");
    EXPECT_DOUBLE_EQ(0.3, item.GetSizeRate());
    EXPECT_FALSE(item.IsSolidSize());
    EXPECT_EQ(0, item.GetSolidWidth());
    EXPECT_EQ(40, item.GetMinWidth());
}

TEST_F(PageItemTest, FixedHeightMakesTheItemSolidOnBothAxes) {
    // One fixed side is enough to drop both minimums, minwidth included. The size is then 24
    // whatever the parent offers, 0 or 1000.
    CPageItem item = Read("<block solidheight=\"24\" minwidth=\"5\" minheight=\"7\"/>");
    EXPECT_TRUE(item.IsSolidSize());
    EXPECT_EQ(24, item.GetSolidHeight());
    EXPECT_EQ(0, item.GetMinWidth());
    EXPECT_EQ(0, item.GetMinHeight());
    EXPECT_EQ(24, item.CalcPageItemSize(0));
    EXPECT_EQ(24, item.CalcPageItemSize(1000));
}

TEST_F(PageItemTest, FixedWidthOfZeroMeasuresTheFixedHeight) {
    // A fixed width of 0 counts as no width, so the measure moves on to the fixed height: 0 when
    // there is none, 9 when there is.
    EXPECT_EQ(0, Read("<block solidwidth=\"0\"/>").CalcPageItemSize(300));
    CPageItem both = Read("<block solidwidth=\"0\" solidheight=\"9\"/>");
    EXPECT_TRUE(both.IsSolidSize());
    EXPECT_EQ(9, both.CalcPageItemSize(300));
}

TEST_F(PageItemTest, FixedWidthWinsOverFixedHeightAlongEitherAxis) {
    CPageItem item = Read("<block solidwidth=\"200\" solidheight=\"30\"/>");
    EXPECT_EQ(200, item.CalcPageItemSize(500));
}

TEST_F(PageItemTest, NumbersThatDoNotScanKeepTheField) {
    // Text that does not start as a number leaves the default of 0 in place. Leading blanks and
    // trailing letters do no harm, so " 12px" below gives 12 and "7th" gives 7.
    CPageItem item = Read("<block width=\"wide\" minwidth=\"x\" groupid=\"\" name=\"n\"/>");
    EXPECT_EQ(0.0, item.GetSizeRate());
    EXPECT_EQ(0, item.GetMinWidth());
    EXPECT_EQ(0u, item.GetGroupID());
    CPageItem trailing = Read("<block minwidth=\" 12px\" groupid=\"7th\"/>");
    EXPECT_EQ(12, trailing.GetMinWidth());
    EXPECT_EQ(7u, trailing.GetGroupID());
}

TEST_F(PageItemTest, PresentButEmptyFixedSizeStillMakesTheItemSolid) {
    // The presence of the attribute decides, not its value: the empty text gives no height, yet
    // the item turns solid and loses its minimum of 50.
    CPageItem item = Read("<block solidheight=\"\" minheight=\"50\"/>");
    EXPECT_TRUE(item.IsSolidSize());
    EXPECT_EQ(0, item.GetMinHeight());
}

TEST_F(PageItemTest, NamesAndGroupId) {
    CPageItem item = Read("<block name=\"Quote\" class=\"QuoteView\" groupid=\"12\"/>");
    EXPECT_STREQ("Quote", item.GetName());
    EXPECT_STREQ("QuoteView", item.GetClassNameA());
    EXPECT_EQ(12u, item.GetGroupID());
    // The lookup ignores case but compares the whole name, so the shorter "Quot" finds nothing.
    EXPECT_EQ(&item, item.GetPageItemByName("qUOTE"));
    EXPECT_EQ(nullptr, item.GetPageItemByName("Quot"));
    EXPECT_EQ(&item, item.GetItemByGroupID(12));
    EXPECT_EQ(nullptr, item.GetItemByGroupID(0));
}

TEST_F(PageItemTest, VisibilityWords) {
    // Just one word per attribute hides the item, in any mix of case: "false" for visible and
    // "true" for hideanyway. Other words, such as "no", "0" or "yes", leave it shown.
    struct Case {
        const char* attributes;
        BOOL visible;
    } cases[] = {
        {"", TRUE},
        {"visible=\"false\"", FALSE},
        {"visible=\"FaLsE\"", FALSE},
        {"visible=\"no\"", TRUE},
        {"visible=\"0\"", TRUE},
        {"hideanyway=\"true\"", FALSE},
        {"hideanyway=\"TRUE\"", FALSE},
        {"hideanyway=\"yes\"", TRUE},
    };
    for (const Case& c : cases) {
        CPageItem item = Read(std::string("<block ") + c.attributes + "/>");
        EXPECT_EQ(c.visible, item.IsVisible()) << c.attributes;
    }
}

TEST_F(PageItemTest, ActivationShowsAndHideAnywayOutlastsIt) {
    CPageItem hidden = Read("<block visible=\"false\"/>");
    hidden.SetActiveStatus(TRUE);
    EXPECT_TRUE(hidden.IsVisible());

    // The hideanyway flag beats both SetVisible and activation, but these calls are remembered:
    // clearing the flag shows the item without another SetVisible.
    CPageItem kept = Read("<block hideanyway=\"true\"/>");
    kept.SetVisible(TRUE);
    kept.SetActiveStatus(FALSE);
    kept.SetActiveStatus(TRUE);
    EXPECT_FALSE(kept.IsVisible());
    kept.HideAnyway(FALSE, FALSE);
    EXPECT_TRUE(kept.IsVisible());
}

TEST_F(PageItemTest, InactiveItemStaysHiddenOnSetVisible) {
    CPageItem item(nullptr, nullptr);
    // While the item is inactive, SetVisible(TRUE) has no visible effect; activation then shows
    // it.
    item.SetActiveStatus(FALSE);
    EXPECT_FALSE(item.IsVisible());
    item.SetVisible(TRUE);
    EXPECT_FALSE(item.IsVisible());
    item.SetActiveStatus(TRUE);
    EXPECT_TRUE(item.IsVisible());
}

TEST_F(PageItemTest, HideAnywayWritesBackOnlyWhenTheFlagChanges) {
    TiXmlElement* element = xml_.Parse("<block/>");
    CountingItem item(nullptr, nullptr);
    item.ReadProperty(element);
    item.HideAnyway(TRUE, TRUE);
    EXPECT_EQ("true", AttributeText(element, "hideanyway"));
    EXPECT_EQ(1, item.setVisibleCalls);
    // Taking the attribute away makes a second write detectable. It stays absent after the
    // repeated call, so a call that does not change the flag writes nothing and does not reach
    // SetVisible.
    element->RemoveAttribute("hideanyway");
    item.HideAnyway(TRUE, TRUE);
    EXPECT_EQ("(absent)", AttributeText(element, "hideanyway"));
    EXPECT_EQ(1, item.setVisibleCalls);
    item.HideAnyway(FALSE, TRUE);
    EXPECT_EQ("false", AttributeText(element, "hideanyway"));
    EXPECT_TRUE(item.IsVisible());
    element->RemoveAttribute("hideanyway");
    // The flag changes here, but FALSE as second argument keeps the change out of the element.
    item.HideAnyway(TRUE, FALSE);
    EXPECT_TRUE(item.IsHideAnyway());
    EXPECT_EQ("(absent)", AttributeText(element, "hideanyway"));
}

TEST_F(PageItemTest, SizeSettersWriteBackWhenAsked) {
    TiXmlElement* element = xml_.Parse("<block/>");
    CPageItem item(nullptr, nullptr);
    item.ReadProperty(element);
    item.SetWidth(0.456, FALSE);
    EXPECT_EQ("(absent)", AttributeText(element, "width"));
    // Rates are written with two decimals, so 0.456 becomes "0.46" in the element.
    item.SetWidth(0.456, TRUE);
    EXPECT_EQ("0.46", AttributeText(element, "width"));
    item.SetHeight(0.5, TRUE);
    EXPECT_EQ("0.50", AttributeText(element, "height"));
    item.SetSolidWidth(120, TRUE);
    EXPECT_EQ("120", AttributeText(element, "solidwidth"));
    // The parameter is unsigned, so -4 travels as 4294967292; the text has to show it as signed
    // again.
    item.SetSolidHeight(static_cast<DWORD>(-4), TRUE);
    EXPECT_EQ("-4", AttributeText(element, "solidheight"));
    // The setters change neither the solid flag nor anything without an element.
    EXPECT_FALSE(item.IsSolidSize());
    EXPECT_EQ(0, item.GetSolidWidth());
    // An item that never read an element has nowhere to write, and the rate is still stored.
    CPageItem unread(nullptr, nullptr);
    unread.SetWidth(0.25, TRUE);
    EXPECT_DOUBLE_EQ(0.25, unread.GetSizeRate());
}

TEST_F(PageItemTest, WrittenRatesStayWithinFifteenCharacters) {
    TiXmlElement* element = xml_.Parse("<block/>");
    CPageItem item(nullptr, nullptr);
    item.ReadProperty(element);
    // Two plain decimals would need over 300 characters for 1e300 and 18 for 123456789012345.00,
    // so large rates need a shorter form. The tolerance covers both forms: a millionth of the rate
    // for the large ones, and 0.005 for rounding to two decimals, which turns 0.004 into 0.00.
    for (double rate : {1e300, -1.234567891e300, 123456789012345.0, -0.004}) {
        item.SetWidth(rate, TRUE);
        std::string text = AttributeText(element, "width");
        EXPECT_LE(text.size(), 15u) << text;
        CPageItem reread = Read("<block width=\"" + text + "\"/>");
        EXPECT_NEAR(rate, reread.GetSizeRate(), std::abs(rate) * 1e-6 + 0.005) << text;
    }
    item.SetWidth(std::numeric_limits<double>::infinity(), TRUE);
    EXPECT_EQ("0.00", AttributeText(element, "width"));
}

TEST_F(PageItemTest, SizeAlongTheParentSetsAxis) {
    CItemSet* row = Set("v");
    CPageItem item = Read("<block width=\"0.3\" height=\"0.2\"/>", row);
    // Along the width, 0.3 of 500 is 150; the height rate plays no part. The "h" set below takes
    // 0.2 of 500, which is 100.
    EXPECT_EQ(150, item.CalcPageItemSize(500));
    EXPECT_DOUBLE_EQ(0.3, item.GetSizeRate());

    CItemSet* column = Set("h");
    CPageItem tall = Read("<block width=\"0.3\" height=\"0.2\"/>", column);
    EXPECT_EQ(100, tall.CalcPageItemSize(500));
    EXPECT_DOUBLE_EQ(0.2, tall.GetSizeRate());
    // With the height rate cleared, a width rate that had been kept would show up here as 0.3.
    tall.SetHeight(0.0, FALSE);
    EXPECT_EQ(0.0, tall.GetSizeRate()) << "the width rate was dropped";

    // Without an item set above, both rates stay and the height rate wins.
    CPageItem loose = Read("<block width=\"0.3\" height=\"0.2\"/>");
    EXPECT_EQ(100, loose.CalcPageItemSize(500));
    loose.SetHeight(0.0, FALSE);
    EXPECT_DOUBLE_EQ(0.3, loose.GetSizeRate()) << "the width rate was kept";
}

TEST_F(PageItemTest, MinimumRaisesTheRatedSize) {
    CItemSet* column = Set("h");
    // A quarter of 500 is 125, which the minimum raises to 150. The next case shows that the
    // larger of both minimums applies, even the one for the other axis: 200.
    EXPECT_EQ(150, Read("<block height=\"0.25\" minheight=\"150\"/>", column).CalcPageItemSize(500));
    EXPECT_EQ(200, Read("<block height=\"0.25\" minheight=\"150\" minwidth=\"200\"/>", column)
                       .CalcPageItemSize(500));
    EXPECT_EQ(33, Read("<block height=\"0.333\"/>", column).CalcPageItemSize(100));
}

TEST_F(PageItemTest, ExtremeTemplateNumbersAreTamed) {
    CItemSet* column = Set("h");
    // Infinities, nan, hexadecimal forms and numbers too large for a double count as 0. Finite
    // results outside the int range stop at its ends: 1e300 times 1000 gives INT_MAX, and a huge
    // negative rate loses to the minimum of 3. The last minimum is 2 to the power 32, which would
    // turn into 0 if cut to 32 bits.
    struct Case {
        const char* attributes;
        int size;
    } cases[] = {
        {"height=\"inf\"", 0},
        {"height=\"-infinity\"", 0},
        {"height=\"nan\"", 0},
        {"height=\"0x1p-1\"", 0},
        {"height=\"0x.8\"", 0},
        {"height=\"1e999\"", 0},
        {"height=\"1e300\"", INT_MAX},
        {"height=\"-1e300\" minheight=\"3\"", 3},
        {"solidheight=\"2000000000\"", 2000000000},
        {"solidheight=\"99999999999\"", INT_MAX},
        {"solidheight=\"-99999999999\"", INT_MIN},
        {"height=\"0.5\" minheight=\"4294967296\"", INT_MAX},
    };
    for (const Case& c : cases) {
        CPageItem item = Read(std::string("<block ") + c.attributes + "/>", column);
        EXPECT_EQ(c.size, item.CalcPageItemSize(1000)) << c.attributes;
    }
}

TEST_F(PageItemTest, ParentPageItemFallsBackToTheOwningGroup) {
    CItemGroup group(nullptr, nullptr);
    CPageItem item(nullptr, nullptr);
    // The group stands in as parent only while the item has no parent of its own; the child built
    // under a set below still answers with the set.
    item.SetParentGroup(&group);
    EXPECT_EQ(&group, item.GetParentPageItem());
    EXPECT_EQ(&group, item.GetParentGroup());
    CItemSet set(nullptr, nullptr);
    CPageItem child(nullptr, &set);
    child.SetParentGroup(&group);
    EXPECT_EQ(&set, child.GetParentPageItem());
}

TEST_F(PageItemTest, NullElementChangesNothing) {
    CPageItem item(nullptr, nullptr);
    item.SetWidth(0.4, FALSE);
    // A null element must not reset the item: the rate of 0.4 set before stays.
    item.ReadProperty(nullptr);
    EXPECT_DOUBLE_EQ(0.4, item.GetSizeRate());
    item.HideAnyway(TRUE, TRUE);
    EXPECT_TRUE(item.IsHideAnyway());
}

}  // namespace
