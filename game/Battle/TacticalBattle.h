#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalTurnOrder.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

class CBattleResults;
class CCity;
class CSpellDef;
class CTacticalUnit;
class CUnit;

// What a battle about to be fought on a tactical map is made of: the two
// sides' leaders, the city fought over, whether the attacker fights without
// its army, and the map named for it ("" lets the world choose one for the
// defender's tile). Units and city are borrowed for the call.
struct STacticalBattleEntry
{
    CUnit* attacker = nullptr;
    CUnit* defender = nullptr;
    CCity* city = nullptr;
    int32_t attackerAlone = 0;
    std::string mapName;
};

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
    // Once one side has no unit left and no unit is busy: writes the victory
    // line, decides, finishes and applies the results and marks the battle
    // over. Returns the battle-over flag.
    int32_t CheckBattleOver();
    // Finishing the rest of the fight at once (the resolve button) goes through ResolveQuickBattle.
    // Destroyed units leave the play (they stay listed); escaped units move
    // to the departed units. Both lose their queued turns.
    void RemoveDeadAndFledUnits();
    // The resolution window closed: ends the battle and drops the results.
    void CloseBattle();
    // Takes the battle down: every tactical unit destroyed and released, the
    // turn order and deployment emptied, the destroyed tactical units freed.
    // Nothing unless set up.
    void EndBattle();
    // The world empties itself: whatever battle runs ends and the controller
    // is idle again.
    void Reset();

    // ---- Placing the units (TacticalBattleDeployment.cpp) ----
    void DeployUnits();
    // The first start tile of the side with no live unit within the unit
    // type's footprint of it, nearest the enemy first; (-1, -1) when none.
    void FindDeploymentTile(const CUnit* unit, int32_t attacker, int32_t& x, int32_t& y) const;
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

private:
    static bool IsLive(const CTacticalUnit* unit);
    void LeavePlay(CTacticalUnit& unit);
    void ReleaseUnits(std::vector<CTacticalUnit*>& units);
    void PlaceSide(CUnit* leader, int32_t attacker, int32_t withArmy);
    void PlaceUnit(CUnit* unit, int32_t attacker);
    CTacticalUnit* CreateBattleUnit(CUnit* unit, int32_t x, int32_t y);

    SmartPtr<CBattleResults> m_Results;
    SmartPtr<CUnit> m_Attacker;
    SmartPtr<CUnit> m_Defender;
    int32_t m_AttackerAlone = 0;
    int32_t m_Started = 0;
    int32_t m_SetUp = 0;
    int32_t m_BattleOver = 0;
    int32_t m_AttackingPlayer = -1;
    int32_t m_DefendingPlayer = -1;
    std::vector<CTacticalUnit*> m_Units;      // one reference each
    std::vector<CTacticalUnit*> m_Departed;   // one reference each
    std::stringstream m_BattleLog;
    CTacticalTurnOrder m_TurnOrder;
};
