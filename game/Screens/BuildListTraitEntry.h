#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CGameItemType;

// One icon of a unit row's equipment grid: an item the design carries,
// drawn as the item's icon with the item's card as its tooltip.
//
// Layout "screens/BuildListTraitEntry.zudedo", window name
// "BuildListTraitEntry": the back ("Build_List_Traits_Back") and the
// picture ("Build_List_Traits_Picture"); the picture is control 1, whose
// size the entry takes and which shows the icon and the tooltip.
//
// Ownership: one reference on the item type. The grid owns the entry once
// it is added.
//
// Threads: the game thread.
class CBuildListTraitEntry : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr const char* LAYOUT_FILE = "screens/BuildListTraitEntry.zudedo";

    // The layout loaded at once; a missing layout leaves an empty entry
    // (logged once by the layout loader), a null item an entry without icon.
    CBuildListTraitEntry(CCustomListBox* list, CGameItemType* item);
    ~CBuildListTraitEntry() override;

    // Borrowed; valid while the entry lives.
    CGameItemType* GetItemType() const { return m_Item.Get(); }

private:
    SmartPtr<CGameItemType> m_Item;
};
