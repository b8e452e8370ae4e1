#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/ArmyMessageData.h"

#include <cstdint>

class CSpellDef;
class CUnit;

// The army unit list's payload when a unit spell is cast on a tile that
// holds an army: the tile's units (armies' members after them), the casting unit,
// the spell and the value handed on to the cast (the army flag of the
// targeting: whether the caster's army casts along).
//
// Ownership: references to the caster, the spell and the units.
//
// Threads: main thread.
class CCastSpellOnArmyMsgData : public CArmyMessageData
{
public:
    CCastSpellOnArmyMsgData(int32_t tileX, int32_t tileY, CSpellDef* spell, CUnit* caster, int32_t castValue);
    ~CCastSpellOnArmyMsgData() override;

    // Borrowed: the record keeps them alive.
    CUnit* PeekCaster() const { return m_Caster.Get(); }
    CSpellDef* PeekSpell() const { return m_Spell.Get(); }
    int32_t GetCastValue() const { return m_CastValue; }

private:
    SmartPtr<CUnit> m_Caster;
    SmartPtr<CSpellDef> m_Spell;
    int32_t m_CastValue;
};
