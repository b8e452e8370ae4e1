/*
 * Turns a loot category, an internal name and a count into a label and a picture, and puts them on
 * one row of a list. The constructor names the controls, loads the layout and takes the row's size
 * from it; SetData then looks the definition up and fills the controls the layout has. The lookup
 * touches no window, so a name without a definition simply comes back as an empty label and
 * picture.
 */
#include "game/Screens/Popups/BattleResolutionLootEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenPictures.h"

#include <cstdio>

namespace
{
constexpr const char* LOOT_ROW_WINDOW_NAME = "BattleResolutionLootEntryWnd";
constexpr const char* LOOT_ROW_FRAME_NAME = "Battle_Loot_Entry_Frame";

struct SLootRowLook
{
    std::string label;
    std::string picture;
};

// A count of 3 and the name "Iron" give "3 Iron". The cast matches %lu, since uint32_t need not be
// an unsigned long, and snprintf cuts the text at 255 characters.
std::string FormatLootRowLabel(uint32_t count, const std::string& name)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%lu %s", static_cast<unsigned long>(count), name.c_str());
    return text;
}

SLootRowLook LookUpLootRow(int32_t category, const std::string& name, uint32_t count)
{
    SLootRowLook look;
    switch (category) {
    case CBattleResolutionLootEntryWnd::CATEGORY_RESOURCE: {
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceType(name.c_str()));
        if (resource) {
            look.label = FormatLootRowLabel(count, resource->GetDisplayName());
            look.picture = resource->GetIcon();
        }
        break;
    }
    case CBattleResolutionLootEntryWnd::CATEGORY_ITEM: {
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(name.c_str(), 0));
        if (item) {
            look.label = FormatLootRowLabel(count, item->GetDisplayName());
            const char* icon = item->GetIconFile(nullptr);
            // A std::string must not be assigned a null pointer, so a missing icon becomes an
            // empty name.
            look.picture = icon != nullptr ? icon : "";
        }
        break;
    }
    case CBattleResolutionLootEntryWnd::CATEGORY_ABILITY_BONUS: {
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindAbilityBonus(name.c_str()));
        SmartPtr<CAbilityBonusOption> option;
        if (bonus) {
            // A bonus without options leaves the row empty: the search by option name below runs
            // only when no bonus has this name.
            if (bonus->GetOptionCount() > 0) {
                option.Attach(bonus->GetOption(0));
            }
        } else {
            // A treasure's trophies name the option itself.
            option.Attach(FindAbilityBonusOption(name.c_str()));
        }
        if (option) {
            look.label = FormatLootRowLabel(count, option->GetDisplayName());
            look.picture = option->GetIcon();
        }
        break;
    }
    default:
        break;
    }
    return look;
}
} // namespace

CBattleResolutionLootEntryWnd::CBattleResolutionLootEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName(LOOT_ROW_WINDOW_NAME);
    SetControlName("Battle_Loot_Entry_Title", CONTROL_TITLE);
    SetControlName("Battle_Loot_Image", CONTROL_IMAGE);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    // The frame's size becomes the row's size, cut to 16 bits; without a frame the row keeps the
    // size it had.
    if (const MWin* frame = FindDescendantByName(LOOT_ROW_FRAME_NAME)) {
        SetSize(uint16_t(frame->GetWidth()), uint16_t(frame->GetHeight()));
    }
}

CBattleResolutionLootEntryWnd::~CBattleResolutionLootEntryWnd() = default;

void CBattleResolutionLootEntryWnd::SetData(int32_t category, const std::string& name, uint32_t count,
                                            const char* toolTip)
{
    m_Category = category;
    m_Name = name;
    m_Count = count;
    const SLootRowLook look = LookUpLootRow(category, name, count);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        // An empty label is written too, which wipes a title left by an earlier call.
        SetStaticText(CONTROL_TITLE, look.label.c_str());
    }
    const std::string picture = ResolveScreenPicture(LOOT_ROW_WINDOW_NAME, look.picture);
    if (!picture.empty() && GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE, picture.c_str(), true);
    }
    if (toolTip != nullptr && toolTip[0] != '\0') {
        // Both controls get the text, so the tooltip does not depend on whether the mouse is over
        // the title or the picture.
        for (uint32_t control : {CONTROL_TITLE, CONTROL_IMAGE}) {
            if (GetControl(control) != nullptr) {
                SetControlToolTipText(control, toolTip, TOOLTIP_WINDOW_BASIC);
            }
        }
    }
}
