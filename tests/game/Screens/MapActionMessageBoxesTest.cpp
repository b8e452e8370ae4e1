// The map, city and unit boxes: their texts from the tables, what each
// answer asks of the model (once, and only for a subject that still stands
// and is the local player's), the obsolete records and the road a Yes lays.

#include "game/Events/BuildRoadEventRecord.h"
#include "game/Objects/Road.h"
#include "game/Objects/Unit.h"
#include "game/Screens/AskDeclareWarMessageData.h"
#include "game/Screens/CityBuildMessageData.h"
#include "game/Screens/CityMessageBoxes.h"
#include "game/Screens/UnitMessageBoxes.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/World/TestTextTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr const char* MAP_BOX_TEXTS = R"([TABLEALIAS UnitDialogMessages]
[BuildRoadTitle] Road
[BuildRoadMsg] Road from %s to %s (%d %s)?
[DestroyImprovementTitle] Demolish
[DestroyImprovementMsg] Demolish the %s?
[DestroyImprovementCostSuffix] (Cost: %s gold)
[DisbandUnitTitle] Disband
[DisbandUnitMsg] Disband %s?
[DisbandSubUnits] And its %d members
[ConqueredCityTitle] Conquered
[TABLEALIAS General]
[Turns] turns
[TABLEALIAS Warnings]
[Warning] Warning
[NoRoadPath] No path.
[AttackUnitDeclareWar] Attack %s (%s)?
[EnterTileDeclareWar] Enter %s (%s)?
[EnterTileDeclareWarNoPlayer] Go on?
[TABLEALIAS CancelDirective]
[MessageTitle] Orders
[StandbyMode2] Resting.
[AutoMode1] Exploring.
[DefaultMessage] Standing order.
[TABLEALIAS RazeCityMessageBox]
[Title] Raze
[Message] Raze %s?
)";

// The city event world (player 0 local, its city Hosthaven at 10, 10;
// player 2's Clientholm at 3, 3) with a second city of player 0,
// Hostfield at 10, 4, and the boxes' texts.
class MapActionMessageBoxesTest : public CityEventsTest
{
protected:
    void SetUp() override
    {
        CityEventsTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Texts.Read(MAP_BOX_TEXTS);
        m_Field = Found(HOST_PLAYER, "Hostfield", 10, 4);
        ASSERT_NE(m_Field, nullptr);
    }

    void TearDown() override
    {
        m_Units.clear();
        CityEventsTest::TearDown();
    }

    // A unit of the owner on the tile with its own listener, which the
    // test alone holds.
    CUnit* AddUnit(int32_t owner, int32_t x, int32_t y, const char* name)
    {
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetOwner(owner);
        unit->SetCustomName(name);
        unit->SetObjectID(500 + int32_t(m_Units.size()));
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        unit->CreateListener();
        m_Units.push_back(std::move(unit));
        return m_Units.back().get();
    }

    static size_t Queued() { return GetGameEventCenter()->GetQueuedCount(); }

    CTestTextTables m_Texts;
    CCity* m_Field = nullptr;   // borrowed: the world keeps it
    std::vector<UnitPtr<CUnit>> m_Units;
};
} // namespace

// Yes on a planned road asks the start city once; the city's listener lays
// the road at level 0 and joins the two cities by it.
TEST_F(MapActionMessageBoxesTest, YesLaysThePlannedRoadOnce)
{
    SmartPtr<CBuildRoadMsg> box(new CBuildRoadMsg(m_HostCity, m_Field));
    ASSERT_TRUE(box->HasPath());
    EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_YES_NO);
    EXPECT_EQ(box->GetMessageText(), "Road from Hosthaven to Hostfield (0 turns)?");
    EXPECT_EQ(box->IsObsolete(), 0);

    CTestLog log;
    const size_t before = Queued();
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before + 1);
    RunHost();
    EXPECT_TRUE(m_HostCity->HasTradeRoadTo(m_Field));
    EXPECT_TRUE(m_Field->HasTradeRoadTo(m_HostCity));
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

