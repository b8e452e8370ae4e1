/*
 * Feeds short in-memory documents to DescriptionNode::Parse and reads the result back through
 * GetChild, ChildCount and GetText. The second argument of Parse selects an element by name, while
 * nullptr returns the top node that holds the whole text. A refused document, an element that is
 * not found and a default handle all show up as IsEmpty, so the tests choose their arguments to
 * tell these cases apart. Two larger documents come from fixture files under the test source
 * folder.
 */
#include "engine/Multiplayer/DescriptionNode.h"

#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string ReadDescriptionFixture(const char* name)
{
    // Binary mode keeps the line ends as they are stored, so the parser sees the same bytes on
    // every platform. A file that cannot be opened gives an empty string, not an error.
    std::ifstream file(std::string(GetTestSourceDir()) + "/engine/Multiplayer/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string DescriptionTextOf(const DescriptionNode& node, int index = 0)
{
    // GetText answers null where there is no text, and a std::string must not be built from null.
    // The marker also keeps a missing text apart from an empty one.
    const char* text = node.GetText(index);
    return text != nullptr ? text : "<none>";
}
} // namespace

TEST(DescriptionNode, RefusesMalformedDocuments)
{
    struct SCase
    {
        const char* name;
        const char* text;
    };
    const SCase cases[] = {
        {"no element name", "<root><>x</root>"},
        {"no declaration name", "<?><root/>"},
        {"end tag without name", "<root>x</>"},
        {"end tag without close", "<root>x</root"},
        {"stray end tag", "<root><a>x</a></b></root>"},
        {"end tag longer than the open name", "<ro>x</root>"},
        {"clear section not closed", "<root><![CDATA[x</root>"},
        {"close in content", "<root> > </root>"},
        {"short close in content", "<root>/></root>"},
        {"equals without value", "<root a=>x</root>"},
        {"quoted attribute name", "<root \"a\">x</root>"},
        {"start tag cut off", "<root><a b=\"c\""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With nullptr even an empty text gives a node, so an empty handle here proves that the
        // document was refused and not merely that "root" was missing.
        EXPECT_TRUE(DescriptionNode::Parse(c.text, nullptr).IsEmpty());
        EXPECT_TRUE(DescriptionNode::Parse(c.text, "root").IsEmpty());
    }
}

TEST(DescriptionNode, EndTagOfOuterElementClosesUnclosedInnerOnes)
{
    // Neither <a> nor <b> has an end tag: </root> closes b, then a, then root, which leaves b a
    // child of a. An end tag that matches no open element is refused instead, as in the "stray end
    // tag" case.
    const DescriptionNode root = DescriptionNode::Parse("<root><a>kept<b>inner</root><after/>", "root");
    ASSERT_FALSE(root.IsEmpty());
    const DescriptionNode a = root.GetChild("a", 0);
    EXPECT_EQ(DescriptionTextOf(a), "kept");
    EXPECT_EQ(DescriptionTextOf(a.GetChild("b", 0)), "inner");
    // <after> is no child of root: root ended with its end tag.
    EXPECT_EQ(root.ChildCount("after"), 0);
    EXPECT_FALSE(DescriptionNode::Parse("<root><a>kept<b>inner</root><after/>", "after").IsEmpty());

    // The end of the text closes whatever is still open.
    const DescriptionNode cut = DescriptionNode::Parse("<root><device><deviceType>t", "root");
    EXPECT_EQ(DescriptionTextOf(cut.GetChild("device", 0).GetChild("deviceType", 0)), "t");
}

TEST(DescriptionNode, KeepsAnHttpStatusLineAsTextOfTheTopNode)
{
    const std::string answer = "HTTP/1.1 200 OK\r\nCONTENT-TYPE: text/xml\r\n\r\n"
                               "<?xml version=\"1.0\"?>\r\n<root><URLBase>http://10.0.0.1:80</URLBase></root>\r\n";
    // The line break between the two header lines stays, but the blank lines before the
    // declaration are trimmed.
    EXPECT_EQ(DescriptionTextOf(DescriptionNode::Parse(answer, nullptr)), "HTTP/1.1 200 OK\r\nCONTENT-TYPE: text/xml");
    // The document's elements sit inside the declaration; the search enters it.
    const DescriptionNode root = DescriptionNode::Parse(answer, "root");
    EXPECT_EQ(DescriptionTextOf(root.GetChild("urlbase", 0)), "http://10.0.0.1:80");
}

TEST(DescriptionNode, FindsPrefixedChildrenByLocalNameButCountsWholeNames)
{
    // The start tag, the end tag and the requested name each spell root in a different case, and
    // all three match.
    const DescriptionNode root =
        DescriptionNode::Parse("<ROOT><s:serviceType>typed</s:serviceType><Device/><device/></Root>", "root");
    ASSERT_FALSE(root.IsEmpty());
    EXPECT_EQ(DescriptionTextOf(root.GetChild("serviceType", 0)), "typed");
    // GetChild found this element by the part after the prefix, so a count of 0 does not mean that
    // GetChild comes back empty.
    EXPECT_EQ(root.ChildCount("serviceType"), 0);
    EXPECT_EQ(root.ChildCount("S:SERVICETYPE"), 1);
    EXPECT_EQ(root.ChildCount("device"), 2);
    EXPECT_FALSE(root.GetChild("device", 1).IsEmpty());
    EXPECT_TRUE(root.GetChild("device", 2).IsEmpty());
}

TEST(DescriptionNode, ReadsTextsEntitiesAttributesAndClearSections)
{
    const DescriptionNode root = DescriptionNode::Parse(
        "<!DOCTYPE root><root a=\"1\" b='2' c=3 d>\r\n  two  words \t\r\n"
        "<![CDATA[<fake>one</fake>]]><!-- <fake/> -->"
        "<e>&lt;b&GT; &amp; &apos;&quot; &#65; &unknown</e></root>",
        "root");
    ASSERT_FALSE(root.IsEmpty());
    // Blanks go at both ends, the ones inside stay.
    EXPECT_EQ(DescriptionTextOf(root), "two  words");
    EXPECT_EQ(root.ChildCount("fake"), 0);
    // Entity names match in any case, so &GT; is decoded. Numeric references and unknown names
    // stay as written.
    EXPECT_EQ(DescriptionTextOf(root.GetChild("e", 0)), "<b> & '\" &#65; &unknown");
    // The clear section neither adds a second text nor turns its content into child elements.
    EXPECT_EQ(DescriptionTextOf(root, 1), "<none>");
}

TEST(DescriptionNode, SearchesTopElementsThroughDeclarations)
{
    EXPECT_FALSE(DescriptionNode::Parse("<?xml version=\"1.0\"?><other/><root/>", "root").IsEmpty());
    EXPECT_FALSE(DescriptionNode::Parse("<?xml version=1.0?><root/>", "root").IsEmpty());
    // The search enters declarations but not ordinary elements, so a root nested in <other> is not
    // found.
    EXPECT_TRUE(DescriptionNode::Parse("<other><root/></other>", "root").IsEmpty());
    EXPECT_TRUE(DescriptionNode::Parse("", "root").IsEmpty());
    EXPECT_FALSE(DescriptionNode::Parse("", nullptr).IsEmpty());
}

TEST(DescriptionNode, EmptyHandleAnswersNothing)
{
    const DescriptionNode empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.ChildCount("device"), 0);
    // Calls on an empty handle are allowed, so a chain of GetChild calls needs a check only at its
    // end.
    EXPECT_TRUE(empty.GetChild("device", 0).IsEmpty());
    EXPECT_EQ(empty.GetText(0), nullptr);
}

TEST(DescriptionNode, ChildOutlivesTheTreeItCameFrom)
{
    DescriptionNode child;
    {
        const DescriptionNode root = DescriptionNode::Parse("<root><a>held</a></root>", "root");
        // The root handle dies at the end of this block, so the child itself must keep its text
        // alive.
        child = root.GetChild("a", 0);
    }
    EXPECT_EQ(DescriptionTextOf(child), "held");
}

TEST(DescriptionNode, BoundsDepthAndSize)
{
    // For depth 2 this gives "<e><e>deep". End tags can be left out because the end of the text
    // closes open elements, so only the depth decides.
    auto nested = [](int depth) {
        std::string text;
        for (int level = 0; level < depth; ++level) {
            text += "<e>";
        }
        return text + "deep";
    };
    // The limit is inclusive: MAX_DEPTH levels pass and one more is refused.
    EXPECT_FALSE(DescriptionNode::Parse(nested(DescriptionNode::MAX_DEPTH), "e").IsEmpty());
    EXPECT_TRUE(DescriptionNode::Parse(nested(DescriptionNode::MAX_DEPTH + 1), "e").IsEmpty());
    EXPECT_TRUE(DescriptionNode::Parse(ReadDescriptionFixture("hostile_deep_nesting.xml"), "root").IsEmpty());

    std::string oversized = "<root>";
    // The resize pads the six bytes of "<root>" with x up to one byte over the limit. The missing
    // end tag would be accepted, so only the size can cause the refusal.
    oversized.resize(DescriptionNode::MAX_TEXT_BYTES + 1, 'x');
    EXPECT_TRUE(DescriptionNode::Parse(oversized, nullptr).IsEmpty());

    // 200 KB of services and padding is still a description.
    const DescriptionNode large = DescriptionNode::Parse(ReadDescriptionFixture("hostile_large.xml"), "root");
    ASSERT_FALSE(large.IsEmpty());
    EXPECT_EQ(large.ChildCount("device"), 1);
}
