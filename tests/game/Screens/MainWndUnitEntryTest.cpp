// The main game screen's unit slots over a live headless game: the troop
// count of a city row and an army row, the rank frames, the eject and
// immobilized buttons of a selected row, and the immobilized box's text.

#include "game/Screens/MainWndUnitEntry.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "tests/game/Screens/MainGameWndFixture.h"
#include "tests/game/World/OpenLandTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class MainWndUnitEntryTest : public CMainGameWndTest
{
protected:
    using UnitRef = SmartPtr<CUnit>;

    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Local = m_World->LocalPlayerIndex;
        ASSERT_TRUE(FindOpenTile(m_X, m_Y));
    }

    // Open land outside every territory, the next two tiles east open too:
    // a city may be founded beside the units (no city stands near).
    bool FindOpenTile(int32_t& x, int32_t& y)
    {
        TakenTestTiles taken;
        return FindOpenLandRow(*m_World, taken, x, y);
    }

    UnitRef MakeUnit(int32_t owner, int32_t troops)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Militia"));
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, owner, "Militia", m_X, m_Y, type.Get(),
                                               1, 1, -1, -1, -1));
        UnitRef unit(dynamic_cast<CUnit*>(made.Get()));
        EXPECT_TRUE(unit);
        if (unit) {
            unit->SetTroopCount(troops);
            EXPECT_EQ(unit->GetTroopCount(), troops) << "the grouping takes " << troops << " troops";
            unit->SetMovesLeft(16);
        }
        return unit;
    }

    std::unique_ptr<CMainWndUnitEntry> MakeRow(int32_t listKind, CUnit* unit)
    {
        auto* list = dynamic_cast<CCustomListBox*>(m_Window->GetControl(CMainGameWnd::CONTROL_UNIT_LIST));
        return std::make_unique<CMainWndUnitEntry>(list, listKind, unit);
    }

    // The control's own state: the row itself is never shown here.
    static bool Shown(const CMainWndUnitEntry& row, uint32_t control)
    {
        const MWin* window = row.GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    static std::string CountText(const CMainWndUnitEntry& row)
    {
        const char* text = row.GetStaticText(CMainWndUnitEntry::CONTROL_COUNT_TEXT);
        return text != nullptr ? text : "";
    }

    int32_t m_Local = -1;
    int32_t m_X = 0;
    int32_t m_Y = 0;
};
} // namespace

// A city row counts the troops of the unit and of its members; an army row
// only the unit's own; one troop shows no count at all.
TEST_F(MainWndUnitEntryTest, TroopCountSumsTheArmyOnlyInACityRow)
{
    UnitRef leader = MakeUnit(m_Local, 2);
    UnitRef member = MakeUnit(m_Local, 2);
    UnitRef single = MakeUnit(m_Local, 1);
    ASSERT_TRUE(leader && member && single);
    ASSERT_EQ(leader->AddArmyMember(member.Get(), 1), 1);

    struct SCase
    {
        const char* name;
        int32_t listKind;
        CUnit* unit;
        std::string count;   // "" when hidden
        uint32_t frame;
    };
    const SCase cases[] = {
        {"city row of the army", CMainWndUnitEntry::LIST_KIND_CITY, leader.Get(), "4",
         CMainWndUnitEntry::CONTROL_FRAME_MARBLE},
        {"army row of the leader", CMainWndUnitEntry::LIST_KIND_ARMY, leader.Get(), "2",
         CMainWndUnitEntry::CONTROL_FRAME_MARBLE},
        {"a kind past the two is a city row", 5, leader.Get(), "4", CMainWndUnitEntry::CONTROL_FRAME_MARBLE},
        {"one troop", CMainWndUnitEntry::LIST_KIND_CITY, single.Get(), "", CMainWndUnitEntry::CONTROL_FRAME_WOOD},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CMainWndUnitEntry> row = MakeRow(c.listKind, c.unit);
        const bool counted = !c.count.empty();
        EXPECT_EQ(Shown(*row, CMainWndUnitEntry::CONTROL_COUNT_TEXT), counted);
        EXPECT_EQ(Shown(*row, CMainWndUnitEntry::CONTROL_COUNT_BACK), counted);
        if (counted) {
            EXPECT_EQ(CountText(*row), c.count);
        }
        for (uint32_t frame : {CMainWndUnitEntry::CONTROL_FRAME_WOOD, CMainWndUnitEntry::CONTROL_FRAME_MARBLE,
                               CMainWndUnitEntry::CONTROL_FRAME_SILVER, CMainWndUnitEntry::CONTROL_FRAME_GOLD}) {
            EXPECT_EQ(Shown(*row, frame), frame == c.frame) << "frame " << frame;
        }
    }
}

