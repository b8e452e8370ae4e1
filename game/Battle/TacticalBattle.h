#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalTurnOrder.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

class CBasicGameObject;
class CBattleResults;
class CCity;
class COrvaneGameModifierInstance;
class CGridPoint;
class CSpellDef;
class CTacticalUnit;
class CUnit;

// What a battle about to be fought on a tactical map is made of: the two
// sides' leaders, the city fought over, whether the attacker fights without
// its army, the map named for it ("" lets the world choose one for the
// defender's tile) and the pending battle's id (-1 none). Units and city
// are borrowed for the call.
struct STacticalBattleEntry
{
    CUnit* attacker = nullptr;
    CUnit* defender = nullptr;
    CCity* city = nullptr;
    int32_t attackerAlone = 0;
    std::string mapName;
    // The pending battle this one fights out; its results carry it.
    int32_t battleId = -1;
};

// A start tile of a side's deployment area: its tile and its distance to
// the centre of its own side's area.
struct SDeploymentTile
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t distance = 0;
};

// A side's deployment area: keyed by the tile's smallest distance to any
// start tile of the other side; each list nearest its own centre first.
using DeploymentTileMap = std::map<int32_t, std::vector<SDeploymentTile>>;

// Inserts a tile into one list of a deployment map, keeping it in ascending
// distance: in front of the first element after the first one whose
// distance is not below the tile's (at the end when none), or in front of
// all when the tile is nearer than the first.
void InsertDeploymentTileByDistance(std::vector<SDeploymentTile>& list, const SDeploymentTile& tile);

// How a world unit is placed: -1 no unit, 4 sovereign champion, 3 other
// champion, 2 mounted, 1 with a ranged attack, 0 any other. Tested in that
// order, so a mounted champion is a champion.
int32_t GetBattleUnitClass(const CUnit* unit);

// The battle a player fights turn by turn on the tactical map: its results
// record, the tactical units of both armies in the order they were placed,
// the units that left the battle alive, the running battle log and the
// turn order.
//
// Life per battle: idle -> set up (UpdateData) -> started (StartBattle) ->
// over (CheckBattleOver) -> closed (CloseBattle, which ends the battle and
// drops the results) -> idle again; the same controller serves the next
// battle.
//
// The controller holds one reference on each of its tactical units and
// destroys them all when the battle ends, before the object manager frees
// them (DeleteDestroyedTacticalUnits), so no tactical unit outlives its
// battle.
//
// Spell casting and target validation work on the battle itself: its map,
// units, tile effects, the world's cast-id counter and resources, and its
// notice of each cast. While a battle is set up, GetTacticalBattle
// (TacticalBattleStart.h) answers the controller to whoever needs it.
// Units are borrowed from it; modifier instances handed in are borrowed
// for the call, and whoever keeps one adds a reference.
//
// Threads: game thread only.
class CTacticalBattle
{
public:
    CTacticalBattle() = default;
    ~CTacticalBattle();
    CTacticalBattle(const CTacticalBattle&) = delete;
    CTacticalBattle& operator=(const CTacticalBattle&) = delete;

    // ---- The battle's course ----
    // Sets the battle up for the entry: results record first; when it cannot
    // be made the controller stays as it was (logged). 1 when set up; 0 for
    // a missing attacker or defender, or a battle already set up.
    int32_t UpdateData(const STacticalBattleEntry& entry);
    // Places the armies on the tactical map and builds the turn order.
    void StartBattle();
    // The battle screen has its sides: the battle starts (StartBattle), the
    // screen frames the armies and the first turn begins. 1 when it started
    // now; 0 when no battle is set up or it has started already.
    int32_t OnBattleScreenReady();
    // Once one side has no unit left and no unit is busy: writes the victory
    // line, decides, finishes and applies the results and marks the battle
    // over. Returns the battle-over flag.
    int32_t CheckBattleOver();
    // Destroyed units leave the play (they stay listed); escaped units move
    // to the departed units. Both lose their queued turns.
    void RemoveDeadAndFledUnits();
    // The resolution window closed: ends the battle and drops the results.
    void CloseBattle();
    // The battle closes itself (CloseBattle) in the first update that finds
    // it over with every unit idle: the stand-in for a resolution window
    // that is not there to be closed. Forgotten when the battle ends.
    void CloseOnceIdle() { m_CloseOnceIdle = 1; }
    // Takes the battle down: every tactical unit destroyed and released, the
    // turn order and deployment emptied, the destroyed tactical units freed,
    // then the tactical sector mapper deleted. Nothing unless set up.
    void EndBattle();
    // The world empties itself: whatever battle runs ends and the controller
    // is idle again.
    void Reset();

