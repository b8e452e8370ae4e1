/*
 * Applies game modifiers to players and cities of a small hand-built world and checks what takes
 * effect at once, what is stored and what can be taken back. The fixture sets up three players and
 * a 6 by 6 map, and the tests add units and a city as they need them. A modifier is written as
 * pairs of field name and text, made into an instance by TestInstance and passed to the world's
 * player or city dispatcher, after which the test reads the player, city or units. Spawn-rating
 * modifiers show up as events instead, so their test puts its own listener in the world's place
 * and runs the queue by hand.
 */
#include "WorldTestSupport.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldIntRecords.h"
#include "game/City/City.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Map/MapData.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/Player/ScopedAbilityTypes.h"
#include "tests/game/World/TestModifierInstance.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ModifierFields = std::vector<std::pair<const char*, const char*>>;

class WorldPlayerModifiersTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Definitions.AddResource("Gold", {1, 0});
        for (int32_t i = 0; i < 3; ++i) {
            CPlayer* player = new CPlayer();
            player->SetControllerKind(0);
            m_World->AddPlayer(player);
        }
        // Players get the indices 0, 1 and 2 in the order they were added, so the last one plays
        // the wild creatures.
        m_World->WildCreaturesPlayerIndex = 2;
        CMapData* map = new CMapData();
        // The map has tiles 100 units wide, which the positions below rely on: 250 falls on tile 2
        // and 50 on tile 0.
        ASSERT_EQ(map->Initialize(6, 6, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        map->AddRef();
        m_World->MapData = map;
    }

    void TearDown() override
    {
        // The world goes first because its lists still point at the units; freeing those earlier
        // would leave it with dangling pointers during its own teardown. The units then go one at
        // a time, last placed first.
        WorldTest::TearDown();
        while (!m_Units.empty()) {
            m_Units.pop_back();
        }
    }

    // m_Units keeps the unit alive, so the plain pointer returned is good until TearDown. The
    // maximum of 40 lies above every hit point value the tests pass, the highest being 30.
    CUnit* PlaceUnit(int32_t id, int32_t owner, int32_t hitPoints)
    {
        CUnit* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetPosition(50.0f, 50.0f, 0.0f);
        unit->SetMaxHitPoints(40);
        unit->SetHitPoints(hitPoints);
        m_Units.emplace_back(unit);
        m_World->AddUnit(unit);
        return unit;
    }

    // A city of owner 1 with its hub on tile (2, 2) and 4 inhabitants.
    CCity* MakeCity()
    {
        CCity* city = new CCity(7);
        CTestHub* hub = new CTestHub();
        hub->SetPosition(250.0f, 250.0f, 0.0f);
        hub->SetOwner(1);
        city->SetCityHub(hub);
        city->SetFoundingInfo(1, 1);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer. The 4 inhabitants are what the sacrifice in CityEffects
        // draws on.
        EXPECT_NE(city->NewCityResourceData("Population", 4.0f), nullptr);
        m_World->AddCity(city);
        return city;
    }


    CScopedResourceTypes m_ResourceTypes{"Population"};
    std::vector<UnitPtr<CUnit>> m_Units;
    CTestPlayerDefinitions m_Definitions;
};

// Stands in for the world's listener: the rating codes of the spawn-rating
// events posted.
class CSpawnRatingRecorder : public CEventListener
{
public:
    // The codes go into the caller's vector, held by reference, so it has to outlive every event
    // the recorder receives.
    explicit CSpawnRatingRecorder(std::vector<int32_t>& codes)
        : CEventListener("world")
        , m_Codes(codes)
    {
    }
    void OnEvent(CEvent& event) override
    {
        // Other kinds of event, and events without a payload, give a null pointer here and are
        // passed over.
        if (const auto* record = dynamic_cast<const CEventData_UpdateSpawnRating*>(event.GetPayload())) {
            m_Codes.push_back(record->GetRatingCode());
        }
    }

private:
    std::vector<int32_t>& m_Codes;
};

