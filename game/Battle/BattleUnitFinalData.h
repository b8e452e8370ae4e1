#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CSaveArchive;
class CUnit;

// One participant of a battle's results: the unit (referenced), its hit
// points at the start and the end, the damage it dealt, and whether it
// escaped the battle (kept for the award rule; not saved). Owned by its
// CBattleResults.
//
// Threads: game thread only, like its record.
class CBattleUnitFinalData
{
public:
    CBattleUnitFinalData() = default;
    // Takes a reference on unit; both hit points start at its current ones.
    explicit CBattleUnitFinalData(CUnit* unit);

    // Unit id (-1 for none), starting and final hit points, damage dealt.
    void Save(CSaveArchive* archive) const;
    // The same; the unit is looked up in the world and a unit that no
    // longer exists reads as null. 0 on an overrun.
    int Load(CSaveArchive* archive);

    CUnit* GetUnit() const { return m_Unit.Get(); }   // borrowed
    int32_t m_FinalHitPoints = 0;
    int32_t m_StartingHitPoints = 0;
    int32_t m_DamageDealt = 0;
    int32_t m_Escaped = 0;

private:
    SmartPtr<CUnit> m_Unit;
};
