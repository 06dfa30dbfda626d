// A block's parameter writer: its map always, its template's parameters
// element only when saving is asked for and the element exists.
#include <string>
#include <vector>

#include "tests/pages/PageTestHost.h"

namespace {

// The last argument decides whether a change also goes into the template. A known name has its
// text replaced, and a new one is added as the last child.
TEST(BlockParameterWriteBackTest, WritesIntoTheBlocksOwnParametersElement) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><block name="B" class="Block"><parameters><a>1</a></parameters>
                  </block></itemset>)");
    TestBlock* block = dynamic_cast<TestBlock*>(tree.Item("B"));
    ASSERT_NE(nullptr, block);
    // Points into the template tree itself, so the changes made through the block can be seen here
    // directly.
    TiXmlElement* parameters =
        FindElementNamed(tree.rootElement, "B")->FirstChildElement("parameters");

    block->_ChangeParameter("a", "2", TRUE);
    EXPECT_STREQ("2", parameters->FirstChildElement("a")->GetText());
    block->_ChangeParameter("b", "new", TRUE);
    EXPECT_STREQ("b", parameters->LastChild()->Value());
    EXPECT_STREQ("new", parameters->LastChild()->ToElement()->GetText());
    // Without saving, the two drift apart: the block now has "3" while the template keeps "2".
    block->_ChangeParameter("a", "3", FALSE);
    EXPECT_STREQ("2", parameters->FirstChildElement("a")->GetText());
    EXPECT_STREQ("3", block->_GetParameter("a"));
    // A null name or a null value is ignored, even in the map.
    block->_ChangeParameter(nullptr, "x", TRUE);
    block->_ChangeParameter("c", nullptr, TRUE);
    EXPECT_EQ(0u, block->Params().count("c"));
}

TEST(BlockParameterWriteBackTest, WithoutAParametersElementOnlyTheMapChanges) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><block name="B" class="Block"/></itemset>)");
    TestBlock* block = dynamic_cast<TestBlock*>(tree.Item("B"));
    ASSERT_NE(nullptr, block);
    block->_ChangeParameter("a", "1", TRUE);
    EXPECT_STREQ("1", block->_GetParameter("a"));
    // The missing element is not created, so the value lasts only as long as the block.
    EXPECT_EQ(nullptr, FindElementNamed(tree.rootElement, "B")->FirstChildElement());
}

// A name that is no XML name would print as text that no longer parses:
// blocks and splitter lines keep it in their maps only.
TEST(BlockParameterWriteBackTest, NameThatIsNoXmlNameChangesOnlyTheMap) {
    WindowlessTree tree;
    tree.Build(R"(<itemset><block name="B" class="Block"><parameters><a>1</a></parameters></block>
                  <splitter name="S" class="Line"><parameters><a>1</a></parameters></splitter>
                  <block name="C" class="Block"/></itemset>)");
    TestBlock* block = dynamic_cast<TestBlock*>(tree.Item("B"));
    TestLine* line = dynamic_cast<TestLine*>(tree.Item("S"));
    ASSERT_TRUE(block && line);
    for (const char* name : {"two words", "", "a<b", "1st", "-x", "a&b", "a\"b", "x>"}) {
        SCOPED_TRACE(name);
        block->_ChangeParameter(name, "v", TRUE);
        line->_ChangeParameter(name, "v", TRUE);
        EXPECT_STREQ("v", block->_GetParameter(name));
        EXPECT_STREQ("v", line->_GetParameter(name));
    }
    // Names TinyXML reads back are written.
    for (const char* name : {"_x", "a-b.c:d", "\xb1\xea\xcc\xe2"}) {
        block->_ChangeParameter(name, "w", TRUE);
        line->_ChangeParameter(name, "w", TRUE);
    }
    for (const char* owner : {"B", "S"}) {
        TiXmlElement* parameters = FindElementNamed(tree.rootElement, owner)->FirstChildElement("parameters");
        std::vector<std::string> names;
        for (TiXmlElement* child = parameters->FirstChildElement(); child; child = child->NextSiblingElement())
            names.push_back(child->Value());
        EXPECT_EQ((std::vector<std::string>{"a", "_x", "a-b.c:d", "\xb1\xea\xcc\xe2"}), names) << owner;
    }
}

}  // namespace
