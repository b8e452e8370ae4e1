#include "engine/Data/GenericXMLLoader.h"

#include "engine/Data/UnknownDataDefObject.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Data/DataTestFactory.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
HRESULT LoadXml(const std::string& text, std::vector<CDataDefObject*>& output, CDataDefObject* parent = nullptr)
{
    return GenericLoadXMLBuffer(text.data(), text.size(), "Test.xml", parent, &output, 4);
}
} // namespace

TEST(GenericXMLLoader, ReadsWithTheDefinitionFileConventions)
{
    CDataTestFactory factory;
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<!DOCTYPE UnitTypes>\n"
        "<UnitTypes>\n"
        "\t<DataChecksum NoParse=\"1\">\n"
        "\t\t<Ignore>DisplayName</Ignore>\n"
        "\t\t<Translate>DisplayName</Translate>\n"
        "\t</DataChecksum>\n"
        "\t<!-- <UnitType InternalName=\"Commented\"><Cost>1</Cost></UnitType> -->\n"
        "\t<UnitType InternalName=\"Knight\">\n"
        "\t\t<DisplayName>  Sir Knight  </DisplayName>\n"
        "\t\t<Lore><![CDATA[<b>bold</b> & co]]></Lore>\n"
        "\t\t<Ignore>Secret</Ignore>\n"
        "\t\t<Translate>Secret</Translate>\n"
        "\t\t<?editor hint?>\n"
        "\t\t<Cost Currency=\"Gold\">5</Cost>\n"
        "\t</UnitType>\n"
        "\t<UnitType InternalName=\"Skipped\" NoParse=\"1\"><Cost>5</Cost></UnitType>\n"
        "\t<UnitType InternalName=\"Empty\" Cost=\"3\"/>\n"
        "</UnitTypes>\n";
    std::vector<CDataDefObject*> output;
    EXPECT_EQ(LoadXml(text, output), S_OK);

    CRecordingDef* knight = factory.Find("UnitType", "Knight");
    ASSERT_NE(knight, nullptr);
    // The leaf's attribute goes to its definition, after the leaf's own value.
    EXPECT_EQ(knight->Fields(), "InternalName=Knight;DisplayName=Sir Knight;Lore=<b>bold</b> & co;"
                                "Cost=5;Currency=Gold");
    EXPECT_STREQ(knight->GetSourceFile(), "Test.xml");
    EXPECT_EQ(knight->GetOrigin(), 4);
    // Neither the commented, the "NoParse" nor the attribute-only element made one.
    EXPECT_EQ(factory.CountTag("UnitType"), 1u);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], knight);
    ReleaseAll(output);
}

