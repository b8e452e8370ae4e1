/*
 * Reads one nested quest definition from XML and follows it through the generic definition's
 * storage, its XML and binary forms, and its clearing. The tests compare whole definitions through
 * the text that DescribeDefinition builds, so a lost, added or reordered field shows up as a
 * string difference. The last test covers what a generic definition refuses to take as a child.
 */
#include "game/Defs/GenericDataDef.h"

#include "engine/Data/UnknownDataDefObject.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <string>

namespace
{
using GenericDataDef = CGenericListedDefinitionsTest;

// Attributes, repeated leaves, a leaf with an attribute, nested generic
// children, a nameless grandchild, an unknown child and text that needs
// escaping in XML.
const char* const QUEST_XML =
    "<Quests>"
    "<AnimationPack InternalName='Quest_Cave' Level='3'>"
    "  <Title>The &lt;Old&gt; Cave &amp; Co</Title>"
    "  <Room InternalName='Room_Entry'><Size>4</Size>"
    "    <Treasure><Gold>5</Gold><Gold>6</Gold></Treasure></Room>"
    "  <Note InternalName='Note_Cave'><Text>damp</Text></Note>"
    "  <Reward Kind='gold'>10</Reward>"
    "</AnimationPack>"
    "</Quests>";

// Answers null unless exactly one definition is filed under the tag, so a quest that is missing or
// read twice stops the test at its ASSERT_NE.
CGenericDataDef* FindQuest()
{
    std::vector<CDataDefObject*> quests;
    GetDataDefTypeListByTag("AnimationPack")->CollectDefinitions(quests);
    return quests.size() == 1 ? dynamic_cast<CGenericDataDef*>(quests[0]) : nullptr;
}
} // namespace

TEST_F(GenericDataDef, KeepsEveryFieldAndChildInOrder)
{
    ReadXml(QUEST_XML);
    CGenericDataDef* quest = FindQuest();
    ASSERT_NE(quest, nullptr);
    // Attributes come first and then the child elements in document order. A leaf's own attribute
    // follows it as a separate field, hence Reward=10 and then Kind=gold. The Treasure without a
    // name is given its tag and a number, "Treasure 0", and is hashed under that. The unknown Note
    // keeps its name, but its Text is not in the description.
    EXPECT_EQ(DescribeDefinition(*quest, false),
              "AnimationPack|60|0|Quest_Cave|" + std::to_string(HashDefName("Quest_Cave")) +
                  "|{InternalName=Quest_Cave;Level=3;Title=The <Old> Cave & Co;"
                  "Room|66|0|Room_Entry|" + std::to_string(HashDefName("Room_Entry")) +
                  "|{InternalName=Room_Entry;Size=4;"
                  "Treasure|68|0|Treasure 0|" + std::to_string(HashDefName("Treasure 0")) +
                  "|{Gold=5;Gold=6;};};"
                  "Note|0|0|Note_Cave|" + std::to_string(HashDefName("Note_Cave")) + "|{};"
                  "Reward=10;Kind=gold;}");
    // Entries 0 to 2 are InternalName, Level and Title, 3 is Room, so 4 is Note.
    EXPECT_NE(dynamic_cast<CUnknownDataDefObject*>(quest->GetEntries()[4].child), nullptr);
}

TEST_F(GenericDataDef, WritesXmlThatReadsBackToTheSameDefinition)
{
    CScratchFolder folder;
    ReadXml(QUEST_XML);
    CGenericDataDef* quest = FindQuest();
    ASSERT_NE(quest, nullptr);
    const std::string before = DescribeDefinition(*quest, false);
    const std::string path = folder.File("Quest.xml");
    ASSERT_EQ(quest->WriteXML(path.c_str(), 0), S_OK);
    EXPECT_EQ(quest->WriteXML(path.c_str(), 0), E_FAIL) << "an existing file is kept without overwrite";

    // The first quest has to be gone before the file is read, or FindQuest could not show that the
    // one it finds came from the file.
    ResetDefinitions();
    ASSERT_EQ(GenericLoadXMLFile(path.c_str(), nullptr, nullptr, 0), S_OK);
    quest = FindQuest();
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(DescribeDefinition(*quest, false), before) << folder.Read("Quest.xml");
}

TEST_F(GenericDataDef, BinaryFormRoundTripsOnItsOwn)
{
    ReadXml(QUEST_XML);
    CGenericDataDef* quest = FindQuest();
    ASSERT_NE(quest, nullptr);
    const std::string before = DescribeDefinition(*quest);
    std::unique_ptr<CSaveArchive> reader = MakeReadableStream([quest](CSaveArchive& archive) {
        ASSERT_EQ(quest->Save(&archive), 1);
    });
    CGenericDataDef copy;
    copy.AddRef();
    ASSERT_EQ(copy.Load(reader.get()), 1);
    EXPECT_EQ(DescribeDefinition(copy), before);
    // Load must use up exactly what Save wrote; a field missing on one side could otherwise pass
    // unnoticed at the end of the record.
    EXPECT_EQ(reader->GetRemaining(), 0u);
    copy.ClearData();
}

TEST_F(GenericDataDef, ClearingDropsChildrenAndReleasingChildrenKeepsFields)
{
    ReadXml(QUEST_XML);
    CGenericDataDef* quest = FindQuest();
    ASSERT_NE(quest, nullptr);
    quest->ReleaseChildren();
    for (const CGenericDataDef::SEntry& entry : quest->GetEntries()) {
        EXPECT_EQ(entry.child, nullptr);
    }
    EXPECT_STREQ(quest->FindFieldValue("Level"), "3");
    quest->ClearData();
    EXPECT_TRUE(quest->GetEntries().empty());
}

TEST_F(GenericDataDef, RefusesToHoldListedDefinitions)
{
    CGenericDataDef parent;
    parent.AddRef();
    CDataDefObject* unit = CreateDataDefByTag("UnitType", "Unit_Listed", &parent);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(parent.GetEntries().empty());
    // A listed definition, null and the parent itself are all refused with 0. The unit therefore
    // stays the test's own to release.
    EXPECT_EQ(parent.AddChild(unit), 0);
    EXPECT_EQ(parent.AddChild(nullptr), 0);
    EXPECT_EQ(parent.AddChild(&parent), 0);
    unit->Release();
}
