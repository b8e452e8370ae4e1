#pragma once

// The battle resolution window over the live game on City_Test (the local
// human first, one computer player): real units of any player, results
// of a battle between them, and treasures of a few modifiers.
#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleResults.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/Popups/BattleResolutionWnd.h"
#include "game/Screens/Popups/BattleResolutionWndMessageData.h"
#include "tests/game/Screens/MainGameWndFixture.h"
#include "tests/game/World/OpenLandTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class CBattleResolutionTest : public CMainGameWndTest
{
protected:
    using TreasureFields = std::vector<std::pair<const char*, const char*>>;

    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Local = m_World->LocalPlayerIndex;
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            if (index != m_Local && m_World->IsMajorPlayer(index) != 0) {
                m_Rival = index;
                break;
            }
        }
        ASSERT_GE(m_Local, 0);
        ASSERT_GE(m_Rival, 0);
        m_Report = new CBattleResolutionWnd(&m_Root);
        m_Report->LoadResources();
        ASSERT_NE(m_Report->PollResources(), 0);
    }

    // A unit of the owner on open land ("Militia" unless said); a
    // champion when asked.
    SmartPtr<CUnit> MakeUnit(int32_t owner, const char* typeName = "Militia", bool champion = false)
    {
        SmartPtr<CUnit> unit;
        int32_t x = 0;
        int32_t y = 0;
        if (!FindOpenLandRow(*m_World, m_Taken, x, y)) {
            ADD_FAILURE() << "no open land left";
            return unit;
        }
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        const int32_t unitClass = champion ? CWorld::UNIT_CLASS_CODE_CHAMPION : CWorld::UNIT_CLASS_CODE_UNIT;
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(unitClass, owner, typeName, x, y, type.Get(), 1, 1, -1, -1, -1));
        unit.Reset(dynamic_cast<CUnit*>(made.Get()));
        EXPECT_TRUE(unit) << typeName;
        return unit;
    }

    // A battle of the two decided with the outcome; the defender fell when
    // asked (its final hit points 0).
    SmartPtr<CBattleResults> MakeResults(CUnit* attacker, CUnit* defender, int32_t outcome, bool defenderFell = false)
    {
        SmartPtr<CBattleResults> results;
        CBattleResults* made = nullptr;
        EXPECT_EQ(CBattleResults::Create(&made, attacker, defender), 1);
        results.Attach(made);
        if (results) {
            results->SetOutcome(outcome);
            if (defenderFell) {
                results->SetFinalHitPoints(defender, 0);
            }
        }
        return results;
    }

    // A treasure of game modifiers, each given as its tags and texts, with
    // the description.
    static SmartPtr<CTreasureDef> MakeTreasure(const char* description, const std::vector<TreasureFields>& modifiers,
                                               const std::vector<const char*>& trophies = {})
    {
        SmartPtr<CTreasureDef> treasure;
        treasure.Attach(dynamic_cast<CTreasureDef*>(CreateUnlistedDataDef(CTreasureDef::TAG, "Treasure_Test")));
        if (!treasure) {
            ADD_FAILURE() << "no treasure made";
            return treasure;
        }
        treasure->SetField("Desc", description);
        int32_t index = 0;
        for (const TreasureFields& fields : modifiers) {
            SmartPtr<CDataDefObject> modifier;
            modifier.Attach(treasure->CreateChild("GameModifier", ("Mod" + std::to_string(++index)).c_str()));
            for (const auto& [tag, text] : fields) {
                modifier->SetField(tag, text);
            }
            modifier->OnEndLoadData();
            EXPECT_EQ(treasure->AddChild(modifier.Get()), 1);
        }
        for (const char* trophy : trophies) {
            treasure->SetField("City_Trophy", trophy);
        }
        return treasure;
    }

    // The window given the results and shown, as the popup manager does.
    void Open(CBattleResults* results)
    {
        SmartPtr<CBattleResolutionWndMessageData> payload(new CBattleResolutionWndMessageData(results));
        m_Report->SetMessageData(payload.Get());
        m_Report->Show();
    }

    intptr_t Press(uint32_t control)
    {
        return m_Report->HandleMessage(m_Report, uint32_t(0x8020) << 16 | control, 0, 0);
    }

    int32_t m_Local = -1;
    int32_t m_Rival = -1;
    CBattleResolutionWnd* m_Report = nullptr;   // a child of m_Root
    TakenTestTiles m_Taken;
};
