/*
 * Exercises unit instance definitions from field reading to the choice of a unit type. The fixture
 * registers small unit types of known weight, and helper functions fill an instance, flatten it to
 * one text and save it to bytes, so that whole instances can be compared at once. Other cases feed
 * hand-written streams with impossible counts, replay the seeded generator beside the code under
 * test, and load the sample data files. The registries and the random generator are shared state,
 * so seeding and registration have to come before the pick they affect.
 */
#include "game/Defs/UnitInstanceDef.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DungeonRoomDef.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Defs/UnitTextureDefLists.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using UnitInstanceFields = std::vector<std::pair<const char*, const char*>>;

class UnitInstanceDefs : public CDefinitionsTest
{
protected:
    // Returns void because a fatal gtest assertion needs a void function. A failed registration
    // leaves this helper, not the calling test.
    static void AddUnitType(const char* name, const UnitInstanceFields& fields)
    {
        CUnitType* type = new CUnitType();
        type->SetInternalName(name, 1);
        for (const auto& field : fields) {
            type->SetField(field.first, field.second);
        }
        ASSERT_EQ(RegisterUnitType(type), 1);
    }

    // Two Empire champions of spawn rating 2 weighing 3 and 1, a Kingdom
    // one of rating 4 whose weight is negative, and a monster.
    static void AddChampionTypes()
    {
        // The weights 3 and 1 add up to 4, which is why the drawing test reduces its random
        // numbers modulo 4.
        AddUnitType("Champ_Three", {{"Allegiance", "Empire"}, {"SpawnRating", "2"}, {"NPCSpawnLikelihood", "3"}});
        AddUnitType("Champ_One", {{"Allegiance", "Empire"}, {"SpawnRating", "2"}, {"NPCSpawnLikelihood", "1"}});
        // The negative weight makes the candidates of rating 4 sum to -2, the case in which a pick
        // has to fail with a warning.
        AddUnitType("Champ_Odd", {{"Allegiance", "Kingdom"}, {"SpawnRating", "4"}, {"NPCSpawnLikelihood", "-2"}});
        // Its name shares the hash of "WolfAAP" and no other letter.
        AddUnitType("WolfAB0", {{"SpawnRating", "1"}});
    }
};

// Sets the fields in list order, which matters where one field occurs twice. Each has to be
// accepted with 1, and a refused one is reported by name.
void SetInstanceFields(CUnitInstanceDef& instance, const UnitInstanceFields& fields)
{
    for (const auto& field : fields) {
        EXPECT_EQ(instance.SetField(field.first, field.second), 1) << field.first;
    }
}

// Joins the values into one text, so that a single comparison covers the instance and a mismatch
// prints both sides. The treasures are appended in index order, so a changed order shows up too.
std::string DescribeInstance(CUnitInstanceDef& instance)
{
    std::string text = DescribeDefinition(instance) + instance.GetUnitTypeName() + "|" + instance.GetUnitName();
    text += "|" + std::to_string(instance.GetUnitClass()) + "|" + instance.GetUnitGroupingTypeName();
    text += "|" + std::to_string(instance.GetLevel()) + "|" + instance.GetRandomNPCAllegiance();
    text += "|" + std::to_string(instance.GetAllegianceIndex()) + "|" + instance.GetRandomNPCFaction();
    text += "|" + std::to_string(instance.GetRandomNPCSpawnRating());
    for (int32_t i = 0; i < instance.GetTreasureCount(); ++i) {
        SmartPtr<CTreasureDef> treasure;
        // Attach takes over the reference that GetTreasure hands out, and the smart pointer gives
        // it back at the end of each pass.
        treasure.Attach(instance.GetTreasure(i));
        text += "|" + DescribeDefinition(*treasure) + treasure->GetTitle();
    }
    return text;
}

