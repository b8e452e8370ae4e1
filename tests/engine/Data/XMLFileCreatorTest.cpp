/*
 * Builds XML documents through CXMLFileCreator and compares the exact text, the saved files and
 * the values read back. Elements are added under a node, or under the root where a null parent is
 * allowed, and the result goes to a string with WriteToText or to disk with Save. The round-trip
 * test writes awkward strings as text, CDATA and attributes, loads the file with the generic
 * loader and looks at the fields the test factory recorded. Files live in a scratch folder made by
 * each test that needs one.
 */
#include "engine/Data/XMLFileCreator.h"

#include "engine/Data/GenericXMLLoader.h"

#include "tests/engine/Data/DataTestFactory.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(XMLFileCreator, WritesTheHouseShape)
{
    CXMLFileCreator creator("UnitTypes");
    const pugi::xml_node root = creator.GetRoot();
    const pugi::xml_node checksum = creator.AddElement(root, "DataChecksum");
    // A null child name puts the attribute on the node itself; a name, as used for Marker below,
    // picks the child with that name.
    creator.AddAttribute(checksum, nullptr, "NoParse", "1");
    creator.AddTextElement(checksum, "Ignore", "DisplayName");
    creator.AddTextElement(checksum, "Translate", "DisplayName");
    // A null parent means the root here, so the unit becomes a sibling of DataChecksum.
    const pugi::xml_node unit = creator.AddElement(pugi::xml_node(), "UnitType");
    creator.AddAttribute(unit, nullptr, "InternalName", "Knight");
    creator.AddLongElement(unit, "Cost", -12);
    creator.AddFloatElement(unit, "Speed", 1.5);
    // Four decimals are written and the sign survives rounding, so -0.00004 becomes -0.0000.
    creator.AddFloatElement(unit, "Range", -0.00004);
    creator.AddBoolElement(unit, "Mounted", 5);
    creator.AddBoolElement(unit, "Flying", 0);
    // Colours are written as red, green, blue, alpha. An alpha of 0 is written as 255, so
    // 0x00102030 gives 16,32,48,255, while the 0x80 of the next colour stays as 128.
    creator.AddColorElement(unit, "Banner", 0x00102030);
    creator.AddColorElement(unit, "Shield", 0x80FF0001);
    // Empty text adds no element at all, whereas the empty Tier attribute below is written.
    EXPECT_FALSE(creator.AddTextElement(unit, "Empty", ""));
    // Unlike AddElement, a text element does not fall back to the root when its parent is null.
    EXPECT_FALSE(creator.AddTextElement(pugi::xml_node(), "Orphan", "text"));
    creator.AddComment(unit, "note", true, false);
    creator.AddElement(unit, "Marker");
    creator.AddLongAttribute(unit, "Marker", "X", 3);
    creator.AddAttribute(unit, "Marker", "X", std::string("4"));
    // The unit has no such child, so nothing is added; the attribute does not create the element.
    creator.AddAttribute(unit, "Missing", "X", "5");
    creator.AddAttribute(unit, nullptr, "Tier", "");

    std::string text;
    ASSERT_EQ(creator.WriteToText(text), S_OK);
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
              "<UnitTypes>\n"
              "\t<DataChecksum NoParse=\"1\">\n"
              "\t\t<Ignore>DisplayName</Ignore>\n"
              "\t\t<Translate>DisplayName</Translate>\n"
              "\t</DataChecksum>\n"
              "\t<UnitType InternalName=\"Knight\" Tier=\"\">\n"
              "\t\t<Cost>-12</Cost>\n"
              "\t\t<Speed>1.5000</Speed>\n"
              "\t\t<Range>-0.0000</Range>\n"
              "\t\t<Mounted>true</Mounted>\n"
              "\t\t<Flying>false</Flying>\n"
              "\t\t<Banner>16,32,48,255</Banner>\n"
              "\t\t<Shield>255,0,1,128</Shield>\n"
              "\t\t\n"
              "\t\t<!--note-->\n"
              "\t\t<Marker X=\"3\" X=\"4\"/>\n"
              "\t</UnitType>\n"
              "</UnitTypes>\n");

    CXMLFileCreator plain("Root", "UTF-8", "urn:sundermoor", true, false);
    // A null element name puts the text straight into the parent, which is then written on one
    // line.
    plain.AddTextElement(plain.GetRoot(), nullptr, "inline");
    // The string still holds the previous document, so the comparison also needs WriteToText to
    // replace it instead of appending.
    ASSERT_EQ(plain.WriteToText(text), S_OK);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Root xmlns=\"urn:sundermoor\">inline</Root>\n");

    CXMLFileCreator bare("Root", nullptr, nullptr, false, true);
    ASSERT_EQ(bare.WriteToText(text), S_OK);
    EXPECT_EQ(text, "<Root/>\n");
}