    // ---- The turn loop (TacticalBattleTurnLoop.cpp) ----
    // Once a frame while a battle is set up: moving troops walk; then, once
    // no unit is busy after the start, the dead and fled leave play, the
    // end is checked and the current entry is played. Nothing while paused,
    // except that a battle asked to close once idle closes.
    void Update(float seconds);
    // The automatic casts first, then every unit's turns up to the number of
    // turn cards the screen shows; the first entry becomes current.
    void BuildTurnOrder();
    // The city's battle spells (cast by its strongest unit when it fights
    // here) and each unit's automatic spells it may cast now; unknown
    // spells are skipped. Nothing without the spell repository.
    void ScheduleAutoSpellcasts();
    // Plays the current entry for a frame; 0 without one.
    int32_t UpdateCurrentEvent(float seconds);
    // A unit with nothing left to do (and no backswing or maul pending) ends
    // its turn once no unit is busy; the player steers his own units, the
    // computer the others (unless its turns are held).
    int32_t UpdateUnitTurn(CTacticalUnit* unit, float seconds);
    // The tactical AI orders the idle unit (its decision logged); an
    // unchanged unit without an order ends its turn. Then the unit walks.
    int32_t RunComputerUnitTurn(CTacticalUnit* unit, float seconds);
    // The automatic cast of the current entry: the local player picks its
    // target through the presentation (nobody headless: the cast is
    // skipped), the others' go at a random target (a refused cast is
    // skipped). The entry ends once resolved and the caster idle.
    int32_t PerformAutoCast(float seconds);
    // A charged spell goes off: the local player picks its target, the
    // others' strike the first unit they may; a cast nobody makes cancels
    // the charge. The entry ends once the caster is idle.
    int32_t FinishChargingSpell(float seconds);
    // Ends the current unit turn (the unit's end-of-turn bookkeeping, its
    // next turn queued); any other entry is left alone. The current entry.
    InitiativeEvent* EndUnitTurn();
    // The turn order takes the charge; the unit shows it (text and effect
    // at its tile). 0 when nothing was charged.
    int32_t StartChargingSpell(CTacticalUnit* unit, CSpellDef* spell);
    // The charge ends without its spell; its effect stops. 0 for null.
    int32_t CancelChargingSpell(CTacticalUnit* unit);
    // A current charging entry ends its charge and is resolved.
    InitiativeEvent* CancelCurrentSpellCast();
    // The unit's combat speed may have changed: its waiting turns (all for
    // count -1, else the first count) take its interval afresh and the list
    // is sorted again, stably. Null once the battle is over; nothing more
    // before it started or for a null unit. Else the unit.
    CTacticalUnit* RescheduleUnitTurns(CTacticalUnit* unit, int32_t count);

    // ---- Placing the units (TacticalBattleDeployment.cpp) ----
    // Places both armies: per side its close fighters (unit classes 0 and
    // 2), its other units, then the army's leader. A unit without a free
    // tile stays off the map and takes no part. Nothing without results.
    void DeployUnits();
    // The unit's side is the attacker's when its owner is the attacking
    // player. Ranged units (a readied spell) take the free tile farthest
    // from the enemy, the others the nearest; within one distance the tile
    // nearest its own centre. Free: no live unit's footprint covers any
    // tile of the unit's footprint square. (-1, -1) for null, an empty area
    // or no free tile.
    void FindDeploymentTile(const CUnit* unit, int32_t& x, int32_t& y) const;
    // Each centre is the middle of its tiles' bounding box; an empty list
    // gives (1073741823, 1073741823), a tile on no map.
    void ComputeDeploymentCentres(const std::vector<CGridPoint>& attackerTiles,
                                  const std::vector<CGridPoint>& defenderTiles);
    // Fills both areas; nothing unless both lists have tiles.
    void BuildDeploymentTileMaps(const std::vector<CGridPoint>& attackerTiles,
                                 const std::vector<CGridPoint>& defenderTiles);
    // The direction code 0..7 from the object's tile to the other side's
    // centre; 2 when that centre is unknown (-1).
    int32_t GetFacingTowardsDefenders(const CBasicGameObject& object) const;
    int32_t GetFacingTowardsAttackers(const CBasicGameObject& object) const;
    const DeploymentTileMap& GetAttackerDeploymentTiles() const { return m_AttackerTiles; }
    const DeploymentTileMap& GetDefenderDeploymentTiles() const { return m_DefenderTiles; }
    void GetAttackerCentre(int32_t& x, int32_t& y) const
    {
        x = m_AttackerCentreX;
        y = m_AttackerCentreY;
    }
    void GetDefenderCentre(int32_t& x, int32_t& y) const
    {
        x = m_DefenderCentreX;
        y = m_DefenderCentreY;
    }
    // A unit called into the running battle on a free tile of the map: it
    // joins the results and takes turns from the one after the current
    // entry's. Borrowed; null (logged for a bad tile) when it cannot join.
    CTacticalUnit* AddSummonedUnit(CUnit* unit, int32_t x, int32_t y);