// Returns a copy of the archive's buffer, because the writer that owns the buffer is destroyed on
// return.
std::vector<uint8_t> SaveInstanceBytes(CUnitInstanceDef& instance)
{
    CSaveArchive writer("instance", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    EXPECT_EQ(instance.Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}
} // namespace

TEST_F(UnitInstanceDefs, FieldsReadFromXmlAndKeptThroughTheBinaryForm)
{
    CUnitInstanceDef instance;
    // The starting values: level 1, spawn rating 1, and -1 for an allegiance that has not been
    // named.
    EXPECT_EQ(instance.GetLevel(), 1);
    EXPECT_EQ(instance.GetRandomNPCSpawnRating(), 1);
    EXPECT_EQ(instance.GetAllegianceIndex(), -1);
    instance.SetTagName(CUnitInstanceDef::TAG);
    instance.SetTypeID(CUnitInstanceDef::TYPE_ID);
    // Field names match in any letter case, as UNITNAME shows. The second internal name is
    // accepted with 1 as well, yet the first one stays: the name is still Raider afterwards.
    SetInstanceFields(instance, {{"InternalName", "Raider"},
                                 {"internalname", "Ignored"},
                                 {"UnitType", "Champ_One"},
                                 {"UNITNAME", "Grim Raider"},
                                 {"UnitSubclassType", "Champion"},
                                 {"UnitGroupingType", "Group_Pair"},
                                 {"Level", "6"},
                                 {"RandomNPCAllegiance", "Empire"},
                                 {"RandomNPCFaction", "Race_Ashborn"},
                                 {"RandomNPCSpawnRating", "3"}});
    // A field name the definition does not know returns 0, which lets a caller tell it from an
    // accepted one.
    EXPECT_EQ(instance.SetField("Liklihood", "1"), 0);
    EXPECT_STREQ(instance.GetInternalName(), "Raider");
    EXPECT_EQ(instance.GetUnitClass(), CUnitInstanceDef::CLASS_CHAMPION);
    EXPECT_EQ(instance.GetAllegianceIndex(), 1);
    // A child tag that an instance does not take yields null and no object, while "treasure" below
    // is accepted in lower case.
    EXPECT_EQ(instance.CreateChild("GameModifier", nullptr), nullptr);
    for (const char* title : {"Pelts", "Silver"}) {
        CDataDefObject* treasure = instance.CreateChild("treasure", nullptr);
        ASSERT_NE(treasure, nullptr);
        treasure->SetInternalName(title, 1);
        treasure->SetField("Title", title);
        EXPECT_EQ(instance.AddChild(treasure), 1);
        // AddChild keeps its own reference, so the one from CreateChild is given back here. The
        // treasures stay readable through the instance afterwards.
        treasure->Release();
    }
    ASSERT_EQ(instance.GetTreasureCount(), 2);
    // With two treasures the valid indexes are 0 and 1. Index 2 is one past the end and gives
    // null.
    EXPECT_EQ(instance.GetTreasure(2), nullptr);

    const std::vector<uint8_t> bytes = SaveInstanceBytes(instance);
    CSaveArchive reader("instance", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    CUnitInstanceDef read;
    ASSERT_EQ(read.Load(&reader), 1);
    // Load has to consume exactly what Save wrote. A byte left over would put the next record in a
    // longer stream out of step.
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_EQ(DescribeInstance(read), DescribeInstance(instance));
    // Saving the loaded copy again also catches a difference in stored data that DescribeInstance
    // does not print.
    EXPECT_EQ(SaveInstanceBytes(read), bytes);
}

// The index comes from comparing the name itself without regard to letter case: "empire" gives 1,
// while a text with the same hash gives -1.
TEST_F(UnitInstanceDefs, AllegianceIndexFollowsTheNameNotJustItsHash)
{
    struct SCase
    {
        const char* name;
        int32_t index;
    };
    const SCase cases[] = {
        {"Kingdom", 0},
        {"empire", 1},
        {"EmpiS%", -1},   // shares the hash of "Empire"
        {"Horde", -1},
        {"", -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnitInstanceDef instance;
        // SetField accepts an unknown or empty allegiance too. That it is unknown shows in the
        // index and not in the return value.
        EXPECT_EQ(instance.SetField("RandomNPCAllegiance", c.name), 1);
        EXPECT_EQ(instance.GetAllegianceIndex(), c.index);
        // The text is kept as it was written, so "empire" is not turned into "Empire".
        EXPECT_EQ(instance.GetRandomNPCAllegiance(), c.name);
    }
    // Checks the premise of the collision case. If the hash function changed, that case would
    // still pass but no longer prove anything.
    EXPECT_EQ(HashName("EmpiS%"), HashName("Empire"));
}

// A treasure count read from a stream is checked before it is believed, and a refused record
// leaves the instance as if Load had not run.
TEST_F(UnitInstanceDefs, HostileTreasureCountRefusesTheRecordWhole)
{
    struct SCase
    {
        const char* name;
        int32_t treasures;
        size_t padding;
    };
    // The first case pads 300 * 80 = 24000 bytes, 80 for each claimed treasure, so that the cap
    // and not a short stream has to refuse it. The second claims 100 treasures with no bytes
    // behind them.
    const SCase cases[] = {
        {"over the cap", 300, 300 * 80},
        {"over the bytes left", 100, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSaveArchive> stream = MakeReadableStream([&c](CSaveArchive& out) {
            CUnitInstanceDef base;
            // The qualified call writes the base class part alone. The remaining strings and
            // numbers follow by hand in the order Load reads them, with the treasure count last.
            base.CDataDefObject::Save(&out);
            for (const char* text : {"Wolf", "", "", "", ""}) {
                out.WriteString(text);
            }
            for (int32_t number : {0, 2, 1, c.treasures}) {
                out.WriteInt32(number);
            }
            for (size_t i = 0; i < c.padding; ++i) {
                out.WriteUInt8(0);
            }
        });
        CTestLog log;
        CUnitInstanceDef instance;
        EXPECT_EQ(instance.Load(stream.get()), 0);
        // The stream held "Wolf" and a 2, unlike the empty type name and the level 1 expected
        // here, so values kept from a half-read record would be noticed.
        EXPECT_EQ(instance.GetUnitTypeName(), "");
        EXPECT_EQ(instance.GetLevel(), 1);
        EXPECT_EQ(instance.GetTreasureCount(), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
}

// A named unit type wins over the champion draw. Without a name, a champion is drawn by weight
// among the types that fit its rating and allegiance, with one random number per pick.
TEST_F(UnitInstanceDefs, NamedTypeOrAChampionDrawnByWeightWithTheSeededGenerator)
{
    AddChampionTypes();
    constexpr uint32_t seed = 77;
    struct SCase
    {
        const char* name;
        UnitInstanceFields fields;
        const char* expected;   // null: none
        const char* logged;     // null: nothing logged
    };
    // In the second case no type has rating 9, so a result proves that the name was used.
    // "WolfAAP" collides with the registered "WolfAB0", so the lookup has to compare the text
    // after the hash. An empty candidate list gives null without a warning, while candidates with
    // a useless weight sum do log one.
    const SCase cases[] = {
        {"named type, any letter case", {{"UnitType", "champ_one"}}, "Champ_One", nullptr},
        {"a champion's named type draws nothing",
         {{"UnitSubclassType", "NPCChamp"}, {"UnitType", "Champ_Three"}, {"RandomNPCSpawnRating", "9"}},
         "Champ_Three",
         nullptr},
        {"missing type", {{"UnitType", "NoSuchType"}}, nullptr, "WARNING: UnitInstance Raider: unit type 'NoSuchType'"},
        {"a name that only shares the hash", {{"UnitType", "WolfAAP"}}, nullptr, "unit type 'WolfAAP' does not exist"},
        {"no candidate of that rating",
         {{"UnitSubclassType", "NPCChamp"}, {"RandomNPCSpawnRating", "7"}},
         nullptr,
         nullptr},
        {"candidates weighing less than 1 together",
         {{"UnitSubclassType", "NPCChamp"}, {"RandomNPCSpawnRating", "4"}},
         nullptr,
         "sum to 0 or less"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CUnitInstanceDef instance;
        // The warning for a missing type quotes this name.
        instance.SetInternalName("Raider", 1);
        SetInstanceFields(instance, c.fields);
        platform::CrtSrand(seed);
        // Notes the first number of the seeded sequence, then seeds again. If that same number
        // still comes next after the pick, the pick drew nothing.
        const int firstDraw = platform::CrtRand();
        platform::CrtSrand(seed);
        CTestLog log;
        SmartPtr<CUnitType> type;
        type.Attach(instance.PickUnitType());
        if (c.expected == nullptr) {
            EXPECT_FALSE(type);
        } else {
            ASSERT_TRUE(type);
            EXPECT_STREQ(type->GetInternalName(), c.expected);
            EXPECT_EQ(platform::CrtRand(), firstDraw);
        }
        const std::string text = log.Read();
        if (c.logged == nullptr) {
            EXPECT_EQ(text.find("WARNING: "), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        }
    }

    // Weights 3 and 1: draws 0..2 of each draw modulo 4 give the first, 3
    // the second; the same seed gives the same champions.
    CUnitInstanceDef random;
    SetInstanceFields(random, {{"UnitSubclassType", "NPCChamp"},
                               {"RandomNPCSpawnRating", "2"},
                               {"RandomNPCAllegiance", "Empire"}});
    platform::CrtSrand(seed);
    // Records the remainders the picks should see. Seeding again replays the same sequence, and a
    // pick that took more or less than one number would shift the results that follow.
    std::vector<int> draws;
    for (int i = 0; i < 64; ++i) {
        draws.push_back(platform::CrtRand() % 4);
    }
    platform::CrtSrand(seed);
    for (int draw : draws) {
        SmartPtr<CUnitType> type;
        type.Attach(random.PickUnitType());
        ASSERT_TRUE(type);
        // A draw of 2 is still inside the first weight of 3 and gives Champ_Three. A draw of 3
        // passes it and lands on Champ_One.
        EXPECT_STREQ(type->GetInternalName(), draw < 3 ? "Champ_Three" : "Champ_One");
    }
}

// Group_Pair is skipped for its two troops, and Group_Lone loses to Group_Single because it comes
// later.
TEST_F(UnitInstanceDefs, MissingGroupingIsTheFirstSingleTroopGroupingKeptFromThenOn)
{
    ReadXml("<Defs><UnitGroupingType InternalName='Group_Pair'><TroopCount>2</TroopCount></UnitGroupingType>"
            "<UnitGroupingType InternalName='Group_Single'><TroopCount>1</TroopCount></UnitGroupingType>"
            "<UnitGroupingType InternalName='Group_Lone'><TroopCount>1</TroopCount></UnitGroupingType></Defs>");
    CUnitInstanceDef instance;
    EXPECT_EQ(instance.GetUnitGroupingTypeName(), "Group_Single");
    // Empties the definitions, so the second answer can only come from the name the first call
    // stored. The instance "none", asked for the first time after the reset, finds nothing and
    // gives an empty text.
    ResetDefinitions();
    EXPECT_EQ(instance.GetUnitGroupingTypeName(), "Group_Single");

    CUnitInstanceDef none;
    EXPECT_EQ(none.GetUnitGroupingTypeName(), "");
}

TEST_F(UnitInstanceDefs, SampleDataNamesUnitTypesThatExistAndDressRandomUnits)
{
    CTestLog log;
    // The unit types name the items they are equipped with and the
    // leanings of a sovereign.
    ReadXml(ReadDataFile("GameItems.xml"), "GameItems.xml");
    ReadXml(ReadDataFile("AITraits.xml"), "AITraits.xml");
    ReadXml(ReadDataFile("AbilityBonuses.xml"), "AbilityBonuses.xml");   // the battle units' talents
    ReadXml(ReadDataFile("UnitTypes.xml"), "UnitTypes.xml");
    ReadXml(ReadDataFile("Dungeons.xml"), "Dungeons.xml");
    ReadXml(ReadDataFile("UnitTextures.xml"), "UnitTextures.xml");
    // Runs after the last file is read, before anything is looked up, so that links between the
    // files can be completed.
    FinishLoadingAllDefinitions();
    SmartPtr<CDungeonType> vault;
    vault.Attach(FindDungeonType("Dungeon_SunkenVault"));
    ASSERT_TRUE(vault);
    CDungeonRoomDef* crypt = vault->GetRoom(2);   // borrowed
    ASSERT_NE(crypt, nullptr);
    SmartPtr<CEncounterDef> encounter;
    encounter.Attach(crypt->GetEncounter(0));
    ASSERT_TRUE(encounter);
    ASSERT_EQ(encounter->GetUnitInstances().size(), 2u);
    // The warden is the one Empire champion of spawn rating 2.
    for (CUnitInstanceDef* instance : encounter->GetUnitInstances()) {
        SCOPED_TRACE(instance->GetInternalName());
        SmartPtr<CUnitType> type;
        type.Attach(instance->PickUnitType());
        ASSERT_TRUE(type);
        // A champion is matched by the drawn name and any other unit by its own named type. With a
        // single candidate the draw does not depend on the seed.
        EXPECT_STREQ(type->GetInternalName(),
                     instance->IsNPCChampion() ? "NPC_Villain_Grusk" : instance->GetUnitTypeName().c_str());
    }
    EXPECT_EQ(encounter->GetUnitInstances()[1]->GetTreasureCount(), 1);

    // The people's skins and eyes, and the sovereign creator's own (an
    // olive skin, violet eyes).
    ASSERT_EQ(GetUnitSkinTextureDefCount(), 5);
    ASSERT_EQ(GetUnitEyeTextureDefCount(), 4);
    // Every def's tags were known: each shows its name, icon and file.
    for (int32_t i = 0; i < 9; ++i) {
        SmartPtr<CUnitTextureDef> def;
        // The cast to the shared base class gives both branches of the conditional one pointer
        // type.
        def.Attach(i < 5 ? static_cast<CUnitTextureDef*>(GetUnitSkinTextureDefByIndex(i))
                         : GetUnitEyeTextureDefByIndex(i - 5));
        ASSERT_TRUE(def);
        SCOPED_TRACE(def->GetInternalName());
        EXPECT_FALSE(def->GetDisplayName().empty());
        EXPECT_FALSE(def->GetIcon().empty());
        EXPECT_FALSE(def->GetTextureFilename().empty());
    }
    SmartPtr<CUnitSkinTextureDef> scarred;
    scarred.Attach(GetUnitSkinTextureDefByIndex(3));
    EXPECT_EQ(scarred->IsAvailableForSovereignCustomization(), 0);
    EXPECT_FALSE(scarred->SupportsModelType("Slender"));
    // Each kind of random unit has to find both a skin and eyes that suit the slender model,
    // whichever entry the draw lands on.
    for (int32_t kind : {RANDOM_UNIT_PEASANT, RANDOM_UNIT_MERCHANT, RANDOM_UNIT_HERO}) {
        SmartPtr<CUnitSkinTextureDef> skin;
        skin.Attach(PickRandomUnitSkinTextureDef("Slender", kind));
        SmartPtr<CUnitEyeTextureDef> eyes;
        eyes.Attach(PickRandomUnitEyeTextureDef("Slender", kind));
        ASSERT_TRUE(skin);
        ASSERT_TRUE(eyes);
        EXPECT_FALSE(skin->GetTextureFilename().empty());
        EXPECT_FALSE(eyes->GetTextureFilename().empty());
    }
    const std::string text = log.Read();
    // Covers the loading as well as the picks, since the log was opened before the first file was
    // read.
    EXPECT_EQ(text.find("WARNING: "), std::string::npos) << text;
    EXPECT_EQ(text.find("ERROR: "), std::string::npos) << text;
}
