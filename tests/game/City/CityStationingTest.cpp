// Units stationed in a city of a live headless game: entering with an army,
// leaving again, and the stationing, army, disband, siege and battle events
// as the unit listener applies them.
#include "tests/game/Objects/ArmyTestWorld.h"

#include "engine/Core/Event.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitListener.h"
#include "tests/engine/Core/TestLog.h"

#include <string>
#include <vector>

namespace
{
class CityStationingTest : public CArmyTestWorld
{
protected:
    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        m_City = MakeCity(0, "Garrison");
        ASSERT_TRUE(m_City);
        m_Hub = HubGroup(*m_City);
        ASSERT_NE(m_Hub, nullptr);
        m_X = m_City->GetHubTileX() + 1;
        m_Y = m_City->GetHubTileY();
        ASSERT_EQ(m_City->CountStationedObjects(CCity::ANY_OWNER, false), 0);
    }
    void TearDown() override
    {
        m_City = nullptr;
        CArmyTestWorld::TearDown();
    }

    SmartPtr<CCity> m_City;
    CSelectableObject* m_Hub = nullptr;
    int32_t m_X = 0;
    int32_t m_Y = 0;
};
} // namespace

TEST_F(CityStationingTest, AnArmyEntersAsStationedUnitsEachAnnouncedAndLeavesOneByOne)
{
    m_World->GetPlayer(0)->AdjustAbility("A_MaxArmySize", -m_World->GetPlayer(0)->GetAbilityValue("A_MaxArmySize"));
    UnitRef leader = MakeUnit(0, m_X, m_Y);
    UnitRef first = MakeUnit(0, m_X, m_Y);
    UnitRef second = MakeUnit(0, m_X, m_Y);
    ASSERT_EQ(leader->AddArmyMember(first.Get(), 1), 1);
    ASSERT_EQ(leader->AddArmyMember(second.Get(), 1), 1);
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    DeliverEvents();
    const size_t queued = centre->GetQueuedCount();

    ASSERT_EQ(leader->EnterCity(m_City.Get()), 1);
    EXPECT_EQ(centre->GetQueuedCount() - queued, 3u) << "one \"Event_UnitEnterCity\" each";
    ASSERT_EQ(m_Hub->GetGroupedObjectCount(), 3u);
    // Members before their leader, last member first.
    SmartPtr<CBasicGameObject> lastIn;
    lastIn.Attach(m_Hub->GetGroupedObject(2));
    EXPECT_EQ(lastIn.Get(), leader.Get());
    for (CUnit* unit : {leader.Get(), first.Get(), second.Get()}) {
        EXPECT_TRUE(unit->IsInThisCity(m_City.Get()));
        EXPECT_FALSE(unit->IsRegistered());
        EXPECT_EQ(unit->GetArmy(), nullptr);
        EXPECT_EQ(unit->GetTileX(), m_City->GetHubTileX());
        EXPECT_TRUE(m_City->IsObjectStationed(unit->GetObjectID()));
    }
    EXPECT_EQ(leader->GetArmyMemberCount(), 0u);
    DeliverEvents();

    // Leaving: back on the map on the hub's tile, the city forgotten.
    m_City->UnstationUnit(first.Get());
    EXPECT_FALSE(first->IsInCity());
    EXPECT_TRUE(first->IsRegistered());
    EXPECT_EQ(m_Hub->GetGroupedObjectCount(), 2u);
    SmartPtr<CUnit> out;
    out.Attach(m_City->UnstationUnitAt(0));
    EXPECT_EQ(out.Get(), second.Get());
    EXPECT_EQ(m_City->UnstationUnitAt(5), nullptr);

    // A unit that is not stationed changes nothing.
    UnitRef stranger = MakeUnit(0, m_X, m_Y);
    m_City->UnstationUnit(stranger.Get());
    EXPECT_EQ(m_Hub->GetGroupedObjectCount(), 1u);
    EXPECT_TRUE(stranger->IsRegistered());

    // A stationed unit destroyed leaves the group too.
    leader->Destroy(1, 1);
    EXPECT_EQ(m_Hub->GetGroupedObjectCount(), 0u);
    EXPECT_FALSE(leader->IsInCity());
}

