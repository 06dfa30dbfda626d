/*
 * Builds item trees from small XML templates, without windows, and checks how an item group picks
 * which children show. The group holds a selected id, taken from the select attribute or else from
 * the first child. SetGroupActive compares that id with each child's groupid, shows the matches
 * and hides the others. Rectangles and the hide-anyway flag go to children whether they are
 * selected or not, while plain visibility goes to the selected ones only. A test builds its tree
 * first, because children are made while the template is read, and then looks items up by name.
 */
#include "pages/ItemGroup.h"

#include "tests/pages/PageTestHost.h"

namespace {

// Gives null for an item of another type and for null itself, so a test that uses the result
// directly must name an itemgroup element.
CItemGroup* GroupOf(CPageItem* item) { return dynamic_cast<CItemGroup*>(item); }

TEST(ItemGroupTest, SelectionActivatesEveryChildOfTheGroupId) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G" select="3"><itemset name="A" groupid="3"/>
                  <itemset name="B" groupid="5"/><itemset name="C" groupid="3"/></itemgroup></itemset>)");
    CItemGroup* group = GroupOf(tree.Item("G"));
    EXPECT_TRUE(tree.Item("A")->IsVisible());
    EXPECT_FALSE(tree.Item("B")->IsVisible());
    EXPECT_TRUE(tree.Item("C")->IsVisible());
    // A and C both carry id 3 and both show, but the selected item is a single one: the first
    // match in template order.
    EXPECT_EQ(tree.Item("A"), group->GetSelectedPageItem());

    group->SetGroupActive(5);
    EXPECT_FALSE(tree.Item("A")->IsVisible());
    EXPECT_TRUE(tree.Item("B")->IsVisible());
    EXPECT_EQ(5u, group->GetSelectGroupID());
    // An id that no child carries hides every child and keeps the selection.
    group->SetGroupActive(8);
    EXPECT_FALSE(tree.Item("B")->IsVisible());
    EXPECT_EQ(5u, group->GetSelectGroupID());
}

TEST(ItemGroupTest, WithoutSelectTheFirstChildsGroupIdIsSelected) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G"><itemset name="A" groupid="4"/>
                  <itemset name="B" groupid="6" visible="false"/></itemgroup></itemset>)");
    // A is the first child, so its groupid 4 becomes the selection and B, with 6, is hidden on
    // that ground too.
    EXPECT_EQ(4u, GroupOf(tree.Item("G"))->GetSelectGroupID());
    EXPECT_TRUE(tree.Item("A")->IsVisible());
    GroupOf(tree.Item("G"))->SetGroupActive(6);
    // Activation shows the child whatever its template said.
    EXPECT_TRUE(tree.Item("B")->IsVisible());
}

TEST(ItemGroupTest, SelectionThatNoChildCarriesLeavesEveryChildHidden) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G" groupid="1" select="4"><itemset name="A" groupid="2"/>
                  <itemset name="B" groupid="3"/></itemgroup></itemset>)");
    CItemGroup* group = GroupOf(tree.Item("G"));
    // Reading keeps a select value that no child carries, so the id is 4 while no item is
    // selected. SetGroupActive on a built group differs: there an unknown id leaves the earlier
    // selection in place.
    EXPECT_EQ(4u, group->GetSelectGroupID());
    EXPECT_FALSE(tree.Item("A")->IsVisible());
    EXPECT_FALSE(tree.Item("B")->IsVisible());
    EXPECT_EQ(nullptr, group->GetSelectedPageItem());
}

TEST(ItemGroupTest, GroupWithoutAPageReadsOnlyItsSelection) {
    XmlFixture xml;
    // With neither page nor parent the group has no factory to make children with. The select
    // value is still read, but animate and animatecount are passed over, which leaves the defaults
    // ANIMATE_NONE and 1 instead of 5 and 9.
    CItemGroup group(nullptr, nullptr);
    group.CreateGroupItems(xml.Parse(R"(<itemgroup select="2" animate="5" animatecount="9">
                                          <itemset name="A" groupid="2"/></itemgroup>)"));
    EXPECT_EQ(2u, group.GetSelectGroupID());
    EXPECT_EQ(ANIMATE_NONE, group.GetAnimateType());
    EXPECT_EQ(1, group.GetTotalAnimateStep());
    EXPECT_EQ(nullptr, group.GetPageItemByName("A"));
}

TEST(ItemGroupTest, AnimationSettings) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G" animate="7" animatecount="360" animatestep="30"/>
                  <itemgroup name="D" animate="x" animatecount="" /></itemset>)");
    CItemGroup* group = GroupOf(tree.Item("G"));
    EXPECT_EQ(ANIMATE_FLIP, group->GetAnimateType());
    EXPECT_EQ(360, group->GetTotalAnimateStep());
    EXPECT_EQ(30, group->GetStepPerAnimate());
    // D covers the three ways to a default: text that is no number gives ANIMATE_NONE, an empty
    // count gives 1, and a missing step gives 1.
    CItemGroup* defaults = GroupOf(tree.Item("D"));
    EXPECT_EQ(ANIMATE_NONE, defaults->GetAnimateType());
    EXPECT_EQ(1, defaults->GetTotalAnimateStep());
    EXPECT_EQ(1, defaults->GetStepPerAnimate());
}