TEST(GenericXMLLoader, FieldsAfterAnElementThatMadeNoDefinitionStayWithTheirOwner)
{
    CDataTestFactory factory;
    const std::string text =
        "<UnitType InternalName=\"Knight\">\n"
        "    <Mystery><Inner>1</Inner></Mystery>\n"
        "    <Note>mixed<Inner>2</Inner></Note>\n"
        "    <Strength>5</Strength>\n"
        "    <Speed>3</Speed>\n"
        "</UnitType>\n";
    std::vector<CDataDefObject*> output;
    LoadXml(text, output);
    CRecordingDef* knight = factory.Find("UnitType", "Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->Fields(), "Inner=1;Note=mixed;Inner=2;Strength=5;Speed=3");
    ReleaseAll(output);
}

TEST(GenericXMLLoader, NestsDefinitionsAndNamesNamelessOnes)
{
    CDataTestFactory factory;
    const std::string text =
        "<Rooms>\n"
        "  <Room InternalName=\"Hall\">\n"
        "    <Room InternalName=\"Closet\"><Size>1</Size></Room>\n"
        "    <Unknown><Deep InternalName=\"Shelf\"><Size>2</Size></Deep></Unknown>\n"
        "    <Size>9</Size>\n"
        "  </Room>\n"
        "  <Room><Size>4</Size></Room>\n"
        "  <Room><Size>5</Size></Room>\n"
        "</Rooms>\n";
    std::vector<CDataDefObject*> output;
    LoadXml(text, output);

    CRecordingDef* hall = factory.Find("Room", "Hall");
    CRecordingDef* closet = factory.Find("Room", "Closet");
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(closet, nullptr);
    EXPECT_EQ(hall->Fields(), "InternalName=Hall;Size=9");
    EXPECT_EQ(closet->Fields(), "InternalName=Closet;Size=1");
    // The unnamed unknown element is transparent: its named child nests in the hall.
    ASSERT_EQ(hall->m_Children.size(), 2u);
    EXPECT_EQ(hall->m_Children[0], closet);
    auto* shelf = dynamic_cast<CUnknownDataDefObject*>(hall->m_Children[1]);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->GetIntValue("Size", 0), 2);
    EXPECT_EQ(shelf->GetTextValue("InternalName", ""), std::string("Shelf"));

    // Two rooms were made before each nameless one: named after tag and sequence.
    ASSERT_NE(factory.Find("Room", "Room 2"), nullptr);
    EXPECT_EQ(factory.Find("Room", "Room 2")->Fields(), "Size=4");
    ASSERT_NE(factory.Find("Room", "Room 3"), nullptr);
    EXPECT_EQ(output.size(), 5u);
    ReleaseAll(output);
}

TEST(GenericXMLLoader, RegisteredRootBecomesADefinitionWithoutItsOtherAttributes)
{
    CDataTestFactory factory;
    std::vector<CDataDefObject*> output;
    LoadXml("<UnitType InternalName=\"Solo\" Tier=\"2\"><Cost>1</Cost><Cost>2</Cost></UnitType>", output);
    CRecordingDef* solo = factory.Find("UnitType", "Solo");
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->Fields(), "Cost=1;Cost=2");

    // Read again, the same definition is cleared and refilled.
    LoadXml("<UnitType InternalName=\"Solo\"><Cost>3</Cost></UnitType>", output);
    EXPECT_EQ(factory.Find("UnitType", "Solo"), solo);
    EXPECT_EQ(solo->Fields(), "Cost=3");
    ReleaseAll(output);
}

TEST(GenericXMLLoader, UnknownDefinitionsKeepTheirFieldsAsProperties)
{
    CDataTestFactory factory;
    const std::string text =
        "<Things>\n"
        "  <Flags InternalName=\"F\"><A>True</A><B>t</B><C>1</C><D>false</D><E>yes</E><G>0</G>"
        "<H>tRUE</H><A>second</A></Flags>\n"
        "  <FLAGS InternalName=\"f\"><Z>late</Z></FLAGS>\n"
        "  <Nameless><X>1</X></Nameless>\n"
        "</Things>\n";
    std::vector<CDataDefObject*> output;
    LoadXml(text, output);
    EXPECT_EQ(GetUnknownDataDefObjectCount(), 1u);
    // The later element restamps the tag as it was written there.
    auto* flags = dynamic_cast<CUnknownDataDefObject*>(FindIn(output, "FLAGS", "F"));
    ASSERT_NE(flags, nullptr);
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0], output[1]);
    EXPECT_EQ(flags->GetTypeID(), 0);

    struct SCase { const char* name; bool expected; };
    const SCase cases[] = {
        {"A", true}, {"B", true}, {"C", true}, {"H", true}, {"D", false}, {"E", false}, {"G", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flags->GetBoolValue(c.name, !c.expected), c.expected);
    }
    // The first value of a name stays the one read; the later tag differing
    // only in case filled the same definition.
    EXPECT_STREQ(flags->GetTextValue("A", ""), "True");
    EXPECT_STREQ(flags->GetTextValue("Z", ""), "late");
    // Another tag of the same name is a definition of its own; the first
    // is still found under its own tag.
    std::vector<CDataDefObject*> more;
    LoadXml("<Things><Other InternalName=\"F\"><Q>1</Q></Other><flags InternalName=\"F\"><Y>2</Y></flags></Things>", more);
    EXPECT_EQ(GetUnknownDataDefObjectCount(), 2u);
    ASSERT_EQ(more.size(), 2u);
    EXPECT_NE(more[0], flags);
    EXPECT_EQ(more[1], flags);
    EXPECT_EQ(FinishUnknownDataDefObjects(), 1);
    ReleaseAll(more);
    ReleaseAll(output);
}

