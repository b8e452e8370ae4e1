#include "game/Screens/TrophyWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Events/GameEventCenter.h"
#include "game/Player/Player.h"
#include "game/Screens/TrophyEntryWnd.h"
#include "game/Screens/TrophyWndMessageData.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"
#include "tests/game/World/OpenLandTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The trophy window over the live game on City_Test with the sample data's
// trophy "City_Trophy_WolfPelts": gold twice and production once.
class TrophyWndTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        DeliverQueuedEvents();
        m_Trophy_ = new CTrophyWnd(&m_Root);
        m_Trophy_->LoadResources();
        ASSERT_NE(m_Trophy_->PollResources(), 0);
        m_Trophy.Attach(FindAbilityBonusOption("City_Trophy_WolfPelts"));
        ASSERT_TRUE(m_Trophy);
    }

    void TearDown() override
    {
        m_Trophy.Reset();
        CMainGameWndTest::TearDown();
    }

    // A city of the local player on open land far enough from the ones
    // made before; null when the map has no room left.
    SmartPtr<CCity> MakeCity(const char* name)
    {
        SmartPtr<CCity> city;
        int32_t x = 0;
        int32_t y = 0;
        for (int32_t attempt = 0; attempt < 64 && !city && FindOpenLandRow(*m_World, m_Taken, x, y); ++attempt) {
            city.Attach(m_World->CreateCity(m_World->LocalPlayerIndex, name, -1, x + 1, y, "CityHub1", 0, 0, 0, -1, 0, 1));
        }
        return city;
    }

    void Open(CTrophyWndMessageData* payload)
    {
        SmartPtr<CTrophyWndMessageData> held(payload);
        m_Trophy_->SetMessageData(payload);
        m_Trophy_->Show();
    }

    CTrophyEntryWnd* CityRow(uint32_t index) const
    {
        CCustomListBox* list = m_Trophy_->GetCityList();
        return list != nullptr ? dynamic_cast<CTrophyEntryWnd*>(list->GetEntry(index)) : nullptr;
    }

    intptr_t Send(uint32_t code, uint32_t low, CCustomListBoxEntry* row = nullptr)
    {
        return m_Trophy_->HandleMessage(m_Trophy_, code << 16 | low, 0, reinterpret_cast<uintptr_t>(row));
    }

    CTrophyWnd* m_Trophy_ = nullptr;   // a child of m_Root
    SmartPtr<CAbilityBonusOption> m_Trophy;
    TakenTestTiles m_Taken;
};
} // namespace

// A player without cities cannot place a trophy: the window hides as it
// shows.
TEST_F(TrophyWndTest, APlayerWithoutCitiesNeverSeesTheWindow)
{
    ASSERT_EQ(LocalPlayer()->GetNumCities(), 0u);
    Open(new CTrophyWndMessageData_Monster(m_Trophy.Get(), "Wolf Den"));
    EXPECT_TRUE(m_Trophy_->IsHidden(false));
    EXPECT_EQ(m_Trophy_->GetTrophy(), nullptr);
}

// Where the trophy came from, by its kind, with the trophy's name and the
// source's.
TEST_F(TrophyWndTest, TheOriginNamesTheTrophyAndItsSource)
{
    SmartPtr<CCity> city = MakeCity("Emberfall");
    ASSERT_TRUE(city);
    struct SCase { const char* name; CTrophyWndMessageData* payload; const char* text; };
    const SCase cases[] = {
        {"a monster's", new CTrophyWndMessageData_Monster(m_Trophy.Get(), "Wolf Den"),
         "Your champions took the Pelt of the Great Wolf from the slain Wolf Den."},
        {"a quest's", new CTrophyWndMessageData_Quest(m_Trophy.Get(), "The Grey Hunt"),
         "The Pelt of the Great Wolf is your reward for completing the quest The Grey Hunt."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.payload);
        EXPECT_FALSE(m_Trophy_->IsHidden(false));
        EXPECT_STREQ(m_Trophy_->GetStaticText(CTrophyWnd::CONTROL_SOURCE), c.text);
        EXPECT_STREQ(m_Trophy_->GetStaticText(CTrophyWnd::CONTROL_TITLE), "Trophy: Pelt of the Great Wolf");
        m_Trophy_->Hide(false);
    }
}

