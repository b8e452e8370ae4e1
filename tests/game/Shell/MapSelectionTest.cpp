/*
 * Runs the map selection functions and the object key handlers against a started shell game.
 * Results are read from two sides: the sector mapper and the object's own selected flag show the
 * model, and the recording presentation lists what the view was told, in order. Most cases
 * therefore set up a selection, clear the recorded calls, act, and compare both sides. The
 * tactical case also switches which of the two mappers the functions work on.
 */
#include "game/Shell/MapSelection.h"

#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/ObjectKeyHandlers.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Shell/ShellTestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Starts a shell game with the recorder already in place and keeps the local player's first unit
// for the cases.
class MapSelectionTest : public CShellTestGame
{
protected:
    void SetUp() override
    {
        CShellTestGame::SetUp();
        m_Unit = FirstUnitOf(m_World->LocalPlayerIndex);
        // The cases use this unit without checking it, so a game without one must stop here.
        ASSERT_TRUE(m_Unit);
        // What the game's start showed is not this test's.
        Calls().clear();
    }

    // The local player's selected unit on the world map, as the cheat
    // commands read it; -1 for none.
    static int32_t SelectedUnitID()
    {
        // GetSelectedUnit hands the caller a reference, so the ID is read first and the unit
        // released afterwards; leaving out the release would leak a reference with each call.
        CBasicGameObject* unit = GetWorldSectorMapper()->GetSelectedUnit();
        const int32_t id = unit != nullptr ? unit->GetObjectID() : -1;
        if (unit != nullptr) {
            unit->Release();
        }
        return id;
    }

    // Returns the recorder's own list, not a copy, so Calls().clear() really starts the recording
    // afresh.
    std::vector<std::string>& Calls() { return m_Presentation.m_Presentation.m_Calls; }

    // Built with the fixture, before SetUp runs, which is why the calls of the game's start land
    // in it and have to be cleared there.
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
    // Nothing was selected before, so no ClearSelection comes first. The second argument of 1 adds
    // the centring on the unit's tile; the later call with 0 has no such entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "SelectObjectOnMap " + id + "|0|0|0",
                           "CentreMainMapView " + std::to_string(m_Unit->GetTileX()) + "|" +
                               std::to_string(m_Unit->GetTileY()),
                       }));

    // Selecting it again without force adds nothing but still tells the
    // view, which centres when asked.
    Calls().clear();
    // The 0 means that the selection did not change, not that the call was ignored: the view call
    // is still recorded.
    EXPECT_EQ(SelectObjectOnMap(m_Unit.Get(), 1, 0, 0), 0);
    EXPECT_EQ(GetWorldSectorMapper()->GetSelection().size(), 1u);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SelectObjectOnMap " + id + "|1|0|0"}));

    // SelectUnit starts from an empty selection.
    Calls().clear();
    ASSERT_EQ(SelectUnit(m_Unit.Get(), 0), 1);
    EXPECT_EQ(GetWorldSectorMapper()->GetSelection().size(), 1u);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ClearSelection", "SelectObjectOnMap " + id + "|0|0|0"}));
}