TEST_F(CityStationingTest, TheStationingEventStationsTheUnitWithinTheGarrisonLimit)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    const int32_t limit = defs->MaxStationedUnitCount;
    ASSERT_GT(limit, 1);

    // The order travels as an event and the listener stations the unit.
    UnitRef unit = MakeUnit(0, m_X, m_Y);
    ASSERT_NE(unit->GetListenerId(), 0u);
    ASSERT_EQ(unit->RequestStationInCity(m_City.Get()), 1);
    EXPECT_FALSE(unit->IsInCity()) << "nothing changes before delivery";
    DeliverEvents();
    EXPECT_TRUE(unit->IsInThisCity(m_City.Get()));
    EXPECT_EQ(m_City->CountStationedObjects(CCity::ANY_OWNER, true), 1);

    // Filled up to the limit: one more is refused and stays outside.
    std::vector<UnitRef> garrison;
    for (int32_t i = 1; i < limit; ++i) {
        garrison.push_back(MakeUnit(0, m_X, m_Y));
        ASSERT_EQ(garrison.back()->RequestStationInCity(m_City.Get()), 1);
    }
    DeliverEvents();
    ASSERT_EQ(m_City->CountStationedObjects(CCity::ANY_OWNER, true), limit);
    UnitRef late = MakeUnit(0, m_X, m_Y);
    CTestLog log;
    CEventData_StationUnitInCity record(m_City.Get());
    CEvent event(CEventData_StationUnitInCity::EVENT_NAME, &record);
    GetGameEventCenter()->DispatchToListener(late->GetListenerId(), event);
    EXPECT_EQ(event.GetResult(), CUnitListener::OUTCOME_REFUSED);
    EXPECT_FALSE(late->IsInCity());
    EXPECT_EQ(m_City->CountStationedObjects(CCity::ANY_OWNER, true), limit);
    EXPECT_NE(log.Read().find("CUnitListener::OnEvent() - Failed to station unit in city."), std::string::npos);

    // A city being removed is asked nothing.
    m_City->RemoveFromGame();
    EXPECT_EQ(late->RequestStationInCity(m_City.Get()), 0);
}

TEST_F(CityStationingTest, JoinDisbandSiegeAndBattleEventsReachTheUnit)
{
    // Joining goes through the leader choice: the champion that asks to
    // join the militia leads the army.
    UnitRef militia = MakeUnit(0, m_X, m_Y, "Militia", 5);
    UnitRef champion = MakeUnit(0, m_X, m_Y, "Human_Male", 2, true);
    ASSERT_EQ(champion->RequestJoinArmy(militia.Get(), 0), 1);
    DeliverEvents();
    EXPECT_EQ(militia->GetArmy(), champion.Get());
    EXPECT_EQ(champion->GetArmyMemberCount(), 1u);

    // Disbanding waits for the end of the delivery, then the troops go home.
    const uint32_t reserve = m_City->GetTroopReserve();
    UnitRef deserter = MakeUnit(0, m_X, m_Y);
    ASSERT_EQ(deserter->RequestDisband(0, 0), 1);
    DeliverEvents();
    EXPECT_TRUE(deserter->IsDestroyed());
    EXPECT_EQ(m_City->GetTroopReserve(), reserve + 4);

    // A siege needs a war; laying it a second time lifts it.
    SmartPtr<CCity> enemyCity = MakeCity(1, "Besieged");
    ASSERT_TRUE(enemyCity);
    UnitRef besieger = MakeUnit(0, enemyCity->GetHubTileX() + 1, enemyCity->GetHubTileY());
    ASSERT_EQ(besieger->RequestLaySiege(nullptr), 1);
    DeliverEvents();
    EXPECT_FALSE(enemyCity->IsUnderSiege()) << "not at war";
    ASSERT_EQ(m_World->GetPlayer(0)->RequestDeclareWarOn(1, 1), 1);
    DeliverEvents();
    ASSERT_TRUE(m_World->GetPlayer(0)->IsAtWarWith(1));
    ASSERT_EQ(besieger->RequestLaySiege(nullptr), 1);
    DeliverEvents();
    EXPECT_TRUE(enemyCity->IsUnderSiege());
    EXPECT_TRUE(besieger->IsBesieging());
    EXPECT_EQ(besieger->GetSiegeTarget(), enemyCity.Get());
    ASSERT_EQ(besieger->RequestLaySiege(nullptr), 1);
    DeliverEvents();
    EXPECT_FALSE(enemyCity->IsUnderSiege());
    EXPECT_FALSE(besieger->IsBesieging());
    EXPECT_EQ(besieger->GetSiegeTarget(), nullptr);

    // A battle: the attacker pays the step onto the defender's tile as this
    // machine prices it, whatever the record carries; the far stronger
    // defender holds.
    UnitRef attacker = MakeUnit(0, m_X, m_Y);
    UnitRef defender = MakeUnit(1, m_X, m_Y + 1);
    defender->SetStoredStat("UnitStat_Attack", 500.0f);
    defender->RefreshStats();
    const int32_t moves = attacker->CalculateMaxMoves();
    attacker->SetMovesLeft(moves);
    const int32_t cost = attacker->GetWorldTileMovementCost(defender->GetTileX(), defender->GetTileY());
    ASSERT_GT(cost, 0);
    ASSERT_EQ(attacker->RequestInitiateBattle(defender.Get(), nullptr, -1, -1, 0, "", 0), 1);
    RunBattleFrames();
    EXPECT_TRUE(attacker->IsDestroyed());
    EXPECT_FALSE(defender->IsDestroyed());
    EXPECT_EQ(attacker->GetMovesLeft(), std::max(0, moves - cost));
    EXPECT_EQ(attacker->RequestInitiateBattle(nullptr, nullptr, -1, -1, 0, "", 0), 0) << "nothing to fight";
}

