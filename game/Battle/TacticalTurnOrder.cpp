/*
 * Keeps a battle's turns as a list sorted by time and hands them out one at a time. BuildTurnOrder
 * fills the list, the head is moved out to become the current entry, and EndUnitTurn queues the
 * unit's next turn before it moves on. Charged spells wait in the same list, between the turns.
 * Insertion and the search for a unit's last turn both rely on the sorting, so a change to queued
 * times must be followed by a new sort. The resolved and started flags describe the current entry
 * and are cleared whenever it is replaced.
 */
#include "game/Battle/TacticalTurnOrder.h"

#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"

#include <algorithm>

void CTacticalTurnOrder::BuildTurnOrder(const std::vector<CTacticalUnit*>& units, int32_t lookAhead)
{
    if (units.empty()) {
        return;
    }
    // A look-ahead of 0 or less would queue no following turns, so 1 is the least that is stored.
    m_LookAhead = std::max(lookAhead, 1);
    for (CTacticalUnit* unit : units) {
        // The qualified call reaches the base class's bool test; CTacticalUnit hides it with an
        // int32_t version. Entries already waiting are kept, so building twice queues a second set
        // of turns for the same units.
        if (unit != nullptr && !unit->CBasicGameObject::IsDestroyed()) {
            ScheduleUnitTurns(unit, 1);
        }
    }
    // Done only after everything is queued, so the earliest entry of all units wins and not the
    // first unit's. An entry that is already current keeps its place.
    if (!m_Current) {
        AdvanceToNextEntry();
    }
}

void CTacticalTurnOrder::InsertInitiativeEvent(std::unique_ptr<InitiativeEvent> entry)
{
    if (!entry) {
        return;
    }
    // Read before the entry is moved into the list, since the pointer is empty afterwards.
    const float time = entry->GetTime();
    if (m_Waiting.empty() || m_Waiting.front()->GetTime() >= time) {
        m_Waiting.insert(m_Waiting.begin(), std::move(entry));
        return;
    }
    if (m_Waiting.back()->GetTime() <= time) {
        m_Waiting.push_back(std::move(entry));
        return;
    }
    // The first neighbouring pair that holds the time between them.
    for (size_t next = 1; next < m_Waiting.size(); ++next) {
        // With times 10, 20, 20, 30 and a new 20, the first matching pair is 10 and 20, so the
        // entry lands at index 1, ahead of both equal ones. With 10, 20, 20 the check against the
        // back has already put it last.
        if (m_Waiting[next - 1]->GetTime() <= time && time <= m_Waiting[next]->GetTime()) {
            m_Waiting.insert(m_Waiting.begin() + std::ptrdiff_t(next), std::move(entry));
            return;
        }
    }
}

void CTacticalTurnOrder::QueueUnitTurn(CTacticalUnit* unit, uint32_t turnIndex, float interval)
{
    InsertInitiativeEvent(std::make_unique<UnitTurnInitiativeEvent>(unit, turnIndex, interval));
}

void CTacticalTurnOrder::ScheduleUnitTurns(CTacticalUnit* unit, uint32_t first)
{
    if (unit == nullptr) {
        return;
    }
    // The first turn uses the interval from before the refresh; a changed speed takes effect from
    // the second turn on.
    QueueUnitTurn(unit, first, GetUnitInitiativeInterval(unit));
    // A stat that changed since the last refresh may change the speed.
    if (CUnit* worldUnit = unit->GetWorldUnit()) {
        worldUnit->RefreshStats();
    }
    const float interval = GetUnitInitiativeInterval(unit);
    // With first 1 and a look-ahead of 3, this queues turns 2 and 3 behind the turn 1 queued
    // above.
    for (int32_t i = 1; i < m_LookAhead; ++i) {
        QueueUnitTurn(unit, first + uint32_t(i), interval);
    }
}

void CTacticalTurnOrder::AddAutoSpellcastEvent(CTacticalUnit* unit, CSpellDef* spell)
{
    if (unit == nullptr || spell == nullptr) {
        return;
    }
    InsertInitiativeEvent(std::make_unique<AutoSpellcastInitiativeEvent>(unit, spell, 0, 0.0f));
}

InitiativeEvent* CTacticalTurnOrder::EndUnitTurn()
{
    // A charged or automatic cast does not end here; it stays current until AdvanceToNextEntry is
    // called. Null is returned when nothing is current.
    if (!m_Current || m_Current->GetKind() != InitiativeEvent::KIND_UNIT_TURN) {
        return m_Current.get();
    }
    // The unit's own end-of-turn bookkeeping (OnUnitTurnEnd) comes with the
    // unit's turn rules.
    CTacticalUnit* unit = m_Current->GetUnit();
    // With nothing of the unit left waiting (a look-ahead of 1) its next
    // turn follows the one just played: counting from 0 again would play
    // turn 1 forever and the battle's time would stand still.
    if (unit != nullptr && unit->GetHitPoints() > 0 && !unit->CBasicGameObject::IsDestroyed()) {
        // Must be worked out while the finished entry is still current. With turns 5 and 6 waiting
        // after turn 4, the new one is 7; with none waiting, max(0, 4) + 1 gives 5.
        const uint32_t last = std::max(GetLastTurnIndex(unit), m_Current->GetTurnIndex());
        QueueUnitTurn(unit, last + 1, GetUnitInitiativeInterval(unit));
    }
    AdvanceToNextEntry();
    return m_Current.get();
}