// Each city row shows each resource the trophy changes once, though two of
// its modifiers change gold; Assign waits for a chosen city.
TEST_F(TrophyWndTest, TwoModifiersOnOneResourceShowItOncePerCity)
{
    SmartPtr<CCity> first = MakeCity("Emberfall");
    SmartPtr<CCity> second = MakeCity("Ashford");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    Open(new CTrophyWndMessageData_Monster(m_Trophy.Get(), "Wolf Den"));
    ASSERT_EQ(m_Trophy_->GetCityList()->GetEntryCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CTrophyEntryWnd* row = CityRow(i);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetStatList(), nullptr);
        EXPECT_EQ(row->GetStatList()->GetEntryCount(), 2u);
        EXPECT_TRUE(row->HasResourceStat("Gold"));
        EXPECT_TRUE(row->HasResourceStat("Production"));
    }
    // The first row is selected, and its selection chooses its city.
    EXPECT_EQ(m_Trophy_->GetChosenCity(), CityRow(0)->GetCity());
    EXPECT_FALSE(m_Trophy_->IsControlDisabled(CTrophyWnd::CONTROL_ASSIGN));
}

// Assign sends one bonus event to the chosen city with every modifier of
// the trophy, each from "Trophy", and closes the window; the city takes
// them and the pending trophy is placed.
TEST_F(TrophyWndTest, AssignSendsOneEventWithEveryModifierToTheChosenCity)
{
    SmartPtr<CCity> first = MakeCity("Emberfall");
    SmartPtr<CCity> second = MakeCity("Ashford");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    DeliverQueuedEvents();
    LocalPlayer()->AddPendingTrophy("City_Trophy_WolfPelts");
    Open(new CTrophyWndMessageData_Monster(m_Trophy.Get(), "Wolf Den"));
    CTrophyEntryWnd* row = CityRow(1);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetCity(), second.Get());
    EXPECT_EQ(Send(CCustomListBox::MSG_ROW_SELECTED, row->GetId(), row), 1);
    EXPECT_EQ(m_Trophy_->GetChosenCity(), second.Get());
    EXPECT_FALSE(m_Trophy_->IsControlDisabled(CTrophyWnd::CONTROL_ASSIGN));
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    const int32_t firstBefore = first->GetNumModifierInstances();
    const int32_t secondBefore = second->GetNumModifierInstances();
    EXPECT_EQ(Send(MWIN_BUTTON_CLICKED, CTrophyWnd::CONTROL_ASSIGN), 1);
    EXPECT_TRUE(m_Trophy_->IsHidden(false));
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued + 1);
    DeliverQueuedEvents();
    EXPECT_EQ(second->GetNumModifierInstances(), secondBefore + 3);
    EXPECT_EQ(first->GetNumModifierInstances(), firstBefore);
    EXPECT_TRUE(LocalPlayer()->GetPendingTrophies().empty());
}

// Without a chosen city nothing is sent: a warning, and the window hides.
TEST_F(TrophyWndTest, AssignWithoutACityWarnsAndSendsNothing)
{
    Open(new CTrophyWndMessageData_Monster(m_Trophy.Get(), "Wolf Den"));
    ASSERT_EQ(m_Trophy_->GetChosenCity(), nullptr);
    const size_t queued = GetGameEventCenter()->GetQueuedCount();
    CTestLog log;
    m_Trophy_->ApplyAbilityBonusAndClose();
    EXPECT_EQ(log.Count("WARNING: CTrophyWnd::ApplyAbilityBonusAndClose didn't have a valid city, no bonus being "
                        "applied"),
              1u);
    EXPECT_TRUE(m_Trophy_->IsHidden(false));
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), queued);
}
