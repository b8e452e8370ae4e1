/*
 * Calls the presentation's screen and message openers inside a running headless game and checks
 * which popup kind each one queues and which record type it carries. The popup manager is never
 * updated here, so a request stays in the queue until the test removes it. Both tests lean on
 * that: they take out what one call queued before making the next, so a length of 0 or 1 tells
 * exactly what the last call did. The fixture supplies the world, a unit of the local player and
 * the windows some openers ask for.
 */
#include "game/Shell/ShellPresentation.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Player/DynastyMember.h"
#include "game/PopupWindows.h"
#include "game/Screens/InjuryMessageBoxData.h"
#include "game/Screens/ItemMessageBoxes.h"
#include "game/Screens/MarriageMessageBoxes.h"
#include "game/Screens/NameMessageBoxes.h"
#include "game/Screens/SetResearchPathMsg.h"
#include "game/Screens/UnitMessageBoxes.h"
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Shell/ShellTestGame.h"

#include <gtest/gtest.h>

namespace
{
// A running headless game and the game's popup manager over a plain root,
// whose queue shows what the presentation opened.
class ShellPresentationActionsTest : public CShellTestGame
{
protected:
    // Takes the root's address, so the root has to be the member declared first.
    ShellPresentationActionsTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        // Has to run first: the unit below is looked up through the world that the base class
        // provides.
        CShellTestGame::SetUp();
        SetOrvanePopupManager(&m_Manager);
        // The unit details screen's queued opener asks for the screen.
        new CUnitDetailsWnd(&m_Root);
        // So do the shop and trade openers, for the trade window.
        new CTradeEquipmentWnd(&m_Root);
        // Any unit of the local player will do for most cases; the tests name their own object
        // where ownership matters.
        m_Unit = FirstUnitOf(m_World->LocalPlayerIndex);
        ASSERT_TRUE(m_Unit);
    }

    void TearDown() override
    {
        // The reference to the unit is let go before the base class takes the game down. The
        // windows go while the manager is still installed, and the global pointer is cleared
        // before the manager itself is destroyed.
        m_Unit = nullptr;
        m_Root.DeleteAllChildren();
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        CShellTestGame::TearDown();
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    SmartPtr<CUnit> m_Unit;
};
} // namespace

// The action screens reach the popup manager under their kinds, the
// confirmations as message boxes (61) and the renames as name boxes (63); a
// recruit of a unit that is no wanderer opens nothing.
TEST_F(ShellPresentationActionsTest, TheActionScreensRouteToTheirPopupKinds)
{
    CShellPresentation presentation;
    // One row per action: the label for the failure trace, the action handed to the presentation
    // and the popup kind it should queue.
    struct SCase
    {
        const char* what;
        int32_t action;
        int32_t kind;   // -1: nothing queued
    };
    const SCase unitCases[] = {
        {"visit shop", CUnit::ACTION_VISIT_SHOP, 72},   {"trade items", CUnit::ACTION_TRADE_ITEMS, 72},
        {"recruit a unit no wanderer", CUnit::ACTION_RECRUIT_CHAMPION, -1}, {"negotiate", CUnit::ACTION_NEGOTIATE, 47},
        {"info", CUnit::ACTION_INFO, 77},               {"equipment", CUnit::ACTION_EQUIPMENT_WINDOW, 77},
        {"propose", CUnit::ACTION_PROPOSE, 61},         {"rename", CUnit::ACTION_RENAME, 63},
        {"disband", CUnit::ACTION_DISBAND, 61},         {"fortify", 16, -1},
    };
    // Negotiating talks to the unit's owner: a computer player's unit.
    SmartPtr<CUnit> foreign;
    // Stops at the first major computer player that has a unit; a player without one leaves the
    // pointer null and the search goes on.
    for (int32_t index = 0; index < m_World->GetNumPlayers() && !foreign; ++index) {
        const CPlayer* player = m_World->GetPlayer(index);
        if (index != m_World->LocalPlayerIndex && player != nullptr && player->IsAI() && player->IsMajorFaction()) {
            foreign = FirstUnitOf(index);
        }
    }
    // Without such a unit the negotiate row would hand over a null pointer and prove nothing.
    ASSERT_TRUE(foreign);
    for (const SCase& c : unitCases) {
        SCOPED_TRACE(c.what);
        CUnit* unit = c.action == CUnit::ACTION_NEGOTIATE ? foreign.Get() : m_Unit.Get();
        presentation.OpenUnitActionScreen(unit, c.action, m_World->LocalPlayerIndex);
        // Relies on an empty queue at the start of the row. For "visit shop" the length must be 1
        // and the kind 72; for "fortify" it must stay 0. A wrong length ends the test, because
        // index 0 might not exist and a leftover request would spoil the following rows.
        ASSERT_EQ(m_Manager.GetQueueLength(), c.kind == -1 ? 0u : 1u);
        if (c.kind != -1) {
            EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, c.kind);
            // Empties the queue again for the next row.
            m_Manager.RemoveRequestAt(0);
        }
    }
    SmartPtr<CCity> city(new CCity(1));
    const SCase cityCases[] = {
        {"train", CCity::CITY_ACTION_TRAIN, 74},      {"details", CCity::CITY_ACTION_DETAILS, 41},
        {"talk to nobody's city", CCity::CITY_ACTION_TALK, -1}, {"rename", CCity::CITY_ACTION_RENAME, 63},
        {"raze", CCity::CITY_ACTION_RAZE, 61},        {"rush", CCity::CITY_ACTION_RUSH, -1},
    };
    // Same scheme as for the units, with one city serving all rows.
    for (const SCase& c : cityCases) {
        SCOPED_TRACE(c.what);
        presentation.OpenCityActionScreen(city.Get(), c.action);
        ASSERT_EQ(m_Manager.GetQueueLength(), c.kind == -1 ? 0u : 1u);
        if (c.kind != -1) {
            EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, c.kind);
            m_Manager.RemoveRequestAt(0);
        }
    }
    SmartPtr<CImprovement> outpost(new CImprovement(nullptr));
    outpost->SetKeepAlive(0);   // no world list holds it
    presentation.OpenImprovementActionScreen(outpost.Get(), int32_t(CImprovement::ACTION_UPGRADE_OUTPOST));
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 67);
    m_Manager.RemoveRequestAt(0);
    // The same outpost, now with the rename action, gives the name box kind that units and cities
    // use as well.
    presentation.OpenImprovementActionScreen(outpost.Get(), int32_t(CImprovement::ACTION_RENAME));
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 63);
    m_Manager.RemoveRequestAt(0);
    // A null unit is accepted and queues nothing, even for an action that opens a screen when
    // there is a unit.
    presentation.OpenUnitActionScreen(nullptr, CUnit::ACTION_INFO, 0);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
}