TEST_F(MapSelectionTest, ANewSelectionReplacesTheOldAndNullClearsIt)
{
    SmartPtr<CWorldUnit> made;
    // The second unit has the same player, type and tile as the first, so the two differ as
    // objects and not by where they stand.
    made.Attach(m_World->CreateUnit(m_World->LocalPlayerIndex, "Second", m_Unit->GetTileX(), m_Unit->GetTileY(),
                                    m_Unit->GetUnitType(), 1, -1, -1));
    SmartPtr<CUnit> other(dynamic_cast<CUnit*>(made.Get()));
    ASSERT_TRUE(other);
    ASSERT_EQ(SelectUnit(m_Unit.Get(), 0), 1);
    // Selecting the second unit must also reset the first one's own flag, not merely replace the
    // mapper's entry.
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
    // The unit is selected beforehand so that a refused call has something to lose: a wrong
    // ClearSelection would show up both in the selected ID and in the recorded calls.
    ASSERT_EQ(SelectUnit(m_Unit.Get(), 0), 1);
    Calls().clear();

    // While AutoTurn is set, both ways of selecting answer 0. It is reset before the next checks,
    // or they would be refused for this reason and prove nothing about null and unknown IDs.
    m_World->AutoTurn = 1;
    EXPECT_EQ(SelectUnit(m_Unit.Get(), 1), 0);
    EXPECT_EQ(SelectObjectOnMap(m_Unit.Get(), 1, 1, 0), 0);
    m_World->AutoTurn = 0;

    EXPECT_EQ(SelectUnit(nullptr, 1), 0);
    // No object has this ID, so the lookup fails before the old selection is touched.
    EXPECT_EQ(SelectUnitByID(-12345), 0);
    EXPECT_EQ(SelectedUnitID(), m_Unit->GetObjectID()) << "the selection stays as it was";
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MapSelectionTest, WhileTheTacticalScreenShowsTheTacticalMapSelects)
{
    ASSERT_EQ(CreateTacticalSectorMapper(100, 8, 16, 16), S_OK);
    // This flag decides which mapper is used: with it set, SelectObjectOnWorldMap does nothing and
    // SelectObjectOnMap works on the tactical selection.
    m_Presentation.m_Presentation.m_TacticalScreenShown = true;

    SelectObjectOnWorldMap(m_Unit.Get(), 1, 0, 0);
    EXPECT_FALSE(m_Unit->IsSelected()) << "the world map is not on screen";
    EXPECT_TRUE(GetWorldSectorMapper()->GetSelection().empty());

    // A unit of the world map never joins the tactical map's selection,
    // whose references would outlive the battle's mapper.
    SelectObjectOnMap(m_Unit.Get(), 0, 0, 0);
    EXPECT_FALSE(m_Unit->IsSelected());
    EXPECT_TRUE(GetTacticalSectorMapper()->GetSelection().empty());

    SmartPtr<CUnit> fighter(new CUnit(nullptr, nullptr, nullptr));
    fighter->SetKeepAlive(0);
    // Belonging to the tactical mapper is what lets this unit in where the world unit was turned
    // away by the same call.
    fighter->SetSectorMapper(GetTacticalSectorMapper());
    SelectObjectOnMap(fighter.Get(), 0, 0, 0);
    EXPECT_TRUE(GetWorldSectorMapper()->GetSelection().empty());
    EXPECT_EQ(GetTacticalSectorMapper()->GetSelection().size(), 1u);
    // Answers 1 when the object was taken out of the selection and 0 when it was not in it, so a
    // repeated call is harmless.
    EXPECT_EQ(DeselectObject(fighter.Get(), 1), 1);
    EXPECT_TRUE(GetTacticalSectorMapper()->GetSelection().empty());
    EXPECT_EQ(DeselectObject(fighter.Get(), 1), 0) << "not selected any more";
    // The fighter lives until the end of the test, longer than the mapper destroyed below, so its
    // pointer to that mapper is cleared first.
    fighter->SetSectorMapper(nullptr);

    m_Presentation.m_Presentation.m_TacticalScreenShown = false;
    DestroyTacticalSectorMapper();
}

TEST_F(MapSelectionTest, AUnitInACityOrAnArmySelectsWhatHoldsIt)
{
    CCity* built = m_Unit->BuildCity("Keyhold", -1, -1, -1, -1);
    ASSERT_NE(built, nullptr);
    SmartPtr<CCity> city(built);
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    ASSERT_TRUE(hub);
    SmartPtr<CUnit> stationed(new CUnit(nullptr, nullptr, nullptr));
    stationed->SetKeepAlive(0);
    // A fixed ID, set by hand, lets the expected view call further down be written out as text.
    stationed->SetObjectID(990001);
    stationed->SetCity(city.Get());
    Calls().clear();
    // The stationed unit itself does not become the selected object: the city's hub does, and the
    // unit is then marked in the unit list as the last view call.
    ASSERT_EQ(SelectUnit(stationed.Get(), 1), 1);
    EXPECT_TRUE(hub->IsSelected());
    EXPECT_EQ(GetSelectedObjectID(), hub->GetObjectID());
    EXPECT_EQ(Calls().back(), "MarkUnitListEntry 990001");
    // Breaks the link to the city before the two local references are released.
    stationed->SetCity(nullptr);
}

