// Item sets and item groups making their children from a template, through
// the page-item factories.
#include <type_traits>

#include "pages/ItemGroup.h"
#include "pages/PageItemFactory.h"
#include "tests/pages/PageTestHost.h"

namespace {

// Null when the item is missing or is not a TestBlock; the tests that read block data assert on
// this before going on.
TestBlock* BlockOf(CPageItem* item) { return dynamic_cast<TestBlock*>(item); }
CSplitterLine* LineOf(CPageItem* item) { return dynamic_cast<CSplitterLine*>(item); }

// A line takes the item before it as its first neighbour only if that item is not a line itself:
// S2 follows S1 and so has no first one. The second neighbour is whatever is added next, even a
// line, so S1 gets S2. At the two ends, S0 has nothing before it and S3 nothing after it.
TEST(ItemSetReadingTest, SplitterNeighboursAreWiredAsChildrenAreAdded) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><splitter name="S0"/><itemset name="A"/><splitter name="S1"/>
                  <splitter name="S2"/><itemset name="B"/><splitter name="S3"/></itemset>)");
    CSplitterLine* s0 = LineOf(tree.Item("S0"));
    CSplitterLine* s1 = LineOf(tree.Item("S1"));
    CSplitterLine* s2 = LineOf(tree.Item("S2"));
    CSplitterLine* s3 = LineOf(tree.Item("S3"));
    EXPECT_EQ(nullptr, s0->GetFirstPageItem());
    EXPECT_EQ(tree.Item("A"), s0->GetSecondPageItem());
    EXPECT_EQ(tree.Item("A"), s1->GetFirstPageItem());
    EXPECT_EQ(s2, s1->GetSecondPageItem());
    EXPECT_EQ(nullptr, s2->GetFirstPageItem());
    EXPECT_EQ(tree.Item("B"), s2->GetSecondPageItem());
    EXPECT_EQ(tree.Item("B"), s3->GetFirstPageItem());
    EXPECT_EQ(nullptr, s3->GetSecondPageItem());
    EXPECT_EQ(4u, tree.page.Lines().size());
}

TEST(ItemSetReadingTest, BlockParametersLastTagWinsAndMenuIsSetApart) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><block name="B" class="Block"><parameters>
                    <goodsid>11</goodsid><goodsid>22</goodsid><empty/>
                    <MENU><menuitem id="a"/></MENU></parameters></block></itemset>)");
    TestBlock* block = BlockOf(tree.Item("B"));
    ASSERT_NE(nullptr, block);
    // Of two tags with the same name the later one replaces the earlier, so 11 is lost and 22
    // stays. This holds for the block's own goods id as well as for its parameter map.
    EXPECT_EQ(22u, block->GoodsID());
    EXPECT_STREQ("22", block->_GetParameter("goodsid"));
    EXPECT_EQ(1u, block->Params().count("empty"));
    // The menu tag is recognised without regard to case and is kept as an element for the block,
    // not as a text parameter. An empty tag, by contrast, still makes an entry in the map.
    EXPECT_EQ(0u, block->Params().count("MENU"));
    ASSERT_NE(nullptr, block->GetMenuXmlElement());
    EXPECT_STREQ("MENU", static_cast<TiXmlElement*>(block->GetMenuXmlElement())->Value());
}

TEST(ItemSetReadingTest, SplitterParametersKeepAMenuChildAsAParameter) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><splitter name="S" class="Line"><parameters><menu/><k>1</k><k>2</k>
                  </parameters></splitter></itemset>)");
    TestLine* line = dynamic_cast<TestLine*>(tree.Item("S"));
    ASSERT_NE(nullptr, line);
    // Splitters do not treat a menu tag specially. It becomes an ordinary parameter, and having no
    // text it reads as an empty string, not as null.
    EXPECT_EQ(1u, line->Params().count("menu"));
    EXPECT_STREQ("", line->_GetParameter("menu"));
    EXPECT_STREQ("2", line->_GetParameter("k"));
}

TEST(ItemSetReadingTest, ChildTagsCompareWithoutCaseButParametersExactly) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><BLOCK name="B" class="Block"><PARAMETERS><goodsid>5</goodsid>
                  </PARAMETERS></BLOCK><ItemSet name="S"/><ItemGroup name="G"/>
                  <Splitter name="L"/><other name="O"/><!-- note --></itemset>)");
    TestBlock* block = BlockOf(tree.Item("B"));
    ASSERT_NE(nullptr, block);
    // The block is made from BLOCK, but its PARAMETERS tag does not match the lower-case name, so
    // goodsid 5 is never read and the id stays 0.
    EXPECT_EQ(0u, block->GoodsID());
    EXPECT_TRUE(tree.Item("S")->IsItemSet());
    EXPECT_TRUE(tree.Item("G")->IsGroup());
    EXPECT_TRUE(tree.Item("L")->IsSplitterLine());
    // A tag of an unknown kind, like the XML comment after it, is skipped without stopping the
    // reading of the set.
    EXPECT_EQ(nullptr, tree.root->GetPageItemByName("O"));
}

TEST(ItemSetReadingTest, VisibleFalseHoldsOnlyDirectlyUnderTheRoot) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemset name="Direct" visible="false"/>
                  <itemset name="Nested"><itemset name="Inner" visible="false"/>
                  <itemset name="Kept" hideanyway="true"/></itemset></itemset>)");
    EXPECT_FALSE(tree.Item("Direct")->IsVisible());
    // Inner asks for visible="false" too, but its parent is not the root, so the attribute has no
    // effect there. The hideanyway attribute works at any of these depths, as Kept shows.
    EXPECT_TRUE(tree.Item("Inner")->IsVisible());
    EXPECT_FALSE(tree.Item("Kept")->IsVisible());
}

