// A game's end, and a load that replaces the world, find no city screen
// holding the game's objects: the city details screen's rows let go as it
// hides, and ReleaseCityScreens hides the screen shown and drops the
// requests that carry the old world's cities.
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinDeletionList.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Screens/CityDetailsWndMessageData.h"
#include "game/Screens/CityLevelUpWnd.h"
#include "game/Screens/CityLevelUpWndMessageData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/CityScreensRelease.h"
#include "tests/game/Screens/CityDetailsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using CityScreensReleaseTest = CCityDetailsScreenTest;

// Kind 11 carries no game object: its request stays queued.
constexpr int32_t OTHER_KIND = 11;

// A building in the city's queue, as the build list queues one.
void QueueCroft(CCity& city)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("Croft"));
    ASSERT_TRUE(type);
    auto* queued = new CImprovement(type.Get());
    queued->SetKeepAlive(0);
    queued->SetOwner(city.GetOwnerPlayerId());
    queued->SetOwnerCity(city.GetCityID());
    queued->AddRef();   // the queue's
    city.GetBuildingManager()->AddQueuedImprovement(queued, 0);
}

// A finished building of the city, as its construction leaves it.
void BuildCroft(CCity& city)
{
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("Croft"));
    ASSERT_TRUE(type);
    SmartPtr<CImprovement> building(new CImprovement(type.Get()));
    building->SetOwner(city.GetOwnerPlayerId());
    building->SetOwnerCity(city.GetCityID());
    building->SetObjectID(910000);
    // No world list holds it: the city's reference is the last.
    building->SetKeepAlive(0);
    ASSERT_EQ(city.AddImprovement(building.Get(), 0, 0, 0, 1), 1);
}

// The main window's empire tree filled as a game shows it, with the city's
// card in it.
void FillEmpireTree(CMainGameWnd& window, CCity& city)
{
    window.InitializeEmpireTree();
    ASSERT_NE(window.FindEmpireTreeCity(&city), nullptr);
}

// The screen's rows (the buildings' and the queue's among them) hold the
// city and what it built and queued; hidden, the screen keeps none of
// them, so none outlives the game into the deletion of the window tree.
TEST_F(CityScreensReleaseTest, HidingTheDetailsScreenLetsGoOfTheCityAndItsQueue)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Rowhold");
    ASSERT_TRUE(city);
    QueueCroft(*city);
    BuildCroft(*city);
    // A unit in training: its queue row holds the city as well.
    m_World->GetPlayer(m_Local)->AddGold(1000.0f);
    ASSERT_EQ(city->GetBuildingManager()->QueueUnitTraining("Archer", nullptr), 1);
    const int32_t gameRefs = city->GetRefCount();
    // The main window's empire tree shows the city (it fills as the screen
    // shows the main window behind it): its card is the main window's to
    // let go, as the game's panels are cleared.
    ASSERT_NO_FATAL_FAILURE(FillEmpireTree(*m_Window, *city));
    const int32_t cityRefs = city->GetRefCount();
    Open(city.Get());
    m_Screen->Show();
    ASSERT_EQ(m_Screen->GetQueueList()->GetEntryCount(), 2u);
    ASSERT_EQ(m_Screen->GetBuildingList()->GetEntryCount(), 1u);

    m_Screen->Hide(false);
    RunDeferredDeletion(1);
    EXPECT_EQ(m_Screen->GetCity(), nullptr);
    for (CCustomListBox* list : {m_Screen->GetStatisticsList(), m_Screen->GetBuildingList(),
                                 m_Screen->GetEnchantmentList(), m_Screen->GetGarrisonList(),
                                 m_Screen->GetQueueList()}) {
        EXPECT_EQ(list->GetEntryCount(), 0u);
    }
    EXPECT_EQ(city->GetRefCount(), cityRefs);
    m_Window->ClearPanels();
    RunDeferredDeletion(1);
    EXPECT_EQ(city->GetRefCount(), gameRefs);
}

// The screen showing as the current popup and a level-up request queued
// behind it: the release hides the screen, drops the queued city request
// and the city in the showing request's data at once (before the next
// game's definitions replace the ones the city uses); another kind's
// request stays, and the manager then moves on to it.
TEST_F(CityScreensReleaseTest, ReleaseHidesTheScreenAndDropsTheCitiesRequests)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Queuehold");
    ASSERT_TRUE(city);
    ASSERT_NO_FATAL_FAILURE(FillEmpireTree(*m_Window, *city));
    const int32_t cityRefs = city->GetRefCount();
    CPopupRequest details(CCityDetailsWnd::POPUP_KIND);
    SmartPtr<CCityDetailsWndMessageData> detailsData(new CCityDetailsWndMessageData(city.Get()));
    details.SetMessageData(detailsData.Get());
    detailsData.Reset();
    m_Manager.QueueRequest(details);
    details.Reset();
    m_Manager.Update();
    ASSERT_EQ(m_Manager.GetCurrentWindow(), m_Screen);
    ASSERT_FALSE(m_Screen->IsHidden(false));

    CPopupRequest levelUp(CCityLevelUpWnd::POPUP_KIND);
    SmartPtr<CCityLevelUpWndMessageData> levelUpData(new CCityLevelUpWndMessageData(city.Get()));
    levelUp.SetMessageData(levelUpData.Get());
    levelUpData.Reset();
    m_Manager.QueueRequest(levelUp);
    levelUp.Reset();
    m_Manager.QueueRequest(CPopupRequest(OTHER_KIND));
    ASSERT_GT(city->GetRefCount(), cityRefs);

    ReleaseCityScreens();
    RunDeferredDeletion(1);
    EXPECT_TRUE(m_Screen->IsHidden(false));
    EXPECT_EQ(QueuedCount(CCityLevelUpWnd::POPUP_KIND), 0u);
    EXPECT_EQ(QueuedCount(OTHER_KIND), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).GetMessageData(), nullptr);
    EXPECT_EQ(city->GetRefCount(), cityRefs);

    // The showing request leaves as its window closed; the other stays.
    m_Manager.Update();
    EXPECT_EQ(m_Manager.GetCurrentWindow(), nullptr);
    EXPECT_EQ(QueuedCount(CCityDetailsWnd::POPUP_KIND), 0u);
    EXPECT_EQ(QueuedCount(OTHER_KIND), 1u);
}
} // namespace