    // ---- State ----
    int32_t IsSetUp() const { return m_SetUp; }
    int32_t IsStarted() const { return m_Started; }
    int32_t IsBattleOver() const { return m_BattleOver; }
    int32_t GetAttackingPlayer() const { return m_AttackingPlayer; }
    int32_t GetDefendingPlayer() const { return m_DefendingPlayer; }
    // Borrowed; null while idle.
    CBattleResults* GetResults() const { return m_Results.Get(); }
    std::string GetBattleLog() const { return m_BattleLog.str(); }
    // One line per decision of the tactical AI in this battle, in order.
    const std::vector<std::string>& GetAIDecisions() const { return m_AIDecisions; }
    CTacticalTurnOrder& GetTurnOrder() { return m_TurnOrder; }

    // ---- Units ----
    // Borrowed; destroyed units included.
    const std::vector<CTacticalUnit*>& GetUnits() const { return m_Units; }
    const std::vector<CTacticalUnit*>& GetDepartedUnits() const { return m_Departed; }
    // The first unit with the id (live ones only unless includeDead), with
    // a reference; null when none.
    CTacticalUnit* FindUnitByObjectID(int32_t objectID, int32_t includeDead) const;
    // The first live unit covering the tile (its footprint radius counted
    // when asked for); borrowed, null when none.
    CTacticalUnit* FindUnitAtTile(int32_t x, int32_t y, int32_t useFootprint) const;
    int32_t IsUnitAtTile(int32_t x, int32_t y) const;
    int32_t HasUnitLeftBattle(int32_t objectID) const;
    // A unit is moving, not ready, attacking or casting.
    int32_t IsAnyUnitBusy() const;
    // The unit of the current entry and of the first waiting one; borrowed,
    // null when there is none.
    CTacticalUnit* GetCurrentUnit() const;
    CTacticalUnit* GetNextUnit() const;
    // Empties out (releasing its units), then appends every live unit of
    // the player with a reference.
    void GetUnitsOfPlayer(int32_t player, std::vector<CTacticalUnit*>& out) const;
    // Empties out (releasing its units), then appends with a reference every
    // live unit within radius columns and rows of (x, y); -1: every one.
    void GetUnitsNear(std::vector<CTacticalUnit*>& out, int32_t x, int32_t y, int32_t radius) const;
    // Appends the unit's combat log to the battle log and empties it.
    void AppendUnitCombatLog(CTacticalUnit* unit);
    // The same, then the unit's last damage dealt joins its world unit's
    // battle damage total.
    void AppendUnitCombatLogAndDamage(CTacticalUnit* unit);
    // Counts the cast for the side the player fights on; nothing for a
    // player of neither side.
    void RecordSpellCastForSide(const CSpellDef* spell, int32_t player);

    // ---- Units in reach and allies near (TacticalBattleUnitsNear.cpp) ----
    // A live unit other than the unit and the excluded one that the unit
    // could strike in melee from where it stands (its own side's included),
    // drawn with the game's generator; borrowed, null when none.
    CTacticalUnit* FindRandomUnitInReach(CTacticalUnit* unit, const CTacticalUnit* excluded) const;
    // Empties out (releasing its units), then appends with a reference every
    // live unit of the player within radius columns and rows of (x, y);
    // -1: every one.
    void GetUnitsOfPlayerNear(int32_t player, std::vector<CTacticalUnit*>& out, int32_t x, int32_t y,
                              int32_t radius) const;