// The boxes the game model raises reach the queue as their kinds' records;
// the research reminder only for the local player, a marriage offer only
// with a text, a received item only for a unit.
TEST_F(ShellPresentationActionsTest, TheModelsBoxesQueueTheirRecords)
{
    CShellPresentation presentation;
    const int32_t local = m_World->LocalPlayerIndex;
    // Checks that exactly one request of the given kind is queued, removes it and hands back its
    // record. The record goes into a smart pointer before the request is removed, so the caller
    // can still look at it. With any other queue length the result is null, which makes the
    // caller's type check fail as well. The checks are EXPECTs because a fatal assertion cannot be
    // used in a function that returns a value.
    auto takeFirst = [&](int32_t kind) -> SmartPtr<CMessageData> {
        SmartPtr<CMessageData> data;
        EXPECT_EQ(m_Manager.GetQueueLength(), 1u);
        if (m_Manager.GetQueueLength() != 1u) {
            return data;
        }
        EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, kind);
        data = SmartPtr<CMessageData>(m_Manager.GetRequestAt(0).GetMessageData());
        m_Manager.RemoveRequestAt(0);
        return data;
    };

    // Any index other than the local player's would do; the reminder is dropped before it reaches
    // the queue.
    presentation.ShowSetResearchPathMessage(local + 1);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "another player's reminder";
    presentation.ShowSetResearchPathMessage(local);
    // The cast tells the record types apart, which the kind cannot: several different records in
    // this test share kind 61. The temporary smart pointer lives to the end of the statement, long
    // enough for the comparison.
    EXPECT_NE(dynamic_cast<CSetResearchPathMsg*>(takeFirst(61).Get()), nullptr);

    // A notice without an injury is an injury report too (its injury part
    // hidden).
    for (const int32_t injury : {0, 12345}) {
        SCOPED_TRACE(injury);
        presentation.ShowUnitNotice(m_Unit->GetObjectID(), "Defeated", "The champion fell.", injury);
        // Kept in a named pointer, unlike the other records, because the injury id is read in a
        // later statement.
        SmartPtr<CMessageData> report = takeFirst(64);
        auto* injuryReport = dynamic_cast<CInjuryMessageBoxData*>(report.Get());
        ASSERT_NE(injuryReport, nullptr);
        EXPECT_EQ(injuryReport->GetInjuryId(), injury);
    }

    SmartPtr<CCity> city(new CCity(1));
    presentation.ShowConqueredCityMessage(city.Get(), local);
    EXPECT_NE(dynamic_cast<CConqueredCityMsg*>(takeFirst(61).Get()), nullptr);

    presentation.ShowMarriageProposalPopup(local, nullptr);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "no text, no offer";
    presentation.ShowMarriageProposalPopup(local, "A noble house offers a match.");
    EXPECT_NE(dynamic_cast<CQuestMarriageProposalData*>(takeFirst(61).Get()), nullptr);

    SmartPtr<CDynastyMember> child;
    // Attach takes over the reference that the create call returns; the item type and the item
    // below are handled the same way.
    child.Attach(m_World->CreateDynastyMember("Aldric", local));
    ASSERT_TRUE(child);
    presentation.ShowNameChildPopup(child.Get(), 0);
    EXPECT_NE(dynamic_cast<CNameChildMessageData*>(takeFirst(63).Get()), nullptr);

    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType("Item_IronShortsword", 0));
    ASSERT_TRUE(type);
    SmartPtr<CGameItem> item;
    item.Attach(m_World->CreateItem(type.Get(), -1));
    ASSERT_TRUE(item);
    // An improvement is a game object too, so it can be passed as the receiver and shows that the
    // presentation looks at what kind of object it gets.
    SmartPtr<CImprovement> notAUnit(new CImprovement(nullptr));
    notAUnit->SetKeepAlive(0);
    presentation.ShowReceivedItemPopup(item.Get(), notAUnit.Get());
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "only a unit receives an item";
    presentation.ShowReceivedItemPopup(item.Get(), m_Unit.Get());
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    // The item may be announced under either of two kinds, so the kind is read from the request
    // first and then passed to the helper, whose own kind check is thereby met. The record type
    // must be the same in both cases.
    const int32_t itemKind = m_Manager.GetRequestAt(0).m_PopupId;
    EXPECT_TRUE(itemKind == 61 || itemKind == 62) << itemKind;
    EXPECT_NE(dynamic_cast<CGiveItemMessageData*>(takeFirst(itemKind).Get()), nullptr);
}