// Only a selected row of the local player's unit offers a button: eject for
// a unit that may move, the immobilized sign for one that may not; another
// player's unit offers neither, selected or not.
TEST_F(MainWndUnitEntryTest, SelectedOwnRowOffersEjectOrTheImmobilizedSign)
{
    UnitRef mobile = MakeUnit(m_Local, 1);
    UnitRef held = MakeUnit(m_Local, 1);
    const int32_t other = m_Local == 0 ? 1 : 0;
    UnitRef foreign = MakeUnit(other, 1);
    ASSERT_TRUE(mobile && held && foreign);
    held->BeginChannelling(2, std::make_unique<CEventData_UnitCastSpell>());
    ASSERT_NE(held->IsImmobilized(), 0);

    struct SCase
    {
        const char* name;
        CUnit* unit;
        int32_t state;
        bool eject;
        bool immobilized;
    };
    const SCase cases[] = {
        {"own, selected", mobile.Get(), 2, true, false},
        {"own, at rest", mobile.Get(), 1, false, false},
        {"own, hovered", mobile.Get(), 3, false, false},
        {"own immobilized, selected", held.Get(), 2, false, true},
        {"own immobilized, at rest", held.Get(), 1, false, false},
        {"another player's, selected", foreign.Get(), 2, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CMainWndUnitEntry> row = MakeRow(CMainWndUnitEntry::LIST_KIND_ARMY, c.unit);
        row->SetImageState(2);
        row->SetImageState(c.state);
        EXPECT_EQ(Shown(*row, CMainWndUnitEntry::CONTROL_EJECT), c.eject);
        EXPECT_EQ(Shown(*row, CMainWndUnitEntry::CONTROL_IMMOBILIZED), c.immobilized);
    }
}

// The immobilized sign explains the state with the city's or the army's
// text of the row's own table and the immobilized picture.
TEST_F(MainWndUnitEntryTest, ImmobilizedSignExplainsWithTheCityOrArmyText)
{
    UnitRef held = MakeUnit(m_Local, 1);
    ASSERT_TRUE(held);
    held->BeginChannelling(2, std::make_unique<CEventData_UnitCastSpell>());
    std::unique_ptr<CMainWndUnitEntry> row = MakeRow(CMainWndUnitEntry::LIST_KIND_ARMY, held.Get());
    row->SetImageState(2);
    ASSERT_TRUE(Shown(*row, CMainWndUnitEntry::CONTROL_IMMOBILIZED));

    const char* title = classEditFieldWin::GetTableString("MainWndUnitEntry", "ImmobilizedTitle", 1, 0);
    const char* army = classEditFieldWin::GetTableString("MainWndUnitEntry", "ImmobilizedMsgArmy", 1, 0);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(army, nullptr);
    m_Presentation.m_Calls.clear();
    EXPECT_EQ(row->HandleMessage(row.get(), MakeMWinMessage(MWIN_BUTTON_CLICKED, CMainWndUnitEntry::CONTROL_IMMOBILIZED),
                                 0, 0),
              1);
    ASSERT_EQ(m_Presentation.m_Calls.size(), 1u);
    EXPECT_EQ(m_Presentation.m_Calls[0],
              std::string("ShowMessageBox ") + title + "|" + army + "|" + CMainWndUnitEntry::IMMOBILIZED_PICTURE + "|1");

    SmartPtr<CCity> city;
    city.Attach(m_World->CreateCity(m_Local, "Rootham", -1, m_X + 1, m_Y, nullptr, 0, 0, 0, -1, 0, 1));
    ASSERT_TRUE(city);
    held->SetCity(city.Get());
    const char* inCity = classEditFieldWin::GetTableString("MainWndUnitEntry", "ImmobilizedMsgCity", 1, 0);
    ASSERT_NE(inCity, nullptr);
    m_Presentation.m_Calls.clear();
    row->ShowImmobilizedMessage();
    ASSERT_EQ(m_Presentation.m_Calls.size(), 1u);
    EXPECT_NE(m_Presentation.m_Calls[0].find(std::string("|") + inCity + "|"), std::string::npos)
        << m_Presentation.m_Calls[0];
    held->SetCity(nullptr);
}