TEST(ItemGroupTest, SplitterInsideAGroupMakesNothing) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G"><splitter name="S"/><itemset name="A"/>
                  </itemgroup></itemset>)");
    // A group has no use for splitters: the tag gives no item in the tree, and the page is told of
    // no line either.
    EXPECT_EQ(nullptr, tree.root->GetPageItemByName("S"));
    EXPECT_TRUE(tree.page.Lines().empty());
}

TEST(ItemGroupTest, ChildrenHaveTheGroupAsParentGroupOnly) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G"><itemset name="A"/></itemgroup></itemset>)");
    CPageItem* group = tree.Item("G");
    CPageItem* child = tree.Item("A");
    EXPECT_EQ(group, child->GetParentGroup());
    EXPECT_EQ(group, child->GetParentPageItem());
    EXPECT_EQ(tree.root.get(), group->GetParentPageItem());
}

TEST(ItemGroupTest, DefaultFactoryGetsNoParentOtherFactoriesGetTheGroup) {
    WindowlessTree tree;
    TestPageFactory other;
    other.blockClasses = {"OtherBlock"};
    CPageItemFactory otherItems;
    otherItems.SetName2Object(&other);
    // The second factory must be known before Build, since the blocks are made during that call.
    // It is asked only for classes the main one does not make: Block stays with the main factory,
    // OtherBlock goes on.
    tree.factory.AddOtherPageItemFactory(&otherItems);
    tree.Build(R"(<itemset><itemgroup name="G"><block name="Main" class="Block"/>
                  <block name="Extra" class="OtherBlock"/></itemgroup></itemset>)");
    CPageItem* group = tree.Item("G");
    // The main hook was asked twice, with no parent both times.
    EXPECT_EQ((std::vector<CPageItem*>{nullptr, nullptr}), tree.factory.hookParents);
    EXPECT_EQ((std::vector<CPageItem*>{group}), other.hookParents);
    // Whatever parent the factory hook was given, both blocks end up under the group once they are
    // added.
    EXPECT_EQ(group, tree.Item("Main")->GetParentPageItem());
    EXPECT_EQ(group, tree.Item("Extra")->GetParentPageItem());
    std::vector<CBlockWnd*> blocks;
    tree.page.GetBlocks(blocks);
    // Blocks from both factories land in one page list, in template order. ASSERT stops the test
    // here on a wrong count, before the indexing below.
    ASSERT_EQ(2u, blocks.size());
    EXPECT_STREQ("Main", blocks[0]->GetName());
    EXPECT_STREQ("Extra", blocks[1]->GetName());
}

TEST(ItemGroupTest, SetRectReachesEveryChild) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G" select="1"><itemset name="A" groupid="1"/>
                  <itemset name="B" groupid="2"/></itemgroup></itemset>)");
    CPageItem* group = tree.Item("G");
    group->SetRect(CRect(1, 2, 30, 40));
    // Clearing B alone makes the next call tell something. The group already has the rectangle (1,
    // 2, 30, 40), so B gets it back only if the group passes on an unchanged rectangle as well. B
    // is also unselected, which must not matter.
    tree.Item("B")->SetRect(CRect());
    group->SetRect(CRect(1, 2, 30, 40));
    EXPECT_EQ(CRect(1, 2, 30, 40), tree.Item("A")->GetRect());
    EXPECT_EQ(CRect(1, 2, 30, 40), tree.Item("B")->GetRect());
}