// The keys of a selected city, improvement and unit act on the model: the
// city's own actions only for its owner, its details for anyone.
TEST_F(MapSelectionTest, ObjectKeysActOnTheModel)
{
    CCity* mine = m_Unit->BuildCity("Keyhold", -1, -1, -1, -1);
    // Picks the other of players 0 and 1, so the test does not depend on which one is local.
    SmartPtr<CUnit> rivalUnit = FirstUnitOf(m_World->LocalPlayerIndex == 0 ? 1 : 0);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(rivalUnit);
    CCity* theirs = rivalUnit->BuildCity("Farhold", -1, -1, -1, -1);
    ASSERT_NE(theirs, nullptr);
    struct SCase
    {
        const char* name;
        CCity* city;
        int32_t command;
        int32_t keyState;
        // The handler's return value: 1 when the key did something, 0 when it was passed over.
        int32_t acted;
        const char* call;   // the screen opened, or null for none
    };
    // For the local player's city the build, training and details keys open the action screen with
    // 1, 2 and 4. For the foreign city just the details key gets through. Key state 1 is a press
    // and 0 a release, so the same build command acts in the first row and not in the fourth.
    const SCase cases[] = {
        {"build list of my city", mine, CITY_KEY_BUILD, 1, 1, "OpenCityActionScreen Keyhold|1"},
        {"training of my city", mine, CITY_KEY_TRAIN, 1, 1, "OpenCityActionScreen Keyhold|2"},
        {"details of my city", mine, CITY_KEY_DETAILS, 1, 1, "OpenCityActionScreen Keyhold|4"},
        {"a release does nothing", mine, CITY_KEY_BUILD, 0, 0, nullptr},
        {"an unknown command", mine, 7, 1, 0, nullptr},
        {"details of a foreign city", theirs, CITY_KEY_DETAILS, 1, 1, "OpenCityActionScreen Farhold|4"},
        {"no build list for a foreign city", theirs, CITY_KEY_BUILD, 1, 0, nullptr},
        {"no training for a foreign city", theirs, CITY_KEY_TRAIN, 1, 0, nullptr},
        {"no raze of a foreign city", theirs, CITY_KEY_RAZE, 1, 0, nullptr},
        {"no city", nullptr, CITY_KEY_DETAILS, 1, 0, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        EXPECT_EQ(CityKeyHandler(c.city, c.command, c.keyState), c.acted);
        // A refused key must leave the list empty, so a handler that returns 0 but still opens a
        // screen fails too.
        EXPECT_EQ(Calls(), c.call != nullptr ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }

    // An improvement of a city of another player is not the local player's
    // to give up.
    SmartPtr<CImprovement> rivalHub;
    rivalHub.Attach(theirs->GetCityHub());
    ASSERT_TRUE(rivalHub);
    // The hub belongs to the rival's city, so the destroy key answers 0 although the improvement
    // exists; the null improvement gives the same answer.
    EXPECT_EQ(ImprovementKeyHandler(rivalHub.Get(), IMPROVEMENT_KEY_DESTROY, 1), 0);
    EXPECT_EQ(ImprovementKeyHandler(nullptr, IMPROVEMENT_KEY_DESTROY, 1), 0);
    EXPECT_EQ(CityBuildModeKeyHandler(nullptr, CITY_BUILD_MODE_KEY_LEAVE, 1), 0) << "no build mode to leave";

    // The unit's own command: its details window.
    Calls().clear();
    EXPECT_EQ(UnitKeyHandler(m_Unit.Get(), 11, 1), 1);
    // The recorded call carries the unit's ID first and the local player's index last.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenUnitActionScreen " + std::to_string(m_Unit->GetObjectID()) +
                                                 "|20|" + std::to_string(m_World->LocalPlayerIndex)}));
    EXPECT_EQ(UnitKeyHandler(nullptr, 11, 1), 0);
}