namespace
{
std::vector<std::string> EquipmentNames(const CUnit& unit)
{
    std::vector<CGameItemType*> items;
    unit.GetEquippedItemTypes(items);
    std::vector<std::string> names;
    for (CGameItemType* item : items) {
        names.emplace_back(item->GetInternalName());
    }
    ReleaseAllAndClear(items);
    return names;
}
} // namespace

TEST_F(CityStationingTest, TheOwnerRefitsTheGuardiansWhoseTypeUpgradesItsEquipment)
{
    // Stripped bare first, so the refit shows in what each one carries.
    UnitRef guard = MakeUnit(0, m_X, m_Y, "Pikeman");
    UnitRef soldier = MakeUnit(0, m_X, m_Y, "Pikeman");
    UnitRef militiaGuard = MakeUnit(0, m_X, m_Y, "Militia");
    for (const UnitRef& unit : {guard, soldier, militiaGuard}) {
        ASSERT_EQ(unit->EnterCity(m_City.Get()), 1);
        unit->SetEquipment({});
    }
    guard->SetCityGuardian(1);
    militiaGuard->SetCityGuardian(1);

    std::vector<CGameItemType*> expected;
    guard->GetUnitType()->GetEquipmentForPlayer(expected, 0, nullptr);
    std::vector<std::string> expectedNames;
    for (CGameItemType* item : expected) {
        expectedNames.emplace_back(item->GetInternalName());
    }
    ReleaseAllAndClear(expected);
    ASSERT_FALSE(expectedNames.empty());

    m_World->GetPlayer(0)->RefreshStationedUnitEquipment();
    EXPECT_EQ(EquipmentNames(*guard), expectedNames);
    EXPECT_TRUE(EquipmentNames(*soldier).empty()) << "not a guardian";
    EXPECT_TRUE(EquipmentNames(*militiaGuard).empty()) << "its type has no upgrade rules";
}

TEST_F(CityStationingTest, ATechnologyThatOpensAnItemTypeRefitsTheGuardians)
{
    UnitRef guard = MakeUnit(0, m_X, m_Y, "Pikeman");
    ASSERT_EQ(guard->EnterCity(m_City.Get()), 1);
    guard->SetCityGuardian(1);
    guard->SetEquipment({});
    CPlayer* owner = m_World->GetPlayer(0);
    // No item type waits for this one.
    ASSERT_EQ(owner->OnTechnologyUnlocked("Tech_TownCharters", 0), 1);
    EXPECT_TRUE(EquipmentNames(*guard).empty());
    // This one opens a blade.
    ASSERT_EQ(owner->OnTechnologyUnlocked("Tech_RuneCarving", 0), 1);
    EXPECT_FALSE(EquipmentNames(*guard).empty());
}
