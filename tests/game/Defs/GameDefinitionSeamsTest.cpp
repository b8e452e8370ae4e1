/*
 * Checks that the authored XML, once read and finished, answers the lookups that factions, players
 * and units depend on. The fixture reads five data files before each test, finishes loading and
 * only then installs the game definition seams; teardown goes the other way round. The tests look
 * definitions up by name, index or name hash, hand them to players and units and compare what
 * comes back. A successful lookup returns a reference the caller owns, so results go into a
 * SmartPtr through Attach, which adds none of its own.
 */
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/ResourceQuantity.h"
#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// The authored factions, unit types and resource types loaded, and the
// game definition seams installed for the test.
class AuthoredDefinitionsTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        for (const char* file :
             {"ResourceTypes.xml", "UnitStatTypes.xml", "UnitTypes.xml", "Factions.xml", "GameItems.xml"}) {
            const std::string text = ReadDataFile(file);
            // A fatal failure here leaves SetUp at once and gtest skips the test body, but
            // TearDown still runs, so it can be reached with the seams not yet installed.
            ASSERT_FALSE(text.empty()) << file;
            ReadXml(text, file);
        }
        FinishLoadingAllDefinitions();
        InstallGameDefinitionSeams();
    }

    void TearDown() override
    {
        UninstallGameDefinitionSeams();
        CDefinitionsTest::TearDown();
    }
};
} // namespace

TEST_F(AuthoredDefinitionsTest, EveryFactionFindsItsSovereignAndKind)
{
    EXPECT_GE(GetMajorFactionCount(), 8);
    for (int32_t i = 0; i < GetMajorFactionCount(); ++i) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetMajorFactionByIndex(i));
        ASSERT_TRUE(faction);
        SCOPED_TRACE(faction->GetInternalName());
        // A major faction must have a side; -1 is what the creature and special factions below
        // answer.
        EXPECT_NE(faction->GetAllegiance(), -1);
        EXPECT_FALSE(faction->GetCityNames().empty());
        SmartPtr<CUnitType> sovereign;
        // The faction holds its sovereign only as a name, so this shows that the name resolves to
        // a loaded unit type.
        sovereign.Attach(FindUnitTypeByName(faction->GetSovereignUnitType().c_str()));
        ASSERT_TRUE(sovereign);
        EXPECT_EQ(sovereign->IsSovereign(), 1);
    }
    EXPECT_GE(GetMinorFactionCount(), 1);

    struct SCase
    {
        const char* name;
        int32_t kind;
        int32_t allegiance;
    };
    // The two champion factions share a kind and differ only in allegiance, 0 for the Kingdom and
    // 1 for the Empire.
    const SCase specials[] = {
        {"WildCreatures", CFactionConfig::KIND_CREATURE, -1},
        {"WildlandsPlayer", CFactionConfig::KIND_SPECIAL, -1},
        {"ChampNPCPlayer_Kingdom", CFactionConfig::KIND_CHAMP_NPC, 0},
        {"ChampNPCPlayer_Empire", CFactionConfig::KIND_CHAMP_NPC, 1},
    };
    for (const SCase& c : specials) {
        SCOPED_TRACE(c.name);
        SmartPtr<CFactionConfig> faction;
        faction.Attach(FindFactionByName(c.name));
        ASSERT_TRUE(faction);
        EXPECT_EQ(faction->GetFactionKind(), c.kind);
        EXPECT_EQ(faction->GetAllegiance(), c.allegiance);
    }
}

TEST_F(AuthoredDefinitionsTest, DataLoadsWithoutComplaint)
{
    // Loaded afresh with the log on: no warning, no purged ability.
    CTestLog log;
    // The fixture has already loaded definitions. Emptying the lists first means the files are
    // read as on a first load, not over names that exist.
    ResetDefinitions();
    // The ability types first: a faction's abilities name them.
    for (const char* file : {"ResourceTypes.xml", "UnitStatTypes.xml", "GameItems.xml", "AITraits.xml", "AbilityBonuses.xml",
                             "UnitTypes.xml", "PlayerAbilityTypes.xml", "Factions.xml"}) {
        ReadXml(ReadDataFile(file), file);
    }
    // Finishing happens while the log is still open, so complaints raised at that stage are
    // counted along with those from reading.
    FinishLoadingAllDefinitions();
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR"), 0u) << log.Read();
    EXPECT_EQ(log.Count("Being Purged"), 0u) << log.Read();
}

TEST_F(AuthoredDefinitionsTest, PlayerReadsAuthoredResourcesAndFactions)
{
    struct SCase
    {
        const char* name;
        int32_t gold;
    };
    // The number is the expected IsGold answer: 1 for Gold and 0 for the rest.
    const SCase cases[] = {
        {"Gold", 1}, {"Mana", 0}, {"Materials", 0}, {"Food", 0}, {"Prestige", 0}, {"Unrest", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CResourceType> type;
        type.Attach(FindPlayerResourceType(c.name));
        ASSERT_TRUE(type);
        const CResourceQuantity quantity(type.Get(), 1.0f, 0, 0.0f);
        EXPECT_STREQ(quantity.GetName(), c.name);
        EXPECT_EQ(quantity.IsGold(), c.gold);
        // A new player with no faction set, so nothing but the type itself can decide the answer.
        CPlayer player;
        EXPECT_EQ(player.IsResourceUnlocked(type.Get()), 1) << "no authored resource waits for an unlock";
    }
    EXPECT_EQ(FindPlayerResourceType("Nothing"), nullptr);

    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName("ChampNPCPlayer_Empire"));
    ASSERT_TRUE(faction);
    {
        CPlayer player;
        player.SetFaction(faction.Get(), 0);
        EXPECT_EQ(player.GetFactionKind(), CFactionConfig::KIND_CHAMP_NPC);
        EXPECT_EQ(player.IsChampNPCFaction(), 1);
        EXPECT_EQ(player.GetFactionShortName(), faction->GetShortName());
    }

    SmartPtr<CUnitType> byHash;
    // The hash is taken from the lower-case spelling while the type is named "Militia", so the
    // match must not depend on case.
    byHash.Attach(FindUnitTypeByNameHash(HashDefName("militia")));
    ASSERT_TRUE(byHash);
    EXPECT_STREQ(byHash->GetInternalName(), "Militia");
}

TEST_F(AuthoredDefinitionsTest, UnitTakesItsValuesFromTheAuthoredType)
{
    SmartPtr<CUnitType> boat;
    boat.Attach(FindUnitTypeByName("Boat_Transport"));
    ASSERT_TRUE(boat);
    ASSERT_FALSE(boat->GetModelPath().empty());
    {
        // The inner scope destroys the unit before the reference count is read below; a living
        // unit would still hold its type and raise the count above 2.
        UnitPtr<CUnit> unit(new CUnit(boat.Get(), nullptr, nullptr));
        EXPECT_EQ(unit->GetMovementType(), CUnitType::MOVEMENT_WATER);
        EXPECT_FALSE(unit->HasWages());
        EXPECT_EQ(unit->GetModelName(), boat->GetModelPath());
        EXPECT_GT(unit->GetMaxHitPoints(), 0) << "level 1 stats of the type";
    }
    EXPECT_EQ(boat->GetRefCount(), 2) << "the list's and the test's: the unit let go of its own";
}
