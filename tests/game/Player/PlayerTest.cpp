/*
 * Drives CPlayer and its resource amounts through short scenarios: construction and reset, stock,
 * named values, tax, factions, sovereign, object lists and turn flags. The fixture registers four
 * resources and a fence wall set before a player is made, and a recording presentation lets the
 * tests read screen requests back as counted calls. Reference counts are a recurring check: the
 * test holds an object, the player takes and gives back its own references, and the count must end
 * where it began. Players therefore often live in an inner scope, with the counts read after it
 * closes.
 */
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/ResourceQuantity.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Units and improvements the test alone holds, freed with their last
// reference; unit ids differ within a test.
SmartPtr<CUnit> MakeUnit(int32_t id)
{
    CUnit* unit = new CUnit(nullptr, nullptr, nullptr);
    unit->SetKeepAlive(0);
    unit->SetObjectID(id);
    // Building the pointer from a raw object takes a reference, whereas Attach adopts an existing
    // one. A new unit thus starts with a count of 1, the value the tests expect again once a
    // player has let go of it.
    return SmartPtr<CUnit>(unit);
}

// Returned as a CUnit so that champions and plain units fit in one list. The type may be null, as
// in the reference count test.
SmartPtr<CUnit> MakeChampion(int32_t id, CUnitType* type)
{
    CUnit* champion = new CChampion(1, type, nullptr, nullptr);
    champion->SetKeepAlive(0);
    champion->SetObjectID(id);
    return SmartPtr<CUnit>(champion);
}

SmartPtr<CImprovement> MakeImprovement()
{
    CImprovement* improvement = new CImprovement(nullptr);
    improvement->SetKeepAlive(0);
    return SmartPtr<CImprovement>(improvement);
}

class PlayerTest : public ::testing::Test
{
protected:
    // Food alone is registered with a leading 0; it serves as the resource that gets no stock
    // entry. The fence must exist before a player is built, because a new player already has it as
    // its wall set.
    PlayerTest()
    {
        m_Gold = Defs().AddResource("Gold", {1, 0});
        m_Mana = Defs().AddResource("Mana", {1, 0});
        m_EarthMana = Defs().AddResource("EarthMana", {1, 0});
        m_Food = Defs().AddResource("Food", {0, 0});
        m_Fence = Defs().AddWallSet("CityWalls_Fence");
    }

    CTestPlayerDefinitions& Defs() { return m_World.m_Definitions; }
    CPlayerTestQueries& Queries() { return m_World.m_Queries; }
    CRecordingPresentation& Presentation() { return m_World.m_Presentation.m_Presentation; }

    // Every definition's references back to none once the players are gone.
    void ExpectDefinitionsReleased() const
    {
        EXPECT_EQ(m_World.m_Definitions.DescribeHeld(), "");
    }

    // Owns the definitions the pointers below refer to. Those pointers hold no reference of their
    // own, so ExtraReferences can be 0 while a test still uses them.
    CPlayerTestWorld m_World;
    CResourceType* m_Gold = nullptr;
    CResourceType* m_Mana = nullptr;
    CResourceType* m_EarthMana = nullptr;
    CResourceType* m_Food = nullptr;
    CCityWallSet* m_Fence = nullptr;
};

// One getter with its two expected values. The function turns flags, counts and indices alike into
// an int32_t, so a single loop can check them all, first on a new player and then on a reset one.
struct SPlayerField
{
    const char* name;
    std::function<int32_t(const CPlayer&)> get;
    int32_t constructed;
    int32_t afterReset;
};

