/*
 * Builds a one-picture list row that stands for an item type, a perk or an empty slot and explains
 * it in the picture's tooltip. The constructor loads the layout, sizes the row and may fill it at
 * once; the setters then change only the picture, its tooltip and the stored perk texts. Both perk
 * variants format an extra text and end in SetPerk. The setters look for the picture control
 * before drawing, so a row whose layout failed to load can still be called.
 */
#include "game/Screens/UnitScreens/UnitDesignsItemEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

namespace
{
// Indexed by EControl: the constructor binds entry i to control i, so a new control needs its name
// at the matching place.
constexpr const char* ITEM_ENTRY_CONTROL_NAMES[CUnitDesignsItemEntryWnd::CONTROL_COUNT] = {
    "Unit_Designs_Item_Picture"};

float DesignsItemTint(int32_t value)
{
    // Tints arrive as 0 to 255 and leave as 0.0 to 1.0: 51 gives 0.2, 300 is held to 1.0 and -5 to
    // 0.0.
    return float(std::clamp(value, 0, 255)) / 255.0f;
}

std::string DesignsItemTableText(const char* key, int64_t value)
{
    std::string what = "CUnitDesignsItemEntryWnd: ";
    what += key;
    return FormatScreenTextOrBare(what.c_str(), classEditFieldWin::GetTableString("ItemTypeInfoCard", key, 1, 0),
                                  {SFormatArg::Int(value)});
}
} // namespace

const char* const* CUnitDesignsItemEntryWnd::GetControlNames()
{
    return ITEM_ENTRY_CONTROL_NAMES;
}

CUnitDesignsItemEntryWnd::CUnitDesignsItemEntryWnd(CCustomListBox* list, CGameItemType* itemType)
    : CCustomListBoxEntry(list)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(ITEM_ENTRY_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: the row loader has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CUnitDesignsItemEntryWnd", ITEM_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    const MWin* size = FindDescendantByName(SIZE_CONTROL_NAME);
    // A control without a positive size is ignored and the row keeps the size it had, so it can't
    // collapse to nothing. SetSize is given 16-bit values, hence the casts.
    if (size != nullptr && size->GetWidth() > 0 && size->GetHeight() > 0) {
        SetSize(uint16_t(size->GetWidth()), uint16_t(size->GetHeight()));
    }
    // The picture carries the card: it must take the mouse.
    SetControlMouseTransparent(CONTROL_PICTURE, false, true);
    if (itemType != nullptr) {
        SetItemType(itemType);
    }
}

CUnitDesignsItemEntryWnd::~CUnitDesignsItemEntryWnd() = default;

void CUnitDesignsItemEntryWnd::SetItemType(CGameItemType* itemType)
{
    if (itemType == nullptr || GetControl(CONTROL_PICTURE) == nullptr) {
        return;
    }
    const char* icon = itemType->GetIconFile(nullptr);
    const std::string iconFile =
        icon != nullptr && icon[0] != '\0' ? std::string(CUnitDesignEntryWnd::ITEM_ICON_FOLDER) + icon : "";
    // The backing depends on the icon: an item type that names no icon gets two empty paths, not a
    // bare backing.
    const std::string backingFile =
        iconFile.empty() ? std::string()
                         : std::string(CUnitDesignEntryWnd::ITEM_ICON_FOLDER) + itemType->GetIconBackgroundFile(nullptr);
    // The layer count is set again on each fill because SetPerk may have cut this picture down to
    // one layer.
    SetMultilayerPictureFrameNumLayers(CONTROL_PICTURE, 2);
    SetMultilayerPictureFrame(CONTROL_PICTURE, 0, backingFile.c_str(), DesignsItemTint(itemType->GetTintR(nullptr)),
                              DesignsItemTint(itemType->GetTintG(nullptr)), DesignsItemTint(itemType->GetTintB(nullptr)),
                              1.0f, nullptr);
    // Only layer 0 takes the item type's tint; the icon on top is drawn at full white and keeps
    // its own colours.
    SetMultilayerPictureFrame(CONTROL_PICTURE, 1, iconFile.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    SmartPtr<CItemTypeInfoCard> card(new (std::nothrow) CItemTypeInfoCard(itemType, nullptr));
    SetControlToolTip(CONTROL_PICTURE, card.Get());
}

void CUnitDesignsItemEntryWnd::SetPerkWithTrainingTurns(CAbilityBonusOption* perk)
{
    if (perk == nullptr) {
        return;
    }
    // The null test has to come before this line, since the perk is dereferenced to format the
    // text and SetPerk's own test would come too late. The temporary string lives until SetPerk
    // returns.
    SetPerk(perk, CUnitDesignEntryWnd::FormatPerkTrainingTurns(*perk).c_str());
}

void CUnitDesignsItemEntryWnd::SetPerkWithCost(CAbilityBonusOption* perk)
{
    if (perk == nullptr) {
        return;
    }
    SetPerk(perk, DesignsItemTableText("CustomizeValue", perk->GetCost()).c_str());
}

void CUnitDesignsItemEntryWnd::SetPerk(CAbilityBonusOption* perk, const char* text)
{
    if (perk == nullptr) {
        return;
    }
    // Stored before the picture is looked for, so GetPerkDisplayName and GetPerkDescription answer
    // even in a row that has no picture.
    m_PerkDisplayName = perk->GetDisplayName();
    m_PerkDescription = perk->GetDescription();
    if (GetControl(CONTROL_PICTURE) == nullptr) {
        return;
    }
    // Going down to one layer also drops the tinted backing an item type may have left here.
    SetMultilayerPictureFrameNumLayers(CONTROL_PICTURE, 1);
    SetMultilayerPictureFrame(CONTROL_PICTURE, 0, perk->GetIcon().c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    SmartPtr<CAbilityBonusOptionInfoCard> card(new (std::nothrow) CAbilityBonusOptionInfoCard(perk, nullptr));
    if (card) {
        card->SetExtraText(text);
    }
    SetControlToolTip(CONTROL_PICTURE, card.Get());
}

void CUnitDesignsItemEntryWnd::SetEmptySlotText(const char* text)
{
    if (text == nullptr || text[0] == '\0' || GetControl(CONTROL_PICTURE) == nullptr) {
        return;
    }
    SetControlToolTipText(CONTROL_PICTURE, text, TOOLTIP_WINDOW_BASIC);
}
