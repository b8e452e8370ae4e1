/*
 * Builds the rows of a city's HUD list: enchantment cells that are blank, empty or filled with a
 * spell, and rows that show a crest. Each row takes a name, loads its layout and copies its size
 * from one control in that layout. Rows whose picture changes later first tie the control's name
 * to a number, and images and tints then go through that number. A filled cell also remembers its
 * spell's colour, which outlasts a tint of the whole row.
 */
#include "game/hud/CityHUDEntries.h"

#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Spells/SpellDef.h"
#include "game/hud/HUDWndSupport.h"

namespace
{
// The cells take the size of their slot background, the crests of their container.
constexpr const char* CITY_ENCHANTMENT_SLOT = "City_Hud_Enchantment_Slot_Back";
constexpr const char* CITY_CREST_CONTAINER = "City_Hud_Container";
} // namespace

CCityHUDEntry::CCityHUDEntry(CCustomListBox* list, const char* rowName) : CCustomListBoxEntry(list)
{
    SetName(rowName);
}

void CCityHUDEntry::LoadEntryLayout(const char* layoutFile, const char* sizeControl)
{
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(layoutFile))) {
        return;
    }
    // If the layout has no such control, the row keeps the size it had; a control of 48 by 40
    // makes the row 48 by 40.
    if (MWin* sizer = FindDescendantByName(sizeControl)) {
        SetSize(uint16_t(sizer->GetWidth()), uint16_t(sizer->GetHeight()));
    }
}

CCityHUDEnchantmentEntry_Blank::CCityHUDEnchantmentEntry_Blank(CCustomListBox* list)
    : CCityHUDEntry(list, "CityHudBlankEntryWnd")
{
    LoadEntryLayout("CityHudBlankEntryWnd.zudedo", CITY_ENCHANTMENT_SLOT);
}

CCityHUDEnchantmentEntry_Empty::CCityHUDEnchantmentEntry_Empty(CCustomListBox* list)
    : CCityHUDEntry(list, "CityHudEmptyEntryWnd")
{
    LoadEntryLayout("CityHudEmptyEntryWnd.zudedo", CITY_ENCHANTMENT_SLOT);
}

CCityHUDEnchantmentEntry_Full::CCityHUDEnchantmentEntry_Full(CCustomListBox* list)
    : CCityHUDEntry(list, "CityHudFullEntryWnd")
{
    SetControlName("City_Hud_Enchantment_Tint", CONTROL_TINT);
    SetControlName("City_Hud_Enchantment_Image", CONTROL_IMAGE);
    LoadEntryLayout("CityHudFullEntryWnd.zudedo", CITY_ENCHANTMENT_SLOT);
}

// A null spell leaves the cell showing what it showed before; it does not clear it.
void CCityHUDEnchantmentEntry_Full::SetSpell(const CSpellDef* spell)
{
    if (spell == nullptr) {
        return;
    }
    // Kept in the row because SetTintColor needs it again after each tint of the row.
    m_IconColour = HUDColourToARGB(spell->GetIconColor());
    SetControlTintColor(CONTROL_TINT, m_IconColour, false);
    SetPictureFrame(CONTROL_IMAGE, spell->GetIconFG().c_str(), false);
    SetControlToolTipText(CONTROL_IMAGE, spell->GetDisplayName().c_str(), TOOLTIP_WINDOW_BASIC);
}

void CCityHUDEnchantmentEntry_Full::SetTintColor(uint32_t argb, bool rgbOnly)
{
    CCityHUDEntry::SetTintColor(argb, rgbOnly);
    // Puts the spell's colour back on its own control after the base class has tinted the row;
    // otherwise the cell could lose the colour that belongs to its spell.
    SetControlTintColor(CONTROL_TINT, m_IconColour, false);
}

CCityHUDImageEntry::CCityHUDImageEntry(CCustomListBox* list, const char* rowName, const char* layoutFile,
                                       const char* crestControl)
    : CCityHUDEntry(list, rowName)
{
    SetControlName(crestControl, CONTROL_CREST);
    LoadEntryLayout(layoutFile, CITY_CREST_CONTAINER);
    // One layer is enough: SetCrestEntryImage fills layer 0 and no other.
    SetMultilayerPictureFrameNumLayers(CONTROL_CREST, 1);
}

CCityHUDImageEntry_Basic::CCityHUDImageEntry_Basic(CCustomListBox* list)
    : CCityHUDImageEntry(list, "CityHudBasicEntryWnd", "CityHudBasicEntryWnd.zudedo", "City_Hud_Basic_Crest_Image")
{
}

CCityHUDImageEntry_Conclave::CCityHUDImageEntry_Conclave(CCustomListBox* list)
    : CCityHUDImageEntry(list, "CityHudConclaveEntryWnd", "CityHudConclaveEntryWnd.zudedo",
                         "City_Hud_Conclave_Crest_Image")
{
}

CCityHUDImageEntry_Fortress::CCityHUDImageEntry_Fortress(CCustomListBox* list)
    : CCityHUDImageEntry(list, "CityHudFortressEntryWnd", "CityHudFortressEntryWnd.zudedo",
                         "City_Hud_Fortress_Crest_Image")
{
}

// The crest control here is named for the city, not for the trade row, so the name does not follow
// the pattern of the other crest rows.
CCityHUDImageEntry_Trade::CCityHUDImageEntry_Trade(CCustomListBox* list)
    : CCityHUDImageEntry(list, "CityHudTradeEntryWnd", "CityHudTradeEntryWnd.zudedo", "City_Hud_City_Crest_Image")
{
}

void SetCrestEntryImage(CCityHUDImageEntry* row, const char* logo, uint32_t colour)
{
    if (row == nullptr) {
        return;
    }
    // The logo is set without a colour of its own choice; the caller's colour reaches the row as a
    // tint in the next step.
    row->SetMultilayerPictureFrame(CCityHUDImageEntry::CONTROL_CREST, 0, logo, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    row->SetTintColorIfChanged(colour);
}
