/*
 * These tests cover the creation params of a game object: defaults, setting fields by tag, and the
 * XML and binary forms. Fill gives an object known values through SetField, and the write and load
 * tests compare what comes out with them. Each test makes its own params, so no values pass from
 * one to the next.
 */
#include "game/Defs/GameObjectCreationParams.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/XMLFileCreator.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
SmartPtr<CGameObjectCreationParams> MakeParams()
{
    SmartPtr<CGameObjectCreationParams> params;
    params.Attach(CreateGameObjectCreationParams());
    return params;
}

// Sets all twelve tags, with numbers that differ from the defaults tested below, so a field lost
// on the way shows up. The position has spaces after its commas, which the written form drops.
void Fill(CGameObjectCreationParams& params)
{
    params.SetInternalName("Stamp_Object_3", 1);
    params.SetField("Position", "1.5, -2, 3");
    params.SetField("ObjectType", "Unit");
    params.SetField("DisplayName", "Captain Orla");
    params.SetField("DataTypeName", "Unit_Spearman");
    params.SetField("Facing", "3");
    params.SetField("SpawnOption", "2");
    params.SetField("DesiredSpawnRating", "4");
    params.SetField("WanderRadius", "6");
    params.SetField("Owner", "1");
    params.SetField("SpawnCount", "5");
    params.SetField("Level", "7");
    params.SetField("BattleIdentifier", "Battle_Ford");
}
}

TEST(GameObjectCreationParams, NewParamsHaveTheDefaults)
{
    SmartPtr<CGameObjectCreationParams> params = MakeParams();
    ASSERT_TRUE(params);
    EXPECT_EQ(params->GetOwner(), -1);
    EXPECT_EQ(params->GetWanderRadius(), -1);
    EXPECT_EQ(params->GetDesiredSpawnRating(), -1);
    EXPECT_EQ(params->GetSpawnCount(), 1);
    EXPECT_EQ(params->GetLevel(), 1);
    EXPECT_EQ(params->GetFacing(), 0);
    EXPECT_STREQ(params->GetObjectType(), "");
    EXPECT_EQ(params->GetPosition(), (SDefVector3{0.0f, 0.0f, 0.0f}));
}

