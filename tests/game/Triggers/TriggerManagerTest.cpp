#include "tests/game/Triggers/TriggerTestWorld.h"

#include "tests/engine/Core/TestLog.h"

#include "game/Events/PlayerEventRecords.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Triggers/GameTriggerKinds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A result that runs a piece of test code, to change the manager while its
// trigger fires.
class CScriptedResult : public CGameTriggerResult
{
public:
    explicit CScriptedResult(std::function<void()> action) : m_Action(std::move(action)) {}
    int Run(CPlayer*, CUnit*) override
    {
        m_Action();
        return 1;
    }

private:
    std::function<void()> m_Action;
};

void AddScript(CGameTrigger& trigger, std::function<void()> action)
{
    SmartPtr<CGameTriggerResult> result(new CScriptedResult(std::move(action)));
    trigger.AddResult(result.Get());
}
} // namespace

// Each kind's condition against the events that wake it: how many of the
// offered events fire a repeatable trigger of the kind.
TEST_F(TriggerTest, EachKindFiresOnlyWhenItsConditionHolds)
{
    using Fields = std::initializer_list<std::pair<const char*, const char*>>;
    struct SCase
    {
        const char* name;
        int32_t kind;
        Fields fields;
        std::function<void()> offer;
        int32_t hits;
    };
    struct SKill
    {
        int32_t owner;
        const char* type;
        const char* name;
        int32_t killer;
    };
    const auto turns = [this](std::initializer_list<int32_t> numbers) {
        return [this, numbers = std::vector<int32_t>(numbers)] {
            for (int32_t turn : numbers) {
                m_World->TurnNumber = turn;
                Manager().FireTriggers(CGameTrigger::KIND_START_TURN, nullptr, nullptr);
                Manager().FireTriggers(CGameTrigger::KIND_TURN_COUNTDOWN, nullptr, nullptr);
            }
        };
    };
    const auto levels = [this](int32_t kind, std::vector<std::pair<float, float>> changes) {
        return [this, kind, changes] {
            for (const auto& change : changes) {
                CEventData_PlayerResourceLevelChanged record(0);
                record.SetResource("Gold", change.first, change.second);
                Manager().FireTriggers(kind, &record, nullptr);
            }
        };
    };
    // The record: owner, unit type, unit name, a value, killer.
    const auto kills = [this](std::vector<SKill> records) {
        return [this, records] {
            for (const SKill& kill : records) {
                const CEventData_UnitKilled record(kill.owner, kill.type, kill.name, 0, kill.killer);
                Manager().FireTriggers(CGameTrigger::KIND_UNIT_KILLED, &record, nullptr);
            }
        };
    };
    // The record: battle 1, attacker 0, defender 1, the outcome.
    const auto battles = [this](std::vector<std::pair<int32_t, const char*>> outcomes) {
        return [this, outcomes] {
            for (const auto& outcome : outcomes) {
                CEventData_BattleFinished record(1, 0, 1, -1, outcome.first);
                record.AddName(outcome.second);
                Manager().FireTriggers(CGameTrigger::KIND_BATTLE_FINISHED, &record, nullptr);
            }
        };
    };
    const SCase cases[] = {
        {"start turn from turn 5 on", 4, {{"TurnNumber", "5"}}, turns({4, 5, 6}), 2},
        {"start turn -1 never", 4, {{"TurnNumber", "-1"}}, turns({1, 5, 1000}), 0},
        {"countdown 3 on the third start", 5, {{"TurnCount", "3"}}, turns({1, 2, 3, 4, 5}), 1},
        {"countdown 0 never", 5, {{"TurnCount", "0"}}, turns({1, 2, 3}), 0},
        {"resource level reached or passed, not left", 11, {{"PlayerID", "0"}, {"ResourceTypeName", "Gold"},
                                                            {"ResourceLevel", "100"}},
         levels(11, {{100.0f, 90.0f}, {120.0f, 100.0f}, {90.0f, 120.0f}, {100.0f, 100.0f}}), 2},
        {"below resource level", 12, {{"PlayerID", "0"}, {"ResourceTypeName", "Gold"}, {"BelowResourceLevel", "100"}},
         levels(12, {{90.0f, 120.0f}, {120.0f, 90.0f}}), 1},
        {"resource of another player", 11, {{"PlayerID", "1"}, {"ResourceTypeName", "Gold"}, {"ResourceLevel", "1"}},
         levels(11, {{100.0f, 90.0f}}), 0},
        {"any killed unit of the type", 10, {{"UnitTypeName", "Wolf"}},
         kills({{0, "wolf", "Grey", 1}, {1, "Bear", "Brown", 0}, {1, "Wolf", "Black", 0}}), 2},
        {"killed unit by name, owner and killer", 10,
         {{"UnitTypeName", "Wolf"}, {"UnitDisplayName", "Grey"}, {"UnitOwnedBy", "1"}, {"UnitKilledBy", "0"}},
         kills({{1, "Wolf", "grey", 0}, {1, "Wolf", "Black", 0}, {0, "Wolf", "Grey", 0}, {1, "Wolf", "Grey", 1}}),
         1},
        {"battle of the identifier, any winner", 14, {{"BattleIdentifier", "Ambush"}},
         battles({{0, "Ambush"}, {1, "Ambush"}, {0, "Other"}}), 2},
        {"battle won by the defender", 14, {{"BattleIdentifier", "Ambush"}, {"WinningPlayerID", "1"}},
         battles({{0, "Ambush"}, {1, "Ambush"}}), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().Clear();
        File(c.kind, c.fields)->SetRepeatable(1);
        c.offer();
        EXPECT_EQ(Hits(), c.hits);
    }
}

// The founder's owner is the player a new-city trigger tests, for a founded
// kingdom as for a town hall.
TEST_F(TriggerTest, NewCityTriggersTestTheFoundersOwner)
{
    CUnit* founder = PlaceUnit(1, 7, 3, 3);
    File(CGameTrigger::KIND_NEW_CITY, {{"PlayerID", "0"}}, "player 0");
    File(CGameTrigger::KIND_NEW_CITY, {{"PlayerID", "1"}}, "player 1");
    CEventData_UnitFoundKingdom kingdom;
    Manager().FireTriggers(CGameTrigger::KIND_NEW_CITY, &kingdom, founder);
    EXPECT_EQ(Hits("player 0"), 0);
    EXPECT_EQ(Hits("player 1"), 1);
}

// An adjacent-to-unit trigger: a unit that matches the description is no
// neighbour of itself.
TEST_F(TriggerTest, AdjacentToUnitNeedsAnotherUnitNearby)
{
    File(CGameTrigger::KIND_ADJACENT_TO_UNIT, {{"PlayerID", "0"}, {"RequiresChampion", "0"}, {"UnitOwnedBy", "1"}})
        ->SetRepeatable(1);
    File(CGameTrigger::KIND_ADJACENT_TO_UNIT, {{"PlayerID", "0"}, {"RequiresChampion", "0"}}, "any owner")
        ->SetRepeatable(1);
    PlaceUnit(0, 1, 2, 2);
    Manager().OnUnitEnteredTile(1, 2, 2);
    EXPECT_EQ(Hits(), 0);
    EXPECT_EQ(Hits("any owner"), 0) << "the lone unit matches the description itself";

    PlaceUnit(1, 2, 9, 9);
    Manager().OnUnitEnteredTile(2, 9, 9);
    EXPECT_EQ(Hits(), 0);
    PlaceUnit(0, 3, 10, 10);
    Manager().OnUnitEnteredTile(3, 10, 10);
    EXPECT_EQ(Hits(), 1) << "a unit of the player steps next to the described unit";
    Manager().OnUnitEnteredTile(2, 9, 9);
    EXPECT_EQ(Hits(), 2) << "the described unit steps next to a unit of the player";

    // With a champion required, ordinary units count in neither role.
    Manager().Clear();
    File(CGameTrigger::KIND_ADJACENT_TO_UNIT, {{"PlayerID", "0"}, {"UnitOwnedBy", "1"}});
    Manager().OnUnitEnteredTile(3, 10, 10);
    EXPECT_EQ(Hits(), 0);
}

// World-tile triggers fire through the tile index only, for their player.
TEST_F(TriggerTest, WorldTileTriggersFireOnlyOnTheirTiles)
{
    SmartPtr<CGameTrigger> trigger = Make(0, {{"PlayerID", "0"}, {"RequiresChampion", "0"}, {"WorldTile", "4,4"}});
    SmartPtr<CGameTriggerResult> count;
    count.Attach(CreateTriggerResult(CGameTriggerResult::KIND_INCREMENT_TRIGGER_COUNTER));
    trigger->AddResult(count.Get());
    trigger->SetRepeatable(1);
    ASSERT_EQ(Manager().AddTrigger(trigger.Get()), 1);
    PlaceUnit(0, 1, 3, 3);
    PlaceUnit(1, 2, 4, 4);
    PlaceUnit(0, 3, 4, 4);
    Manager().OnUnitEnteredTile(1, 3, 3);
    Manager().OnUnitEnteredTile(2, 4, 4);
    EXPECT_EQ(Hits("DefaultName"), 0);
    Manager().OnUnitEnteredTile(3, 4, 4);
    EXPECT_EQ(Hits("DefaultName"), 1);
    std::vector<CTriggerManager::Tile> tiles;
    EXPECT_EQ(Manager().GetTilesOfTrigger(trigger->GetTriggerID(), 0, tiles), 1);

    // The editor's clicks: a second toggle of the same pair takes it out
    // again, and the tile entry goes with its last pair.
    EXPECT_EQ(Manager().ToggleTriggerTile(6, 6, trigger->GetTriggerID(), 0), 1);
    std::vector<CTriggerManager::Tile> with;
    std::vector<CTriggerManager::Tile> without;
    EXPECT_EQ(Manager().SplitTilesByTrigger(trigger->GetTriggerID(), 0, with, without), 2);
    EXPECT_EQ(with.size(), 2u);
    EXPECT_EQ(Manager().ToggleTriggerTile(6, 6, trigger->GetTriggerID(), 0), 1);
    EXPECT_EQ(Manager().GetTileIndex().size(), 1u);
}

// A unit's move offers the world-tile triggers of the tile it stands on,
// never every world-tile trigger of the map.
TEST_F(TriggerTest, AMoveFiresOnlyTheTriggersOfTheUnitsTile)
{
    File(0, {{"PlayerID", "0"}, {"RequiresChampion", "0"}, {"WorldTile", "8,8"}}, "elsewhere");
    File(0, {{"PlayerID", "0"}, {"RequiresChampion", "0"}, {"WorldTile", "5,6"}}, "here");
    PlaceUnit(0, 1, 5, 6);
    CEventData_MoveUnit move(SVector3{550.0f, 650.0f, 0.0f});
    move.SetIssuingPlayer(0);
    EXPECT_EQ(Manager().FireTriggers(CGameTrigger::KIND_WORLD_TILE, &move, nullptr), 1);
    EXPECT_EQ(Hits("elsewhere"), 0);
    EXPECT_EQ(Hits("here"), 1);
}

// A one-shot trigger leaves the manager when it fires; a repeatable one
// stays, runs its results every time and logs only its first firing.
TEST_F(TriggerTest, OneShotTriggersLeaveAndRepeatableOnesLogOnce)
{
    SmartPtr<CGameTrigger> once = File(CGameTrigger::KIND_START_TURN, {{"TurnNumber", "1"}}, "once");
    SmartPtr<CGameTrigger> again =
        File(CGameTrigger::KIND_START_TURN, {{"TurnNumber", "1"}, {"Repeatable", "1"}, {"LogText", "Dawn"}}, "again");
    SmartPtr<CGameTrigger> off =
        File(CGameTrigger::KIND_START_TURN, {{"TurnNumber", "1"}, {"Active", "0"}}, "off");
    for (int32_t turn = 1; turn <= 3; ++turn) {
        m_World->TurnNumber = turn;
        Manager().FireTriggers(CGameTrigger::KIND_START_TURN, nullptr, nullptr);
    }
    EXPECT_EQ(Hits("once"), 1);
    EXPECT_EQ(Hits("again"), 3);
    EXPECT_EQ(Hits("off"), 0);
    CGameTrigger* held = Manager().GetTrigger(once->GetTriggerID(), CTriggerManager::ANY_KIND);
    EXPECT_EQ(held, nullptr) << "the one-shot trigger was removed";
    ASSERT_EQ(Manager().GetCampaignLog().size(), 1u);
    EXPECT_EQ(Manager().GetCampaignLog().front(), "Turn 1\n\nDawn");

    // The inactive trigger stayed and takes part once switched on.
    EXPECT_EQ(Manager().SetTriggerActive(off->GetTriggerID(), 1), 1);
    Manager().FireTriggers(CGameTrigger::KIND_START_TURN, nullptr, nullptr);
    EXPECT_EQ(Hits("off"), 1);
    EXPECT_EQ(Manager().FireTriggers(CTriggerManager::KIND_COUNT, nullptr, nullptr), 0);
}

// Toggles named in the trigger file find their triggers and restrictions once
// the whole set is filed, and switch them when the trigger fires.
TEST_F(TriggerTest, TogglesByNameSwitchTriggersAndRestrictions)
{
    File(CGameTrigger::KIND_START_TURN,
         {{"InternalName", "Opening"}, {"TurnNumber", "1"}, {"ToggleTrigger", "Later,0"},
          {"ToggleRestriction", "Hold,1"}, {"ToggleTrigger", "Nobody,1"}});
    File(CGameTrigger::KIND_START_TURN, {{"InternalName", "Later"}, {"TurnNumber", "1"}}, "later");
    SmartPtr<CGameRestriction> hold;
    hold.Attach(Manager().CreateRestriction(CGameRestriction::KIND_DISABLE_MOVEMENT, 1));
    hold->SetField("InternalName", "Hold");
    hold->SetField("PlayerID", "0");
    Manager().AddRestriction(hold.Get());
    Manager().FinishLoading();

    EXPECT_EQ(Manager().IsRestrictionActive(CGameRestriction::KIND_DISABLE_MOVEMENT, 0), 0);
    Manager().FireTriggers(CGameTrigger::KIND_START_TURN, nullptr, nullptr);
    EXPECT_EQ(Hits("later"), 0) << "switched off before its turn in the walk";
    EXPECT_EQ(Manager().IsRestrictionActive(CGameRestriction::KIND_DISABLE_MOVEMENT, 0), 1);
    EXPECT_EQ(Manager().IsRestrictionActive(CGameRestriction::KIND_DISABLE_MOVEMENT, 1), 0);
}

// Results that remove, replace or add triggers while the walk goes on: the
// walk takes the ids it started with and looks each up again.
TEST_F(TriggerTest, FiringSurvivesResultsThatChangeTheTriggers)
{
    SmartPtr<CGameTrigger> first = File(CGameTrigger::KIND_START_TURN, {{"TurnNumber", "1"}}, "first");
    SmartPtr<CGameTrigger> second = File(CGameTrigger::KIND_START_TURN, {{"TurnNumber", "1"}}, "second");
    SmartPtr<CGameTrigger> third = File(CGameTrigger::KIND_START_TURN, {{"TurnNumber", "1"}}, "third");
    const int32_t secondID = second->GetTriggerID();
    AddScript(*first, [this, secondID] {
        Manager().RemoveTrigger(secondID, CGameTrigger::KIND_START_TURN);
        File(CGameTrigger::KIND_START_TURN, {{"TurnNumber", "1"}}, "added");
        Manager().ClearTileTriggers();
    });
    // The third removes itself while it fires.
    AddScript(*third, [this, &third] { Manager().RemoveTrigger(third->GetTriggerID(), CGameTrigger::KIND_START_TURN); });
    second.Reset();

    Manager().FireTriggers(CGameTrigger::KIND_START_TURN, nullptr, nullptr);
    EXPECT_EQ(Hits("first"), 1);
    EXPECT_EQ(Hits("second"), 0);
    EXPECT_EQ(Hits("third"), 1);
    EXPECT_EQ(Hits("added"), 0) << "added during the walk: offered from the next event on";
    Manager().FireTriggers(CGameTrigger::KIND_START_TURN, nullptr, nullptr);
    EXPECT_EQ(Hits("added"), 1);
}

// A block-tiles restriction blocks its tiles while active and gives each
// tile back the state it had, also a tile the map itself blocked.
TEST_F(TriggerTest, BlockTilesRestoresThePriorStates)
{
    CMapData* map = m_World->MapData;
    map->SetTileBlocked(2, 2, 1);
    SmartPtr<CGameRestriction> gate;
    gate.Attach(Manager().CreateRestriction(CGameRestriction::KIND_BLOCK_TILES, 1));
    for (const char* tile : {"2,2", "3,2", "3,2", "40,1", "5"}) {
        gate->SetField("BlockedTile", tile);
    }
    Manager().AddRestriction(gate.Get());
    const int32_t id = gate->GetRestrictionID();

    EXPECT_EQ(Manager().SetRestrictionActive(id, 1), 1);
    EXPECT_EQ(gate->SetActive(1), 0) << "already active: not applied again";
    EXPECT_NE(map->IsTileBlocked(3, 2, 0), 0);
    EXPECT_NE(map->IsTileBlocked(5, 0, 0), 0) << "a lone number is (x, 0)";
    Manager().OnGameStarted();   // re-applying keeps the states first recorded
    EXPECT_EQ(Manager().SetRestrictionActive(id, 0), 1);
    EXPECT_NE(map->IsTileBlocked(2, 2, 0), 0) << "the map blocked it before";
    EXPECT_EQ(map->IsTileBlocked(3, 2, 0), 0);
    EXPECT_EQ(map->IsTileBlocked(5, 0, 0), 0);
    EXPECT_EQ(Manager().SetRestrictionActive(id + 1, 1), 0);

    std::vector<CTriggerManager::TriggerRef> atTile;
    EXPECT_EQ(Manager().GetRestrictionsAtTile(3, 2, atTile), 2);
}

// Restriction questions: any active match answers, whatever comes first.
TEST_F(TriggerTest, RestrictionQuestionsAnswerForAnyActiveMatch)
{
    for (const char* active : {"0", "1"}) {
        SmartPtr<CGameRestriction> hold;
        hold.Attach(Manager().CreateRestriction(CGameRestriction::KIND_DISABLE_MOVEMENT, 1));
        hold->SetField("PlayerID", "0");
        hold->SetField("IsActive", active);
        Manager().AddRestriction(hold.Get());
    }
    SmartPtr<CGameRestriction> tab;
    tab.Attach(Manager().CreateRestriction(CGameRestriction::KIND_DISABLE_UI_ELEMENT, 1));
    const std::pair<const char*, const char*> fields[] = {
        {"PlayerID", "0"}, {"IsActive", "1"}, {"ScreenName", "MainGameWnd"}, {"ElementName", "SpellsTab"}};
    for (const auto& field : fields) {
        tab->SetField(field.first, field.second);
    }
    Manager().AddRestriction(tab.Get());

    EXPECT_EQ(Manager().IsRestrictionActive(CGameRestriction::KIND_DISABLE_MOVEMENT, 0), 1);
    EXPECT_EQ(Manager().IsRestrictionActive(CGameRestriction::KIND_DISABLE_MOVEMENT, -1), 1);
    EXPECT_EQ(Manager().IsRestrictionActive(CGameRestriction::KIND_BLOCK_TILES, 0), 0);
    EXPECT_EQ(Manager().IsUIElementDisabled("maingamewnd", "SPELLSTAB"), 1);
    EXPECT_EQ(Manager().IsUIElementDisabled("MainGameWnd", "ActionsTab"), 0);
    m_World->LocalPlayerIndex = 1;
    EXPECT_EQ(Manager().IsUIElementDisabled("MainGameWnd", "SpellsTab"), 0);
}

// Bad input: unknown kinds, tiles off the map, ids that name nothing.
TEST_F(TriggerTest, BadInputIsRefusedOrFallsBack)
{
    CTestLog log;
    EXPECT_EQ(CreateTriggerResult(15), nullptr);
    EXPECT_EQ(CreateTriggerResult(21), nullptr);
    EXPECT_EQ(CreateTriggerResult(-1), nullptr);
    EXPECT_EQ(CreateTriggerResultFromTag("TriggerResultNoSuchThing"), nullptr);
    EXPECT_EQ(Manager().CreateRestriction(3, 0), nullptr);
    SmartPtr<CGameTrigger> base;
    base.Attach(Manager().CreateTrigger(2, 0));
    EXPECT_EQ(base->GetTriggerType(), CGameTrigger::KIND_WORLD_TILE);
    EXPECT_EQ(base->GetTriggerID(), -1);
    EXPECT_EQ(Manager().AddTrigger(base.Get()), 0) << "no id";

    // Keys are y * width + x: (20, 0) would alias (4, 1) were it kept.
    SmartPtr<CGameTrigger> wide =
        Make(0, {{"PlayerID", "0"}, {"RequiresChampion", "0"}, {"WorldTile", "20,0"}, {"WorldTile", "-1,3"}});
    ASSERT_EQ(Manager().AddTrigger(wide.Get()), 1);
    EXPECT_EQ(log.Count("WARNING: CTriggerManager: trigger"), 2u);
    std::vector<CTriggerManager::TriggerRef> pairs;
    EXPECT_EQ(Manager().GetTriggersAtTile(4, 1, pairs), 0);
    EXPECT_EQ(Manager().ToggleTriggerTile(99, 99, wide->GetTriggerID(), 0), 0);
    EXPECT_EQ(Manager().SetTriggerActive(999, 0), 0);
    EXPECT_EQ(Manager().RemoveTrigger(wide->GetTriggerID(), 15), 0);

    // Every kind but the gap at 15 makes a result of its own class, found
    // again by its tag in any letter case.
    for (int32_t kind = 0; kind <= 20; ++kind) {
        SmartPtr<CGameTriggerResult> made;
        made.Attach(CreateTriggerResult(kind));
        if (kind == 15) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made) << kind;
        EXPECT_EQ(made->GetResultType(), kind);
        std::string tag = made->GetElementTag();
        for (char& c : tag) {
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(FindTriggerResultKind(tag.c_str()), kind) << tag;
    }
}
