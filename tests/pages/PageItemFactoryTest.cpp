/*
 * Checks how CPageItemFactory turns a kind and a class name into a page item and enters blocks and
 * splitter lines in the page's lists. Item sets and groups are built in, while blocks depend on
 * the hook object given through SetName2Object and splitter lines fall back to the plain class.
 * The tests first call the factory directly with a page that needs no window. The last one builds
 * a whole tree from XML to follow how further factories take over class names that earlier ones
 * refuse.
 */
#include "pages/PageItemFactory.h"

#include "pages/ItemGroup.h"
#include "tests/pages/PageTestHost.h"

namespace {

class PageItemFactoryTest : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the items in made go first, while the page and
    // the factory they were made with still exist.
    PageItemFactoryTest() { page.SetPageFactory(&factory); }

    std::vector<CBlockWnd*> Blocks() {
        std::vector<CBlockWnd*> blocks;
        page.GetBlocks(blocks);
        return blocks;
    }

    TestPageFactory factory;
    TestPage page;
    std::vector<std::unique_ptr<CPageItem>> made;
};

TEST_F(PageItemFactoryTest, KindsOutsideTheTableMakeNothing) {
    CPageItemFactory* items = factory.GetPageItemFactory();
    // The numbers are cast to the enumeration to reach values outside the factory's table; a
    // failure prints the kind concerned.
    for (int kind : {0, 5, 99, -1}) {
        EXPECT_EQ(nullptr, items->CreatePageItem(static_cast<_PageItemType>(kind), "Block", &page,
                                                 nullptr))
            << kind;
    }
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(page.Lines().empty());
}