    // ---- The battle map as casting sees it (TacticalBattleMap.cpp) ----
    // Answered from the world's tactical map; without one the map is 0 x 0
    // and every tile lies off it.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // -1 off the map or without terrain.
    int32_t GetTerrainCategory(int32_t x, int32_t y) const;
    // The tile's terrain type's internal name; null off the map or without.
    const char* GetTerrainTypeName(int32_t x, int32_t y) const;
    // The map blocks the tile or a live unit stands on it; a tile off the
    // map counts as blocked, as nothing can be put there.
    int32_t IsTileBlocked(int32_t x, int32_t y) const;
    // A live unit within distance columns and rows of the tile.
    int32_t HasActiveObjectNear(int32_t x, int32_t y, int32_t distance) const;
    // The unit with the id, fallen ones included; borrowed, null when none.
    CTacticalUnit* GetTacticalUnitByID(int32_t id) const;
    // The first live unit standing exactly on the tile; borrowed.
    CTacticalUnit* FindTacticalUnitAt(int32_t x, int32_t y) const;
    // Appends (borrowed) every live unit standing exactly on the tile.
    void CollectTacticalUnitsAtTile(int32_t x, int32_t y, std::vector<CTacticalUnit*>& out) const;
    // A new id from the world's cast counter; -1 without a world.
    int32_t TakeNewCastID();

    // ---- The rest of casting's view (TacticalBattleSpellServices.cpp) ----
    // Held back from play: the tactical mapper's reserved tiles; a tile off
    // the map counts as reserved.
    int32_t IsTileReserved(int32_t x, int32_t y) const;
    // The terrain type's display name; null off the map or without.
    const char* GetTerrainTypeDisplayName(int32_t x, int32_t y) const;
    // The city the battle is fought over (not destroyed) stands on the
    // defenders' start tiles of the tactical map.
    int32_t HasCityAtTile(int32_t x, int32_t y) const;
    // Through the world's city dispatch; 1 when the city took it.
    int32_t ApplyGameModifierToCityAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y);
    // Through the world's tactical dispatch. The outcome is already shown
    // over the target by the cast; the dispatch works out its own result.
    void ApplyGameModifierToTacticalUnit(COrvaneGameModifierInstance& instance, CTacticalUnit& target,
                                         int32_t outcome);
    // Laid on the tactical map's tile in the world's list; units take it when
    // they step on the tile or start their turn there.
    void PlaceGameModifierOnTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y);
    // A map modifier through the world; a unit modifier or item gift to each
    // live unit on the tile; a city modifier to the city standing there.
    void ApplyGameModifierAtTile(COrvaneGameModifierInstance& instance, int32_t x, int32_t y);
    int32_t HasTileModifierOfSpell(int32_t x, int32_t y, const char* spellName, int32_t exceptCastID) const;
    int32_t IsMultiplayerClient() const;
    // Through the player; nothing for an unknown player.
    void AdjustPlayerResource(int32_t player, const char* resource, float amount);
    // The local player.
    int32_t IsPlayerShownHere(int32_t player) const;
    // Counts the cast for the caster's side; the tactical screen refreshes.
    void OnSpellCast(CTacticalUnit& caster, const CSpellDef& spell);

    // ---- Ending, flags and helpers outside the turn loop
    //      (TacticalBattleControl.cpp) ----
    // The resolve button: the rest of the fight is decided at once by the
    // quick battle, the results applied and shown, and the battle's end
    // announced. 1 when resolved; 0 without results or once the battle is
    // over (its results must not be applied twice).
    int32_t AutoResolve();
    // A battle the tactical AI plays on both sides, nobody watching, may
    // never end by itself: units that only ever step away from each other
    // (two founders, or wounded units of both sides that each retreat from
    // the other). Once it has taken 1800 decisions, or 300 in a row in which
    // no unit lost or gained a hit point, the rest is resolved at once
    // (AutoResolve, after a "WARNING: " line). Asked once a frame; 1 when it
    // resolved the battle now, 0 while it goes on or once it is over.
    int32_t ResolveIfStalled();
    // Announces the end: "Event_BattleFinished" once the local player's
    // units are idle (a shell process), at once for a battle without the
    // local player; the screen refreshes and the battle is over. 1.
    int32_t FireBattleEnded();
    // The play button: the local player's units are played by the computer
    // while set. Cleared at each set-up and at the end.
    void ToggleAutoPlay();
    int32_t IsAutoPlay() const { return m_AutoPlay; }
    // The debug command: while set, units played by the computer do not
    // take their turns. Returns the new value.
    int32_t ToggleHoldComputerTurns();
    int32_t IsHoldingComputerTurns() const { return m_HoldComputerTurns; }
    // The debug command: while set, the player steers every unit of the
    // battle, the other side's too. Returns the new value.
    int32_t TogglePlayerCommandsAllUnits();
    int32_t DoesPlayerCommandAllUnits() const { return m_PlayerCommandsAll; }
    void SetPaused(int32_t paused) { m_Paused = paused != 0 ? 1 : 0; }
    int32_t IsPaused() const { return m_Paused; }
    // What animation time is multiplied by: "PlaybackSpeedModifier_All"
    // once the battle is over; else the tactical screen's speed, or
    // "PlaybackSpeedModifierTactical_All" without a screen. 1 without the
    // global constants.
    float GetPlaybackSpeedModifier() const;
    // A random tile within radius of (x, y) on the map with no unit, not
    // blocked and of terrain category 0; (-1, -1) when there is none.
    void FindRandomFreeTileNear(int32_t& outX, int32_t& outY, int32_t x, int32_t y, int32_t radius) const;
    // A unit of the list is not ready.
    int32_t HasUnitNotReady() const;
    // The world units of GetCurrentUnit and GetNextUnit; borrowed, null
    // when there is none.
    CUnit* GetCurrentUnitWorldUnit() const;
    CUnit* GetNextUnitWorldUnit() const;
    // Every unit's world unit recomputes its stats.
    void RefreshUnitStats();
    // Every unit (departed ones too) is taken off the tactical mapper.
    void RemoveAllUnitsFromMap();

