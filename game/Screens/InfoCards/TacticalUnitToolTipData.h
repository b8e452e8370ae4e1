#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"

#include <cstdint>

class CCoreRefCount;
class CTacticalUnit;

// The card of a unit fighting on the battle map: the unit card of the unit
// the tactical unit stands for, its hit points the battle's, its effect
// block the unit's combat traits and the effects active on it in the
// battle. The tactical unit is remembered by id and looked up at each use,
// so a card of a tactical unit gone writes only the header and stat grid.
//
// The opponent fields name a second tactical unit for a combat-odds block;
// no screen sets them, so the block is left out and AddStatusLines adds
// nothing.
//
// Threads: main thread.
class CTacticalUnitToolTipData : public CUnitToolTipData
{
public:
    // A null tactical unit, or one without a world unit, gives an empty card.
    explicit CTacticalUnitToolTipData(CTacticalUnit* tacticalUnit);
    CTacticalUnitToolTipData(const CTacticalUnitToolTipData& other);
    CTacticalUnitToolTipData& operator=(const CTacticalUnitToolTipData&) = delete;
    ~CTacticalUnitToolTipData() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    // The opponent released, then the unit card's.
    void Clear() override;
    // Another tactical card with the same opponent, then the unit card's test.
    bool IsSameToolTip(const CToolTipData* other) const override;
    // The tactical unit's battle tile (isTactical 1) while it is registered
    // on the battle map; the outputs unchanged otherwise.
    void GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const override;
    // The combat-odds block: nothing while no opponent is set.
    void AddStatusLines(CInfoCardWnd* window, CCustomListGrid* listGrid) override;
    // "Traits" (the unit's combat perks) and "ActiveEffects" (the spells
    // on it); true when the effects block added its header.
    bool AddEffectLines(CInfoCardWnd* window, CCustomListGrid* listGrid) override;

    int32_t GetTacticalUnitId() const { return m_TacticalUnitId; }

private:
    int32_t m_TacticalUnitId = -1;
    SmartPtr<CCoreRefCount> m_Opponent;
    int32_t m_OpponentTacticalUnitId = -1;
};
