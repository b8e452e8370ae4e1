#pragma once

#include <cstdint>

class CSpellDef;
class CTacticalUnit;

// One entry of a tactical battle's turn order: a unit's turn, a spell cast
// automatically at the start of the battle, or the moment a charging spell
// goes off. Entries are ordered by time = interval x turn index, where the
// interval is the time between two turns of the unit.
//
// The unit and the spell are borrowed: the battle removes a unit's entries
// before it lets the unit go, and the spell repository outlives the battle.
//
// Threads: game thread only.
class InitiativeEvent
{
public:
    static constexpr int32_t KIND_UNIT_TURN = 0;
    static constexpr int32_t KIND_AUTO_SPELLCAST = 1;
    static constexpr int32_t KIND_CHARGED_SPELLCAST = 2;

    InitiativeEvent(CTacticalUnit* unit, int32_t kind, uint32_t turnIndex, float interval);
    virtual ~InitiativeEvent() = default;

    // Null for a unit turn.
    virtual CSpellDef* GetSpell() const { return nullptr; }

    // The time follows the new interval.
    void SetInterval(float interval);

    CTacticalUnit* GetUnit() const { return m_Unit; }
    int32_t GetKind() const { return m_Kind; }
    uint32_t GetTurnIndex() const { return m_TurnIndex; }
    float GetInterval() const { return m_Interval; }
    float GetTime() const { return m_Time; }
    int32_t IsStarted() const { return m_Started; }
    void SetStarted(int32_t started) { m_Started = started != 0 ? 1 : 0; }

private:
    CTacticalUnit* m_Unit;
    int32_t m_Kind;
    uint32_t m_TurnIndex;
    float m_Interval;
    float m_Time;
    int32_t m_Started = 0;
};

class UnitTurnInitiativeEvent : public InitiativeEvent
{
public:
    UnitTurnInitiativeEvent(CTacticalUnit* unit, uint32_t turnIndex, float interval)
        : InitiativeEvent(unit, KIND_UNIT_TURN, turnIndex, interval)
    {
    }
};

class AutoSpellcastInitiativeEvent : public InitiativeEvent
{
public:
    AutoSpellcastInitiativeEvent(CTacticalUnit* unit, CSpellDef* spell, uint32_t turnIndex, float interval)
        : InitiativeEvent(unit, KIND_AUTO_SPELLCAST, turnIndex, interval), m_Spell(spell)
    {
    }
    CSpellDef* GetSpell() const override { return m_Spell; }

private:
    CSpellDef* m_Spell;
};

class DelayedUnitSpellcastInitiativeEvent : public InitiativeEvent
{
public:
    DelayedUnitSpellcastInitiativeEvent(CTacticalUnit* unit, CSpellDef* spell, uint32_t turnIndex, float interval)
        : InitiativeEvent(unit, KIND_CHARGED_SPELLCAST, turnIndex, interval), m_Spell(spell)
    {
    }
    CSpellDef* GetSpell() const override { return m_Spell; }

private:
    CSpellDef* m_Spell;
};

// 100 / combat speed. Speeds above 95 count as 95, and speeds below
// MIN_INITIATIVE_COMBAT_SPEED (0 and negative ones too) as that minimum: a
// unit slowed to nothing still gets rare turns instead of an infinite or
// negative time.
constexpr float MAX_INITIATIVE_COMBAT_SPEED = 95.0f;
constexpr float MIN_INITIATIVE_COMBAT_SPEED = 1.0f;
float CalcInitiativeInterval(float combatSpeed);

bool CompareInitiativeEventTime(const InitiativeEvent& a, const InitiativeEvent& b);
