#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CGameItemType;
class CSpellDef;

// One icon of a battle unit card's effect grid: a notable item the unit
// carries, or a spell whose effect lies on the unit. Hovering it shows the
// item type's card or the spell's.
//
// Layout "screens/TacticalEffectEntryWnd.zudedo"; the row takes the size of
// its back (control 0), and the picture (control 1) lets the mouse through
// to the back, which carries the tooltip.
//
// Ownership: an item row's card is the back's tooltip, reference counted;
// the row keeps one reference too. Neither the item type nor the spell is held: what the row
// shows is read when it is made.
//
// Threads: main thread.
class CTacticalEffectEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "TacticalEffectEntryWnd";
    static constexpr const char* LAYOUT = "screens/TacticalEffectEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;

    // A row for an item type; null gives a row without picture and tooltip.
    CTacticalEffectEntryWnd(CCustomListBox* list, const CGameItemType* item);
    // A row for a spell; null gives a row without picture and tooltip.
    CTacticalEffectEntryWnd(CCustomListBox* list, const CSpellDef* spell);
    ~CTacticalEffectEntryWnd() override;

    // The spell the row stands for ("" for an item row); the tint its
    // picture took (0 for an item row).
    const std::string& GetSpellName() const { return m_SpellName; }
    uint32_t GetIconTint() const { return m_IconTint; }
    // Null for a spell row.
    CItemTypeInfoCard* GetInfoCard() const { return m_Card.Get(); }

private:
    // The layout, the controls and the row's size; false when the layout
    // gave nothing.
    bool SetUpRow();

    std::string m_SpellName;
    uint32_t m_IconTint = 0;
    SmartPtr<CItemTypeInfoCard> m_Card;
};
