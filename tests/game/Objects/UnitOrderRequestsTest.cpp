/*
 * Checks what a unit's order methods put on the event queue, by reading the events and not by
 * playing the orders out. The fixture installs a maker whose listener turns each delivered event
 * into a line of text. A test calls a request, Deliver runs the queue, and the collected lines are
 * compared with the expected ones. The recorder only writes text and acts on no order, so one unit
 * can serve a whole table of cases. CreateListener has to come after the maker is set and before
 * the first request, otherwise nothing is queued.
 */
#include "game/Objects/Unit.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/GameItem.h"
#include "game/World/IGameContext.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Objects/UnitListenerHook.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int32_t ORDERS_UNIT_ID = 42;

// What reached the unit's listener: the event's name and its record's
// fields, in a line.
std::vector<std::string>& SeenOrders()
{
    // The maker is a plain function pointer and cannot reach the fixture, so listener and tests
    // meet in this one static list. It outlives each test and has to be emptied between them.
    static std::vector<std::string> seen;
    return seen;
}

// Finds the record's real type by trying one cast after another, then prints the fields the tests
// compare. A new record type needs a branch here before its fields can be checked.
std::string DescribeOrder(const CEvent& event)
{
    const CEventData* payload = event.GetPayload();
    char line[256] = "";
    if (const auto* generic = dynamic_cast<const CEventData_GenericUnitMsg*>(payload)) {
        const SVector3& p = generic->GetPosition();
        std::snprintf(line, sizeof(line), "generic %s|%s|%d|%g,%g,%g|%d|%d", generic->GetCommand().c_str(),
                      generic->GetText().c_str(), generic->GetValue(), double(p.x), double(p.y), double(p.z),
                      generic->GetOptionA(), generic->GetOptionB());
    }
    else if (const auto* move = dynamic_cast<const CEventData_SetDestination*>(payload)) {
        // Prints the refund flag as well, so a plain move order for tile 6,5 reads "destination
        // 650,550 target -1 refund 0".
        std::snprintf(line, sizeof(line), "destination %g,%g target %d refund %d", double(move->GetPosition().x),
                      double(move->GetPosition().y), move->GetTargetID(), move->GetOptionB());
    }
    else if (const auto* leave = dynamic_cast<const CEventData_LeaveCitySetDestination*>(payload)) {
        std::snprintf(line, sizeof(line), "leave city to %d,%d target %d exit %d,%d", leave->GetDestinationTile().m_X,
                      leave->GetDestinationTile().m_Y, leave->GetTargetID(), leave->GetExitTile().m_X,
                      leave->GetExitTile().m_Y);
    }
    else if (const auto* cancel = dynamic_cast<const CEventData_CancelDestination*>(payload)) {
        // The second option is not printed, so a change to it would pass unnoticed by the cancel
        // case.
        std::snprintf(line, sizeof(line), "cancel %d last %d", cancel->GetFirstOption(), cancel->GetThirdOption());
    }
    else if (const auto* tile = dynamic_cast<const CEventData_MoveToTile*>(payload)) {
        std::snprintf(line, sizeof(line), "tile %d,%d", tile->GetTileX(), tile->GetTileY());
    }
    else if (const auto* enter = dynamic_cast<const CEventData_UnitEnterCity*>(payload)) {
        std::snprintf(line, sizeof(line), "enter %d city %d", enter->GetUnitID(), enter->GetCityID());
    }
    else if (const auto* trade = dynamic_cast<const CEventData_TradeItemToUnit*>(payload)) {
        (void)trade;
        // No case expects this line. It would show up as a mismatch if the trade request with a
        // null item did post.
        std::snprintf(line, sizeof(line), "trade");
    }
    else if (const auto* equip = dynamic_cast<const CEventData_EquipItem*>(payload)) {
        std::snprintf(line, sizeof(line), "equip %d item %d", equip->GetField(0), equip->GetField(1));
    }
    else if (payload != nullptr) {
        // Record types without a branch above still leave a trace, so the networked test can count
        // them.
        std::snprintf(line, sizeof(line), "record");
    }
    // An event without a record gives an empty string, which is still pushed to the list and so
    // still fails a comparison with an empty one.
    return line;
}

class CRecordingOrdersListener : public CEventListener
{
public:
    using CEventListener::CEventListener;
    // The event is put into words during delivery, so the tests keep text and no pointer to an
    // event or its record.
    void OnEvent(CEvent& event) override { SeenOrders().push_back(DescribeOrder(event)); }
};

CEventListener* MakeRecordingOrdersListener(const char* name, CUnit*)
{
    return new CRecordingOrdersListener(name);
}

// A networked game; the host flag tells which side this machine plays.
class COrdersNetworkedContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return GAME_NETWORKED; }
    bool IsHost() const override { return m_Host; }
    bool m_Host = true;
};

class UnitOrderRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Lines left by an earlier test would otherwise appear in the first Deliver of this one.
        SeenOrders().clear();
        // Tiles are 100 units wide, so the centre of tile 6,5 is 6*100+50 = 650 by 5*100+50 = 550,
        // the numbers the cases expect.
        ASSERT_EQ(m_Mapper.Initialize(100, 100, 8, 8, 1, 1), S_OK);
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        // Has to precede CreateListener. The unit has no listener at the end of SetUp; each test
        // creates it when it needs it.
        SetUnitListenerMaker(&MakeRecordingOrdersListener);
        m_Unit.reset(new CUnit(nullptr, nullptr, nullptr));
        m_Unit->SetOwner(0);
        m_Unit->SetSectorMapper(&m_Mapper);
        m_Unit->SetTilePosition(2, 3, 0.0f, 0.0f, false);
        m_Unit->SetObjectID(ORDERS_UNIT_ID);
    }

    void TearDown() override
    {
        // The networked test's context is a local of its body and is gone by now, so the pointer
        // is dropped before anything else is torn down.
        SetGameContext(nullptr);
        // The unit goes while the event centre still exists, in the reverse of the order in SetUp.
        m_Unit.reset();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
    }

    // The orders delivered on the next tick.
    std::vector<std::string> Deliver()
    {
        // Runs OnEvent for what is queued, which fills the shared list; the list is then copied
        // and emptied so the next case starts from nothing.
        GetGameEventCenter()->ProcessQueue();
        std::vector<std::string> seen = SeenOrders();
        SeenOrders().clear();
        return seen;
    }

    // Declared before the unit, which holds its address, so it is destroyed after it.
    CSectorMapper m_Mapper;
    UnitPtr<CUnit> m_Unit;
};
} // namespace

// Each request posts one event to the unit's own listener with the fields
// the order needs; requests without their object post nothing.
TEST_F(UnitOrderRequestsTest, RequestsPostTheirRecordsToTheUnitsListener)
{
    ASSERT_EQ(m_Unit->CreateListener(), 1);
    SmartPtr<CGameItem> item(new CGameItem(nullptr));
    item->SetKeepAlive(0);
    item->SetItemID(77);
    // Never given a tile or an id, hence the expected centre of tile 0,0 (50,50) and target -1.
    UnitPtr<CUnit> receiver(new CUnit(nullptr, nullptr, nullptr));
    struct SCase
    {
        const char* name;
        // Captures by reference and runs in the loop below, so item and receiver have to outlive
        // the table.
        std::function<void()> request;
        std::vector<std::string> seen;
    };
    // A generic line reads command, text, value, position, option A, option B. In the purchase
    // case the 3 lands in option A while the value stays -1.
    const SCase cases[] = {
        {"move order to a tile centre", [&] { m_Unit->RequestSetDestination(6, 5, nullptr, 0); },
         {"destination 650,550 target -1 refund 0"}},
        {"move order after a unit", [&] { m_Unit->RequestSetDestinationToObject(receiver.get()); },
         {"destination 50,50 target -1 refund 0"}},
        {"move order to a point, refund asked",
         [&] { m_Unit->RequestSetDestinationToPosition(SVector3(612.0f, 540.0f, 0.0f), nullptr, 1); },
         {"destination 612,540 target -1 refund 1"}},
        {"cancel carries the first and last word", [&] { m_Unit->RequestCancelDestination(1, 0, 1, 5); },
         {"cancel 1 last 5"}},
        {"step to a tile", [&] { m_Unit->RequestMoveToTile(3, 4); }, {"tile 3,4"}},
        {"enter no city", [&] { m_Unit->RequestEnterCity(nullptr); }, {"enter 42 city 0"}},
        {"experience", [&] { m_Unit->RequestIncrementExperience(5); },
         {"generic IncrementExpPoints||5|0,0,0|1|0"}},
        {"perk", [&] { m_Unit->RequestApplyUnitPerk("Perk_Tough"); }, {"generic ApplyUnitPerk|Perk_Tough|-1|0,0,0|1|0"}},
        {"upgrade", [&] { m_Unit->RequestUpgradeEquipment(2); }, {"generic UpgradeEquipment||2|0,0,0|1|0"}},
        {"unequip slot", [&] { m_Unit->RequestUnequipItem(7); }, {"generic UnequipItem||7|0,0,0|1|0"}},
        {"accessory by id", [&] { m_Unit->RequestEquipAccessoryById(12); }, {"generic EquipAccessory||12|0,0,0|1|0"}},
        {"purchase without a city", [&] { m_Unit->RequestPurchaseItem("Potion", nullptr, 3); },
         {"generic PurchaseItem|Potion|-1|0,0,0|3|0"}},
        {"use and drop a personal item",
         [&] {
             m_Unit->RequestUsePersonalItem(item.Get());
             m_Unit->RequestDropPersonalItem(item.Get());
         },
         {"generic UsePersonalItem||77|0,0,0|1|0", "generic DropPersonalItem||77|0,0,0|1|0"}},
        {"equip an item", [&] { m_Unit->RequestEquipItem(3, item.Get()); }, {"equip 3 item 77"}},
        {"nothing without their objects",
         [&] {
             // Unlike entering a city or purchasing, which post even with a null city, these
             // requests post nothing when their object is null.
             m_Unit->RequestUsePersonalItem(nullptr);
             m_Unit->RequestDropPersonalItem(nullptr);
             m_Unit->RequestEquipItem(3, nullptr);
             m_Unit->RequestTradeItemToUnit("Potion", nullptr, 1);
             m_Unit->RequestBuildImprovement(nullptr);
             m_Unit->RequestEnterDungeon(nullptr);
         },
         {}},
        {"single machine: no movement replication",
         [&] {
             // No game context is set here; the networked test makes three of these same calls and
             // gets three records.
             m_Unit->RequestFindPath();
             m_Unit->PostMove();
             m_Unit->PostUpdateMoveStatus(CObjectMoveStatus(*m_Unit), 0);
             m_Unit->PostCollisionDetection(2, 3, 4);
         },
         {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.request();
        EXPECT_EQ(Deliver(), c.seen);
    }
}

// A unit whose listener was never made, or a game without an event
// centre, posts nothing at all: not even the empty event of an order.
TEST_F(UnitOrderRequestsTest, UnitWithoutListenerPostsNothing)
{
    m_Unit->RequestSetDestination(6, 5, nullptr, 0);
    m_Unit->RequestIncrementExperience(5);
    m_Unit->RequestCancelDestination(1, 0, 1, 0);
    // Counts the queue itself, because without a listener an event that was posted might never
    // reach the recorded list.
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);
    EXPECT_EQ(m_Unit->GetExperience(), 0) << "nothing is gained on the side";

    // From here the listener exists and the centre is missing, the other half of the condition;
    // the requests report 0.
    ASSERT_EQ(m_Unit->CreateListener(), 1);
    DestroyGameEventCenter();
    EXPECT_EQ(m_Unit->RequestSetDestination(6, 5, nullptr, 0), 0);
    EXPECT_EQ(m_Unit->RequestIncrementExperience(5), 0);
    // Puts a centre back for TearDown to work with.
    CreateGameEventCenter();
}

// On a networked client the unit replicates its movement and asks the host
// for paths, but never attacks or creates items itself.
TEST_F(UnitOrderRequestsTest, NetworkedClientPostsOnlyWhatAClientMay)
{
    ASSERT_EQ(m_Unit->CreateListener(), 1);
    COrdersNetworkedContext context;
    context.m_Host = false;
    SetGameContext(&context);
    UnitPtr<CUnit> defender(new CUnit(nullptr, nullptr, nullptr));
    EXPECT_EQ(m_Unit->RequestAttackUnit(defender.get(), 0), 0);
    m_Unit->RequestAddPersonalItem(nullptr, 0, 1, 0);
    m_Unit->PostLeveledUp();
    // Checked before the permitted calls, so that a stray event from the forbidden ones cannot be
    // mistaken for one of theirs.
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);

    m_Unit->RequestFindPath();
    m_Unit->PostMove();
    m_Unit->PostCollisionDetection(2, 3, 4);
    // The three lines are alike: this proves how many events came and that none is of a type named
    // in DescribeOrder, not which call sent which.
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"record", "record", "record"}));
}

