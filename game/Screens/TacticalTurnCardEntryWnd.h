#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CSpellDef;
class CTacticalUnit;
class CUnit;
class InitiativeEvent;
class classEditFieldWin;

// One card of the battle screen's turn-order strip: a coming turn of the
// initiative order, showing the unit's portrait (or, for an automatic or
// charged cast, the spell's image) on its owner's colour, with a hit-point
// bar for a unit's own turn. A click opens the unit's details; resting the
// mouse on it highlights the unit's cards and marks the unit on the map.
//
// Layout "screens/TacticalTurnCardEntry.zudedo"; the card takes the size of
// its control "Tactical_Turn_Card_Entry".
//
// The card keeps the event's unit by object id, its kind and its spell, not
// the event: the turn order frees its entries as turns pass, and a card may
// outlive the entry it was made for. The unit is looked up in the running
// battle each time (GetTacticalUnit), so a unit the battle has let go is
// never reached. The spell is held with a reference.
//
// Threads: main thread.
class CTacticalTurnCardEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "TacticalTurnCardEntryWnd";
    static constexpr const char* LAYOUT = "screens/TacticalTurnCardEntry.zudedo";
    static constexpr const char* SIZE_CONTROL = "Tactical_Turn_Card_Entry";
    static constexpr uint32_t CONTROL_TINT_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_STATUS = 2;
    static constexpr uint32_t CONTROL_BACK = 3;
    static constexpr uint32_t CONTROL_COUNT = 4;

    // Both may be null: a card without event shows the layout's defaults
    // (the strip measures such a card for its height).
    CTacticalTurnCardEntryWnd(CCustomListBox* list, InitiativeEvent* event);
    ~CTacticalTurnCardEntryWnd() override;

    // The world unit of the card's unit with a reference for the caller;
    // null for an event kind other than 0, 1 and 2, or when the unit is
    // gone or has no world unit.
    CUnit* GetUnit() const;
    // The same, borrowed from the running battle's unit.
    CUnit* GetWorldUnit() const;
    // Borrowed from the running battle; null when the unit is gone.
    CTacticalUnit* GetTacticalUnit() const;
    int32_t GetUnitID() const { return m_UnitID; }
    // -1 for a card made without event.
    int32_t GetKind() const { return m_Kind; }
    // Borrowed; null for a unit's turn.
    CSpellDef* GetSpell() const { return m_Spell.Get(); }
    // Control 3 selected (non-zero) or back to normal.
    void SetHighlighted(int32_t highlighted);
    // 0x8020 opens the unit's details; 0x8500 highlights the unit's cards
    // and marks it on the map. Always 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // ---- What the card and the strip's next-card slot both show ----
    // The unit owner's faction colour (ARGB); 0 without owner or faction.
    static uint32_t GetOwnerTint(const CUnit* unit);
    // The unit's portrait in a picture control of the window: its
    // medallion picture or the portrait generated for it; empty without.
    static void ShowPortrait(classEditFieldWin& window, uint32_t control, CUnit* unit);
    // Green for a unit of the local player, red for any other.
    static uint32_t GetHitPointTint(const CTacticalUnit* unit);

private:
    void ShowUnitTurn(CTacticalUnit* unit, CUnit* worldUnit);
    void ShowSpellcast(CTacticalUnit* unit, CUnit* worldUnit);

    int32_t m_UnitID = -1;
    int32_t m_Kind = -1;
    SmartPtr<CSpellDef> m_Spell;
};