TEST(GenericXMLLoader, DecodesReferencesAndTheDeclaredEncoding)
{
    CDataTestFactory factory;
    struct SCase { const char* name; std::string bytes; };
    const SCase cases[] = {
        {"Latin-1 declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><T><Word InternalName=\"Caf\xE9\">"
         "<Text>na\xEFve &amp; &lt;b&gt; &quot;q&quot; &apos;a&apos; &#9786;&#x263a;</Text></Word></T>"},
        {"UTF-8 declared",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><T><Word InternalName=\"Caf\xC3\xA9\">"
         "<Text>na\xC3\xAFve &amp; &lt;b&gt; \"q\" 'a' \xE2\x98\xBA\xE2\x98\xBA</Text></Word></T>"},
        {"no declaration, UTF-8 bytes",
         "<T><Word InternalName=\"Caf\xC3\xA9\"><Text>na\xC3\xAFve &amp; &lt;b&gt; \"q\" 'a' "
         "&#x263A;\xE2\x98\xBA</Text></Word></T>"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CDataDefObject*> output;
        LoadXml(c.bytes, output);
        auto* word = dynamic_cast<CUnknownDataDefObject*>(FindIn(output, "Word", "Caf\xC3\xA9"));
        ASSERT_NE(word, nullptr);
        EXPECT_STREQ(word->GetTextValue("Text", ""), "na\xC3\xAFve & <b> \"q\" 'a' \xE2\x98\xBA\xE2\x98\xBA");
        ReleaseAll(output);
        ReleaseUnknownDataDefObjects();
    }

    // What is not a reference stays as written.
    std::vector<CDataDefObject*> output;
    LoadXml("<T><Word InternalName=\"W\"><Text>AT&amp;T &bogus; &#0; &#xD800; &#1114112; &amp</Text>"
             "</Word></T>",
             output);
    auto* word = dynamic_cast<CUnknownDataDefObject*>(FindIn(output, "Word", "W"));
    ASSERT_NE(word, nullptr);
    EXPECT_STREQ(word->GetTextValue("Text", ""), "AT&T &bogus; &#0; &#xD800; &#1114112; &amp");
    ReleaseAll(output);

    // A value is decoded once however often it is read: a name names its
    // definition and is its first field; nested and top-level alike.
    LoadXml("<UnitType InternalName=' Top&amp;lt; '><Cost>1</Cost></UnitType>", output);
    LoadXml("<T><UnitType InternalName=' A&amp;lt;B '><Cost Currency=' &amp;amp; '> 5 </Cost></UnitType></T>",
            output);
    ASSERT_NE(factory.Find("UnitType", "Top&lt;"), nullptr);
    EXPECT_STREQ(factory.Find("UnitType", "Top&lt;")->GetInternalName(), "Top&lt;");
    ASSERT_NE(factory.Find("UnitType", "A&lt;B"), nullptr);
    EXPECT_EQ(factory.Find("UnitType", "A&lt;B")->Fields(), "InternalName=A&lt;B;Cost=5;Currency=&amp;");
    ReleaseAll(output);
}

TEST(GenericXMLLoader, FilesAndBadInput)
{
    CDataTestFactory factory;
    CScratchFolder folder;
    std::vector<CDataDefObject*> output;
    EXPECT_EQ(GenericLoadXMLFile(folder.File("Missing.xml").c_str(), nullptr, &output, 0), E_INVALIDARG);
    EXPECT_EQ(GenericLoadXMLFile(nullptr, nullptr, &output, 0), E_INVALIDARG);
    EXPECT_EQ(GenericLoadXMLBuffer(nullptr, 10, "x", nullptr, &output, 0), E_INVALIDARG);
    EXPECT_EQ(GenericLoadXMLBuffer("<a/>", 0, "x", nullptr, &output, 0), E_INVALIDARG);
    EXPECT_TRUE(output.empty());

    // Data names may differ in case from the file on disk.
    const std::string path = folder.Write("Units/Knights.xml", "<U><UnitType InternalName=\"K\"><Cost>2</Cost>"
                                                               "</UnitType></U>");
    EXPECT_EQ(GenericLoadXMLFile(folder.File("units/KNIGHTS.xml").c_str(), nullptr, nullptr, 0), S_OK);
    ASSERT_NE(factory.Find("UnitType", "K"), nullptr);
    EXPECT_EQ(factory.Find("UnitType", "K")->Fields(), "InternalName=K;Cost=2");
    // Without an output list the walk keeps no reference of its own.
    EXPECT_EQ(factory.Find("UnitType", "K")->GetRefCount(), 0);

    // A document cut short gives nothing, not even what came before the
    // fault, and says where it broke.
    CTestLog log;
    const std::string cut =
        "<U><UnitType InternalName=\"A\"><Cost>1</Cost></UnitType><UnitType InternalName=\"B\"><Co";
    EXPECT_EQ(LoadXml(cut, output), E_FAIL);
    EXPECT_EQ(factory.Find("UnitType", "A"), nullptr);
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(log.Count("ERROR: XML parse error in Test.xml at byte "), 1u) << log.Read();
    ReleaseAll(output);
}

// A file nesting elements deeper than any definition would is refused
// whole, before its walk could open one definition per level. The depth is
// that of the parsed elements: tags inside quoted values, comments and
// character data neither hide a level nor add one, and an empty innermost
// element adds none.
TEST(GenericXMLLoader, RefusesAFileNestedDeeperThanAnyDefinition)
{
    struct SCase { size_t depth; const char* box; const char* inner; HRESULT result; };
    const SCase cases[] = {
        {7, "<Box>", "<V>1</V>", S_OK},
        {64, "<Box>", "<V>1</V>", S_OK},
        {65, "<Box>", "<V>1</V>", E_FAIL},
        {100000, "<Box>", "<V>1</V>", E_FAIL},
        {65, "<Box N=\"/>\" M='</Box>'>", "<V>1</V>", E_FAIL},
        {65, "<!-- </Box> --><Box><![CDATA[</Box>]]>", "<V>1</V>", E_FAIL},
        {65, "<Box>", "<V></V>", S_OK},
        {65, "<Box><!-- <Box> --><?p <Box>?>", "<V/>", S_OK},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " " + c.box + c.inner);
        CDataTestFactory factory;
        CTestLog log;
        // The innermost element V lies c.depth elements down: U, UnitType,
        // boxes, V.
        std::string text = "<U><UnitType InternalName=\"K\"><Cost>2</Cost>";
        for (size_t level = 3; level < c.depth; ++level) {
            text += c.box;
        }
        text += c.inner;
        for (size_t level = 3; level < c.depth; ++level) {
            text += "</Box>";
        }
        text += "</UnitType></U>";
        std::vector<CDataDefObject*> output;
        EXPECT_EQ(LoadXml(text, output), c.result);
        const bool refused = c.result == E_FAIL;
        EXPECT_EQ(factory.Find("UnitType", "K") == nullptr, refused);
        EXPECT_EQ(log.Count("ERROR: Test.xml nests elements more than 64 deep; none of its definitions are read"),
                  refused ? 1u : 0u)
            << log.Read();
        ReleaseAll(output);
    }
}

