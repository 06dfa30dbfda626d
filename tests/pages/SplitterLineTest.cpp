/*
 * Checks splitter lines without any window: a line is read from XML, placed between two neighbours
 * and driven through StartDrag, MouseMove and EndDrag. The line keeps its offset as a fraction of
 * the parent set's extent, and GetOffset turns that into pixels, so a drag has to update both the
 * fraction and the three rectangles. The fraction goes back into the XML element when the line is
 * destroyed; tests of the written text therefore destroy the line first and keep the document
 * alive longer. The last tests follow the parameters, which live in a map and, on request, in the
 * XML too.
 */
#include "pages/SplitterLine.h"

#include <memory>

#include "pages/ItemSet.h"
#include "platform/window/WinUser.h"
#include "tests/pages/XmlFixture.h"

namespace {

// Opens the protected parameter members to the tests.
class TestLine : public CSplitterLine {
public:
    using CSplitterLine::CSplitterLine;
    using CSplitterLine::_ChangeParameter;
    using CSplitterLine::_GetParameter;
    // The point from which the next move is measured. It advances with the line and returns to (0,
    // 0) when the drag ends.
    CPoint DragStart() const { return m_ptDragStart; }
};

const int kLeftButton = MK_LBUTTON;

// The rectangles are handed in rather than computed by a layout, so they need not agree with the
// line's offset.
class SplitterLineTest : public testing::Test {
protected:
    // A set of the given direction and rectangle with a line between two
    // neighbours, laid out by hand.
    void Arrange(const char* direction, CRect setRect, const std::string& lineAttributes,
                 const std::string& firstAttributes, CRect first, CRect line,
                 const std::string& secondAttributes, CRect second) {
        set_ = std::make_unique<CItemSet>(nullptr, nullptr);
        set_->ReadProperty(xml_.Parse(std::string("<itemset direction=\"") + direction + "\"/>"));
        // The set's size matters to the line only as the extent that its offset is a fraction of.
        set_->SetRect(setRect);
        first_ = std::make_unique<CPageItem>(nullptr, set_.get());
        first_->ReadProperty(xml_.Parse("<block " + firstAttributes + "/>"));
        first_->SetRect(first);
        second_ = std::make_unique<CPageItem>(nullptr, set_.get());
        second_->ReadProperty(xml_.Parse("<block " + secondAttributes + "/>"));
        second_->SetRect(second);
        line_ = std::make_unique<TestLine>(nullptr, set_.get());
        // The element is kept so that a test can read what the line writes into it on destruction.
        lineElement_ = xml_.Parse("<splitter " + lineAttributes + "/>");
        line_->ReadProperty(lineElement_);
        line_->SetRect(line);
        line_->SetSiblingPageItem(first_.get(), second_.get());
    }

    // Column of height 400: first (0,0)-(200,240), line 240-244, second to 400.
    void ArrangeColumn(const std::string& lineAttributes, const std::string& secondAttributes = "") {
        // A horizontal line moves up and down, so the height of 400 is what its offset refers to:
        // 0.1 gives 40 pixels.
        Arrange("h", CRect(0, 0, 200, 400), "direction=\"h\" " + lineAttributes, "",
                CRect(0, 0, 200, 240), CRect(0, 240, 200, 244), secondAttributes,
                CRect(0, 244, 200, 400));
    }