TEST(ItemGroupTest, VisibilityReachesOnlyTheSelectedChild) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G" select="1"><itemset name="A" groupid="1"/>
                  <itemset name="B" groupid="2"/></itemgroup></itemset>)");
    CPageItem* group = tree.Item("G");
    group->SetVisible(FALSE);
    EXPECT_FALSE(tree.Item("A")->IsVisible());
    // An inactive group stays hidden but still passes TRUE on; the child's
    // own flags decide.
    group->SetActiveStatus(FALSE);
    // A is made active and then hidden by hand, so that the TRUE handed on by the group is the
    // only thing left that can show it.
    tree.Item("A")->SetActiveStatus(TRUE);
    tree.Item("A")->SetVisible(FALSE);
    group->SetVisible(TRUE);
    EXPECT_FALSE(group->IsVisible());
    EXPECT_TRUE(tree.Item("A")->IsVisible());
    EXPECT_FALSE(tree.Item("B")->IsVisible());
}

TEST(ItemGroupTest, HideAnywayReachesHiddenChildrenToo) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G" select="1"><itemset name="A" groupid="1"/>
                  <itemset name="B" groupid="2"/></itemgroup></itemset>)");
    tree.Item("G")->HideAnyway(TRUE, TRUE);
    // B is already hidden as an unselected child. Its hide-anyway flag is a separate state, and it
    // is set and written to the XML all the same.
    EXPECT_TRUE(tree.Item("B")->IsHideAnyway());
    EXPECT_EQ("true", AttributeText(FindElementNamed(tree.rootElement, "B"), "hideanyway"));
    EXPECT_EQ("true", AttributeText(FindElementNamed(tree.rootElement, "G"), "hideanyway"));
}

TEST(ItemGroupTest, GroupIdSearchTestsTheGroupsOwnIdFirst) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G" groupid="2" select="1"><itemset name="A" groupid="1"/>
                  <itemset name="B" groupid="2"/></itemgroup></itemset>)");
    // Both G and its child B carry id 2, and the group answers for itself before it looks at
    // children. An item set does the opposite and leaves its own id out of the search.
    EXPECT_EQ(tree.Item("G"), tree.Item("G")->GetItemByGroupID(2));
    EXPECT_EQ(tree.Item("G"), tree.root->GetItemByGroupID(2));
}

TEST(ItemGroupTest, GroupSelectingItsOwnIdActivatesOnlyItself) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G"><itemset name="A"/><itemset name="B" groupid="3"/>
                  </itemgroup></itemset>)");
    CItemGroup* group = GroupOf(tree.Item("G"));
    // Neither G nor A has a groupid, so both count as 0, and the missing select takes 0 from A.
    // That equals the group's own id, so the search stops at the group and no child is switched: B
    // stays visible although its id is 3.
    EXPECT_EQ(0u, group->GetSelectGroupID());
    EXPECT_EQ(group, group->GetSelectedPageItem());
    EXPECT_TRUE(tree.Item("A")->IsVisible());
    EXPECT_TRUE(tree.Item("B")->IsVisible());
}

TEST(ItemGroupTest, BlocksInsideTheFirstChildOfTheId) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><itemgroup name="G" select="1">
                  <itemset groupid="1"><block name="One" class="Block"/>
                  <itemgroup><block name="Deep" class="Block" groupid="9"/></itemgroup></itemset>
                  <block name="Alone" class="Block" groupid="2"/>
                  <itemset groupid="1"><block name="Later" class="Block"/></itemset>
                  </itemgroup></itemset>)");
    CItemGroup* group = GroupOf(tree.Item("G"));
    std::vector<CBlockWnd*> blocks;
    // Only the first child with id 1 is searched, but in full depth: Deep is found inside a nested
    // group although its own id is 9. Later sits in a second child with id 1 and is left out.
    group->GetBlocksInsideGroup(1, blocks);
    ASSERT_EQ(2u, blocks.size());
    EXPECT_STREQ("One", blocks[0]->GetName());
    EXPECT_STREQ("Deep", blocks[1]->GetName());
    // Results are appended, not replaced, so the count grows from 2 to 3. The child with id 2 is
    // itself a block and is added as such. Id 7 matches nothing and leaves the list as it was.
    group->GetBlocksInsideGroup(2, blocks);
    ASSERT_EQ(3u, blocks.size());
    EXPECT_STREQ("Alone", blocks[2]->GetName());
    group->GetBlocksInsideGroup(7, blocks);
    EXPECT_EQ(3u, blocks.size());
}

}  // namespace