// A file read from disk is parsed where it was read when its bytes need no
// decoding, and decoded first otherwise: either way it reads, and reports
// the byte of a fault, exactly as the same bytes handed over as a buffer.
TEST(GenericXMLLoader, FilesReadAsTheSameBytesInABuffer)
{
    CDataTestFactory factory;
    CScratchFolder folder;
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const std::string cases[] = {
        latin1 + "<T><Word InternalName=\"W\"><Text> plain &amp; </Text></Word></T>",
        latin1 + "<T><Word InternalName=\"W\"><Text>caf\xE9</Text></Word></T>",
        "\xEF\xBB\xBF<T><Word InternalName=\"W\"><Text>caf\xC3\xA9</Text></Word></T>",
        "<T><Word InternalName=\"W\"><Text>caf\xC3\xA9</Text></Word></T>",
        // Cut short: after plain bytes, after widened ones, after a mark.
        latin1 + "<T><Word InternalName=\"W\"><Text>plain</Te",
        latin1 + "<T><Word InternalName=\"W\"><Text>\xE9\xE9\xE9</Text></Wo",
        "\xEF\xBB\xBF<T><Word InternalName=\"W\"><Text>x</Tex",
    };
    // The word's text, or the byte a parse error names.
    const auto readBack = [](HRESULT hr, const CTestLog& log, std::vector<CDataDefObject*>& output) {
        std::string seen;
        if (FAILED(hr)) {
            const std::string text = log.Read();
            const size_t at = text.find("at byte ");
            seen = at == std::string::npos ? "no error line" : text.substr(at, text.find(':', at) - at);
        } else if (auto* word = dynamic_cast<CUnknownDataDefObject*>(FindIn(output, "Word", "W"))) {
            seen = word->GetTextValue("Text", "");
        }
        ReleaseAll(output);
        ReleaseUnknownDataDefObjects();
        return seen;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::vector<CDataDefObject*> output;
        std::string fromBuffer;
        {
            CTestLog log;
            fromBuffer = readBack(LoadXml(cases[i], output), log, output);
        }
        const std::string path = folder.Write("Case" + std::to_string(i) + ".xml", cases[i]);
        CTestLog log;
        const std::string fromFile = readBack(GenericLoadXMLFile(path.c_str(), nullptr, &output, 4), log, output);
        EXPECT_FALSE(fromBuffer.empty());
        EXPECT_EQ(fromFile, fromBuffer);
    }
}

