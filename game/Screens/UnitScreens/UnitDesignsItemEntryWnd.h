#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <string>

class CAbilityBonusOption;
class CCustomListBox;
class CGameItemType;

// A small picture of an item type or a perk with its card, or an empty
// perk slot with a tooltip only: the design page's traits grid, the
// designs list's equipment and perk lists and the sovereign creator.
//
// Ownership: the grid or list that shows the row owns it; the row holds
// nothing but the perk's texts (its card holds the option).
//
// Threads: main thread.
class CUnitDesignsItemEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "UnitDesignsItemEntryWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDesignsItemEntryWnd.zudedo";
    // The layout control whose size the row takes.
    static constexpr const char* SIZE_CONTROL_NAME = "Unit_Designs_Item_Entry";

    enum EControl : uint32_t
    {
        CONTROL_PICTURE = 0,   // "Unit_Designs_Item_Picture"
        CONTROL_COUNT = 1
    };

    static const char* const* GetControlNames();

    // itemType may be null: an empty row (a perk or a slot follows).
    CUnitDesignsItemEntryWnd(CCustomListBox* list, CGameItemType* itemType);
    ~CUnitDesignsItemEntryWnd() override;

    // Two layers: the tinted backing and the icon; the item card (no unit)
    // as tooltip. Nothing for null.
    void SetItemType(CGameItemType* itemType);
    // The perk with its training turns ("LaborCost") or its cost
    // ("CustomizeValue", the sovereign creator) as the card's extra text.
    void SetPerkWithTrainingTurns(CAbilityBonusOption* perk);
    void SetPerkWithCost(CAbilityBonusOption* perk);
    // One untinted layer, the option's icon; the option card (no unit) with
    // text (null for none) as its extra text. Nothing for null.
    void SetPerk(CAbilityBonusOption* perk, const char* text);
    // A text given becomes the picture's tooltip text ("PerkSlot" for an
    // empty traits slot); null or "" changes nothing.
    void SetEmptySlotText(const char* text);

    const std::string& GetPerkDisplayName() const { return m_PerkDisplayName; }
    const std::string& GetPerkDescription() const { return m_PerkDescription; }

private:
    std::string m_PerkDisplayName;
    std::string m_PerkDescription;
};