// A unit stationed in a city leaves it first: its order names the tile and
// leaves the exit to the handler; the refund belongs to plain steps only.
TEST_F(UnitOrderRequestsTest, StationedUnitLeavesItsCityFirst)
{
    ASSERT_EQ(m_Unit->CreateListener(), 1);
    SmartPtr<CCity> city(new CCity(5));
    city->SetKeepAlive(0);
    m_Unit->SetCity(city.Get());
    m_Unit->RequestSetDestination(6, 5, nullptr, 1);
    // The point 150,250 falls in tile 1,2, and the target is the unit itself, so its id 42 is
    // printed.
    m_Unit->RequestSetDestinationToPosition(SVector3(150.0f, 250.0f, 0.0f), m_Unit.get(), 1);
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"leave city to 6,5 target -1 exit -1,-1",
                                                   "leave city to 1,2 target 42 exit -1,-1"}));
    // The city is a local and the unit lives on until TearDown, so the link is cut before the city
    // goes out of scope.
    m_Unit->SetCity(nullptr);
}

// A unit that is neither in an army nor leading one is told so, and still
// receives its move order.
TEST_F(UnitOrderRequestsTest, LeavingNoArmyWarnsAndStillMoves)
{
    ASSERT_EQ(m_Unit->CreateListener(), 1);
    // Has to exist before the call below for the warning to be counted.
    CTestLog log;
    EXPECT_EQ(m_Unit->LeaveArmyAndSetDest(6, 5), 1);
    EXPECT_EQ(log.Count("WARNING: LeaveArmyAndSetDest called on a unit in army list, but has no leader and is not an "
                        "army leader"),
              1u);
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"destination 650,550 target -1 refund 0"}));
}
