#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CPlayer;
class CUnit;
class CUnitType;

// What the unit card editor opens with: the player finishing the card, the
// unit type whose card it is and, from the lore book, the unit shown (whose
// type is then the card's). Callers pass it straight to the editor's
// SetMessageData; the editor calls OnResult(nullptr, 0) when the player
// saves (after the card's name, pose, background and flip are on the type)
// and drops the record unanswered on Cancel. Callers that act on a save
// (the design page registers its design) derive from it and override
// OnResult.
//
// Ownership: reference counted (CMessageData); holds the unit type and the
// unit with one reference each; the player is borrowed from the world.
//
// Threads: game thread.
class CInfoCardSaveWndMessageData : public CMessageData
{
public:
    // Any of the three may be null.
    CInfoCardSaveWndMessageData(CPlayer* player, CUnitType* unitType, CUnit* unit);
    ~CInfoCardSaveWndMessageData() override;

    // Whether the player may type a name; the editor focuses the name field
    // when he may. True here.
    virtual bool IsNameEditable() const;
    // Whether the card shows the unit's training costs (a sovereign being
    // created has none). True here.
    virtual bool ShowsCosts() const;

    CPlayer* GetPlayer() const { return m_Player; }
    // Borrowed; valid while the record lives.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }
    // Borrowed; valid while the record lives.
    CUnit* GetUnit() const { return m_Unit.Get(); }

private:
    CPlayer* m_Player = nullptr;
    SmartPtr<CUnitType> m_UnitType;
    SmartPtr<CUnit> m_Unit;
};
