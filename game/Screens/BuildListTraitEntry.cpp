/*
 * Builds one equipment icon entirely in the constructor: the controls are named, the row layout is
 * loaded, the entry takes the picture's size, then the item's icon and card go onto the picture.
 * Each step needs the one before it, so an early return leaves a usable entry that merely shows
 * less.
 */
#include "game/Screens/BuildListTraitEntry.h"

#include "game/Defs/GameItemType.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/ScreenPictures.h"

#include <string>

namespace
{
constexpr const char* TRAIT_ENTRY_BACK = "Build_List_Traits_Back";
constexpr const char* TRAIT_ENTRY_PICTURE = "Build_List_Traits_Picture";
} // namespace

CBuildListTraitEntry::CBuildListTraitEntry(CCustomListBox* list, CGameItemType* item)
    : CCustomListBoxEntry(list), m_Item(item)
{
    SetName("BuildListTraitEntry");
    SetControlName(TRAIT_ENTRY_BACK, CONTROL_BACK);
    SetControlName(TRAIT_ENTRY_PICTURE, CONTROL_PICTURE);
    // A missing layout leaves an empty entry: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    MWin* picture = GetControl(CONTROL_PICTURE);
    if (picture == nullptr) {
        return;
    }
    // The size is taken before the item is tested, so an entry with a null item still fills its
    // place in the grid.
    SetSize(uint16_t(picture->GetWidth()), uint16_t(picture->GetHeight()));
    if (!m_Item) {
        return;
    }
    const char* iconFile = m_Item->GetIconFile(nullptr);
    const std::string icon = ResolveScreenPicture("CBuildListTraitEntry", iconFile != nullptr ? iconFile : "");
    if (!icon.empty()) {
        SetPictureFrame(CONTROL_PICTURE, icon.c_str(), true);
    }
    SmartPtr<CItemTypeInfoCard> card(new CItemTypeInfoCard(m_Item.Get(), nullptr));
    SetControlToolTip(CONTROL_PICTURE, card.Get());
}

CBuildListTraitEntry::~CBuildListTraitEntry() = default;