// A Yes that cannot lay the road says why in one warning and asks nothing:
// an end city of another player; the listener refuses what a forged or
// late request names.
TEST_F(MapActionMessageBoxesTest, ARoadThatCannotBeLaidIsReportedNotDone)
{
    {
        SmartPtr<CBuildRoadMsg> box(new CBuildRoadMsg(m_HostCity, m_ClientCity));
        CTestLog log;
        const size_t before = Queued();
        box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
        EXPECT_EQ(Queued(), before);
        EXPECT_EQ(log.Count("WARNING: CBuildRoadMsg"), 1u);
    }
    struct SCase { const char* name; int32_t endCity; };
    const SCase cases[] = {
        {"no end city", -1},
        {"the start city itself", m_HostCity->GetCityID()},
        {"another player's city", m_ClientCity->GetCityID()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CEventData_BuildRoad record(c.endCity);
        const CEvent event = Deliver(m_HostCity, CEventData_BuildRoad::EVENT_NAME, &record);
        EXPECT_EQ(event.GetResult(), CEvent::RESULT_FAILED);
        EXPECT_EQ(log.Count("WARNING: CCityListener: no road built"), 1u);
        EXPECT_FALSE(m_HostCity->HasTradeRoadTo(m_ClientCity));
    }
    // Two cities joined already get no second road.
    CEventData_BuildRoad first(m_Field->GetCityID());
    ASSERT_NE(Deliver(m_HostCity, CEventData_BuildRoad::EVENT_NAME, &first).GetResult(), CEvent::RESULT_FAILED);
    CTestLog log;
    CEventData_BuildRoad second(m_Field->GetCityID());
    EXPECT_EQ(Deliver(m_HostCity, CEventData_BuildRoad::EVENT_NAME, &second).GetResult(), CEvent::RESULT_FAILED);
    EXPECT_EQ(log.Count("joins the cities already"), 1u);
}

// A road box is obsolete without its cities; No and OK ask nothing.
TEST_F(MapActionMessageBoxesTest, ARoadBoxWithoutItsCitiesIsObsoleteAndNoAsksNothing)
{
    SmartPtr<CBuildRoadMsg> none(new CBuildRoadMsg(nullptr, m_Field));
    EXPECT_EQ(none->IsObsolete(), 1);
    EXPECT_FALSE(none->HasPath());
    EXPECT_EQ(none->GetStyle(), MESSAGE_BOX_STYLE_OK);
    EXPECT_EQ(none->GetMessageText(), "No path.");

    SmartPtr<CBuildRoadMsg> box(new CBuildRoadMsg(m_HostCity, m_Field));
    const size_t before = Queued();
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_NO);
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before);
}

// The demolition's text takes the fee only when there is one; Yes asks the
// city once for its own improvement, found again by id, and nothing for
// another player's.
TEST_F(MapActionMessageBoxesTest, DemolitionTextsAndAnswers)
{
    CImprovement* hub = HubOf(m_HostCity);
    ASSERT_NE(hub, nullptr);
    const char* typeName = hub->GetTypeDisplayName();
    const std::string plain = std::string("Demolish the ") + (typeName != nullptr ? typeName : "") + "?";
    m_Defs->CostToDemolish = 0.0f;
    SmartPtr<CDestroyImprovementMsg> box(new CDestroyImprovementMsg(hub));
    EXPECT_EQ(box->GetMessageText(), plain);
    EXPECT_EQ(box->GetImprovementID(), hub->GetObjectID());
    EXPECT_EQ(box->GetUnit(), hub);
    EXPECT_EQ(box->IsObsolete(), 0);
    m_Defs->CostToDemolish = 25.0f;
    SmartPtr<CDestroyImprovementMsg> costly(new CDestroyImprovementMsg(hub));
    EXPECT_EQ(costly->GetMessageText(), plain + "  (Cost: 25 gold)");

    const size_t before = Queued();
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before + 1);

    CTestLog log;
    SmartPtr<CDestroyImprovementMsg> foreign(new CDestroyImprovementMsg(HubOf(m_ClientCity)));
    foreign->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before + 1);
    EXPECT_EQ(log.Count("WARNING: CDestroyImprovementMsg"), 1u);

    SmartPtr<CDestroyImprovementMsg> empty(new CDestroyImprovementMsg(nullptr));
    EXPECT_EQ(empty->IsObsolete(), 1);
}

// The disband box names the unit, offers its members only when it leads
// some, asks once, never for a destroyed or another player's unit, and is
// obsolete once its unit is destroyed.
TEST_F(MapActionMessageBoxesTest, DisbandAsksOnceForALiveUnitOfThePlayer)
{
    CUnit* unit = AddUnit(HOST_PLAYER, 12, 7, "Bram");
    ASSERT_NE(unit->GetListenerId(), 0u);
    SmartPtr<CDisbandUnitMsg> box(new CDisbandUnitMsg(unit));
    EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_YES_NO);
    EXPECT_EQ(box->GetTitle(), "Disband");
    EXPECT_EQ(box->GetMessageText(), "Disband Bram?");
    EXPECT_TRUE(box->GetCheckboxTitle().empty());
    EXPECT_EQ(box->GetTileColumn(), 12);
    EXPECT_EQ(box->GetTileRow(), 7);
    EXPECT_EQ(box->GetUnit(), unit);
    EXPECT_EQ(box->IsObsolete(), 0);

    const size_t before = Queued();
    box->OnMessageBoxResult(nullptr, 1, MESSAGE_BOX_RESULT_YES);
    box->OnMessageBoxResult(nullptr, 1, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before + 1);

    CUnit* stranger = AddUnit(CLIENT_PLAYER, 2, 2, "Oswin");
    SmartPtr<CDisbandUnitMsg> foreign(new CDisbandUnitMsg(stranger));
    foreign->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before + 1);

    CUnit* fallen = AddUnit(HOST_PLAYER, 4, 4, "Cade");
    SmartPtr<CDisbandUnitMsg> late(new CDisbandUnitMsg(fallen));
    fallen->SetDestroyed(true, false);
    EXPECT_EQ(late->IsObsolete(), 1);
    late->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before + 1);
}