TEST_F(PageItemFactoryTest, SetsAndGroupsAreTheLibrarysOwnAndUnregistered) {
    CPageItemFactory* items = factory.GetPageItemFactory();
    // The factory returns a raw pointer and made takes ownership of it. "Block" is a class the
    // hook can make, yet the kind decides and the result is a plain item set.
    made.emplace_back(items->CreatePageItem(PAGEITEM_ITEMSET, "Block", &page, nullptr));
    made.emplace_back(items->CreatePageItem(PAGEITEM_ITEMGROUP, "", &page, nullptr));
    EXPECT_NE(nullptr, dynamic_cast<CItemSet*>(made[0].get()));
    EXPECT_NE(nullptr, dynamic_cast<CItemGroup*>(made[1].get()));
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(PageItemFactoryTest, SplitterLinesForEveryClassName) {
    CPageItemFactory* items = factory.GetPageItemFactory();
    made.emplace_back(items->CreatePageItem(PAGEITEM_SPLITTER, "Unknown", &page, nullptr));
    made.emplace_back(items->CreatePageItem(PAGEITEM_SPLITTER, "Line", &page, nullptr));
    // typeid compares the exact type. A dynamic_cast to CSplitterLine would also accept a line
    // derived from it and so could not tell the fallback from the hook's own line.
    EXPECT_EQ(typeid(CSplitterLine), typeid(*made[0]));
    EXPECT_EQ(typeid(TestLine), typeid(*made[1]));
    ASSERT_EQ(2u, page.Lines().size());
    EXPECT_EQ(made[0].get(), page.Lines()[0]);
    EXPECT_EQ(made[1].get(), page.Lines()[1]);
}

TEST_F(PageItemFactoryTest, BlocksOnlyThroughTheHook) {
    CPageItemFactory* items = factory.GetPageItemFactory();
    EXPECT_EQ(nullptr, items->CreatePageItem(PAGEITEM_BLOCK, "Unknown", &page, nullptr));
    EXPECT_TRUE(Blocks().empty());

    // This factory has no hook object. Even the known class name "Block" gives nothing, whereas a
    // splitter line is still made, as the plain class and not as TestLine.
    CPageItemFactory hookless;
    EXPECT_EQ(nullptr, hookless.CreatePageItem(PAGEITEM_BLOCK, "Block", &page, nullptr));
    made.emplace_back(hookless.CreatePageItem(PAGEITEM_SPLITTER, "Line", &page, nullptr));
    EXPECT_EQ(typeid(CSplitterLine), typeid(*made[0]));
}

TEST_F(PageItemFactoryTest, BlocksGetThePagesContextAndStandInOrder) {
    TestContext context;
    CWnd parent;
    // The context reaches the page through CreatePage; no window is needed
    // for the factory's part.
    page.CreatePage("p", &parent, &context, "");
    CPageItemFactory* items = factory.GetPageItemFactory();
    made.emplace_back(items->CreatePageItem(PAGEITEM_BLOCK, "Block", &page, nullptr));
    made.emplace_back(items->CreatePageItem(PAGEITEM_BLOCK, "Block", &page, nullptr));
    TestBlock* first = dynamic_cast<TestBlock*>(made[0].get());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(&context, first->Context());
    std::vector<CBlockWnd*> blocks = Blocks();
    ASSERT_EQ(2u, blocks.size());
    EXPECT_EQ(first, blocks[0]);
    // made holds CPageItem pointers and the page lists CBlockWnd pointers, so the block is cast to
    // the common base before the two addresses are compared.
    EXPECT_EQ(made[1].get(), static_cast<CPageItem*>(blocks[1]));
}

TEST_F(PageItemFactoryTest, WithoutAPageNothingIsRegistered) {
    CPageItemFactory* items = factory.GetPageItemFactory();
    // Without a page the items are still made and belong to the caller; the block merely has no
    // context and stands in no list.
    made.emplace_back(items->CreatePageItem(PAGEITEM_BLOCK, "Block", nullptr, nullptr));
    made.emplace_back(items->CreatePageItem(PAGEITEM_SPLITTER, "", nullptr, nullptr));
    ASSERT_NE(nullptr, made[0]);
    EXPECT_EQ(nullptr, dynamic_cast<TestBlock*>(made[0].get())->Context());
    EXPECT_NE(nullptr, made[1]);
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(page.Lines().empty());
}

TEST_F(PageItemFactoryTest, FurtherFactoriesAreAskedInOrderAndListedOnce) {
    TestPageFactory second, third;
    second.blockClasses = {"Second"};
    // third also knows "Second", so the order of asking shows: if it were asked before second, or
    // as well, the counts below would differ.
    third.blockClasses = {"Second", "Third"};
    CPageItemFactory secondItems, thirdItems;
    secondItems.SetName2Object(&second);
    thirdItems.SetName2Object(&third);
    factory.AddOtherPageItemFactory(&secondItems);
    factory.AddOtherPageItemFactory(&thirdItems);
    // Adding a factory again or adding null leaves the list as it was, with secondItems keeping
    // its first place.
    factory.AddOtherPageItemFactory(&secondItems);
    factory.AddOtherPageItemFactory(nullptr);
    std::vector<CPageItemFactory*> others;
    factory.GetOtherPageItemFactory(others);
    EXPECT_EQ((std::vector<CPageItemFactory*>{&secondItems, &thirdItems}), others);

    WindowlessTree tree;
    tree.factory.AddOtherPageItemFactory(&secondItems);
    tree.factory.AddOtherPageItemFactory(&thirdItems);
    // second is asked for A, B and C, which makes 3 calls, and takes A. third is asked for B and
    // C, which makes 2, and takes B. D is made by the tree's own factory and reaches neither of
    // them.
    tree.Build(R"(<itemset><block name="A" class="Second"/><block name="B" class="Third"/>
                  <block name="C" class="Nobody"/><block name="D" class="Block"/></itemset>)");
    // A further factory is asked only for what the ones before it refused.
    EXPECT_EQ(3u, second.hookParents.size());
    EXPECT_EQ(2u, third.hookParents.size());
    // No factory makes C, so it is left out without stopping the build: D after it still exists,
    // and the blocks stand in template order whichever factory made them.
    EXPECT_EQ(nullptr, tree.root->GetPageItemByName("C"));
    std::vector<CBlockWnd*> blocks;
    tree.page.GetBlocks(blocks);
    ASSERT_EQ(3u, blocks.size());
    EXPECT_STREQ("A", blocks[0]->GetName());
    EXPECT_STREQ("B", blocks[1]->GetName());
    EXPECT_STREQ("D", blocks[2]->GetName());
    // An item set passes itself to every factory.
    EXPECT_EQ(tree.root.get(), second.hookParents[0]);
}

}  // namespace
