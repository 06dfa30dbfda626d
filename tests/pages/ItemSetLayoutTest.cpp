// The layout of item sets, case by case, with the rectangles each case gives.
#include <climits>

#include "tests/pages/PageTestHost.h"

namespace {

// Checks where an item set puts its children by running a table of small XML layouts through one
// parameterised test. Each row carries a case name, the XML, the rectangle given to the root set
// and the rectangles wanted for some of the named items. The test builds a tree from the XML,
// marks the listed items, sets the root's rectangle, which runs the layout, and then compares. The
// body is the same for every row, so a new case needs just a new row.
struct LayoutCase {
    // Becomes the last part of the test's name through CaseName, so it has to be unique within the
    // table and made of letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // The outer itemset becomes the root. An item that the case checks needs a name here that
    // matches its entry in expected, because the test looks it up by that name and uses the result
    // directly. Other items may stay out of expected: the row about the last child's minimum among
    // A, B and C lists A alone.
    const char* xml;
    // Given to the root set. Its height is the extent shared out when the direction is h or H, its
    // width otherwise. Expected rectangles use the same coordinates and are not relative to the
    // set's corner: in (10, 20, 411, 80) a first child 120 wide is expected at (10, 20, 130, 80).
    CRect rect;
    // Expected rectangles by item name; kUntouched: the layout left it alone.
    std::vector<std::pair<const char*, CRect>> expected;
};

// Serves both as the mark and as an expected value. No computed rectangle in the table has an edge
// at -7, so a child that was skipped can be told from one that was given an empty rectangle, such
// as (0, 0, 100, 0) for the child whose rate is nan.
const CRect kUntouched(-7, -7, -7, -7);

// Keeps no state of its own: the test body builds a new tree for each row, so no rectangle carries
// over to the next.
class ItemSetLayoutTest : public testing::TestWithParam<LayoutCase> {};

// The marks have to be set before the root's rectangle, since setting them afterwards would
// overwrite the results. Hidden children, and children of a set whose fixed sizes do not fit, are
// expected to keep the mark, as with a fixed height of 300 in a set 200 high.
TEST_P(ItemSetLayoutTest, GivesTheRectangles) {
    const LayoutCase& c = GetParam();
    WindowlessTree tree;
    CItemSet* root = tree.Build(c.xml);
    // Mark every named item so that an untouched rectangle shows.
    for (const auto& [name, rect] : c.expected) tree.Item(name)->SetRect(kUntouched);
    // This one call also lays out nested sets: Body starts below Top's 20, and its children L and
    // R split the 200 across into 50 and 150. A minimum on the last child is met at its
    // neighbour's cost: 0.6 and 0.4 of 300 give 180 and 120, and a minimum of 150 moves the
    // boundary up to 150.
    root->SetRect(c.rect);
    // Carries on after a mismatch, so one run reports each wrong rectangle of a case, with the
    // item's name to tell them apart.
    for (const auto& [name, rect] : c.expected) EXPECT_EQ(rect, tree.RectOf(name)) << name;
}

// Without this generator the cases would be numbered, and a failure would not say which layout it
// is about.
std::string CaseName(const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; }

// Fixed sizes come off the extent first and rates share the rest in whole pixels: 401 less 120
// leaves 281, and half of that gives 140. An end at most two pixels short moves to the far edge,
// so the last child there ends at 411, not 410. Hidden children can pass on their room: 300 less a
// hidden 20 leaves 280, and A gets its 140, that 20 and a hidden quarter of 70, which makes 230. A
// splitter's offset counts on the whole extent: half of 396 is 198, and a tenth of 400 moves the
// boundary to 238.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ItemSetLayoutTest,
    testing::Values(
        LayoutCase{"SplitterOffsetMovesTheBoundary",
                   R"(<itemset direction="h"><itemset name="A" height="0.5"/>
                      <splitter name="S" direction="h" solidheight="4" offset="0.1"/>
                      <itemset name="B" height="0.5"/></itemset>)",
                   CRect(0, 0, 200, 400),
                   {{"A", CRect(0, 0, 200, 238)},
                    {"S", CRect(0, 238, 200, 242)},
                    {"B", CRect(0, 242, 200, 400)}}},
        LayoutCase{"LastChildsMinimumTakesFromItsNeighbour",
                   R"(<itemset direction="h"><itemset name="A" height="0.6"/>
                      <itemset name="B" height="0.4" minheight="150"/></itemset>)",
                   CRect(0, 0, 100, 300),
                   {{"A", CRect(0, 0, 100, 150)}, {"B", CRect(0, 150, 100, 300)}}},
        LayoutCase{"OnlyTheLastChildsMinimumTakesFromItsNeighbour",
                   R"(<itemset><itemset name="A" width="0.5"/>
                      <itemset name="B" width="0.1" minwidth="30"/>
                      <itemset name="C" width="0.4"/></itemset>)",
                   CRect(0, 0, 100, 20), {{"A", CRect(0, 0, 50, 20)}}},
        LayoutCase{"FixedSizesThatFillTheSetExactly",
                   R"(<itemset><itemset name="A" solidwidth="40"/>
                      <itemset name="B" solidwidth="60"/></itemset>)",
                   CRect(0, 0, 100, 20),
                   {{"A", CRect(0, 0, 40, 20)}, {"B", CRect(40, 0, 100, 20)}}},
        LayoutCase{"SplitterLineThenAHiddenChildThenAShownOne",
                   R"(<itemset><itemset name="A" width="0.5"/>
                      <splitter name="S" solidwidth="4" offset="0.1"/>
                      <itemset name="H" visible="false" width="0.2"/>
                      <itemset name="B" width="0.3"/></itemset>)",
                   CRect(0, 0, 104, 20),
                   {{"A", CRect(0, 0, 70, 20)}, {"B", CRect(74, 0, 94, 20)}}},
        LayoutCase{"EndExactlyTwoPixelsShortSnapsToTheFarEdge",
                   R"(<itemset><itemset name="A" width="0.49"/>
                      <itemset name="B" width="0.49"/></itemset>)",
                   CRect(0, 0, 100, 20),
                   {{"A", CRect(0, 0, 49, 20)}, {"B", CRect(49, 0, 100, 20)}}},
        LayoutCase{"HiddenChildrenHandTheirRoomOn",
                   R"(<itemset><itemset name="H" visible="false" solidwidth="20"/>
                      <itemset name="A" width="0.5"/>
                      <itemset name="X" visible="false" width="0.25"/>
                      <itemset name="C" width="0.25"/></itemset>)",
                   CRect(0, 0, 300, 50),
                   {{"A", CRect(0, 0, 230, 50)},
                    {"C", CRect(230, 0, 300, 50)},
                    {"H", kUntouched},
                    {"X", kUntouched}}},
        LayoutCase{"HiddenFixedSizesBeforeTheFirstShownChild",
                   R"(<itemset direction="h"><itemset name="H1" visible="false" solidheight="20"/>
                      <itemset name="H2" visible="false" solidheight="30"/>
                      <itemset name="A" height="1.0"/></itemset>)",
                   CRect(0, 0, 100, 300), {{"A", CRect(0, 0, 100, 300)}}},
        LayoutCase{"HiddenFixedWidthsBeforeTheFirstShownChild",
                   R"(<itemset><itemset name="H1" visible="false" solidwidth="20"/>
                      <itemset name="H2" visible="false" solidwidth="30"/>
                      <itemset name="A" width="1.0"/></itemset>)",
                   CRect(0, 0, 300, 100), {{"A", CRect(0, 0, 300, 100)}}},
        LayoutCase{"EndWithinTwoPixelsSnapsToTheFarEdge",
                   R"(<itemset><itemset name="A" width="0.333"/><itemset name="B" width="0.333"/>
                      <itemset name="C" width="0.333"/></itemset>)",
                   CRect(0, 0, 100, 20),
                   {{"A", CRect(0, 0, 33, 20)},
                    {"B", CRect(33, 0, 66, 20)},
                    {"C", CRect(66, 0, 100, 20)}}},
        LayoutCase{"FixedWidthAndRatesInAnOffsetRectangle",
                   R"(<itemset><itemset name="A" solidwidth="120"/><itemset name="B" width="0.5"/>
                      <itemset name="C" width="0.5"/></itemset>)",
                   CRect(10, 20, 411, 80),
                   {{"A", CRect(10, 20, 130, 80)},
                    {"B", CRect(130, 20, 270, 80)},
                    {"C", CRect(270, 20, 411, 80)}}},
        LayoutCase{"HiddenRatedChildFirstLeavesItsShareEmpty",
                   R"(<itemset direction="h"><itemset name="H" visible="false" height="0.25"/>
                      <itemset name="A" height="0.5"/><itemset name="C" height="0.25"/></itemset>)",
                   CRect(0, 0, 100, 400),
                   {{"A", CRect(0, 0, 100, 200)}, {"C", CRect(0, 200, 100, 300)}}},
        LayoutCase{"HiddenSplitterLineKeepsItsThickness",
                   R"(<itemset direction="h"><itemset name="A" height="0.5"/>
                      <splitter name="S" direction="h" visible="false" solidheight="4" offset="0"/>
                      <itemset name="B" height="0.5"/></itemset>)",
                   CRect(0, 0, 100, 200),
                   {{"A", CRect(0, 0, 100, 98)}, {"B", CRect(0, 98, 100, 196)}, {"S", kUntouched}}},
        LayoutCase{"FixedSizesBeyondTheExtentChangeNothing",
                   R"(<itemset direction="h"><itemset name="A" solidheight="300"/></itemset>)",
                   CRect(0, 0, 100, 200), {{"A", kUntouched}}},
        LayoutCase{"FixedWidthIsTheSizeAlongEitherAxis",
                   R"(<itemset direction="h"><itemset name="A" solidwidth="200" solidheight="30"/>
                      <itemset name="B" height="1.0"/></itemset>)",
                   CRect(0, 0, 300, 400),
                   {{"A", CRect(0, 0, 300, 200)}, {"B", CRect(0, 200, 300, 400)}}},
        LayoutCase{"DirectionOtherThanHPlacesLeftToRight",
                   R"(<itemset direction="x"><itemset name="A" width="0.5"/>
                      <itemset name="B" width="0.5"/></itemset>)",
                   CRect(0, 0, 100, 10),
                   {{"A", CRect(0, 0, 50, 10)}, {"B", CRect(50, 0, 100, 10)}}},
        LayoutCase{"DirectionHInCapitalsStacks",
                   R"(<itemset direction="H"><itemset name="A" height="0.5"/>
                      <itemset name="B" height="0.5"/></itemset>)",
                   CRect(0, 0, 10, 100),
                   {{"A", CRect(0, 0, 10, 50)}, {"B", CRect(0, 50, 10, 100)}}},
        LayoutCase{"NestedSetsLayOutTheirOwnChildren",
                   R"(<itemset direction="h"><itemset name="Top" solidheight="20"/>
                      <itemset name="Body" height="1.0"><itemset name="L" width="0.25"/>
                      <itemset name="R" width="0.75"/></itemset></itemset>)",
                   CRect(0, 0, 200, 120),
                   {{"Top", CRect(0, 0, 200, 20)},
                    {"L", CRect(0, 20, 50, 120)},
                    {"R", CRect(50, 20, 200, 120)}}},
        // Template values that would overflow the layout's arithmetic.
        LayoutCase{"FixedSizesSummingBeyondTheIntRangeDoNotFit",
                   R"(<itemset direction="h"><itemset name="A" solidheight="2000000000"/>
                      <itemset name="B" solidheight="2000000000"/></itemset>)",
                   CRect(0, 0, 100, 200), {{"A", kUntouched}, {"B", kUntouched}}},
        LayoutCase{"NegativeFixedSizesBeyondTheIntRangeDoNotFit",
                   R"(<itemset direction="h"><itemset name="A" solidheight="-2000000000"/>
                      <itemset name="B" solidheight="-2000000000"/></itemset>)",
                   CRect(0, 0, 100, 200), {{"A", kUntouched}, {"B", kUntouched}}},
        LayoutCase{"HugeRateIsCutBackToTheFarEdge",
                   R"(<itemset direction="h"><itemset name="A" height="1e300"/>
                      <itemset name="B" height="1e300"/></itemset>)",
                   CRect(0, 0, 100, 200),
                   {{"A", CRect(0, 0, 100, 200)}, {"B", CRect(0, 200, 100, 200)}}},
        LayoutCase{"NonFiniteRatesAndOffsetsCountAsZero",
                   R"(<itemset direction="h"><itemset name="A" height="nan"/>
                      <splitter name="S" direction="h" solidheight="4" offset="inf"/>
                      <itemset name="B" height="1.0"/></itemset>)",
                   CRect(0, 0, 100, 200),
                   {{"A", CRect(0, 0, 100, 0)},
                    {"S", CRect(0, 0, 100, 4)},
                    {"B", CRect(0, 4, 100, 200)}}},
        LayoutCase{"HugeOffsetStaysInTheIntRange",
                   R"(<itemset direction="h"><itemset name="A" height="0.5"/>
                      <splitter name="S" direction="h" solidheight="4" offset="-1e300"/>
                      <itemset name="B" height="0.5"/></itemset>)",
                   CRect(0, 0, 100, 200),
                   {{"A", CRect(0, 0, 100, INT_MIN + 98)},
                    {"S", CRect(0, INT_MIN + 98, 100, INT_MIN + 102)},
                    {"B", CRect(0, INT_MIN + 102, 100, 200)}}}),
    CaseName);

}  // namespace
