#include "game/AI/AIOpponent.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/Champion.h"
#include "game/Objects/RallyPoint.h"
#include "game/Objects/UnitListenerHook.h"
#include "tests/game/AI/AITestWorld.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using SpareInputs = CAIOpponent::SSpareDefenderInputs;

// What reached the units' listeners: "<unit id> to <x> <y>" for a
// destination, "<unit id> cancel", "<unit id> <command> <text>".
std::vector<std::string>& SeenOrders()
{
    static std::vector<std::string> seen;
    return seen;
}

class COrderRecorder : public CEventListener
{
public:
    COrderRecorder(const char* name, int32_t unitId) : CEventListener(name), m_UnitId(unitId) {}
    void OnEvent(CEvent& event) override
    {
        char line[160] = "";
        const CEventData* payload = event.GetPayload();
        if (const auto* move = dynamic_cast<const CEventData_SetDestination*>(payload)) {
            std::snprintf(line, sizeof(line), "%d to %d %d", m_UnitId, int(move->GetPosition().x / 100.0f),
                          int(move->GetPosition().y / 100.0f));
        } else if (const auto* leave = dynamic_cast<const CEventData_LeaveCitySetDestination*>(payload)) {
            std::snprintf(line, sizeof(line), "%d to %d %d", m_UnitId, int(leave->GetDestinationTile().m_X),
                          int(leave->GetDestinationTile().m_Y));
        } else if (dynamic_cast<const CEventData_CancelDestination*>(payload) != nullptr) {
            std::snprintf(line, sizeof(line), "%d cancel", m_UnitId);
        } else if (const auto* generic = dynamic_cast<const CEventData_GenericUnitMsg*>(payload)) {
            std::snprintf(line, sizeof(line), "%d %s %s", m_UnitId, generic->GetCommand().c_str(),
                          generic->GetText().c_str());
        } else {
            return;
        }
        SeenOrders().emplace_back(line);
    }

private:
    int32_t m_UnitId;
};

CEventListener* MakeOrderRecorder(const char* name, CUnit* unit)
{
    return new COrderRecorder(name, unit != nullptr ? unit->GetObjectID() : -1);
}