TEST_F(PlayerTest, ConstructionAndResetValues)
{
    // A world of three player slots.
    m_World.MakeWorld().Players.resize(3, nullptr);
    // Two rows differ between the columns. The wall set goes from 1 to 0 because a reset does not
    // bring back the fence, and the dirty flag reads 0 because it was cleared before the reset,
    // which does not raise it.
    const SPlayerField fields[] = {
        {"index", [](const CPlayer& p) { return p.GetPlayerIndex(); }, -1, -1},
        {"controller", [](const CPlayer& p) { return p.GetControllerKind(); }, 0, 0},
        {"dead", [](const CPlayer& p) { return p.IsDead(); }, 0, 0},
        {"death turn", [](const CPlayer& p) { return p.GetDeathTurn(); }, -1, -1},
        {"killer", [](const CPlayer& p) { return p.GetKillerIndex(); }, -1, -1},
        {"score", [](const CPlayer& p) { return p.GetScore(); }, 0, 0},
        {"start x", [](const CPlayer& p) { int32_t x, y; p.GetStartTile(x, y); return x; }, -1, -1},
        {"start y", [](const CPlayer& p) { int32_t x, y; p.GetStartTile(x, y); return y; }, -1, -1},
        {"power stale", [](const CPlayer& p) { return p.IsPowerRatingStale(); }, 1, 1},
        {"military stale", [](const CPlayer& p) { return p.IsMilitaryPowerStale(); }, 1, 1},
        {"gold warning", [](const CPlayer& p) { return p.GetLastNegativeGoldWarningTurn(); }, -1, -1},
        {"resources dirty", [](const CPlayer& p) { return p.AreResourcesDirty(); }, 1, 0},
        {"contacts", [](const CPlayer& p) { return int32_t(p.GetLastDiplomaticContact().size()); }, 3, 3},
        {"contact value", [](const CPlayer& p) { return p.GetLastDiplomaticContact().at(2); }, -1, -1},
        {"wall set is fence",
         [](const CPlayer& p) {
             // GetCityWallSet hands out a reference, so it is released here, but only after the
             // name has been read from the object.
             CDataDefObject* set = p.GetCityWallSet();
             const int32_t isFence = set != nullptr && std::string(set->GetInternalName()) == "CityWalls_Fence";
             if (set != nullptr) {
                 set->Release();
             }
             return isFence;
         },
         1, 0},
        {"has faction",
         [](const CPlayer& p) {
             CDataDefObject* faction = p.GetFaction();
             if (faction != nullptr) {
                 faction->Release();
             }
             return int32_t(faction != nullptr);
         },
         0, 0},
        {"units", [](const CPlayer& p) { return int32_t(p.GetNumUnits()); }, 0, 0},
        {"abilities", [](const CPlayer& p) { return int32_t(p.GetBaseAbilities().size()); }, 0, 0},
        {"stock", [](const CPlayer& p) { return int32_t(p.GetResourceStock().size()); }, 0, 0},
        {"known spells", [](const CPlayer& p) { return int32_t(p.GetKnownSpells().size()); }, 0, 0},
        {"turn ended", [](const CPlayer& p) { return p.IsTurnEnded(); }, 0, 0},
    };

    // Built after the world has its three slots, since the contact list takes its size from them;
    // without a world it stays empty.
    CPlayer player;
    for (const SPlayerField& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.get(player), field.constructed);
    }

    // Fill every group the reset clears; the dirty flag is cleared as the
    // recalculation would and the reset must leave it alone.
    CFactionConfig* faction = Defs().AddFaction("Faction_A", {"Alta", 0, "", "CityWalls_Fence"});
    player.SetFaction(faction, 0);
    player.SetPlayerIndex(2);
    player.SetControllerKind(CPlayer::CONTROLLER_AI);
    player.SetDead(1);
    player.SetDeathTurn(40);
    player.SetKillerIndex(1);
    player.SetScore(900);
    player.SetStartTile(4, 5);
    player.SetPowerRatingStale(0);
    player.SetMilitaryPowerStale(0);
    player.AdjustResource("Gold", 10.0f, 0, 0.0f, 0);
    player.AdjustAbility("A_Speed", 1.0f);
    player.UnlockSpell("Spell_Fire");
    player.SetTurnEnded(1);
    player.RecalculateResourcesPerTurn();
    SmartPtr<CUnit> unit = MakeUnit(1);
    player.AddUnit(unit.Get());

    player.Reset();
    for (const SPlayerField& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.get(player), field.afterReset);
    }
    // The reset gave back the references of the unit lists, and only the test's own is left.
    EXPECT_EQ(unit->GetRefCount(), 1);
}

TEST_F(PlayerTest, WithoutWorldNoDiplomaticContacts)
{
    CPlayer player;
    EXPECT_TRUE(player.GetLastDiplomaticContact().empty());
}