TEST(ItemSetReadingTest, GroupIdSearchSkipsTheSetsOwnId) {
    WindowlessTree tree;
    tree.Build(R"(<itemset name="Root"><itemset name="Inner" groupid="9"><itemset name="X"/>
                  </itemset></itemset>)");
    CPageItem* inner = tree.Item("Inner");
    // A set searches only below itself, so Inner cannot find its own id 9 while the root can find
    // Inner. The name search differs: it includes the item asked, and it ignores case.
    EXPECT_EQ(nullptr, inner->GetItemByGroupID(9));
    EXPECT_EQ(inner, tree.root->GetItemByGroupID(9));
    EXPECT_EQ(tree.root.get(), tree.root->GetPageItemByName("ROOT"));
    // The first hit in document order, depth first.
    EXPECT_EQ(tree.Item("X"), inner->GetItemByGroupID(0));
}

TEST(ItemSetReadingTest, HideAnywayWritesEveryElementWhoseFlagChanges) {
    WindowlessTree tree;
    tree.Build(R"(<itemset name="Root"><itemset name="A"><itemset name="A1"/></itemset>
                  <itemset name="B" hideanyway="TRUE"/></itemset>)");
    tree.root->HideAnyway(TRUE, TRUE);
    EXPECT_FALSE(tree.Item("A1")->IsVisible());
    EXPECT_EQ("true", AttributeText(tree.rootElement, "hideanyway"));
    EXPECT_EQ("true", AttributeText(FindElementNamed(tree.rootElement, "A"), "hideanyway"));
    EXPECT_EQ("true", AttributeText(FindElementNamed(tree.rootElement, "A1"), "hideanyway"));
    // B was already flagged by its template, so nothing changes for it and its element keeps the
    // old spelling TRUE. A rewrite would have left lower-case true, as in the other three.
    EXPECT_EQ("TRUE", AttributeText(FindElementNamed(tree.rootElement, "B"), "hideanyway"));
}

TEST(ItemSetReadingTest, ActivationShowsChildrenThatTheTemplateHid) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemset name="Sub"><itemset name="A" visible="false"/>
                  <itemset name="K" hideanyway="true"/>
                  <itemgroup name="G" select="1"><itemset name="G1" groupid="1"/>
                  <itemset name="G2" groupid="2"/></itemgroup></itemset></itemset>)");
    CPageItem* sub = tree.Item("Sub");
    // Deactivating a set hides what is below it, including G1 two levels down. Activating it again
    // does not simply show everything: K is held back by hideanyway, and G2 because its group has
    // id 1 selected.
    sub->SetActiveStatus(FALSE);
    EXPECT_FALSE(tree.Item("A")->IsVisible());
    EXPECT_FALSE(tree.Item("G1")->IsVisible());
    sub->SetActiveStatus(TRUE);
    EXPECT_TRUE(tree.Item("A")->IsVisible());
    EXPECT_FALSE(tree.Item("K")->IsVisible());
    EXPECT_TRUE(tree.Item("G1")->IsVisible());
    EXPECT_FALSE(tree.Item("G2")->IsVisible());
}

TEST(ItemSetReadingTest, BlocksInsideAGroupFromASet) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><block name="Own" class="Block"/><itemgroup name="G">
                  <itemset groupid="1"><block name="One" class="Block"/></itemset>
                  <itemset groupid="2"><block name="Two" class="Block"/></itemset></itemgroup>
                  </itemset>)");
    std::vector<CBlockWnd*> blocks;
    // Blocks that sit directly in the set are taken whatever the id. The id only chooses among the
    // children of a group, so Own comes along with Two and One is left out.
    tree.root->GetBlocksInsideGroup(2, blocks);
    ASSERT_EQ(2u, blocks.size());
    EXPECT_STREQ("Own", blocks[0]->GetName());
    EXPECT_STREQ("Two", blocks[1]->GetName());

    // The list starts with Own to show that GetAllBlocks appends and does not look for duplicates:
    // Own is there twice, and the count is 1 + 3 = 4.
    std::vector<CBlockWnd*> all{blocks[0]};
    tree.root->GetAllBlocks(all);
    ASSERT_EQ(4u, all.size());
    EXPECT_STREQ("Own", all[1]->GetName());
    EXPECT_STREQ("One", all[2]->GetName());
    EXPECT_STREQ("Two", all[3]->GetName());
}

TEST(ItemSetReadingTest, WithoutAPageFactoryNoChildrenAreMade) {
    XmlFixture xml;
    // Declared before the set that points to it, so it is destroyed after the set. This page has
    // no factory, which must end in a set without children, just as having no page does.
    TestPage page;
    CItemSet set(&page, nullptr);
    set.CreateSetItems(xml.Parse("<itemset><itemset name=\"A\"/></itemset>"));
    EXPECT_EQ(nullptr, set.GetPageItemByName("A"));
    CItemSet pageless(nullptr, nullptr);
    pageless.CreateSetItems(xml.Parse("<itemset><itemset name=\"A\"/></itemset>"));
    EXPECT_EQ(nullptr, pageless.GetPageItemByName("A"));
}

// Sets and groups own their children; a copy would delete them twice.
TEST(ItemTreeOwnershipTest, SetsAndGroupsCannotBeCopied) {
    // Checked by the compiler: if either class becomes copyable the build breaks, and at run time
    // the test has nothing to do.
    static_assert(!std::is_copy_constructible_v<CItemSet>);
    static_assert(!std::is_copy_assignable_v<CItemSet>);
    static_assert(!std::is_copy_constructible_v<CItemGroup>);
    static_assert(!std::is_copy_assignable_v<CItemGroup>);
}

}  // namespace