// The world of AITestWorld with fighters whose power follows their hit
// points (about 0.3 a point), a listener on each unit that records its
// orders, and player 1 a major faction (so player 0 is at war with one).
class AIUnitOrders : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        SeenOrders().clear();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        const std::string xml =
            "<Defs><UnitStatType InternalName='UnitStat_HitPoints'><DisplayName>HP</DisplayName></UnitStatType>"
            "<UnitStatType InternalName='UnitStat_Attack'><DisplayName>Attack</DisplayName>"
            "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat></UnitStatType>"
            "<UnitType InternalName='Soldier'><DisplayName>Soldier</DisplayName>"
            "<LevelMilestone InternalName='Level1'><Level>1</Level></LevelMilestone></UnitType></Defs>";
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "orders.xml", nullptr, nullptr, 0), S_OK);
        // The game's own abilities: the difficulty's gifts must be there.
        const std::string abilities = ReadDataFile("AbilityBonuses.xml");
        ASSERT_EQ(GenericLoadXMLBuffer(abilities.data(), abilities.size(), "AbilityBonuses.xml", nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        m_Soldier.Attach(FindUnitTypeByName("Soldier"));
        ASSERT_TRUE(m_Soldier);
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        SetUnitListenerMaker(&MakeOrderRecorder);
        CFactionConfig* faction = new CFactionConfig();   // the player's reference alone keeps it
        faction->SetKeepAlive(0);
        faction->AddRef();
        faction->SetFactionKind(CFactionConfig::KIND_STANDARD);
        m_World->GetPlayer(1)->SetFaction(faction, 0);
        faction->Release();
    }

    void TearDown() override
    {
        // A stationed unit and its city hold each other: let go first.
        for (CCity* city : m_Garrisoned) {
            SmartPtr<CImprovement> hub;
            hub.Attach(city->GetCityHub());
            while (hub && hub->GetGroupedCount() > 0) {
                hub->RemoveGroupedObject(0);
            }
        }
        for (CUnit* unit : m_Stationed) {
            unit->SetCity(nullptr);
        }
        m_World->Clear();
        m_Soldier = SmartPtr<CUnitType>();
        m_Level = SmartPtr<CAIDifficultyLevel>();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        UninstallGameDefinitionSeams();
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        SetDataDefFactory(m_PreviousFactory);
        AITestWorld::TearDown();
    }

    // A soldier of the owner on the tile with the hit points, its orders recorded.
    CUnit* PlaceFighter(int32_t owner, int32_t id, int32_t x, int32_t y, int32_t hitPoints)
    {
        CUnit* unit = PlaceMadeUnit(new CUnit(m_Soldier.Get(), nullptr, nullptr), owner, id, x, y);
        unit->SetSectorMapper(m_Mapper);
        unit->SetStoredStat("UnitStat_Attack", 5.0f);
        unit->SetStoredStat("UnitStat_HitPoints", float(hitPoints));
        unit->SetMaxHitPoints(unit->GetHitPointsStat());
        unit->SetHitPoints(unit->GetHitPointsStat());
        EXPECT_EQ(unit->CreateListener(), 1);
        return unit;
    }

    // A fighter leading members more fighters (ids id + 1 ...) on its tile.
    CUnit* PlaceArmy(int32_t owner, int32_t id, int32_t x, int32_t y, int32_t members)
    {
        CUnit* leader = PlaceFighter(owner, id, x, y, 100);
        for (int32_t i = 1; i <= members; ++i) {
            EXPECT_EQ(leader->AddArmyMember(PlaceFighter(owner, id + i, x, y, 100), 1), 1);
        }
        return leader;
    }

    // The unit stands in the city and counts towards its defence.
    void Station(CUnit* unit, CCity* city)
    {
        unit->SetCity(city);
        SmartPtr<CImprovement> hub;
        hub.Attach(city->GetCityHub());
        ASSERT_EQ(hub->AddToGroup(unit), 1);
        m_Stationed.push_back(unit);
        m_Garrisoned.push_back(city);
    }

    void AddRallyPoint(int32_t x, int32_t y)
    {
        SmartPtr<CRallyPoint> point;
        point.Attach(Self().GetOrCreateRallyPoint(x, y, 0, CAIFaction::RALLY_POINT_KIND));
        ASSERT_TRUE(point);
    }

    // The orders posted since the last call, delivered.
    static std::vector<std::string> DeliverOrders()
    {
        GetGameEventCenter()->ProcessQueue();
        std::vector<std::string> seen = SeenOrders();
        SeenOrders().clear();
        return seen;
    }

    static bool Contains(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Player 0 plays at a level of this intelligence factor.
    void SetIntelligenceFactor(const char* factor)
    {
        m_Level = SmartPtr<CAIDifficultyLevel>(new CAIDifficultyLevel());
        m_Level->SetKeepAlive(0);
        ASSERT_EQ(m_Level->SetField("AIIntelligenceFactor", factor), 1);
        Self().SetDifficultyLevel(m_Level.Get());
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
    SmartPtr<CUnitType> m_Soldier;
    SmartPtr<CAIDifficultyLevel> m_Level;
    std::vector<CUnit*> m_Stationed;    // borrowed: the world holds them
    std::vector<CCity*> m_Garrisoned;   // borrowed: the world holds them
};
} // namespace

// The defenders a city keeps: by its level and the turn (at most 6), one
// more at war with a major faction, two more under a wide threat, then one
// less for each calm sign, each taken once. The last rows used to repeat
// the calm signs for ever while one of them was missing.
TEST(AIUnitOrdersFigures, DefendersNeededByLevelTurnWarAndThreats)
{
    struct SCase { const char* name; int32_t level; int32_t turn; bool war; int32_t wide; int32_t near; int32_t far; int32_t need; };
    const SCase cases[] = {
        {"level 0 at peace, no threat", 0, 10, false, 0, 0, 0, 0},
        {"level 4 early, calm", 4, 10, false, 0, 0, 0, 0},
        {"level 4 early, enemies within 16", 4, 10, false, 0, 7, 0, 1},
        {"level 1 mid-game rounds down", 1, 60, false, 0, 9, 9, 0},
        {"level 9 late is capped at 6", 9, 600, false, 0, 3, 3, 5},
        {"at war under a wide threat, no calm sign", 4, 200, true, 5, 10, 10, 8},
        {"wide threat of monsters only", 4, 200, false, 5, 10, 0, 6},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpareInputs in;
        in.level = c.level;
        in.turn = c.turn;
        in.atWarWithMajor = c.war;
        in.wideThreat = c.wide;
        in.threatWithin16 = c.near;
        in.threatWithin32 = c.far;
        EXPECT_EQ(CAIOpponent::CountDefendersNeeded(in), c.need);
    }
}

// A level-0 city at peace with no threat before turn 50 keeps its lone
// defender whatever its power and population; a second strong defender may
// go, never below the count the city needs.
TEST(AIUnitOrdersFigures, SpareDefenderOnlyWithDefenceToSpare)
{
    for (int32_t turn : {1, 49}) {
        for (int32_t power : {0, 10, 5000}) {
            for (float population : {0.0f, 3000.0f}) {
                SpareInputs in;
                in.turn = turn;
                in.stationed = 1;
                in.defence = power;
                in.unitPower = power;
                in.population = population;
                EXPECT_FALSE(CAIOpponent::MaySpareDefender(in)) << turn << " " << power << " " << population;
            }
        }
    }
    struct SCase { const char* name; int32_t stationed; int32_t defence; int32_t wide; bool spared; };
    const SCase cases[] = {
        {"a strong second defender stays behind", 2, 100, 0, true},
        {"barely above (25)^0.9 = 18.1", 2, 29, 0, true},
        {"barely below", 2, 28, 0, false},
        {"the wide threat is added to what stays", 2, 100, 95, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpareInputs in;
        in.turn = 10;
        in.stationed = c.stationed;
        in.defence = c.defence;
        in.unitPower = 10;
        in.wideThreat = c.wide;
        in.threatWithin16 = c.wide;
        in.threatWithin32 = c.wide;
        EXPECT_EQ(CAIOpponent::MaySpareDefender(in), c.spared);
    }
    SpareInputs tooFew;
    tooFew.level = 4;
    tooFew.turn = 200;
    tooFew.atWarWithMajor = true;
    tooFew.wideThreat = 1;
    tooFew.threatWithin16 = 1;
    tooFew.threatWithin32 = 1;
    tooFew.stationed = 7;
    tooFew.defence = 100000;
    EXPECT_FALSE(CAIOpponent::MaySpareDefender(tooFew)) << "8 needed, 7 stationed";
}

TEST(AIUnitOrdersFigures, DifficultyAbilitiesByIntelligence)
{
    using List = std::vector<std::string>;
    struct SCase { const char* name; int32_t g; bool champion; bool blood; bool muscle; List abilities; };
    const List hardest = {"Bloodthirsty_Level", "Muscle", "Ironskin", "Rage_Level", "ShadowStrike1"};
    List hardestChampion = hardest;
    hardestChampion.insert(hardestChampion.end(), {"Strength", "Tough"});
    const SCase cases[] = {
        {"g 10 gives nothing", 10, false, false, false, {}},
        {"g 11 muscle", 11, false, false, false, {"Muscle"}},
        {"g 11 with muscle already", 11, false, false, true, {}},
        {"g 16 three", 16, false, false, true, {"Bloodthirsty_Level", "Muscle", "Ironskin"}},
        {"g 16 with the marker already", 16, false, true, false, {}},
        {"g 51 unit", 51, false, false, false, hardest},
        {"g 51 champion", 51, true, false, false, hardestChampion},
        {"g 51 with the marker already", 51, true, true, true, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        List got;
        for (const char* name : CAIOpponent::ChooseDifficultyAbilities(c.g, c.champion, c.blood, c.muscle)) {
            got.emplace_back(name);
        }
        EXPECT_EQ(got, c.abilities);
    }
}

// Undefended cities at war come first (the score would divide by 0), the
// nearest of them; else the defended one scoring best; never one at peace.
TEST_F(AIUnitOrders, AttackableCityPrefersTheUndefended)
{
    CUnit* attacker = PlaceFighter(0, 1, 2, 2, 1000);
    CCity* defended = PlaceCity(10, 1, 4, 2);
    CUnit* guard = PlaceFighter(1, 20, 4, 2, 100);
    Station(guard, defended);
    ASSERT_GT(defended->UpdateDefenseStrength(), 0);
    PlaceCity(11, 1, 9, 2);
    PlaceCity(12, 1, 8, 2);
    PlaceCity(13, 2, 3, 3);   // at peace
    struct SCase { const char* name; int32_t maxDistance; float maxRatio; int32_t city; };
    const SCase cases[] = {
        {"the nearest undefended", 10, 1.0f, 12},
        {"the undefended out of reach", 4, 1.0f, 10},
        {"the defended too strong", 4, 0.0f, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCity> city;
        city.Attach(Self().FindAttackableCity(attacker, c.maxRatio, c.maxDistance));
        EXPECT_EQ(city ? city->GetCityID() : -1, c.city);
    }
}

// More than three units on a rally point make its armies a group (the last
// empty one, with no group near; lone units and champions stay out); a group
// that has shrunk below 3 lets go of its members away
// from rally points and keeps those on one.
TEST_F(AIUnitOrders, ArmyGroupsGatherOnRallyPointsAndPartWhenSmall)
{
    AddRallyPoint(3, 3);
    std::vector<CUnit*> armies = {PlaceArmy(0, 100, 3, 3, 2)};
    Self().OrganizeArmyGroups();
    EXPECT_FALSE(armies[0]->IsInArmyGroup()) << "three units stand there";
    armies.push_back(PlaceArmy(0, 110, 3, 3, 1));
    armies.push_back(PlaceArmy(0, 120, 3, 3, 1));
    CUnit* lone = PlaceFighter(0, 200, 3, 3, 100);
    CChampion* champion = PlaceMadeUnit(new CChampion(1, m_Soldier.Get(), nullptr, nullptr), 0, 210, 3, 3);
    Self().OrganizeArmyGroups();
    for (CUnit* army : armies) {
        EXPECT_EQ(army->GetArmyGroupIndex(), 9);
    }
    EXPECT_FALSE(lone->IsInArmyGroup()) << "not an army";
    EXPECT_FALSE(champion->IsInArmyGroup());
    EXPECT_EQ(Self().GetArmyGroupSize(9), 3);
    EXPECT_EQ(Self().GroupPower(9), int32_t(armies[0]->GetPowerRatingUpdated(1) + armies[1]->GetPowerRatingUpdated(1) +
                                            armies[2]->GetPowerRatingUpdated(1)));

    // Shrunk to 2: the one away leaves, the one on the rally point stays.
    Self().LeaveArmyGroup(armies[2]);
    CUnit* away = armies[1];
    away->SetPosition(8.0f * 100.0f + 50.0f, 8.0f * 100.0f + 50.0f, 0.0f);
    Self().OrderGroupedUnit(away);
    Self().OrderGroupedUnit(armies[0]);
    EXPECT_FALSE(away->IsInArmyGroup());
    EXPECT_EQ(armies[0]->GetArmyGroupIndex(), 9);
    EXPECT_EQ(Self().GetArmyGroupMembers(9), std::vector<int32_t>{armies[0]->GetObjectID()});
}

// End to end: four armies meet on a rally point, form a group and, at war
// with a major faction, march on the weaker enemy city with the group's
// strength; the city at peace nearer by is left alone.
TEST_F(AIUnitOrders, GroupFormedAtRallyPointMarchesOnWeakerCityAtWar)
{
    AddRallyPoint(3, 3);
    std::vector<CUnit*> armies;
    for (int32_t i = 0; i < 4; ++i) {
        armies.push_back(PlaceArmy(0, 100 + 10 * i, 3, 3, 2));
    }
    CCity* target = PlaceCity(10, 1, 14, 14);
    target->SetCityName("Thornwick");
    CUnit* guard = PlaceFighter(1, 50, 14, 14, 400);
    Station(guard, target);
    const int32_t defence = target->UpdateDefenseStrength();
    ASSERT_GT(defence, armies[0]->GetPowerRatingUpdated(1)) << "too strong for one army alone";
    PlaceCity(11, 2, 6, 6);
    ASSERT_TRUE(Self().IsAtWarWithAnyMajorFaction());
    Self().TakeDecisionNotes();

    Self().OrderUnits();
    const std::vector<std::string> orders = DeliverOrders();
    for (CUnit* army : armies) {
        SCOPED_TRACE(army->GetObjectID());
        EXPECT_TRUE(army->IsInArmyGroup());
        EXPECT_TRUE(Contains(orders, std::to_string(army->GetObjectID()) + " to 14 14"));
        EXPECT_EQ(army->GetAIGoal(), CAIOpponent::ORDER_ATTACK_CITY);
        EXPECT_EQ(army->GetAITargetCityId(), 10);
    }
    const std::vector<std::string> notes = Self().TakeDecisionNotes();
    EXPECT_TRUE(Contains(notes, "Army of 2 attacks Thornwick"));
}

// The groups and the units' order states and targets come back from the
// record of a later version; a cut record fails whole.
TEST_F(AIUnitOrders, OrderRecordRoundTrips)
{
    CUnit* army = PlaceArmy(0, 100, 3, 3, 1);
    CUnit* enemy = PlaceFighter(1, 50, 6, 6, 100);
    Self().JoinArmyGroup(army, 4);
    army->SetAIGoal(CAIOpponent::ORDER_ATTACK_UNIT);
    army->SetAITargetUnitId(enemy->GetObjectID());

    constexpr int32_t version = CAIOpponent::VERSION_AI_ARMY_GROUPS;
    CSaveArchive out("orders", version, 1, 1);
    Self().WriteOrderRecord(&out);
    const uint8_t* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(out.GetBuffer(&data, &length), 1);
    CAIOpponent::SOrderRecord record;
    CSaveArchive in("orders", version, 1, 0);
    ASSERT_EQ(in.OpenFromMemory(data, length, 0, 1), 1);
    ASSERT_EQ(CAIOpponent::ReadOrderRecord(&in, record), 1);

    Self().LeaveArmyGroup(army);
    army->SetAIGoal(0);
    army->SetAITargetUnitId(-1);
    Self().ApplyOrderRecord(record);
    EXPECT_EQ(army->GetArmyGroupIndex(), 4);
    EXPECT_EQ(Self().GetArmyGroupMembers(4), std::vector<int32_t>{army->GetObjectID()});
    EXPECT_EQ(army->GetAIGoal(), CAIOpponent::ORDER_ATTACK_UNIT);
    EXPECT_EQ(army->GetAITargetUnitId(), enemy->GetObjectID());
    EXPECT_EQ(enemy->GetAITargetedById(), army->GetObjectID());

    CSaveArchive shortIn("orders", version, 1, 0);
    ASSERT_EQ(shortIn.OpenFromMemory(data, length - 2, 0, 1), 1);
    EXPECT_EQ(CAIOpponent::ReadOrderRecord(&shortIn, record), 0);
    EXPECT_TRUE(record.groups.empty());
}

// At the hardest level a champion's gifts are posted, every one is in the
// game's data and, once applied, the markers the level looks for are held
// (each gift that would replace another stands in an ability bonus of its
// own), so the next turn posts none again.
TEST_F(AIUnitOrders, DifficultyGiftsArePostedOnceAndAllHeld)
{
    SetIntelligenceFactor("5.5");
    CChampion* champion = PlaceMadeUnit(new CChampion(1, m_Soldier.Get(), nullptr, nullptr), 0, 30, 3, 3);
    ASSERT_EQ(champion->CreateListener(), 1);
    std::array<int32_t, CAIOpponent::ROLE_COUNT> counts{};
    Self().OrderOwnUnit(champion, counts);
    std::vector<std::string> perks;
    for (const std::string& line : DeliverOrders()) {
        if (line.rfind("30 ApplyUnitPerk ", 0) == 0) {
            perks.push_back(line.substr(17));
        }
    }
    const std::vector<std::string> gifts = {"Bloodthirsty_Level", "Muscle",   "Ironskin", "Rage_Level",
                                            "ShadowStrike1",      "Strength", "Tough"};
    EXPECT_EQ(perks, gifts);
    // As the unit's listener applies them on the game thread, in order.
    for (const std::string& gift : perks) {
        EXPECT_EQ(champion->AddAbilityBonusOptionByName(gift.c_str()), 1) << gift;
    }
    for (const std::string& gift : gifts) {
        EXPECT_TRUE(champion->HasAbilityBonusOption(gift.c_str())) << gift;
    }
    Self().OrderOwnUnit(champion, counts);
    for (const std::string& line : DeliverOrders()) {
        EXPECT_EQ(line.find("ApplyUnitPerk"), std::string::npos) << line;
    }
}

// A sovereign that took "Muscle" as a start bonus is not asked to take it
// again with the middle level's gifts: its listener would refuse it.
TEST_F(AIUnitOrders, DifficultyGiftAlreadyHeldIsNotAskedFor)
{
    SetIntelligenceFactor("1.6");
    CChampion* sovereign = PlaceMadeUnit(new CChampion(0, m_Soldier.Get(), nullptr, nullptr), 0, 40, 3, 3);
    ASSERT_EQ(sovereign->CreateListener(), 1);
    ASSERT_EQ(sovereign->AddAbilityBonusOptionByName("Muscle"), 1);
    std::array<int32_t, CAIOpponent::ROLE_COUNT> counts{};
    Self().OrderOwnUnit(sovereign, counts);
    std::vector<std::string> perks;
    for (const std::string& line : DeliverOrders()) {
        if (line.rfind("40 ApplyUnitPerk ", 0) == 0) {
            perks.push_back(line.substr(17));
        }
    }
    EXPECT_EQ(perks, (std::vector<std::string>{"Bloodthirsty_Level", "Ironskin"}));
}

// A wounded sovereign asks for 2 hit points back each time it is ordered;
// one at full health asks for none.
TEST_F(AIUnitOrders, WoundedSovereignRegainsTwoHitPoints)
{
    CChampion* sovereign = PlaceMadeUnit(new CChampion(0, m_Soldier.Get(), nullptr, nullptr), 0, 40, 3, 3);
    ASSERT_TRUE(sovereign->IsSovereign());
    sovereign->SetMaxHitPoints(50);
    ASSERT_EQ(sovereign->CreateListener(), 1);
    std::array<int32_t, CAIOpponent::ROLE_COUNT> counts{};
    for (const int32_t hitPoints : {30, 50}) {
        SCOPED_TRACE(hitPoints);
        sovereign->SetHitPoints(hitPoints);
        Self().OrderOwnUnit(sovereign, counts);
        const std::vector<std::string> orders = DeliverOrders();
        const auto regains = std::count_if(orders.begin(), orders.end(), [](const std::string& line) {
            return line.find("RegainHitPoints") != std::string::npos;
        });
        EXPECT_EQ(regains, hitPoints < 50 ? 1 : 0);
    }
}

// The gifts already posted travel with the order record: a loaded game
// does not post them again (a gift still on its way would be given twice),
// while a record without them would.
TEST_F(AIUnitOrders, PostedGiftsTravelWithTheOrderRecord)
{
    SetIntelligenceFactor("5.5");
    CChampion* champion = PlaceMadeUnit(new CChampion(1, m_Soldier.Get(), nullptr, nullptr), 0, 30, 3, 3);
    ASSERT_EQ(champion->CreateListener(), 1);
    std::array<int32_t, CAIOpponent::ROLE_COUNT> counts{};
    Self().OrderOwnUnit(champion, counts);
    DeliverOrders();   // posted, never applied: the gifts are still on their way

    CSaveArchive out("orders", CAIOpponent::VERSION_AI_GIFT_LEVELS, 1, 1);
    Self().WriteOrderRecord(&out);
    const uint8_t* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(out.GetBuffer(&data, &length), 1);
    CAIOpponent::SOrderRecord record;
    CSaveArchive in("orders", CAIOpponent::VERSION_AI_GIFT_LEVELS, 1, 0);
    ASSERT_EQ(in.OpenFromMemory(data, length, 0, 1), 1);
    ASSERT_EQ(CAIOpponent::ReadOrderRecord(&in, record), 1);

    auto postedPerks = [&] {
        int32_t perks = 0;
        for (const std::string& line : DeliverOrders()) {
            perks += line.find("ApplyUnitPerk") != std::string::npos ? 1 : 0;
        }
        return perks;
    };
    Self().ApplyOrderRecord(CAIOpponent::SOrderRecord());
    Self().OrderOwnUnit(champion, counts);
    EXPECT_GT(postedPerks(), 0) << "without the record the gifts go out again";
    Self().ApplyOrderRecord(record);
    Self().OrderOwnUnit(champion, counts);
    EXPECT_EQ(postedPerks(), 0);
}

// A destination is kept only where the unit may go to fight: no city or
// unit of a player at peace, no city or unit stronger than it (a player
// without a sovereign measures a unit against the one that would go).
TEST_F(AIUnitOrders, DestinationAcceptableOnlyForAWinnableFightAtWar)
{
    CUnit* unit = PlaceFighter(0, 1, 2, 2, 1000);
    PlaceCity(10, 2, 5, 2);   // at peace
    PlaceCity(11, 1, 7, 2);   // at war, undefended
    CCity* walled = PlaceCity(12, 1, 9, 2);
    CUnit* guard = PlaceFighter(1, 20, 9, 2, 5000);
    Station(guard, walled);
    ASSERT_GT(walled->UpdateDefenseStrength(), unit->GetPowerRating());
    PlaceFighter(2, 21, 2, 6, 10);     // at peace
    PlaceFighter(1, 22, 4, 6, 10);     // at war, weak
    PlaceFighter(1, 23, 6, 6, 5000);   // at war, strong
    struct SCase { const char* name; int32_t x; int32_t y; int32_t acceptable; };
    const SCase cases[] = {
        {"open land", 3, 3, 1},
        {"a city at peace", 5, 2, 0},
        {"an undefended city at war", 7, 2, 1},
        {"a city stronger than the unit", 9, 2, 0},
        {"a unit at peace", 2, 6, 0},
        {"a weaker unit at war", 4, 6, 1},
        {"a stronger unit at war", 6, 6, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Self().IsDestinationAcceptable(unit, c.x, c.y), c.acceptable);
    }
}