TEST(ResourceQuantity, ClampsOnlyFromAbove)
{
    struct SCase
    {
        const char* name;
        int32_t capped;
        float cap;
        float start;
        float add;
        float expected;
    };
    // The first case adds 0 + 15 and is cut to the cap of 10. A negative sum stays, as 0 - 5 = -5
    // shows, and without the capped flag 8 + 8 = 16 passes a cap of 10.
    const SCase cases[] = {
        {"capped set above cap", 1, 10.0f, 0.0f, 15.0f, 10.0f},
        {"capped below cap", 1, 10.0f, 2.0f, 3.0f, 5.0f},
        {"no lower limit", 1, 10.0f, 0.0f, -5.0f, -5.0f},
        {"uncapped ignores cap", 0, 10.0f, 8.0f, 8.0f, 16.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CResourceQuantity quantity(nullptr, c.start, c.capped, c.cap);
        quantity.AddAmountClamped(c.add);
        EXPECT_FLOAT_EQ(quantity.GetAmount(), c.expected);
    }
    // The constructor stores the amount as given.
    CResourceQuantity over(nullptr, 50.0f, 1, 10.0f);
    EXPECT_FLOAT_EQ(over.GetAmount(), 50.0f);
}

TEST_F(PlayerTest, QuantityCopiesHoldTheirOwnReference)
{
    {
        CResourceQuantity a(m_Gold, 1.0f, 0, 0.0f);
        CResourceQuantity b(a);
        CResourceQuantity c;
        c = b;
        // The name refers to c itself, so the next line is a self-assignment. It must not drop the
        // type or count it twice: a, b and c together still hold 3 references.
        const CResourceQuantity& same = c;
        c = same;
        EXPECT_EQ(Defs().ExtraReferences(m_Gold), 3);
        EXPECT_STREQ(c.GetInternalName(), "Gold");
        EXPECT_EQ(c.IsGold(), 1);
    }
    EXPECT_EQ(Defs().ExtraReferences(m_Gold), 0);
}

TEST_F(PlayerTest, QuantityArchiveFormAndHashMatch)
{
    // Capped, with an amount and a cap that differ, so that a mix-up of the saved values would
    // show in the checks below.
    CResourceQuantity gold(m_Gold, 12.0f, 1, 40.0f);
    CResourceQuantity loaded;
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(gold, CPlayer::SAVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetResourceName(), "Gold");
    EXPECT_FLOAT_EQ(loaded.GetAmount(), 12.0f);
    EXPECT_EQ(loaded.IsCapped(), 1);
    EXPECT_FLOAT_EQ(loaded.GetCap(), 40.0f);
    // The loaded quantity finds its type by name on first need.
    EXPECT_EQ(loaded.IsGold(), 1);

    // A quantity without a type has no name, so only a null search name finds it.
    CResourceQuantity lost(nullptr, 1.0f, 0, 0.0f);
    struct SCase
    {
        const char* name;
        const CResourceQuantity* quantity;
        bool matches;
    };
    // Case is ignored, so GOLD finds Gold. A null name does not match a named quantity, and a null
    // quantity is answered with false instead of being read.
    const SCase cases[] = {
        {"gold", &gold, true},
        {"GOLD", &gold, true},
        {"Mana", &gold, false},
        {nullptr, &gold, false},
        {nullptr, &lost, true},
        {"Gold", &lost, false},
        {"Gold", nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "no name");
        EXPECT_EQ(CResourceQuantityHashMatch(c.name)(c.quantity), c.matches);
    }
}

TEST_F(PlayerTest, AdjustResourceCreatesUnclampedThenClamps)
{
    // The player gets the same index as the local player, and its change of stock is expected to
    // ask for one refresh of the main screen.
    Queries().m_LocalPlayer = 0;
    CPlayer player;
    player.SetPlayerIndex(0);
    // A first adjustment opens the entry with the amount as given, so 50 stands despite the cap of
    // 20. The next one goes through the clamp: 50 + 1 = 51 is cut to 20. A per-turn entry is
    // opened along with the stock entry.
    player.AdjustResourceOfType(m_Gold, 50.0f, 1, 20.0f, 1);
    EXPECT_FLOAT_EQ(player.GetGold(), 50.0f);
    ASSERT_EQ(player.GetResourceStock().size(), 1u);
    ASSERT_EQ(player.GetResourcePerTurnList().size(), 1u);
    EXPECT_EQ(Presentation().Count("RequestMainScreenRefresh"), 1u);

    // An existing entry keeps its cap whatever the arguments say.
    player.AdjustResourceOfType(m_Gold, 1.0f, 0, 0.0f, 1);
    EXPECT_FLOAT_EQ(player.GetGold(), 20.0f);

    // Zero posts nothing; a loss reports the old amount as new minus change.
    CResourceLevelRecorder levels(player);
    player.AdjustResourceOfType(m_Gold, 0.0f, 0, 0.0f, 1);
    EXPECT_TRUE(levels.Deliver().empty());
    player.AdjustResourceOfType(m_Gold, -5.0f, 0, 0.0f, 1);
    ASSERT_EQ(levels.Deliver().size(), 1u);
    // The pair holds the new amount first, then the old: 20 - 5 = 15, and 15 - (-5) = 20.
    const CEventData_PlayerResourceLevelChanged::LevelMap expected = {{"Gold", {15.0f, 20.0f}}};
    // Deliver still returns the events it gave before, so it can be called once for the size and
    // again for the content.
    EXPECT_EQ(levels.Deliver()[0], expected);

    // Unknown names and null types change nothing.
    player.AdjustResource("Unobtainium", 5.0f, 0, 0.0f, 1);
    player.AdjustResourceOfType(nullptr, 5.0f, 0, 0.0f, 1);
    EXPECT_EQ(player.GetResourceStock().size(), 1u);

    // The cap is changed by the given amount, not replaced: 20 + 10 = 30. Gold then goes from 15
    // to 115 and is cut to 30. The lower-case name finds the same entry.
    player.AdjustResourceCap("gold", 10.0f);
    player.AddGold(100.0f);
    EXPECT_FLOAT_EQ(player.GetGold(), 30.0f);
}

// A computer player's turn thread adds to its own gold (the help of a poor
// player) while the game thread spends from it and a third thread opens a
// new resource entry: no change is lost.
TEST_F(PlayerTest, StockChangesFromSeveralThreadsAddUp)
{
    // As many single steps up as down, so any interleaving must end at the starting 1000. The
    // amounts are whole numbers far below the limit of exact floats, so a different total means a
    // lost change and not rounding.
    constexpr int32_t CHANGES = 2000;
    Queries().m_LocalPlayer = 5;
    CPlayer player;
    player.SetPlayerIndex(0);
    // Opened uncapped before the threads start, so that no clamp can swallow one of the additions.
    player.AdjustResourceOfType(m_Gold, 1000.0f, 0, 0.0f, 0);
    std::thread turn([&] {
        for (int32_t i = 0; i < CHANGES; ++i) {
            player.AdjustResourceOfType(m_Gold, 1.0f, 0, 0.0f, 0);
        }
    });
    std::thread game([&] {
        for (int32_t i = 0; i < CHANGES; ++i) {
            player.AdjustResourceOfType(m_Gold, -1.0f, 0, 0.0f, 0);
        }
    });
    // Mana and EarthMana have no entry yet, so the stock list grows while the other two threads
    // work on gold. The reads that follow run against those writes as well.
    std::thread other([&] {
        player.AdjustResourceOfType(m_Mana, 4.0f, 0, 0.0f, 0);
        player.SetResourceAmount("EarthMana", 3.0f, 1);
        for (int32_t i = 0; i < CHANGES; ++i) {
            player.GetResourceAmountOfType(m_Gold);
        }
    });
    // All threads must end before the amounts are read and before the player, which they use by
    // reference, goes out of scope.
    turn.join();
    game.join();
    other.join();
    EXPECT_FLOAT_EQ(player.GetGold(), 1000.0f);
    EXPECT_FLOAT_EQ(player.GetResourceAmount("EarthMana"), 3.0f);
    EXPECT_EQ(player.GetResourceStock().size(), 3u);
}

TEST_F(PlayerTest, UnlimitedManaOnlyForSpecialPlayers)
{
    // The special slots are set in the world, so the same player code answers differently by index
    // alone.
    CWorld& world = m_World.MakeWorld();
    world.WildCreaturesPlayerIndex = 1;
    world.WildlandsPlayerIndex = 2;
    CFactionConfig* champFaction = Defs().AddFaction("Faction_Champs", {"Champs", 3, "", ""});
    struct SCase
    {
        const char* name;
        int32_t index;
        bool champFaction;
        float mana;
    };
    // Index 3 is neither of the special slots, so in the last case the unlimited amount can only
    // come from the faction.
    const SCase cases[] = {
        {"ordinary player", 0, false, 4.0f},
        {"wild creatures", 1, false, 9999.0f},
        {"wildlands", 2, false, 9999.0f},
        {"champion NPC faction", 3, true, 9999.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer player;
        player.SetPlayerIndex(c.index);
        if (c.champFaction) {
            player.SetFaction(champFaction, 0);
        }
        // The stock really gains 4, and the special players still read 9999. EarthMana reads its
        // stored 3 in all four cases, which shows the exception covers only Mana.
        player.AdjustResourceOfType(m_Mana, 4.0f, 0, 0.0f, 0);
        player.AdjustResourceOfType(m_EarthMana, 3.0f, 0, 0.0f, 0);
        EXPECT_FLOAT_EQ(player.GetResourceAmount("Mana"), c.mana);
        EXPECT_FLOAT_EQ(player.GetResourceAmountOfType(m_Mana), c.mana);
        EXPECT_EQ(player.GetEarthMana(), 3u);
    }
}

TEST_F(PlayerTest, UnstoredResourceReadsPerTurnValue)
{
    CPlayer player;
    // Food is not stored, so the 7 does not come back from either read; they answer with the
    // per-turn value, 0 for this player.
    player.AdjustResourceOfType(m_Food, 7.0f, 0, 0.0f, 0);
    // The by-name read takes the per-turn value and leaves a stale list
    // stale; the by-type read recalculates first.
    EXPECT_FLOAT_EQ(player.GetResourceAmount("Food"), 0.0f);
    EXPECT_EQ(player.AreResourcesDirty(), 1);
    EXPECT_FLOAT_EQ(player.GetResourceAmountOfType(m_Food), 0.0f);
    EXPECT_EQ(player.AreResourcesDirty(), 0);
    EXPECT_FLOAT_EQ(player.GetResourceAmount("NoSuchThing"), 0.0f);
}

TEST_F(PlayerTest, NamedValueTypes)
{
    CPlayer player;
    struct SCase
    {
        const char* name;
        int32_t type;
    };
    // Type 3 goes with the names read as floats in the next test, type 2 with those read as ints,
    // and 0 means unknown. For resource names the prefix up to the first letter of Amount or
    // PerTurn is enough, in any case. Relation names may stand in brackets but must keep their
    // capitals, and TradeIncome shows that merely ending in Income does not count.
    const SCase cases[] = {
        {"Income", 3},
        {"incomebonus", 3},
        {"NonTributeIncome", 3},
        {"ResourceTypeAmount:Gold", 3},
        {"resourcetypea", 3},
        {"ResourceTypeP", 3},
        {"ResourceType", 0},
        {"RELATIONS_WAR", 2},
        {"[RELATIONS_TEAM]", 2},
        {"relations_war", 0},
        {"TradeIncome", 0},
        {"Anything", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player.GetValueType(c.name), c.type);
        EXPECT_EQ(player.HasValue(c.name), c.type != 0);
    }
}

TEST_F(PlayerTest, NamedValuesReadAndWrite)
{
    CPlayer player;
    player.AdjustResourceOfType(m_Gold, 12.5f, 0, 0.0f, 0);
    EXPECT_DOUBLE_EQ(player.GetFloatValue("ResourceTypeAmount:Gold", -1.0), player.GetGold());
    // A resource value without a resource name answers 0; the caller's default is only for names
    // that are unknown altogether.
    EXPECT_DOUBLE_EQ(player.GetFloatValue("ResourceTypeAmount", -1.0), 0.0);
    EXPECT_DOUBLE_EQ(player.GetFloatValue("Unknown", -1.0), -1.0);
    EXPECT_EQ(player.GetIntValue("[RELATIONS_WAR]", -1), 2);
    EXPECT_EQ(player.GetIntValue("Unknown", 7), 7);
    // Read as an int, the stored 12.5 comes out as 12.
    EXPECT_EQ(player.GetIntValue("ResourceTypeAmount:Gold", 0), 12);

    std::string text;
    player.GetValueAsText("ResourceTypeAmount:Gold", text);
    EXPECT_EQ(text, "12.500000");
    player.GetValueAsText("RELATIONS_ALLY", text);
    EXPECT_EQ(text, "10");
    // The text still holds 10 from the call before, so an unknown name must empty it and not just
    // leave it alone.
    player.GetValueAsText("Unknown", text);
    EXPECT_EQ(text, "");

    // Tribute written the wrong way changes nothing, not even the flag.
    player.RecalculateResourcesPerTurn();
    // Tribute received is kept as a positive number and tribute paid as a negative one, so both
    // writes have the wrong sign. The dirty flag was cleared just before, so any write that got
    // through would show.
    player.SetFloatValue("TributeFromOthers", -3.0);
    player.SetFloatValue("TributeToOthers", 3.0);
    EXPECT_EQ(player.AreResourcesDirty(), 0);
    EXPECT_DOUBLE_EQ(player.GetFloatValue("TributeFromOthers", 1.0), 0.0);
    // With the right sign the value is stored, and the per-turn list becomes stale.
    player.SetFloatValue("TributeToOthers", -3.0);
    player.SetFloatValue("IncomeBonus", 0.25);
    EXPECT_EQ(player.AreResourcesDirty(), 1);
    EXPECT_DOUBLE_EQ(player.GetFloatValue("TributeToOthers", 0.0), -3.0);
    EXPECT_DOUBLE_EQ(player.GetFloatValue("IncomeBonus", 0.0), 0.25);

    // SetFloatValue adds to a stock, 12.5 + 2.5 = 15, while SetFloatValueAt below replaces it with
    // 3. The two are not interchangeable for resource amounts.
    player.SetFloatValue("ResourceTypeAmount:Gold", 2.5);
    EXPECT_FLOAT_EQ(player.GetGold(), 15.0f);
    EXPECT_EQ(player.SetFloatValueAt("ResourceTypeAmount:Gold", 3.0), 1);
    EXPECT_FLOAT_EQ(player.GetGold(), 3.0f);
    // Unstored resources and the per-turn list are not written this way.
    EXPECT_EQ(player.SetFloatValueAt("ResourceTypeAmount:Food", 3.0), 0);
    EXPECT_EQ(player.SetFloatValueAt("ResourceTypePerTurn:Gold", 3.0), 0);
    EXPECT_FLOAT_EQ(player.GetGold(), 3.0f);
}

TEST_F(PlayerTest, NegativeGoldWarningAtMostOnceInTenTurns)
{
    CPlayer player;
    // The stock starts empty, so this leaves it at -5 and the warning is due.
    player.AdjustResourceOfType(m_Gold, -5.0f, 0, 0.0f, 0);
    std::vector<int32_t> warnedTurns;
    CWorld& world = m_World.MakeWorld();
    for (int32_t turn = 5; turn <= 20; ++turn) {
        world.TurnNumber = turn;
        // The recorder keeps all its calls, so a new warning shows only as a change of the count
        // within this turn.
        const size_t before = Presentation().Count("ShowAIMessage");
        player.CheckNegativeGoldWarning();
        if (Presentation().Count("ShowAIMessage") != before) {
            warnedTurns.push_back(turn);
        }
    }
    // The last warning starts at -1, which counts as never warned: turn 5 warns although only 6
    // turns lie between. Then 5 + 10 = 15 warns again, and the next would be 25, after the loop
    // has ended.
    EXPECT_EQ(warnedTurns, (std::vector<int32_t>{5, 15}));
    // The texts come from the string table, or its stand-in when none is loaded.
    EXPECT_EQ(Presentation().m_Calls.back(),
              "ShowAIMessage String Not Found|String Not Found|Tech_Refined_Economics.png");
}

TEST_F(PlayerTest, TaxRateFromDefaultAndByName)
{
    CTaxRateDef* normal = Defs().AddTaxRate("TaxRate_Normal", 0.2f, 1.0f);
    Defs().AddTaxRate("TaxRate_High", 0.4f, 3.0f);
    Defs().SetDefaultTaxRate("TaxRate_Normal");
    {
        CPlayer player;
        // Until Initialize picks the default there is no rate, and the value reads 0 instead of
        // failing.
        EXPECT_EQ(player.GetTaxRateName(), nullptr);
        EXPECT_FLOAT_EQ(player.GetTaxRateValue(), 0.0f);
        player.Initialize();
        EXPECT_STREQ(player.GetTaxRateName(), "TaxRate_Normal");
        // Clears the dirty flag, so that the 1 read below must come from the change of rate.
        player.RecalculateResourcesPerTurn();
        player.SetTaxRateByName("TaxRate_High");
        EXPECT_FLOAT_EQ(player.GetTaxRateUnrest(), 3.0f);
        EXPECT_EQ(player.AreResourcesDirty(), 1);
        // An unknown name keeps the current rate instead of clearing it.
        player.SetTaxRateByName("NoSuchRate");
        EXPECT_STREQ(player.GetTaxRateName(), "TaxRate_High");
        // Changing to the high rate gave back the reference to the normal one, while the player is
        // still alive.
        EXPECT_EQ(Defs().ExtraReferences(normal), 0);
    }
    ExpectDefinitionsReleased();
}

TEST_F(PlayerTest, FactionSetsCrestAndWallSet)
{
    CDataDefObject* logo = Defs().AddLogo("Logo_Lion");
    Defs().AddWallSet("CityWalls_Stone");
    CFactionConfig* stone = Defs().AddFaction("Faction_Stone", {"Stone", 0, "Logo_Lion", "CityWalls_Stone"});
    // Has no crest, and names a wall set that is not registered, for the fallback below.
    CFactionConfig* bare = Defs().AddFaction("Faction_Bare", {"Bare", 0, "", "NoSuchWalls"});
    {
        CPlayer player;
        player.SetFaction(stone, 1);
        EXPECT_EQ(player.GetFactionShortName(), "Stone");
        // The getters hand out references, so the results are attached. The same two pointers are
        // used again for later answers, each time letting go of what they held.
        SmartPtr<CLogoType> crest;
        crest.Attach(player.GetLogoType());
        EXPECT_EQ(crest.Get(), logo);
        SmartPtr<CDataDefObject> walls;
        walls.Attach(player.GetCityWallSet());
        EXPECT_STREQ(walls->GetInternalName(), "CityWalls_Stone");

        // An unknown wall set falls back to the fence.
        player.SetFaction(bare, 1);
        walls.Attach(player.GetCityWallSet());
        EXPECT_EQ(walls.Get(), m_Fence);

        // No faction: no crest, and nothing else changes.
        player.SetFaction(nullptr, 1);
        // The crest is taken away with the faction, but the wall set stays as the last faction
        // left it.
        crest.Attach(player.GetLogoType());
        EXPECT_EQ(crest.Get(), nullptr);
        EXPECT_EQ(player.GetFactionShortName(), "") << "the names answer empty without a faction";
        walls.Attach(player.GetCityWallSet());
        EXPECT_EQ(walls.Get(), m_Fence);

        // The wall set is the fence before and after the call, so the logged line is what tells
        // that the unknown name was noticed.
        CTestLog log;
        player.UpgradeCityWalls("NoSuchWalls");
        EXPECT_EQ(log.Count("CPlayer::UpgradeCityWalls could not find new city wall set: NoSuchWalls"), 1u);
        walls.Attach(player.GetCityWallSet());
        EXPECT_EQ(walls.Get(), m_Fence);
    }
    ExpectDefinitionsReleased();
}

TEST_F(PlayerTest, SovereignAndChampions)
{
    CTestLog log;
    SmartPtr<CUnitType> heroType(new CUnitType());
    heroType->SetKeepAlive(0);
    heroType->SetInternalName("Unit_Sovereign", 1);
    SmartPtr<CUnit> soldier = MakeUnit(1);
    soldier->SetName("Bob");
    SmartPtr<CUnit> hero = MakeChampion(2, heroType.Get());
    CPlayer player;

    // A unit without a type leaves the sovereign's type name empty.
    player.SetSovereign(soldier.Get());
    // The parentheses are empty because the player has no name yet. The warning does not stop the
    // assignment: the count of 2 below is the test's reference and the sovereign's.
    EXPECT_EQ(log.Count("WARNING: Player () is setting sovereign unit to non-champion unit: Bob"), 1u);
    EXPECT_EQ(player.GetSovereignTypeName(), "");
    EXPECT_EQ(soldier->GetRefCount(), 2);

    // A champion is one of the player's units too.
    player.AddChampion(hero.Get());
    EXPECT_EQ(player.GetNumUnits(), 1u);
    // The hero is now held as unit, as champion and as dynasty champion, and the next line adds
    // the sovereign's reference.
    player.SetDynastyChampion(hero.Get());
    player.SetSovereign(hero.Get());
    EXPECT_EQ(soldier->GetRefCount(), 1);
    // Still the one line from the soldier; a champion raises no warning.
    EXPECT_EQ(log.Count("non-champion"), 1u);
    EXPECT_EQ(player.GetSovereignTypeName(), "Unit_Sovereign");

    // Clearing the sovereign takes it off the champions and the units.
    player.SetSovereign(nullptr);
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    EXPECT_EQ(sovereign.Get(), nullptr);
    EXPECT_EQ(player.GetNumChampions(), 0u);
    EXPECT_EQ(player.GetNumUnits(), 0u);
    // Back to the test's own reference, so clearing the sovereign also ended the hero's place as
    // dynasty champion.
    EXPECT_EQ(hero->GetRefCount(), 1);

    // A champion not on the list still stops being the dynasty champion.
    player.SetDynastyChampion(soldier.Get());
    // False only says that the unit was not on the champion list; the dynasty reference is given
    // back all the same.
    EXPECT_FALSE(player.RemoveChampion(soldier.Get()));
    SmartPtr<CUnit> dynastyChampion;
    dynastyChampion.Attach(player.GetDynastyChampion());
    EXPECT_EQ(dynastyChampion.Get(), nullptr);
    EXPECT_EQ(soldier->GetRefCount(), 1);
}

TEST_F(PlayerTest, ListsBalanceTheirReferences)
{
    std::vector<SmartPtr<CUnit>> units = {MakeUnit(1), MakeUnit(2), MakeChampion(3, nullptr)};
    std::vector<SmartPtr<CImprovement>> improvements = {MakeImprovement(), MakeImprovement()};
    SmartPtr<CBasicGameObject> known(new CBasicGameObject());
    {
        CPlayer player;
        // The lists answer 1 for an object taken in and 0 for one already there. A refused
        // duplicate must not take a second reference, or the counts after the scope would be too
        // high.
        EXPECT_EQ(player.AddUnit(units[0].Get()), 1);
        EXPECT_EQ(player.AddUnit(units[0].Get()), 0);
        EXPECT_EQ(player.AddBoat(units[1].Get(), 1), 1);
        EXPECT_EQ(player.AddBoat(units[1].Get(), 1), 0);
        EXPECT_EQ(player.AddChampion(units[2].Get()), 1);
        EXPECT_EQ(player.AddImprovement(improvements[0].Get(), 1), 1);
        // An improvement on the main list is refused for the secondary one too, so it cannot stand
        // on both.
        EXPECT_EQ(player.AddImprovement(improvements[0].Get(), 0), 0);
        EXPECT_EQ(player.AddImprovement(improvements[1].Get(), 0), 1);
        EXPECT_EQ(player.AddKnownObject(known.Get()), 1);
        player.SetSovereign(units[2].Get());
        EXPECT_EQ(player.GetNumUnits(), 3u);   // the champion among them
        EXPECT_EQ(units[1]->GetRefCount(), 3);   // the test, the boats and the units

        SmartPtr<CImprovement> improvement;
        improvement.Attach(player.GetImprovement(0));
        EXPECT_EQ(improvement.Get(), improvements[0].Get());
        // The secondary list has one entry, so index 1 is just past its end and gives null.
        improvement.Attach(player.GetSecondaryImprovement(1));
        EXPECT_EQ(improvement.Get(), nullptr);

        // Takes the boat off both lists: the units go from 3 to 2 and its references from 3 to 1.
        EXPECT_EQ(player.RemoveBoat(units[1].Get()), 1);
        EXPECT_EQ(player.GetNumUnits(), 2u);
        EXPECT_EQ(units[1]->GetRefCount(), 1);
        // Put back so that the player's destructor has a boat to let go of as well.
        player.AddBoat(units[1].Get(), 0);
    }
    for (const SmartPtr<CUnit>& unit : units) {
        EXPECT_EQ(unit->GetRefCount(), 1);
    }
    for (const SmartPtr<CImprovement>& improvement : improvements) {
        EXPECT_EQ(improvement->GetRefCount(), 1);
    }
    EXPECT_EQ(known->GetRefCount(), 1);

    SmartPtr<CCity> first(new CCity(1));
    SmartPtr<CCity> second(new CCity(2));
    {
        CPlayer player;
        EXPECT_EQ(player.AddCity(first.Get(), 1), 1);
        EXPECT_EQ(player.AddCity(first.Get(), 1), 0);
        EXPECT_EQ(player.AddCity(second.Get(), 1), 1);
        SmartPtr<CCity> city;
        city.Attach(player.GetCityByIndex(1));
        EXPECT_EQ(city.Get(), second.Get());
        // Two cities fill the indices 0 and 1, so 2 is out of range and gives null.
        city.Attach(player.GetCityByIndex(2));
        EXPECT_EQ(city.Get(), nullptr);
        EXPECT_EQ(player.RemoveCity(first.Get()), 1);
        EXPECT_EQ(player.RemoveCity(first.Get()), 0);
        EXPECT_EQ(player.GetNumCities(), 1u);
    }
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 1);
}

TEST_F(PlayerTest, PurgeTakesOutOnlyDestroyedObjects)
{
    std::vector<SmartPtr<CBasicGameObject>> objects;
    CPlayer::ObjectList list;
    for (int i = 0; i < 4; ++i) {
        objects.emplace_back(new CBasicGameObject());
        // The list stores bare pointers, so its reference is taken by hand. Each object then has a
        // count of 2, one for the test and one for the list.
        objects.back()->AddRef();
        list.push_back(objects.back().Get());
    }
    // One object in the middle and the last one, so that taking out entries is tried at both
    // places. The survivors must keep their order.
    objects[1]->SetDestroyed(true, false);
    objects[3]->SetDestroyed(true, false);
    EXPECT_EQ(CPlayer::PurgeDestroyedFromList(list), 2);
    EXPECT_EQ(list, (CPlayer::ObjectList{objects[0].Get(), objects[2].Get()}));
    // The purge gives back the list's reference for what it takes out, so the caller must not
    // release those objects again.
    EXPECT_EQ(objects[1]->GetRefCount(), 1);
    // The survivors still carry the list's reference, which a list of bare pointers does not give
    // back by itself.
    for (CBasicGameObject* object : list) {
        object->Release();
    }
    CPlayer::ObjectList empty;
    EXPECT_EQ(CPlayer::PurgeDestroyedFromList(empty), 0);
}

TEST_F(PlayerTest, TurnFlags)
{
    Queries().m_LocalPlayer = 0;
    CPlayer player;
    player.SetPlayerIndex(0);
    // Both flags are raised first, so that the zeros below show MarkTurnEnded clearing them.
    player.SetReadyForAutoTurn(1);
    player.SetAutoTurnRequested(1);
    player.MarkTurnEnded();
    EXPECT_EQ(player.IsTurnEnded(), 1);
    EXPECT_EQ(player.IsReadyForAutoTurn(), 0);
    EXPECT_EQ(player.IsAutoTurnRequested(), 0);
    EXPECT_EQ(Presentation().Count("RequestMainScreenRefresh"), 1u);

    // A second call in the same turn changes nothing.
    player.SetAutoTurnRequested(1);
    // The turn is already marked as ended, so the call returns without clearing the new request or
    // asking for a second refresh.
    player.MarkTurnEnded();
    EXPECT_EQ(player.IsAutoTurnRequested(), 1);
    EXPECT_EQ(Presentation().Count("RequestMainScreenRefresh"), 1u);

    // Reporting the units as moved also withdraws a waiting auto turn request.
    player.SetUnitsAutoMoved(1);
    EXPECT_EQ(player.IsAutoTurnRequested(), 0);

    // The count does not go below zero. Had the first call stored -1, raising it would give 0
    // instead of 1.
    EXPECT_EQ(player.LowerPendingBattlePopups(), 0);
    EXPECT_EQ(player.RaisePendingBattlePopups(), 1);
    EXPECT_EQ(player.LowerPendingBattlePopups(), 0);
}
} // namespace