TEST(GameObjectCreationParams, SetFieldTakesTheTwelveTagsOnly)
{
    struct SCase
    {
        const char* name;
        const char* tag;
        const char* value;
        int result;
    };
    // Unlike the item type tags, these must match in letter case: "owner" is turned down. A null
    // tag or value returns 0 as well.
    const SCase cases[] = {
        {"known tag", "Owner", "2", 1},
        {"tag in other case", "owner", "2", 0},
        {"unknown tag", "Rotation", "2", 0},
        {"empty tag", "", "2", 0},
        {"null tag", nullptr, "2", 0},
        {"null value", "Owner", nullptr, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // New params for every case; otherwise the 2 set by the first would still be there when a
        // refused tag is checked for -1.
        SmartPtr<CGameObjectCreationParams> params = MakeParams();
        EXPECT_EQ(params->SetField(c.tag, c.value), c.result);
        EXPECT_EQ(params->GetOwner(), c.result ? 2 : -1);
    }
}

TEST(GameObjectCreationParams, PositionIsSplitAtCommas)
{
    struct SCase
    {
        const char* text;
        SDefVector3 position;
    };
    // Missing or empty parts count as 0 and a fourth is ignored: "4,,6" gives 4, 0, 6 and "7"
    // gives 7, 0, 0. Even an empty text is accepted and returns 1.
    const SCase cases[] = {
        {"1.5,-2,3", {1.5f, -2.0f, 3.0f}},
        {"1.5, -2, 3", {1.5f, -2.0f, 3.0f}},
        {"4,,6", {4.0f, 0.0f, 6.0f}},
        {"7", {7.0f, 0.0f, 0.0f}},
        {"", {0.0f, 0.0f, 0.0f}},
        {"1,2,3,4", {1.0f, 2.0f, 3.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        SmartPtr<CGameObjectCreationParams> params = MakeParams();
        ASSERT_EQ(params->SetField("Position", c.text), 1);
        EXPECT_EQ(params->GetPosition(), c.position);
    }
}

TEST(GameObjectCreationParams, WritesItsElementInTheHouseForm)
{
    SmartPtr<CGameObjectCreationParams> params = MakeParams();
    Fill(*params);
    // An empty text is left out of the element altogether, so the expected output has no
    // DisplayName line.
    params->SetDisplayName("");
    CXMLFileCreator writer("Objects", nullptr, nullptr, false, true);
    ASSERT_EQ(params->WriteElement(&writer, writer.GetRoot()), S_OK);
    EXPECT_EQ(params->WriteElement(nullptr, writer.GetRoot()), E_FAIL);
    std::string text;
    ASSERT_EQ(writer.WriteToText(text), S_OK);
    // The whole text is compared, so tag order and tabs count too. Floats are written with four
    // decimals: -2 becomes -2.0000.
    const std::string expected =
        "<Objects>\n"
        "\t<GameObjectCreationParams InternalName=\"Stamp_Object_3\">\n"
        "\t\t<Position>1.5000,-2.0000,3.0000</Position>\n"
        "\t\t<ObjectType>Unit</ObjectType>\n"
        "\t\t<DataTypeName>Unit_Spearman</DataTypeName>\n"
        "\t\t<Facing>3</Facing>\n"
        "\t\t<SpawnOption>2</SpawnOption>\n"
        "\t\t<DesiredSpawnRating>4</DesiredSpawnRating>\n"
        "\t\t<WanderRadius>6</WanderRadius>\n"
        "\t\t<Owner>1</Owner>\n"
        "\t\t<SpawnCount>5</SpawnCount>\n"
        "\t\t<Level>7</Level>\n"
        "\t\t<BattleIdentifier>Battle_Ford</BattleIdentifier>\n"
        "\t</GameObjectCreationParams>\n"
        "</Objects>\n";
    EXPECT_EQ(text, expected);
}

TEST(GameObjectCreationParams, WriteXmlRefusesToOverwriteUnlessAsked)
{
    CScratchFolder folder;
    const std::string path = folder.Write("Objects.xml", "old");
    SmartPtr<CGameObjectCreationParams> params = MakeParams();
    Fill(*params);
    EXPECT_EQ(params->WriteXML(path.c_str(), 0), E_FAIL);
    // A refused write must leave the old content, so the check has to come before the file is
    // touched.
    EXPECT_EQ(folder.Read("Objects.xml"), "old");

    ASSERT_EQ(params->WriteXML(path.c_str(), 1), S_OK);
    const std::string written = folder.Read("Objects.xml");
    // Position 0 means that nothing, not even a blank, precedes the declaration.
    EXPECT_EQ(written.find("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"), 0u);
    EXPECT_NE(written.find("<GameObjectCreationParamsDefs>"), std::string::npos);
    EXPECT_NE(written.find("<DataChecksum NoParse=\"1\">"), std::string::npos);
    EXPECT_NE(written.find("<Ignore>DisplayName, Facing</Ignore>"), std::string::npos);
    // DisplayName is on the checksum's Ignore list but is still written as a field.
    EXPECT_NE(written.find("<DisplayName>Captain Orla</DisplayName>"), std::string::npos);

    const std::string fresh = folder.File("New.xml");
    // With no file in the way the overwrite flag is not needed, whereas a null path fails even
    // with it set.
    EXPECT_EQ(params->WriteXML(fresh.c_str(), 0), S_OK);
    EXPECT_EQ(params->WriteXML(nullptr, 1), E_FAIL);
}

TEST(GameObjectCreationParams, BinaryFormRoundTripsAndOldFormsLackTheBattle)
{
    SmartPtr<CGameObjectCreationParams> saved = MakeParams();
    Fill(*saved);

    struct SCase
    {
        int32_t version;
        const char* battle;
    };
    // 112 is the first version that stores the battle identifier, and 111 the last without it.
    const SCase cases[] = {{230, "Battle_Ford"}, {112, "Battle_Ford"}, {111, ""}, {60, ""}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        SmartPtr<CGameObjectCreationParams> loaded = MakeParams();
        // A leftover value: loading a version 111 record has to clear it to an empty text, not
        // just skip the field.
        loaded->SetBattleIdentifier("Stale");
        ASSERT_EQ(LoadFromBytes(*loaded, SaveToBytes(*saved, c.version)), 1);
        EXPECT_STREQ(loaded->GetInternalName(), "Stamp_Object_3");
        EXPECT_EQ(loaded->GetPosition(), saved->GetPosition());
        EXPECT_STREQ(loaded->GetObjectType(), "Unit");
        EXPECT_STREQ(loaded->GetDataTypeName(), "Unit_Spearman");
        EXPECT_STREQ(loaded->GetDisplayName(), "Captain Orla");
        EXPECT_EQ(loaded->GetFacing(), 3);
        EXPECT_EQ(loaded->GetSpawnOption(), 2);
        EXPECT_EQ(loaded->GetDesiredSpawnRating(), 4);
        EXPECT_EQ(loaded->GetWanderRadius(), 6);
        EXPECT_EQ(loaded->GetOwner(), 1);
        EXPECT_EQ(loaded->GetSpawnCount(), 5);
        EXPECT_EQ(loaded->GetLevel(), 7);
        EXPECT_STREQ(loaded->GetBattleIdentifier(), c.battle);
    }

    // Cut short: the load fails and the params keep their values.
    std::vector<uint8_t> bytes = SaveToBytes(*saved, 230);
    // The cut is at the very end, so the load fails only after earlier fields could be read. Owner
    // 4 and the empty object type survive only if nothing is stored until the whole record has
    // been read.
    bytes.resize(bytes.size() - 3);
    SmartPtr<CGameObjectCreationParams> target = MakeParams();
    target->SetOwner(4);
    EXPECT_EQ(LoadFromBytes(*target, bytes), 0);
    EXPECT_EQ(target->GetOwner(), 4);
    EXPECT_STREQ(target->GetObjectType(), "");
}
