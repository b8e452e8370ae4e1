/*
 * Fills players' city lists with cities that yield chosen resource amounts and reads back which
 * kingdom window pages were asked for. SetUp adds definitions, string tables and the global popup
 * manager to the base fixture; TearDown withdraws them before the base fixture goes. AddPlayerCity
 * keeps its hubs, cities and modifier instances in vectors whose sizes also number the next tile
 * and city. Requests gather in m_Manager until they are removed, so a test calls ClearRequests to
 * judge one step apart from earlier ones.
 */
#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/StringTableManager.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/TestPaths.h"
#include "tests/game/hud/HUDWindowTestSupport.h"

#include <string>
#include <vector>

// The program's world (three players, player 0 local) with the install's
// layouts and string tables, fake fonts (10 pixels a character) and the
// game's popup manager over a plain root, for the resource rows, their
// breakdowns and the resource bar.
class ResourceRowTest : public HUDWindowTest
{
protected:
    ResourceRowTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        HUDWindowTest::SetUp();
        m_World->LocalPlayerIndex = 0;
        m_Defs = CreateGlobalDefs();
        // A failed assert leaves SetUp only: TearDown still runs, which is why it checks m_Defs
        // for null.
        ASSERT_NE(m_Defs, nullptr);
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"General.str", "GlobalResourceStatEntry.str", "MainGameWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        SetOrvanePopupManager(&m_Manager);
    }

    void TearDown() override
    {
        // The global pointer outlives the fixture, so it is unset before m_Manager is destroyed.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Instances.clear();
        m_Cities.clear();
        m_Hubs.clear();
        if (m_Defs != nullptr) {
            m_Defs->Release();
            m_Defs = nullptr;
        }
        GetStringTableManager().Clear();
        HUDWindowTest::TearDown();
    }

    // A city of the player on its own hub, named, with "Resource" modifiers
    // of the given amounts, in the player's city list.
    CCity* AddPlayerCity(int32_t owner, const char* name,
                         const std::vector<std::pair<const char*, float>>& resources)
    {
        SmartPtr<CTestHub> hub(new CTestHub());
        hub->SetOwner(owner);
        hub->SetName(name);
        // The hub count shifts the tile and the city count the id: the first city is 10 on tile
        // (4, 6), the second 11 on (5, 6), so no two collide.
        hub->SetTilePosition(4 + int32_t(m_Hubs.size()), 6, 0.0f, 0.0f, false);
        SmartPtr<CCity> city(new CCity(10 + int32_t(m_Cities.size())));
        city->SetCityHub(hub.Get());
        city->SetCityName(name);
        for (const auto& resource : resources) {
            SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
            modifier->SetField("ModType", "Resource");
            modifier->SetField("Attribute", resource.first);
            // std::to_string writes six decimals: 2.5 becomes "2.500000", and an amount under half
            // a millionth becomes zero.
            modifier->SetField("Value", std::to_string(resource.second).c_str());
            SmartPtr<COrvaneGameModifierInstance> instance;
            instance.Attach(CreateGameModifierInstance(modifier.Get()));
            city->AddModifierInstance(instance.Get());
            m_Instances.push_back(instance);
        }
        Player(owner).AddCity(city.Get(), 1);
        m_Hubs.push_back(hub);
        m_Cities.push_back(city);
        // A borrowed pointer: m_Cities keeps the city alive until TearDown.
        return city.Get();
    }

    // The kingdom window requests queued so far: (context, sub-page).
    std::vector<std::pair<int32_t, int32_t>> KingdomRequests() const
    {
        std::vector<std::pair<int32_t, int32_t>> requests;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            const CPopupRequest& request = m_Manager.GetRequestAt(i);
            const auto* data = dynamic_cast<const CKingdomWndMessageData*>(request.GetMessageData());
            // Requests of another kind, payload or player index are left out, so an empty result
            // does not prove an empty queue.
            if (request.m_PopupId == 50 && data != nullptr && data->GetPlayerIndex() == -1) {
                requests.emplace_back(data->GetContext(), data->GetSubPage());
            }
        }
        return requests;
    }

    void ClearRequests()
    {
        while (m_Manager.GetQueueLength() != 0) {
            m_Manager.RemoveRequestAt(0);
        }
    }

    // Declared before m_Manager, which takes its address and is destroyed first.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    COrvaneDefs* m_Defs = nullptr;
    std::vector<SmartPtr<CTestHub>> m_Hubs;
    std::vector<SmartPtr<CCity>> m_Cities;
    std::vector<SmartPtr<COrvaneGameModifierInstance>> m_Instances;
};