// The player dispatcher, one fresh world per row: what a row's fields do
// to player 0, and whether the player keeps the instance (Duration,
// PerTurn).
TEST_F(WorldPlayerModifiersTest, PlayerEffectsByAttribute)
{
    CScopedAbilityTypes abilityTypes{"A_Range"};
    const struct
    {
        const char* name;
        ModifierFields fields;
        // Number of instances in the player's temporary list after a single application: 1 for the
        // rows with a Duration, 0 for the one-time effects.
        uint32_t kept;
        std::function<void(CPlayer&)> check;
    } cases[] = {
        // The player's list applies a stored bonus's standing part (2); only
        // a per-turn one also acts at once (2 more).
        {"lasting only stored",
         {{"Attribute", "AbilityBonus"}, {"StrVal", "A_Range"}, {"Value", "2"}, {"Duration", "3"}},
         1,
         [](CPlayer& p) { EXPECT_FLOAT_EQ(p.GetAbilityValue("A_Range"), 2.0f); }},
        {"per turn stored and applied",
         {{"Attribute", "AbilityBonus"}, {"StrVal", "A_Range"}, {"Value", "2"}, {"Duration", "3"}, {"PerTurn", "1"}},
         1,
         [](CPlayer& p) { EXPECT_FLOAT_EQ(p.GetAbilityValue("A_Range"), 4.0f); }},
        {"treasury, any case", {{"Attribute", "treasury"}, {"Value", "25"}}, 0,
         [](CPlayer& p) { EXPECT_FLOAT_EQ(p.GetResourceAmount("Gold"), 25.0f); }},
        {"unlock spell", {{"Attribute", "UnlockSpell"}, {"StrVal", "Spell_Frost"}}, 0,
         [](CPlayer& p) { EXPECT_EQ(p.GetKnownSpells(), std::vector<std::string>{"Spell_Frost"}); }},
        {"unit action by name", {{"Attribute", "UnlockUnitAction"}, {"StrVal", "BuildRoad"}}, 0,
         [](CPlayer& p) { EXPECT_EQ(p.GetUnlockedUnitActions(), std::vector<int32_t>{3}); }},
        {"diplomacy ability", {{"Attribute", "UnlockDiplomacyWndAbility"}, {"StrVal", "ArrangeMarriages"}}, 0,
         [](CPlayer& p) { EXPECT_EQ(p.GetDiplomacyWndAbilities(), std::vector<int32_t>{2}); }},
        {"diplomacy resource, not an ability", {{"Attribute", "UnlockDiplomacyWndAbility"}, {"StrVal", "Gold"}}, 0,
         [](CPlayer& p) {
             // A failed ASSERT leaves only this lambda, which is enough to keep the next line from
             // reading an empty list.
             ASSERT_EQ(p.GetDiplomacyTradeResources().size(), 1u);
             EXPECT_STREQ(p.GetDiplomacyTradeResources()[0]->GetInternalName(), "Gold");
             EXPECT_TRUE(p.GetDiplomacyWndAbilities().empty());
         }},
        {"unknown diplomacy ability warns only", {{"Attribute", "UnlockDiplomacyWndAbility"}, {"StrVal", "Fly"}}, 0,
         [](CPlayer& p) { EXPECT_TRUE(p.GetDiplomacyWndAbilities().empty()); }},
        {"unit cap truncated", {{"Attribute", "LimitedUnitCap"}, {"StrVal", "Giant"}, {"Value", "2.9"}}, 0,
         [](CPlayer& p) { EXPECT_EQ(p.GetLimitedUnitCap("Giant"), 2); }},
        {"attack immunity", {{"Attribute", "UnitAttackImmunity"}, {"StrVal", "Wisp"}, {"Value", "1"}}, 0,
         [](CPlayer& p) { EXPECT_EQ(p.GetUnitAttackImmunities().at("Wisp"), 1); }},
        {"unlisted does nothing", {{"Attribute", "Glow"}, {"Value", "5"}}, 0,
         [](CPlayer& p) { EXPECT_FLOAT_EQ(p.GetResourceAmount("Gold"), 0.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand so that every row starts on a new world, the first included; the framework's
        // own TearDown closes the last one. Without this the 25 gold of the treasury row would
        // still be there when the last row expects 0.
        TearDown();
        SetUp();
        // Fetched after SetUp, since the player of the row before went with its world.
        CPlayer* player = m_World->GetPlayer(0);
        SmartPtr<COrvaneGameModifierInstance> instance = TestInstance(c.fields);
        m_World->ApplyGameModifier_Player(instance.Get(), player);
        EXPECT_EQ(player->GetNumTemporaryModifiers(), c.kept);
        c.check(*player);
    }
}

// "DamageAllUnits" takes the share of the current hit points of every
// unit of every player, truncated; "AllUnitsGainLevel" can aim at the wild
// creatures instead of the target player.
TEST_F(WorldPlayerModifiersTest, DamageAndLevelsReachTheRightUnits)
{
    CUnit* own = PlaceUnit(1, 0, 21);
    CUnit* other = PlaceUnit(2, 1, 10);
    CUnit* last = PlaceUnit(3, 1, 1);
    CUnit* wild = PlaceUnit(4, 2, 30);
    SmartPtr<COrvaneGameModifierInstance> plague = TestInstance({{"Attribute", "DamageAllUnits"}, {"Value", "50"}});
    // Player 0 is the target, yet player 1's units are hurt too. The share is truncated before it
    // is subtracted: 50 percent of 10 takes 5, while 50 percent of 1 is 0.5 and takes 0.
    m_World->ApplyGameModifier_Player(plague.Get(), m_World->GetPlayer(0));
    EXPECT_EQ(own->GetHitPoints(), 11) << "21 - trunc(10.5)";
    EXPECT_EQ(other->GetHitPoints(), 5);
    EXPECT_EQ(last->GetHitPoints(), 1) << "half of 1 truncates to nothing";

    // Levels are compared with their starting values, so the test does not depend on the level a
    // new unit has.
    const int32_t ownLevel = own->GetLevel();
    const int32_t wildLevel = wild->GetLevel();
    SmartPtr<COrvaneGameModifierInstance> rise =
        TestInstance({{"Attribute", "AllUnitsGainLevel"}, {"StrVal", "WildCreatures"}, {"Value", "2.7"}});
    // The target is still player 0, but the text sends the levels to the wild creatures' player.
    // 2.7 is truncated to 2, and player 0's own unit gains nothing.
    m_World->ApplyGameModifier_Player(rise.Get(), m_World->GetPlayer(0));
    EXPECT_EQ(own->GetLevel(), ownLevel);
    EXPECT_EQ(wild->GetLevel(), wildLevel + 2);
}

// "AllTrainedUnitsGainLevel" passes over champions; "AllRecruitedMonsters-
// GainLevel" reaches only the units of a type the player has a lair's
// allowance for, and the monsters to come start that much higher.
TEST_F(WorldPlayerModifiersTest, TrainedAndRecruitedUnitsGainLevels)
{
    CScopedAbilityTypes abilityTypes{"A_RecruitedMonsterBonusLevels"};
    SmartPtr<CUnitType> wyrm(new CUnitType());
    wyrm->SetKeepAlive(0);
    wyrm->SetInternalName("Wyrm", 1);
    CPlayer* player = m_World->GetPlayer(1);
    // This allowance is what makes a Wyrm count as a recruited monster of player 1. The units from
    // PlaceUnit have no type, so they cannot match it.
    player->AddLimitedUnitCap("Wyrm", 2);
    CUnit* trained = PlaceUnit(1, 1, 20);
    CUnit* foreign = PlaceUnit(2, 0, 20);
    auto* champion = new CChampion(1, nullptr, nullptr, nullptr);
    champion->SetKeepAlive(0);
    auto* monster = new CUnit(wyrm.Get(), nullptr, nullptr);
    int32_t id = 3;
    // The cast gives both list entries one type; with a CChampion pointer beside a CUnit pointer
    // the list's element type could not be deduced. Ids continue after the two placed units, 3 for
    // the champion and 4 for the monster.
    for (CUnit* unit : {static_cast<CUnit*>(champion), monster}) {
        unit->SetObjectID(id++);
        unit->SetOwner(1);
        // A champion lives on its references: the world's list frees it.
        if (unit != champion) {
            m_Units.emplace_back(unit);
        }
        m_World->AddUnit(unit);
    }
    // The order here fixes the indices used below: 0 trained, 1 foreign, 2 champion, 3 monster.
    auto levels = [&] {
        return std::vector<int32_t>{trained->GetLevel(), foreign->GetLevel(), champion->GetLevel(),
                                    monster->GetLevel()};
    };
    const std::vector<int32_t> start = levels();

    SmartPtr<COrvaneGameModifierInstance> drill =
        TestInstance({{"Attribute", "AllTrainedUnitsGainLevel"}, {"Value", "2.9"}});
    m_World->ApplyGameModifier_Player(drill.Get(), player);
    // 2.9 is truncated to 2. The monster gains as well, since it belongs to the player and is no
    // champion; the foreign unit and the champion stay as they were.
    EXPECT_EQ(levels(), (std::vector<int32_t>{start[0] + 2, start[1], start[2], start[3] + 2}));

    SmartPtr<COrvaneGameModifierInstance> feral =
        TestInstance({{"Attribute", "AllRecruitedMonstersGainLevel"}, {"Value", "1"}});
    m_World->ApplyGameModifier_Player(feral.Get(), player);
    // The levels add up: the monster has 2 from the drill and 1 from this modifier, 3 in all,
    // while the trained unit keeps its 2.
    EXPECT_EQ(levels(), (std::vector<int32_t>{start[0] + 2, start[1], start[2], start[3] + 3}));
    // The bonus for monsters still to come is stored as an ability of the player, separate from
    // the levels given to units already in the world.
    EXPECT_FLOAT_EQ(player->GetAbilityValue("A_RecruitedMonsterBonusLevels"), 1.0f);
}

// Taking back: an ability bonus of 2 lowers the ability by 2; what cannot
// be taken back stays.
TEST_F(WorldPlayerModifiersTest, CancelTakesBackOneTimeEffects)
{
    CPlayer* player = m_World->GetPlayer(0);
    SmartPtr<COrvaneGameModifierInstance> bonus =
        TestInstance({{"Attribute", "AbilityBonus"}, {"StrVal", "A_Range"}, {"Value", "2"}});
    SmartPtr<COrvaneGameModifierInstance> cap =
        TestInstance({{"Attribute", "LimitedUnitCap"}, {"StrVal", "Giant"}, {"Value", "3"}});
    SmartPtr<COrvaneGameModifierInstance> treasury = TestInstance({{"Attribute", "Treasury"}, {"Value", "10"}});
    // Each instance is applied and cancelled before the next. They touch different values of the
    // player (an ability, a unit cap, the gold), so one player serves for all three.
    for (COrvaneGameModifierInstance* instance : {bonus.Get(), cap.Get(), treasury.Get()}) {
        m_World->ApplyGameModifier_Player(instance, player);
        m_World->CancelGameModifier_Player(instance, player);
    }
    EXPECT_FLOAT_EQ(player->GetAbilityValue("A_Range"), 0.0f);
    EXPECT_EQ(player->GetLimitedUnitCap("Giant"), 0);
    EXPECT_FLOAT_EQ(player->GetResourceAmount("Gold"), 10.0f) << "the treasury is not taken back";
    // A missing instance or player must be tolerated. There is no result to compare, so these two
    // calls only have to return.
    m_World->CancelGameModifier_Player(nullptr, player);
    m_World->CancelGameModifier_Player(bonus.Get(), nullptr);
}

// The city dispatcher's own effects and the instances a city keeps.
TEST_F(WorldPlayerModifiersTest, CityEffects)
{
    CCity* city = MakeCity();
    CUnit* priest = PlaceUnit(1, 0, 20);

    // The payment follows those who really leave: 7 are asked for, 4 are there, so 2.5 x 4 = 10
    // gold is paid and not 17.5. It goes to player 0, the priest's owner, although the city
    // belongs to player 1.
    SmartPtr<COrvaneGameModifierInstance> sacrifice = TestInstance(
        {{"Attribute", "Sacrifice"}, {"Value", "-7"}, {"StrVal", "Gold"}, {"Multiplier", "2.5"}}, priest);
    EXPECT_EQ(m_World->ApplyGameModifier_City(sacrifice.Get(), city), 1);
    EXPECT_FLOAT_EQ(city->GetPopulation(), 0.0f) << "no more than the 4 inhabitants leave";
    EXPECT_FLOAT_EQ(m_World->GetPlayer(0)->GetResourceAmount("Gold"), 10.0f) << "2.5 x 4 to the caster's owner";
    EXPECT_EQ(city->GetNumModifierInstances(), 0);

    // The unit type does not exist, so nothing can be summoned; the Duration alone decides that
    // the instance is kept.
    SmartPtr<COrvaneGameModifierInstance> summon =
        TestInstance({{"Attribute", "SummonUnit"}, {"UnitClass", "NoSuchType"}, {"Duration", "2"}});
    m_World->ApplyGameModifier_City(summon.Get(), city);
    EXPECT_EQ(city->GetNumModifierInstances(), 1) << "a lasting summon stays on the city";
    // This one has no Duration and is kept all the same. The count reaches 2 because the summon
    // above is still on the city.
    SmartPtr<COrvaneGameModifierInstance> yield =
        TestInstance({{"Attribute", "AdjustResourceProduction"}, {"StrVal", "Metal"}, {"Value", "3"}});
    m_World->ApplyGameModifier_City(yield.Get(), city);
    EXPECT_EQ(city->GetNumModifierInstances(), 2) << "an unlisted effect stays on the city";

    SmartPtr<COrvaneGameModifierInstance> guardian =
        TestInstance({{"Attribute", "SummonRandomGuardian"}, {"Value", "7"}});
    m_World->ApplyGameModifier_City(guardian.Get(), city);
    EXPECT_EQ(guardian->PeekModifier()->StrVal, "") << "no guardian type rated 7: the draw ends, nothing chosen";
    // A null instance or city is answered with 0, where the sacrifice above returned 1.
    EXPECT_EQ(m_World->ApplyGameModifier_City(nullptr, city), 0);
    EXPECT_EQ(m_World->ApplyGameModifier_City(guardian.Get(), nullptr), 0);
}
// "UpdateSpawnRating" and "UpdateRecruitables" post the kind their
// "StrVal" names (any case); an unlisted text posts nothing.
TEST_F(WorldPlayerModifiersTest, SpawnRatingModifiersPostTheirKind)
{
    SetEventDispatchLimit(0);
    CGameEventCenter* center = GetGameEventCenter();
    ASSERT_NE(center, nullptr);
    center->SetMode(GAME_EVENTS_LOCAL, nullptr);
    // The world's own listener is unregistered and its pointer cleared before the recorder takes
    // over its role, so the events reach the recorder and not the listener it replaces.
    if (m_World->Listener != nullptr) {
        center->UnregisterListener(m_World->Listener->GetListenerID());
        m_World->Listener = nullptr;
    }
    std::vector<int32_t> codes;
    auto* recorder = new CSpawnRatingRecorder(codes);
    ASSERT_NE(center->RegisterListener(recorder), INVALID_LISTENER_ID);
    m_World->Listener = recorder;

    // The two attributes have separate lists of names: "Dragons" posts nothing as a spawn rating
    // but code 15 as recruitables. An empty vector means that no event is expected.
    const struct
    {
        const char* attribute;
        const char* text;
        std::vector<int32_t> posted;
    } cases[] = {
        {"UpdateSpawnRating", "shard", {11}},   {"UpdateSpawnRating", "GoodieHut", {3}},
        {"UpdateSpawnRating", "Dragons", {}},   {"UpdateRecruitables", "DRAGONS", {15}},
        {"UpdateRecruitables", "spiders", {4}}, {"UpdateRecruitables", "Wolves", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + c.text);
        // The recorder appends to this same vector, so codes left from the previous row would be
        // compared again.
        codes.clear();
        SmartPtr<COrvaneGameModifierInstance> instance =
            TestInstance({{"Attribute", c.attribute}, {"StrVal", c.text}});
        m_World->ApplyGameModifier_Player(instance.Get(), m_World->GetPlayer(0));
        // Applying the modifier only puts the event in the queue; the recorder hears of it when
        // the queue is processed, so the comparison has to come afterwards.
        center->ProcessQueue();
        EXPECT_EQ(codes, c.posted);
    }
}
} // namespace