TEST(XMLFileCreator, SaveKeepsAnExistingFileUnlessToldToOverwrite)
{
    CScratchFolder folder;
    const std::string path = folder.Write("Units.xml", "old");
    CXMLFileCreator creator("Units");
    // With an overwrite flag of 0 an existing file is an error, and its content must be untouched.
    EXPECT_EQ(creator.Save(path.c_str(), 0), E_FAIL);
    EXPECT_EQ(folder.Read("Units.xml"), "old");
    EXPECT_EQ(creator.Save(path.c_str(), 1), S_OK);
    EXPECT_EQ(folder.Read("Units.xml"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Units/>\n");
    EXPECT_EQ(creator.GetSavePath(), path);

    EXPECT_EQ(creator.Save("", 1), E_FAIL);
    // The missing folders are not created; the save fails instead.
    EXPECT_EQ(creator.Save(folder.File("No/Such/Folder/x.xml").c_str(), 1), E_FAIL);
    // An empty root name leaves no document element, so nothing can be added and even a writable
    // path fails.
    CXMLFileCreator nothing("");
    EXPECT_FALSE(nothing.AddElement(pugi::xml_node(), "A"));
    EXPECT_EQ(nothing.Save(folder.File("Nothing.xml").c_str(), 1), E_FAIL);
}

TEST(XMLFileCreator, EveryTextSurvivesAWriteAndARead)
{
    // Each string would be changed by plain writing or parsing: markup characters, blanks at the
    // ends, line ends that a parser normalises, and "]]>", which cannot stand inside a single
    // CDATA section. The non-ASCII ones depend on the encoding.
    const std::string values[] = {
        "<",
        "a & b",
        "&amp; written literally",
        "say \"hi\" and 'there'",
        "caf\xC3\xA9 na\xC3\xAFve",
        "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x98\xBA \xF0\x9F\x90\x89",
        "  padded both sides\t",
        "line one\nline two\r\nline three",
        "tab\tinside",
        "]]> closes CDATA",
        "<![CDATA[ nested ]]>",
        "--> not a comment end",
    };
    for (const char* encoding : {"ISO-8859-1", "UTF-8"}) {
        SCOPED_TRACE(encoding);
        // Made anew for each encoding, because both rounds use the names K0, K1 and so on and Find
        // must not return a unit from the round before.
        CDataTestFactory factory;
        CXMLFileCreator creator("UnitTypes", encoding);
        for (size_t i = 0; i < std::size(values); ++i) {
            const pugi::xml_node unit = creator.AddElement(pugi::xml_node(), "UnitType");
            creator.AddAttribute(unit, nullptr, "InternalName", "K" + std::to_string(i));
            creator.AddTextElement(unit, "Text", values[i]);
            creator.AddTextElement(unit, "Raw", values[i], pugi::node_cdata);
            const pugi::xml_node attribute = creator.AddTextElement(unit, "Attr", "x");
            creator.AddAttribute(attribute, nullptr, "A", values[i]);
        }
        CScratchFolder folder;
        const std::string path = folder.File("Units.xml");
        ASSERT_EQ(creator.Save(path.c_str(), 1), S_OK);
        ASSERT_EQ(GenericLoadXMLFile(path.c_str(), nullptr, nullptr, 0), S_OK);
        for (size_t i = 0; i < std::size(values); ++i) {
            SCOPED_TRACE(values[i]);
            const CRecordingDef* unit = factory.Find("UnitType", ("K" + std::to_string(i)).c_str());
            ASSERT_NE(unit, nullptr);
            // The five fields come in document order: InternalName, Text, Raw, Attr and then A,
            // the attribute of Attr, as a field of its own.
            ASSERT_EQ(unit->m_Fields.size(), 5u);
            EXPECT_EQ(unit->m_Fields[1].second, values[i]);
            EXPECT_EQ(unit->m_Fields[2].second, values[i]);
            EXPECT_EQ(unit->m_Fields[4].first, "A");
            EXPECT_EQ(unit->m_Fields[4].second, values[i]);
        }
        // The raw bytes are checked too, since a correct round trip does not tell which encoding
        // was written.
        const std::string bytes = folder.Read("Units.xml");
        if (std::string(encoding) == "ISO-8859-1") {
            // One byte per Latin-1 character; the rest as references.
            EXPECT_NE(bytes.find("caf\xE9 na\xEFve"), std::string::npos);
            // A reference stands for a whole character, not a byte: the four bytes F0 9F 90 89
            // become the single number 128009, which is 0x1F409.
            EXPECT_NE(bytes.find("&#26085;&#26412; &#9786; &#128009;"), std::string::npos);
        } else {
            EXPECT_NE(bytes.find("caf\xC3\xA9"), std::string::npos);
        }
    }
}

TEST(XMLFileCreator, ReadsChildValues)
{
    CXMLFileCreator creator("Root");
    const pugi::xml_node root = creator.GetRoot();
    creator.AddLongElement(root, "Count", 42);
    creator.AddTextElement(root, "Name", "Sundermoor");
    creator.AddElement(root, "Hollow");

    // Starts with old content to show that a child without text clears the string as well as
    // returning 0.
    std::string text = "stale";
    EXPECT_EQ(CXMLFileCreator::GetChildText(root, "Name", text), 1);
    EXPECT_EQ(text, "Sundermoor");
    EXPECT_EQ(CXMLFileCreator::GetChildText(root, "Hollow", text), 0);
    EXPECT_EQ(text, "");
    int32_t value = -1;
    EXPECT_EQ(CXMLFileCreator::GetChildLong(root, "Count", &value), 1);
    EXPECT_EQ(value, 42);
    // A missing child leaves the number as it was, so a caller can set a default beforehand.
    EXPECT_EQ(CXMLFileCreator::GetChildLong(root, "Missing", &value), 0);
    EXPECT_EQ(value, 42);
    // Count exists, but without a place to store the number the call reports 0.
    EXPECT_EQ(CXMLFileCreator::GetChildLong(root, "Count", nullptr), 0);
}