// A text that does not take the unit's name is shown as the table has it,
// with one warning.
TEST_F(MapActionMessageBoxesTest, AStrayConversionShowsTheBareText)
{
    m_Texts.Set("UnitDialogMessages", "DisbandUnitMsg", "Disband %d units?");
    CUnit* unit = AddUnit(HOST_PLAYER, 1, 1, "Bram");
    CTestLog log;
    SmartPtr<CDisbandUnitMsg> box(new CDisbandUnitMsg(unit));
    EXPECT_EQ(box->GetMessageText(), "Disband %d units?");
    EXPECT_EQ(log.Count("WARNING: "), 1u);
}

// The standing order's text: the order state while one stands, else the
// move mode, else the default.
TEST_F(MapActionMessageBoxesTest, TheDirectiveNoticeFollowsTheUnitsMode)
{
    struct SCase { int32_t order; int32_t move; const char* key; const char* text; };
    const SCase cases[] = {
        {2, 0, "StandbyMode2", "Resting."},
        {0, 1, "AutoMode1", "Exploring."},
        {2, 1, "StandbyMode2", "Resting."},
        {0, 0, "DefaultMessage", "Standing order."},
    };
    CUnit* unit = AddUnit(HOST_PLAYER, 12, 7, "Bram");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CCancelDirectiveMsg::PickDirectiveKey(c.order, c.move), c.key);
        unit->SetOrderState(c.order);
        unit->SetMoveModeCode(c.move);
        SmartPtr<CCancelDirectiveMsg> box(new CCancelDirectiveMsg(unit));
        EXPECT_EQ(box->GetMessageText(), c.text);
        EXPECT_EQ(box->GetTitle(), "Orders");
        EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_OK);
        EXPECT_EQ(box->GetUnit(), unit);
        EXPECT_EQ(box->GetTileColumn(), 12);
        EXPECT_EQ(box->GetTileRow(), 7);
    }
    unit->SetOrderState(0);
}

// The three declare-war texts, by whether the other player exists and an
// object was attacked; a stack that changed hands starts no war.
TEST_F(MapActionMessageBoxesTest, DeclareWarTextsAndAStackNoLongerTheAskers)
{
    CPlayer* asking = m_World->GetPlayer(HOST_PLAYER);
    const CPlayer* other = m_World->GetPlayer(CLIENT_PLAYER);
    const std::string names = other->GetFactionShortName() + " (" + other->GetFactionDisplayName() + ")?";
    CUnit* mover = AddUnit(HOST_PLAYER, 5, 5, "Bram");
    CUnit* target = AddUnit(CLIENT_PLAYER, 6, 5, "Oswin");
    SmartPtr<CAskDeclareWarMessageData> attack(
        new CAskDeclareWarMessageData(asking, mover, CLIENT_PLAYER, target));
    EXPECT_EQ(attack->GetMessageText(), "Attack " + names);
    EXPECT_EQ(attack->GetUnit(), target);
    SmartPtr<CAskDeclareWarMessageData> enter(new CAskDeclareWarMessageData(asking, mover, CLIENT_PLAYER, nullptr));
    EXPECT_EQ(enter->GetMessageText(), "Enter " + names);
    SmartPtr<CAskDeclareWarMessageData> nobody(new CAskDeclareWarMessageData(asking, mover, 9, nullptr));
    EXPECT_EQ(nobody->GetMessageText(), "Go on?");

    mover->SetOwner(CLIENT_PLAYER);
    mover->SetMovementPaused(true);
    const size_t before = Queued();
    enter->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before);
    EXPECT_FALSE(mover->IsMovementPaused());
    EXPECT_EQ(enter->GetOtherPlayer(), -1);
}

// Raze asks once for the player's own city and never for another's.
TEST_F(MapActionMessageBoxesTest, RazeAsksOnceForTheirOwnCity)
{
    SmartPtr<CRazeCityMessageData> box(new CRazeCityMessageData(m_HostCity));
    EXPECT_EQ(box->GetMessageText(), "Raze Hosthaven?");
    EXPECT_EQ(box->GetPicture(), "BurningFarm.png");
    EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_YES_NO);
    const size_t before = Queued();
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before + 1);
    EXPECT_EQ(box->GetCity(), nullptr);

    SmartPtr<CRazeCityMessageData> foreign(new CRazeCityMessageData(m_ClientCity));
    foreign->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Queued(), before + 1);
}