void CTacticalTurnOrder::DelayUnitTurns(CTacticalUnit* unit, uint32_t last)
{
    if (unit == nullptr) {
        return;
    }
    const auto removed = std::remove_if(m_Waiting.begin(), m_Waiting.end(), [&](const auto& entry) {
        return entry->GetUnit() == unit && entry->GetTurnIndex() <= last;
    });
    // Counted before the erase, because the number of entries taken out decides how many turns are
    // queued again.
    const auto count = std::distance(removed, m_Waiting.end());
    m_Waiting.erase(removed, m_Waiting.end());
    const float interval = GetUnitInitiativeInterval(unit);
    // When no turn of the unit is left behind the delay, the turns follow
    // the delay itself: counting again from turn 1 would put them ahead of
    // the battle's present.
    uint32_t next = std::max(GetLastTurnIndex(unit), last) + 1;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        QueueUnitTurn(unit, next++, interval);
    }
}

void CTacticalTurnOrder::RescheduleUnitTurns(CTacticalUnit* unit, int32_t count)
{
    if (unit == nullptr) {
        return;
    }
    // The list is in time order, so a limited count changes the unit's earliest entries. The
    // current entry is not touched.
    const float interval = GetUnitInitiativeInterval(unit);
    int32_t changed = 0;
    for (auto& entry : m_Waiting) {
        if (count != -1 && changed >= count) {
            break;
        }
        if (entry->GetUnit() == unit) {
            entry->SetInterval(interval);
            ++changed;
        }
    }
    // New intervals can leave entries out of order, which insertion and GetLastTurnIndex cannot
    // cope with.
    std::stable_sort(m_Waiting.begin(), m_Waiting.end(),
                     [](const auto& a, const auto& b) { return CompareInitiativeEventTime(*a, *b); });
}

void CTacticalTurnOrder::RemoveUnitEvents(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    std::erase_if(m_Waiting, [&](const auto& entry) { return entry->GetUnit() == unit; });
}

uint32_t CTacticalTurnOrder::GetLastTurnIndex(const CTacticalUnit* unit) const
{
    // Searched from the back, so the first match is the unit's latest entry in time. The current
    // entry is not looked at, which is why EndUnitTurn compares with it separately.
    for (auto entry = m_Waiting.rbegin(); entry != m_Waiting.rend(); ++entry) {
        if ((*entry)->GetUnit() == unit) {
            return (*entry)->GetTurnIndex();
        }
    }
    return 0;
}

int32_t CTacticalTurnOrder::StartChargingSpell(CTacticalUnit* unit, CSpellDef* spell)
{
    if (unit == nullptr || spell == nullptr) {
        return 0;
    }
    // Truncated, so a cast time of 0.9 counts as 0 and the spell is not charged.
    const int32_t castTurns = int32_t(spell->GetCastTime());
    if (castTurns == 0) {
        return 0;
    }
    const float interval = GetUnitInitiativeInterval(unit);
    const uint32_t currentTurn = m_Current ? m_Current->GetTurnIndex() : 0;
    const uint32_t release = currentTurn + uint32_t(castTurns);
    // The delay has to come before the charged cast is queued: the cast carries turn index release
    // itself and would be removed along with the delayed turns. For example, at turn 3 with a cast
    // time of 2, the cast goes in at 5 and no turn of the unit is left before 6.
    DelayUnitTurns(unit, release);
    InsertInitiativeEvent(std::make_unique<DelayedUnitSpellcastInitiativeEvent>(unit, spell, release, interval));
    // The charge flag is set first because SetIdleAnimation reads it to choose between the two
    // idle states.
    unit->SetCharging(1);
    unit->SetIdleAnimation();
    // The charge's combat text and effect come with the battle presentation.
    return 1;
}

int32_t CTacticalTurnOrder::CancelChargingSpell(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return 0;
    }
    const auto charge = std::find_if(m_Waiting.begin(), m_Waiting.end(), [&](const auto& entry) {
        return entry->GetUnit() == unit && entry->GetKind() == InitiativeEvent::KIND_CHARGED_SPELLCAST;
    });
    if (charge != m_Waiting.end()) {
        m_Waiting.erase(charge);
    }
    // Runs even when no charged entry was waiting, for instance when the cast is already the
    // current entry, which this search does not see.
    unit->SetCharging(0);
    unit->SetIdleAnimation();
    return 1;
}

InitiativeEvent* CTacticalTurnOrder::CancelCurrentSpellCast()
{
    if (m_Current && m_Current->GetKind() == InitiativeEvent::KIND_CHARGED_SPELLCAST &&
        m_Current->GetUnit() != nullptr) {
        m_Current->GetUnit()->SetCharging(0);
        m_Current->GetUnit()->SetIdleAnimation();
        // The entry is only marked resolved and stays current; moving on is left to the caller.
        m_EntryResolved = 1;
    }
    return m_Current.get();
}

void CTacticalTurnOrder::AdvanceToNextEntry()
{
    m_Current.reset();
    if (!m_Waiting.empty()) {
        // Moving the head out leaves an empty pointer in the list, so the erase has to follow at
        // once; other methods read every entry without a null test.
        m_Current = std::move(m_Waiting.front());
        m_Waiting.erase(m_Waiting.begin());
    }
    m_EntryResolved = 0;
    m_EntryStarted = 0;
}

void CTacticalTurnOrder::Clear()
{
    m_Waiting.clear();
    m_Current.reset();
    m_EntryResolved = 0;
    m_EntryStarted = 0;
}

float GetUnitInitiativeInterval(const CTacticalUnit* unit)
{
    // Without a unit or a world unit the speed is taken as 0, so callers get an interval in every
    // case.
    const CUnit* worldUnit = unit != nullptr ? unit->GetWorldUnit() : nullptr;
    return CalcInitiativeInterval(worldUnit != nullptr ? worldUnit->GetUnitStat("UnitStat_CombatSpeed") : 0.0f);
}