    // Members are destroyed in reverse order. The line goes first, while the neighbours and the
    // set it points to still exist, and the XML document goes last because the line still writes
    // to its element.
    XmlFixture xml_;
    std::unique_ptr<CItemSet> set_;
    std::unique_ptr<CPageItem> first_, second_;
    std::unique_ptr<TestLine> line_;
    TiXmlElement* lineElement_ = nullptr;
};

// A line that has read no element is horizontal, whereas reading an element without a direction
// makes it vertical, as the next test shows.
TEST_F(SplitterLineTest, Defaults) {
    CSplitterLine line(nullptr, nullptr);
    EXPECT_EQ(PAGEITEM_SPLITTER, line.GetType());
    EXPECT_EQ(DIR_HORIZONTAL, line.GetDirection());
    EXPECT_EQ(0, line.GetOffset());
    EXPECT_FALSE(line.IsMovable());
    // Starts with ones to prove that the call overwrites the rectangle even when there is no
    // border.
    CRect border(1, 1, 1, 1);
    line.GetBorderFlagRect(border);
    EXPECT_TRUE(border.IsRectNull());
}

TEST_F(SplitterLineTest, ReadsDirectionMoveAndBorder) {
    XmlFixture xml;
    // Only "h" in either case is tested as horizontal; a missing or other direction gives
    // vertical. Border numbers fill left, top, right and bottom in turn, and reading stops at the
    // first text that is no number: "1, 2,x,4" gives 1, 2, 0, 0 and the 4 is lost.
    struct Case {
        const char* attributes;
        _DirType direction;
        CRect border;
    } cases[] = {
        {"direction=\"H\"", DIR_HORIZONTAL, CRect()},
        {"direction=\"v\"", DIR_VERTICAL, CRect()},
        {"direction=\"vertical\"", DIR_VERTICAL, CRect()},
        {"", DIR_VERTICAL, CRect()},
        {"border=\"2\"", DIR_VERTICAL, CRect(2, 0, 0, 0)},
        {"border=\"1,2,3,4\"", DIR_VERTICAL, CRect(1, 2, 3, 4)},
        {"border=\"1, 2,x,4\"", DIR_VERTICAL, CRect(1, 2, 0, 0)},
        {"border=\"\"", DIR_VERTICAL, CRect()},
    };
    for (const Case& c : cases) {
        CSplitterLine line(nullptr, nullptr);
        line.ReadProperty(xml.Parse(std::string("<splitter ") + c.attributes + "/>"));
        EXPECT_EQ(c.direction, line.GetDirection()) << c.attributes;
        CRect border;
        line.GetBorderFlagRect(border);
        EXPECT_EQ(c.border, border) << c.attributes;
    }
}

TEST_F(SplitterLineTest, MoveFalseInAnyCaseMakesTheLineImmovable) {
    ArrangeColumn("move=\"FALSE\"");
    EXPECT_FALSE(line_->IsMovable());
    // Only the word false blocks the line; "no" is treated like a missing attribute.
    ArrangeColumn("move=\"no\"");
    EXPECT_TRUE(line_->IsMovable());
}

TEST_F(SplitterLineTest, FixedSizeNeighbourOrMissingNeighbourBlocksMoving) {
    // The second neighbour's height is fixed at its present 156, so the line could not move
    // without breaking it.
    ArrangeColumn("", "solidheight=\"156\"");
    EXPECT_FALSE(line_->IsMovable());
    ArrangeColumn("");
    line_->SetSecondPageItem(nullptr);
    EXPECT_FALSE(line_->IsMovable());
    EXPECT_EQ(0, line_->MouseMove(kLeftButton, CPoint(5, 300)));
}

TEST_F(SplitterLineTest, OffsetMeasuresTheParentSetAlongTheLinesOwnAxis) {
    ArrangeColumn("offset=\"0.1\"");
    EXPECT_EQ(40, line_->GetOffset());
    // The set still runs "h", but the line is vertical, so the width of 300 counts and 0.1 gives
    // 30.
    Arrange("h", CRect(0, 0, 300, 400), "direction=\"v\" offset=\"0.1\"", "", CRect(), CRect(),
            "", CRect());
    EXPECT_EQ(30, line_->GetOffset());
    set_->SetRect(CRect(0, 0, 0, 400));
    EXPECT_EQ(0, line_->GetOffset());
    // Without a direction the line is vertical, hence -0.25 of the width 300.
    Arrange("h", CRect(0, 0, 300, 400), "offset=\"-0.25\"", "", CRect(), CRect(), "", CRect());
    EXPECT_EQ(-75, line_->GetOffset());
}

// Not-a-number and infinity count as no offset, while finite values too large for an int stop at
// its limits instead of overflowing in the conversion.
TEST_F(SplitterLineTest, NonFiniteAndHugeOffsets) {
    ArrangeColumn("offset=\"nan\"");
    EXPECT_EQ(0, line_->GetOffset());
    ArrangeColumn("offset=\"inf\"");
    EXPECT_EQ(0, line_->GetOffset());
    ArrangeColumn("offset=\"1e300\"");
    EXPECT_EQ(INT32_MAX, line_->GetOffset());
    ArrangeColumn("offset=\"-1e300\"");
    EXPECT_EQ(INT32_MIN, line_->GetOffset());
}

TEST_F(SplitterLineTest, DragMovesTheLineAndItsNeighbours) {
    ArrangeColumn("offset=\"0.1\"");
    line_->StartDrag(CPoint(10, 241));
    // The move returns 1 when the line has moved. Ten pixels down turn the offset of 40 into 50,
    // the first neighbour grows to 250 and the second shrinks to start at 254.
    EXPECT_EQ(1, line_->MouseMove(kLeftButton, CPoint(10, 251)));
    EXPECT_EQ(50, line_->GetOffset());
    EXPECT_EQ(CRect(0, 0, 200, 250), first_->GetRect());
    EXPECT_EQ(CRect(0, 250, 200, 254), line_->GetRect());
    EXPECT_EQ(CRect(0, 254, 200, 400), second_->GetRect());
    // The start point follows the pointer, so the next move adds only its own distance and not
    // these ten pixels again.
    EXPECT_EQ(CPoint(10, 251), line_->DragStart());
    line_->EndDrag();
    EXPECT_EQ(CPoint(0, 0), line_->DragStart());
}

TEST_F(SplitterLineTest, DragStopsAtTheNeighboursMinimums) {
    // Second neighbour 100 high with a minimum of 80.
    Arrange("h", CRect(0, 0, 200, 400), "direction=\"h\"", "minheight=\"100\"",
            CRect(0, 0, 200, 296), CRect(0, 296, 200, 300), "minheight=\"80\"",
            CRect(0, 300, 200, 400));
    line_->StartDrag(CPoint(0, 298));
    // The pointer asks for 30 pixels, but the second neighbour can only shrink from 100 to 80, so
    // the line moves 20 and the call still returns 1.
    EXPECT_EQ(1, line_->MouseMove(kLeftButton, CPoint(0, 328)));
    EXPECT_EQ(CRect(0, 320, 200, 400), second_->GetRect());
    EXPECT_EQ(CRect(0, 316, 200, 320), line_->GetRect());
    EXPECT_EQ(0, line_->MouseMove(kLeftButton, CPoint(0, 340)));
    // Upward until the first neighbour reaches its own minimum of 100.
    EXPECT_EQ(1, line_->MouseMove(kLeftButton, CPoint(0, 0)));
    EXPECT_EQ(CRect(0, 0, 200, 100), first_->GetRect());
    // With the first neighbour already at its minimum nothing can move, and the result is 0.
    EXPECT_EQ(0, line_->MouseMove(kLeftButton, CPoint(0, -50)));
}

// A neighbour with no height left has nothing to give even though it sets no minimum; dragging
// away from it still works.
TEST_F(SplitterLineTest, EmptySecondNeighbourWithoutMinimumBlocksDownwardDrags) {
    Arrange("h", CRect(0, 0, 200, 400), "direction=\"h\"", "", CRect(0, 0, 200, 396),
            CRect(0, 396, 200, 400), "", CRect(0, 400, 200, 400));
    line_->StartDrag(CPoint(0, 398));
    EXPECT_EQ(0, line_->MouseMove(kLeftButton, CPoint(0, 399)));
    EXPECT_EQ(1, line_->MouseMove(kLeftButton, CPoint(0, 390)));
}

TEST_F(SplitterLineTest, MovementOffTheDragAxisOrWithoutTheButtonDoesNothing) {
    ArrangeColumn("");
    line_->StartDrag(CPoint(10, 241));
    // Only the vertical distance counts for a horizontal line. A sideways move returns 0 and
    // leaves the start point alone.
    EXPECT_EQ(0, line_->MouseMove(kLeftButton, CPoint(90, 241)));
    EXPECT_EQ(CPoint(10, 241), line_->DragStart());
    // Without the left button flag the move is ignored, although the drag was never ended.
    EXPECT_EQ(0, line_->MouseMove(0, CPoint(10, 260)));
    EXPECT_EQ(CRect(0, 0, 200, 240), first_->GetRect());
}

TEST_F(SplitterLineTest, MovesOnlyBetweenStartAndEndOfADrag) {
    ArrangeColumn("offset=\"0.1\"");
    // The button flag alone is not enough: a move before StartDrag or after EndDrag changes
    // neither rectangles nor offset.
    EXPECT_EQ(0, line_->MouseMove(kLeftButton, CPoint(10, 300)));
    EXPECT_EQ(CRect(0, 240, 200, 244), line_->GetRect());
    line_->StartDrag(CPoint(10, 241));
    line_->EndDrag();
    EXPECT_EQ(0, line_->MouseMove(kLeftButton, CPoint(10, 300)));
    EXPECT_EQ(CRect(0, 0, 200, 240), first_->GetRect());
    EXPECT_EQ(40, line_->GetOffset());
}

TEST_F(SplitterLineTest, VerticalLineDragsAlongTheWidth) {
    Arrange("v", CRect(0, 0, 400, 100), "direction=\"v\"", "", CRect(0, 0, 198, 100),
            CRect(198, 0, 202, 100), "", CRect(202, 0, 400, 100));
    line_->StartDrag(CPoint(200, 50));
    // The 20 pixels to the left count and the 20 down do not. The first neighbour narrows from 198
    // to 178, and the offset becomes -20 of 400.
    EXPECT_EQ(1, line_->MouseMove(kLeftButton, CPoint(180, 70)));
    EXPECT_EQ(CRect(0, 0, 178, 100), first_->GetRect());
    EXPECT_EQ(CRect(178, 0, 182, 100), line_->GetRect());
    EXPECT_EQ(-20, line_->GetOffset());
    EXPECT_EQ(CRect(0, 0, 400, 100), line_->GetClipCursorRect());
}

// The line still moves and drags its neighbours, but with no extent to divide by, the fraction
// cannot change and the offset stays 0.
TEST_F(SplitterLineTest, WithoutAParentSetTheFractionStays) {
    ArrangeColumn("offset=\"0.1\"");
    TestLine loose(nullptr, nullptr);
    loose.SetRect(CRect(0, 240, 200, 244));
    loose.SetSiblingPageItem(first_.get(), second_.get());
    loose.StartDrag(CPoint(0, 240));
    EXPECT_EQ(1, loose.MouseMove(kLeftButton, CPoint(0, 250)));
    EXPECT_EQ(0, loose.GetOffset());
}

TEST_F(SplitterLineTest, ClipRectSpansBothNeighbours) {
    ArrangeColumn("");
    EXPECT_EQ(CRect(0, 0, 200, 400), line_->GetClipCursorRect());
    // The first neighbour began at (0, 0), so losing it makes no difference here; without the
    // second as well, the bottom falls to 0.
    line_->SetFirstPageItem(nullptr);
    EXPECT_EQ(CRect(0, 0, 200, 400), line_->GetClipCursorRect());
    line_->SetSecondPageItem(nullptr);
    EXPECT_EQ(CRect(0, 0, 200, 0), line_->GetClipCursorRect());
}

TEST_F(SplitterLineTest, PointInLineNeedsAVisibleLine) {
    ArrangeColumn("");
    EXPECT_TRUE(line_->PointInLine(CPoint(0, 240)));
    // The lower edge is exclusive: a line from 240 to 244 covers 240 to 243.
    EXPECT_FALSE(line_->PointInLine(CPoint(0, 244)));
    line_->SetVisible(FALSE);
    EXPECT_FALSE(line_->PointInLine(CPoint(0, 240)));
}

TEST_F(SplitterLineTest, OffsetIsWrittenBackWithThreeDecimals) {
    // A missing offset is written out as zero and infinity has become zero on reading, while 1e300
    // is kept as it is and written with an exponent.
    struct Case {
        const char* attributes;
        const char* written;
    } cases[] = {
        {"", "0.000"},
        {"offset=\"0.12345\"", "0.123"},
        {"offset=\"-0.5\"", "-0.500"},
        {"offset=\"inf\"", "0.000"},
        {"offset=\"1e300\"", "1e+300"},
    };
    for (const Case& c : cases) {
        XmlFixture xml;
        TiXmlElement* element = xml.Parse(std::string("<splitter ") + c.attributes + "/>");
        {
            // The inner block ends the line's life, which triggers the write, while the document
            // in xml is still there to take it.
            CSplitterLine line(nullptr, nullptr);
            line.ReadProperty(element);
        }
        EXPECT_EQ(c.written, AttributeText(element, "offset")) << c.attributes;
    }
}

TEST_F(SplitterLineTest, DraggedOffsetIsWrittenBack) {
    ArrangeColumn("offset=\"0.1\"");
    line_->StartDrag(CPoint(0, 241));
    line_->MouseMove(kLeftButton, CPoint(0, 251));
    // Destroying the line writes the offset: 40 pixels plus 10 are 50, and 50 of 400 is 0.125.
    line_.reset();
    EXPECT_EQ("0.125", AttributeText(lineElement_, "offset"));
}

// A line dragged by a number of pixels in sets of several extents stands
// there at the next layout, and comes back there from the written text;
// texts that already do so keep their three decimals.
TEST_F(SplitterLineTest, DraggedOffsetComesBackAtTheSamePixel) {
    // The text written, the offset in pixels right after the drag, and the offset a new line gets
    // from that text.
    struct Dragged {
        std::string text;
        int laidOut;
        int reread;
    };
    // The neighbours are about 5000 high whatever the set's extent, so even the longest drag
    // below, 4097 pixels, does not run into a limit.
    auto drag = [this](int extent, const char* offset, int pixels) {
        Arrange("h", CRect(0, 0, 10, extent), std::string("direction=\"h\" ") + offset, "",
                CRect(0, 0, 10, 5000), CRect(0, 5000, 10, 5004), "", CRect(0, 5004, 10, 10000));
        line_->StartDrag(CPoint(0, 5000));
        line_->MouseMove(kLeftButton, CPoint(0, 5000 + pixels));
        // The offset has to be taken before the reset destroys the line.
        Dragged dragged{"", line_->GetOffset(), 0};
        line_.reset();
        dragged.text = AttributeText(lineElement_, "offset");
        // The new line needs the same set as its parent, since without an extent its offset would
        // be 0. The text was copied beforehand because this line writes to the element too when it
        // goes.
        CSplitterLine reread(nullptr, set_.get());
        reread.ReadProperty(lineElement_);
        dragged.reread = reread.GetOffset();
        return dragged;
    };
    // 57 of 400 is 0.1425, and the written 0.143 gives 57.2 and so 57 again. For 1001 of 3000
    // three decimals would give 0.334 and pixel 1002, so a fourth is written: 0.3337 gives 1001.
    struct Case {
        int extent;
        const char* offset;
        int pixels;
        const char* text;
        int pixel;
    } cases[] = {
        {400, "", 57, "0.143", 57},          {400, "offset=\"0.1\"", 10, "0.125", 50},
        {400, "", 0, "0.000", 0},            {400, "", -57, "-0.143", -57},
        {400, "offset=\"0.46\"", 0, "0.460", 184}, {3000, "", 1001, "0.3337", 1001},
    };
    for (const Case& c : cases) {
        const Dragged dragged = drag(c.extent, c.offset, c.pixels);
        EXPECT_EQ(c.text, dragged.text) << c.extent << " " << c.pixels;
        EXPECT_EQ(c.pixel, dragged.laidOut) << c.extent << " " << c.pixels;
        EXPECT_EQ(c.pixel, dragged.reread) << c.extent << " " << c.pixels;
    }
    // Tries every whole pixel in both directions. The fatal checks stop at the first mismatch
    // instead of reporting thousands.
    for (int extent : {400, 399, 1000, 1366, 4097}) {
        for (int pixel = -extent; pixel <= extent; ++pixel) {
            const Dragged dragged = drag(extent, "", pixel);
            ASSERT_EQ(pixel, dragged.laidOut) << pixel << " of " << extent;
            ASSERT_EQ(pixel, dragged.reread) << pixel << " of " << extent;
        }
    }
}

TEST_F(SplitterLineTest, ParametersReadFirstWinsAndSetParamersMerges) {
    ArrangeColumn("");
    XmlFixture xml;
    TestLine line(nullptr, nullptr);
    line.ReadProperty(xml.Parse(
        "<splitter><parameters><a>1</a><a>2</a><empty/><b>x</b></parameters></splitter>"));
    // The first of two equal names wins, names are case-sensitive, and an empty parameter reads
    // the same as a missing one.
    EXPECT_STREQ("1", line._GetParameter("a"));
    EXPECT_STREQ("", line._GetParameter("empty"));
    EXPECT_STREQ("", line._GetParameter("A"));
    // Merging replaces a, adds c and leaves b alone; an empty map therefore clears nothing.
    line.SetParamers(ParamMap{{"a", "3"}, {"c", "4"}});
    EXPECT_STREQ("3", line._GetParameter("a"));
    EXPECT_STREQ("x", line._GetParameter("b"));
    EXPECT_STREQ("4", line._GetParameter("c"));
    line.SetParamers(ParamMap{});
    EXPECT_STREQ("3", line._GetParameter("a"));
}

TEST_F(SplitterLineTest, ChangeParameterWritesIntoTheParametersElement) {
    XmlFixture xml;
    TiXmlElement* element = xml.Parse("<splitter><parameters><a>1</a></parameters></splitter>");
    TestLine line(nullptr, nullptr);
    line.ReadProperty(element);
    TiXmlElement* parameters = element->FirstChildElement("parameters");

    // The last argument decides whether the XML changes along with the map. An existing child gets
    // the new text, and a new name is appended as the last child.
    line._ChangeParameter("a", "2", TRUE);
    EXPECT_STREQ("2", parameters->FirstChildElement("a")->GetText());
    line._ChangeParameter("b", "new", TRUE);
    EXPECT_STREQ("new", parameters->LastChild()->ToElement()->GetText());
    EXPECT_STREQ("b", parameters->LastChild()->Value());
    // With FALSE the two part ways: the map says 3 while the element keeps 2.
    line._ChangeParameter("a", "3", FALSE);
    EXPECT_STREQ("2", parameters->FirstChildElement("a")->GetText());
    EXPECT_STREQ("3", line._GetParameter("a"));
    // A null name or a null value is ignored, so neither the map nor the XML gains an entry.
    line._ChangeParameter(nullptr, "x", TRUE);
    line._ChangeParameter("c", nullptr, TRUE);
    EXPECT_STREQ("", line._GetParameter("c"));
    EXPECT_EQ(nullptr, parameters->FirstChildElement("c"));
}

TEST_F(SplitterLineTest, ChangeParameterWithoutParametersElementChangesOnlyTheMap) {
    XmlFixture xml;
    TiXmlElement* element = xml.Parse("<splitter/>");
    TestLine line(nullptr, nullptr);
    line.ReadProperty(element);
    line._ChangeParameter("a", "1", TRUE);
    EXPECT_STREQ("1", line._GetParameter("a"));
    // The missing parameters element is not created, so the value would not survive in the
    // document.
    EXPECT_EQ(nullptr, element->FirstChildElement());
}

}  // namespace
