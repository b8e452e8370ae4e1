#include "game/Shell/MapSelection.h"

#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Shell/ShellTestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MapSelectionTest : public CShellTestGame
{
protected:
    void SetUp() override
    {
        CShellTestGame::SetUp();
        m_Unit = FirstUnitOf(m_World->LocalPlayerIndex);
        ASSERT_TRUE(m_Unit);
        // What the game's start showed is not this test's.
        Calls().clear();
    }

    // The local player's selected unit on the world map, as the cheat
    // commands read it; -1 for none.
    static int32_t SelectedUnitID()
    {
        CBasicGameObject* unit = GetWorldSectorMapper()->GetSelectedUnit();
        const int32_t id = unit != nullptr ? unit->GetObjectID() : -1;
        if (unit != nullptr) {
            unit->Release();
        }
        return id;
    }

    std::vector<std::string>& Calls() { return m_Presentation.m_Presentation.m_Calls; }

    CScopedRecordingPresentation m_Presentation;
    SmartPtr<CUnit> m_Unit;
};
} // namespace

TEST_F(MapSelectionTest, SelectingAUnitPutsItOnTheMapperAndTheViewFollows)
{
    const std::string id = std::to_string(m_Unit->GetObjectID());
    ASSERT_EQ(SelectUnit(m_Unit.Get(), 1), 1);
    EXPECT_EQ(SelectedUnitID(), m_Unit->GetObjectID());
    EXPECT_TRUE(m_Unit->IsSelected());
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "SelectObjectOnMap " + id + "|0|0|0",
                           "CentreMainMapView " + std::to_string(m_Unit->GetTileX()) + "|" +
                               std::to_string(m_Unit->GetTileY()),
                       }));

    // A second selection of the same unit still tells the view.
    Calls().clear();
    ASSERT_EQ(SelectUnit(m_Unit.Get(), 0), 1);
    EXPECT_EQ(GetWorldSectorMapper()->GetSelection().size(), 1u);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SelectObjectOnMap " + id + "|0|0|0"}));
}

TEST_F(MapSelectionTest, ANewSelectionReplacesTheOldAndNullClearsIt)
{
    SmartPtr<CUnit> other;
    std::vector<CUnit*> units = m_World->HoldUnits();
    for (CUnit* unit : units) {
        if (!other && unit != m_Unit.Get() && unit->GetOwner() == m_World->LocalPlayerIndex && !unit->IsInCity() &&
            !unit->IsInArmy()) {
            other = unit;
        }
        unit->Release();
    }
    ASSERT_TRUE(other) << "the start gives the local player two free units";
    ASSERT_EQ(SelectUnit(m_Unit.Get(), 0), 1);
    ASSERT_EQ(SelectUnit(other.Get(), 0), 1);
    EXPECT_FALSE(m_Unit->IsSelected());
    EXPECT_EQ(SelectedUnitID(), other->GetObjectID());

    Calls().clear();
    SetSelectedObject(nullptr);
    EXPECT_FALSE(other->IsSelected());
    EXPECT_TRUE(GetWorldSectorMapper()->GetSelection().empty());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearSelection"}));
    // Nothing left to clear: the screens are not asked again.
    SetSelectedObject(nullptr);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(MapSelectionTest, NothingIsSelectedWhereTheRulesSayNo)
{
    ASSERT_EQ(SelectUnit(m_Unit.Get(), 0), 1);
    Calls().clear();

    m_World->AutoTurn = 1;
    EXPECT_EQ(SelectUnit(m_Unit.Get(), 1), 0);
    EXPECT_EQ(SelectObjectOnMap(m_Unit.Get(), 1, 1, 0), 0);
    m_World->AutoTurn = 0;

    EXPECT_EQ(SelectUnit(nullptr, 1), 0);
    EXPECT_EQ(SelectUnitByID(-12345), 0);
    EXPECT_EQ(SelectedUnitID(), m_Unit->GetObjectID()) << "the selection stays as it was";
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MapSelectionTest, WhileTheTacticalScreenShowsTheTacticalMapSelects)
{
    ASSERT_EQ(CreateTacticalSectorMapper(100, 8, 16, 16), S_OK);
    m_Presentation.m_Presentation.m_TacticalScreenShown = true;

    SelectObjectOnWorldMap(m_Unit.Get(), 1, 0, 0);
    EXPECT_FALSE(m_Unit->IsSelected()) << "the world map is not on screen";
    EXPECT_TRUE(GetWorldSectorMapper()->GetSelection().empty());

    SelectObjectOnMap(m_Unit.Get(), 0, 0, 0);
    EXPECT_TRUE(GetWorldSectorMapper()->GetSelection().empty());
    EXPECT_EQ(GetTacticalSectorMapper()->GetSelection().size(), 1u);
    EXPECT_EQ(DeselectObject(m_Unit.Get(), 1), 1);
    EXPECT_TRUE(GetTacticalSectorMapper()->GetSelection().empty());
    EXPECT_EQ(DeselectObject(m_Unit.Get(), 1), 0) << "not selected any more";

    m_Presentation.m_Presentation.m_TacticalScreenShown = false;
    DestroyTacticalSectorMapper();
}
