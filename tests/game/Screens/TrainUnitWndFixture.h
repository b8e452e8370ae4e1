#pragma once

// The train unit window's tests: the main game screen's live game with the
// window's controls made, a city of the local player made on open land,
// and the grouping definitions' "listed for training" marks, which a test
// may change and which go back as they were after it.
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Screens/BuildListEntryWnd.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Screens/TrainUnitWndMessageData.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/Screens/OpenLandCityTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

class CTrainUnitWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        for (int32_t i = 0; i < GetUnitGroupingTypeCount(); ++i) {
            SmartPtr<CUnitGroupingType> grouping;
            grouping.Attach(GetUnitGroupingTypeByIndex(i));
            m_ListedBefore[grouping->GetInternalName()] = grouping->IsAllowedForTraining();
        }
        m_Train = GetTrainUnitWnd();
        ASSERT_NE(m_Train, nullptr);
        m_Train->LoadResources();
        m_Train->Initialize();
        ASSERT_NE(m_Train->GetList(), nullptr);
    }

    void TearDown() override
    {
        for (const auto& [name, grouping] : m_FixedBefore) {
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName(name.c_str()));
            type->SetField("GroupingType", grouping.c_str());
        }
        for (const auto& [name, listed] : m_ListedBefore) {
            SmartPtr<CUnitGroupingType> grouping;
            grouping.Attach(FindUnitGroupingType(name.c_str()));
            grouping->SetField("IsAllowedForTraining", std::to_string(listed).c_str());
        }
        CMainScreenPanelTest::TearDown();
    }

    // Only the named groupings stay listed for training.
    void ListOnlyGroupings(const std::set<std::string>& names)
    {
        for (const auto& entry : m_ListedBefore) {
            SmartPtr<CUnitGroupingType> grouping;
            grouping.Attach(FindUnitGroupingType(entry.first.c_str()));
            grouping->SetField("IsAllowedForTraining", names.count(entry.first) != 0 ? "1" : "0");
        }
    }

    // The design trains in whatever grouping the player picks: its fixed
    // one taken away for the test. The data's designs all name one.
    void FreeGrouping(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        ASSERT_TRUE(type) << name;
        m_FixedBefore.emplace(name, type->GetGroupingType());
        type->SetField("GroupingType", "");
    }

    // A city of the owner on open land, far from the ones made before.
    SmartPtr<CCity> MakeCity(int32_t owner, const char* name)
    {
        return MakeOpenLandCity(*m_World, m_Taken, owner, name);
    }

    // The window given the city as the popup manager hands it over.
    void Open(CCity* city)
    {
        SmartPtr<CTrainUnitWndMessageData> payload(new CTrainUnitWndMessageData(city));
        m_Train->SetMessageData(payload.Get());
    }

    // The row of the design (display name), or null.
    CBuildListEntryWnd* RowOf(const char* title) const
    {
        CCustomListBox* list = m_Train->GetList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CBuildListEntryWnd*>(list->GetEntry(i));
            if (row != nullptr && row->GetTitle() == title) {
                return row;
            }
        }
        return nullptr;
    }

    // The row chosen in the list, as a click chooses it (with notification).
    void Choose(CBuildListEntryWnd* row) { m_Train->GetList()->SetSelectedEntry(row, true, false); }

    intptr_t Press(uint32_t control)
    {
        return m_Train->HandleMessage(m_Train, (uint32_t(0x8020) << 16) | control, 0, 0);
    }

    std::map<std::string, int32_t> m_ListedBefore;
    std::map<std::string, std::string> m_FixedBefore;
    CTrainUnitWnd* m_Train = nullptr;   // the main game window's child
};