private:
    static bool IsLive(const CTacticalUnit* unit);
    void LeavePlay(CTacticalUnit& unit);
    void ReleaseUnits(std::vector<CTacticalUnit*>& units);
    // The battle map's usable start tiles (off-map and blocked ones skipped,
    // logged) make both deployment areas; without a map both stay empty.
    void PrepareDeploymentAreas();
    void ClearDeploymentAreas();
    void PlaceUnit(CUnit* unit);
    CTacticalUnit* CreateBattleUnit(CUnit* unit, int32_t x, int32_t y);
    // The unit's owner is the player of this machine.
    static bool IsLocalPlayersUnit(const CTacticalUnit& unit);
    // The entry's text of "TacticalWnd" over the unit in white; nothing
    // for a missing or empty entry.
    static void ShowTurnText(CTacticalUnit& unit, const char* key);
    // The unit becomes the selected one of the tactical view.
    static void SelectTurnUnit(CTacticalUnit& unit);

    SmartPtr<CBattleResults> m_Results;
    SmartPtr<CUnit> m_Attacker;
    SmartPtr<CUnit> m_Defender;
    int32_t m_AttackerAlone = 0;
    int32_t m_Started = 0;
    int32_t m_SetUp = 0;
    int32_t m_BattleOver = 0;
    int32_t m_AttackingPlayer = -1;
    int32_t m_DefendingPlayer = -1;
    int32_t m_AutoPlay = 0;
    int32_t m_HoldComputerTurns = 0;
    int32_t m_PlayerCommandsAll = 0;
    int32_t m_Paused = 0;
    std::vector<CTacticalUnit*> m_Units;      // one reference each
    std::vector<CTacticalUnit*> m_Departed;   // one reference each
    std::stringstream m_BattleLog;
    std::vector<std::string> m_AIDecisions;
    // The units' hit points when they last changed, and the decision count
    // then: the measure of a stalled battle. -1 until first asked.
    int64_t m_StallHealth = -1;
    size_t m_StallHarmSince = 0;
    CTacticalTurnOrder m_TurnOrder;
    // Deployment areas: -1 centres until a battle map gives them.
    int32_t m_AttackerCentreX = -1;
    int32_t m_AttackerCentreY = -1;
    int32_t m_DefenderCentreX = -1;
    int32_t m_DefenderCentreY = -1;
    DeploymentTileMap m_AttackerTiles;
    DeploymentTileMap m_DefenderTiles;
    // The update waits, after a set-up, until no unit is busy any more.
    int32_t m_SettleFirst = 1;
    int32_t m_CloseOnceIdle = 0;
};
