#pragma once

// The city details screen's tests: the main game window's live game
// (tests/game/Screens/MainScreenPanelFixture.h) with the game's popup
// manager over the test's root, the screen made hidden under the root as
// the shell's window factory makes it, cities of an owner on open land, and
// the requests the screen and its rows queue.
#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/SceneNode.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Improvement.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/CityDetailsWnd.h"
#include "game/Screens/CityDetailsWndMessageData.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/Screens/OpenLandCityTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

class CCityDetailsScreenTest : public CMainScreenPanelTest
{
protected:
    CCityDetailsScreenTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetOrvanePopupManager(&m_Manager);
        m_Screen = new CCityDetailsWnd(&m_Root);
        m_Screen->LoadResources();
        ASSERT_NE(m_Screen->PollResources(), 0);
        m_Screen->Initialize();
        ASSERT_EQ(GetCityDetailsWnd(), m_Screen);
    }

    void TearDown() override
    {
        // The screen gives the map its camera back before the game goes.
        if (m_Screen != nullptr && !m_Screen->IsHidden(false)) {
            m_Screen->Hide(false);
        }
        while (m_Manager.GetQueueLength() != 0) {
            m_Manager.RemoveRequestAt(0);
        }
        SetOrvanePopupManager(nullptr);
        m_Instances.clear();
        CMainScreenPanelTest::TearDown();
    }

    // A city of the owner on open land, far from the ones made before.
    SmartPtr<CCity> MakeCity(int32_t owner, const char* name, const char* hubType = "CityHub1")
    {
        return MakeOpenLandCity(*m_World, m_Taken, owner, name, hubType);
    }

    // A "Resource" modifier of the amount on the city, kept for the test.
    void AddResourceModifier(CCity& city, const char* resource, float amount)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "Resource");
        modifier->SetField("Attribute", resource);
        modifier->SetField("Value", std::to_string(amount).c_str());
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        city.AddModifierInstance(instance.Get());
        city.CalculateResourcesPerTurn(1);
        m_Instances.push_back(instance);
    }

    // The screen given the city as the popup manager hands it its payload.
    void Open(CCity* city)
    {
        SmartPtr<CCityDetailsWndMessageData> payload(new CCityDetailsWndMessageData(city));
        m_Screen->SetMessageData(payload.Get());
    }

    bool IsControlShown(uint32_t control) const
    {
        const MWin* window = m_Screen->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    // A player of the world other than the local one; -1 without one.
    int32_t OtherPlayer() const
    {
        for (int32_t index = 0; index < int32_t(m_World->GetNumPlayers()); ++index) {
            if (index != m_Local && m_World->GetPlayer(index) != nullptr) {
                return index;
            }
        }
        return -1;
    }

    // The hub graphic's height, 0 without one (the close-up's H).
    static float HubHeight(CImprovement& hub)
    {
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(hub.GetGraphic());
        if (!graphic) {
            return 0.0f;
        }
        CBoundingBox box;
        graphic->GetBoundingBox(&box);
        return box.GetMax().y - box.GetMin().y;
    }

    // One update tick of the screen.
    void Tick(uint32_t ms = 20) { m_Screen->HandleMessage(m_Screen, uint32_t(MWIN_TICK) << 16, ms, 0); }

    size_t QueuedCount(int32_t kind) const
    {
        size_t count = 0;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            count += m_Manager.GetRequestAt(i).m_PopupId == kind ? 1 : 0;
        }
        return count;
    }

    // The last queued request's payload of the kind; null when none.
    template <class TData = CMessageData>
    TData* LastQueued(int32_t kind) const
    {
        TData* found = nullptr;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            const CPopupRequest& request = m_Manager.GetRequestAt(i);
            if (request.m_PopupId == kind) {
                found = dynamic_cast<TData*>(request.GetMessageData());
            }
        }
        return found;
    }

    CCity* LastQueuedCity(int32_t kind) const
    {
        const auto* data = LastQueued<CCityDetailsWndMessageData>(kind);
        return data != nullptr ? data->GetCity() : nullptr;
    }

    COrvanePopupManager m_Manager;
    CCityDetailsWnd* m_Screen = nullptr;   // a child of m_Root
    std::vector<SmartPtr<COrvaneGameModifierInstance>> m_Instances;
};
