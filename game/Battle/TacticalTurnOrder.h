#pragma once

#include "game/Battle/InitiativeEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSpellDef;
class CTacticalUnit;

// The turn order of a tactical battle: the waiting entries in ascending
// order of time and the current entry, which the battle plays frame by
// frame. Each living unit keeps as many turns queued as the look-ahead; a
// faster unit's turns come at shorter intervals and so more often.
//
// The turn order owns its entries; units and spells are borrowed (see
// InitiativeEvent). The battle controller owns the turn order and removes a
// unit's entries (RemoveUnitEvents) before the unit goes.
//
// Threads: game thread only.
class CTacticalTurnOrder
{
public:
    using EntryList = std::vector<std::unique_ptr<InitiativeEvent>>;

    // ---- Building and queuing ----
    // Queues lookAhead turns (at least 1) of every unit not destroyed, in
    // list order, then makes the first entry current. Automatic casts
    // queued before stay in front.
    void BuildTurnOrder(const std::vector<CTacticalUnit*>& units, int32_t lookAhead);
    // By time; an entry whose time equals queued ones goes in front of
    // them, except behind them when they end the list.
    void InsertInitiativeEvent(std::unique_ptr<InitiativeEvent> entry);
    // Turn first, then (the unit's stats recomputed) the following turns up
    // to the look-ahead with the possibly changed interval.
    void ScheduleUnitTurns(CTacticalUnit* unit, uint32_t first);
    // Time 0: played before every unit turn, the last queued first.
    void AddAutoSpellcastEvent(CTacticalUnit* unit, CSpellDef* spell);

    // ---- Changing the queued turns ----
    // Ends a unit turn: a living unit gets its next turn queued, then the
    // next entry becomes current. Any other current entry is left alone.
    // Returns the current entry.
    InitiativeEvent* EndUnitTurn();
    // The unit's waiting entries up to turn index last go; as many unit
    // turns are queued behind its last remaining entry (behind turn last
    // when none remains).
    void DelayUnitTurns(CTacticalUnit* unit, uint32_t last);
    // The unit's waiting entries (the first count of them; -1 all) take the
    // unit's current interval; the list is sorted again, stably.
    void RescheduleUnitTurns(CTacticalUnit* unit, int32_t count);
    void RemoveUnitEvents(CTacticalUnit* unit);
    // The turn index of the unit's last waiting entry; 0 when none.
    uint32_t GetLastTurnIndex(const CTacticalUnit* unit) const;

    // ---- Charging spells ----
    // A spell whose truncated "CastTime" is not 0 goes off that many of the
    // unit's turns after the current one; the unit gives up its turns up to
    // then and charges meanwhile. 0 (nothing changed) for a null unit or
    // spell or a cast time of 0.
    int32_t StartChargingSpell(CTacticalUnit* unit, CSpellDef* spell);
    // Removes the unit's first charging entry and ends its charge; the
    // turns the charge delayed are not given back. 0 for a null unit.
    int32_t CancelChargingSpell(CTacticalUnit* unit);
    // A current charging entry ends its unit's charge and is resolved.
    InitiativeEvent* CancelCurrentSpellCast();

    // ---- The current entry ----
    // Borrowed; null before the first entry or once the list ran dry.
    InitiativeEvent* GetCurrentEntry() const { return m_Current.get(); }
    // The current entry goes; the first waiting one takes its place.
    void AdvanceToNextEntry();
    const EntryList& GetWaitingEntries() const { return m_Waiting; }
    int32_t GetLookAhead() const { return m_LookAhead; }
    int32_t IsEntryResolved() const { return m_EntryResolved; }
    void SetEntryResolved(int32_t resolved) { m_EntryResolved = resolved != 0 ? 1 : 0; }
    int32_t IsEntryStarted() const { return m_EntryStarted; }
    void SetEntryStarted(int32_t started) { m_EntryStarted = started != 0 ? 1 : 0; }
    // Every entry goes (the end of the battle).
    void Clear();

private:
    void QueueUnitTurn(CTacticalUnit* unit, uint32_t turnIndex, float interval);

    EntryList m_Waiting;
    std::unique_ptr<InitiativeEvent> m_Current;
    int32_t m_LookAhead = 1;
    int32_t m_EntryResolved = 0;
    int32_t m_EntryStarted = 0;
};

// The unit's time between two turns, from its world unit's
// "UnitStat_CombatSpeed" (a unit without one counts as the slowest).
float GetUnitInitiativeInterval(const CTacticalUnit* unit);