TEST(GenericXMLLoader, ParentCollectsTopLevelDefinitions)
{
    CDataTestFactory factory;
    CRecordingDef parent;
    parent.SetInternalName("Parent", 0);
    std::vector<CDataDefObject*> output;
    // An element no type takes falls back to the parent, which receives its fields.
    LoadXml("<Settings><Volume>7</Volume><Room InternalName=\"Attic\"><Size>3</Size></Room></Settings>", output,
             &parent);
    EXPECT_EQ(parent.Fields(), "Volume=7");
    ASSERT_EQ(parent.m_Children.size(), 1u);
    EXPECT_STREQ(parent.m_Children[0]->GetInternalName(), "Attic");
    EXPECT_EQ(parent.GetRefCount(), 0);
    ReleaseAll(output);
}

TEST(GenericXMLLoader, FindAndFinishHelpers)
{
    CRecordingDef a;
    CRecordingDef b;
    a.SetInternalName("Alpha", 0);
    b.SetInternalName("Beta", 0);
    std::vector<CDataDefObject*> defs = {nullptr, &a, &b};
    EXPECT_EQ(*FindDefByNameHash(defs.begin(), defs.end(), HashDefName("BETA")), &b);
    EXPECT_EQ(FindDefByNameHash(defs.begin(), defs.end(), HashDefName("Gamma")), defs.end());
    EXPECT_EQ(CallOnEndLoadDataForEach(defs.begin(), defs.end()), 0);
    EXPECT_EQ(FinishUnknownDataDefObjects(), 0);
}
