/*
 * Fills a spell book row from a layout file and a spell. The constructor names the controls, loads
 * the layout, prepares the icon's layers and then calls FillFromSpell; with a null spell the row
 * stays blank until SetNameAndIcon fills it. Controls are tested before use, so a layout lacking
 * some of them still gives a working row.
 */
#include "game/Screens/SpellBook/SpellBookAvailableEntry.h"

#include "game/Spells/SpellDef.h"

#include <algorithm>

namespace
{
// A name's position is its control index, so the order must follow the CONTROL_ constants in the
// header.
constexpr const char* AVAILABLE_ENTRY_NAMES[CSpellBookAvailableEntry::CONTROL_COUNT] = {
    "SpellBook_Avalible_Entry_Back",   "SpellBook_Avalible_Entry_Button",
    "SpellBook_Avalible_Button_Image", "SpellBook_Avalible_Entry_Name_Title",
    "SpellBook_Avalible_Entry_Value",  "SpellBook_Avalible_Entry_Mana_Image"};

float ClampUnit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace

CSpellBookAvailableEntry::CSpellBookAvailableEntry(CCustomListBox* list, CSpellDef* spell,
                                                   CSpellBookWnd* book)
    : CSpellBookEntry(list, spell, book)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(AVAILABLE_ENTRY_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: the row loader has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CSpellBookAvailableEntry", AVAILABLE_ENTRY_NAMES, CONTROL_COUNT);
    // The row takes its size from the background control; without one the size is left alone.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetButton(GetControl(CONTROL_BUTTON));
    if (GetControl(CONTROL_ICON) != nullptr) {
        // Lets the mouse through the icon, so that it does not block what lies beneath.
        SetControlMouseTransparent(CONTROL_ICON, true, false);
        // Two layers have to exist before FillFromSpell writes layers 0 and 1.
        SetMultilayerPictureFrameNumLayers(CONTROL_ICON, 2);
    }
    FillFromSpell(spell);
}

void CSpellBookAvailableEntry::FillFromSpell(CSpellDef* spell)
{
    if (spell == nullptr) {
        return;
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, spell->GetDisplayName().c_str());
    }
    if (GetControl(CONTROL_ICON) != nullptr) {
        const float* colour = spell->GetIconColor();
        // The tint comes from spell data, so each channel is clamped: 1.5 becomes 1 and -0.2
        // becomes 0.
        SetMultilayerPictureFrame(CONTROL_ICON, 0, spell->GetIconBG().c_str(), ClampUnit(colour[0]),
                                  ClampUnit(colour[1]), ClampUnit(colour[2]), ClampUnit(colour[3]), nullptr);
        SetMultilayerPictureFrame(CONTROL_ICON, 1, GetRowIcon(*spell).c_str(), 1.0f, 1.0f, 1.0f, 1.0f,
                                  nullptr);
    }
    ShowManaCost(CONTROL_MANA_ICON, CONTROL_VALUE);
    AttachSpellCard();
}

void CSpellBookAvailableEntry::SetNameAndIcon(const char* iconFile, const char* text)
{
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, text != nullptr ? text : "");
    }
    if (GetControl(CONTROL_ICON) != nullptr) {
        // Cut to one layer so that no spell foreground remains over the new picture, which goes
        // into layer 0 with a white tint that leaves its colours unchanged.
        SetMultilayerPictureFrameNumLayers(CONTROL_ICON, 1);
        SetMultilayerPictureFrame(CONTROL_ICON, 0, iconFile != nullptr ? iconFile : "", 1.0f, 1.0f, 1.0f,
                                  1.0f, nullptr);
    }
}

void CSpellBookAvailableEntry::HideButton()
{
    // The button may be absent, as when the layout failed to load.
    if (GetControl(CONTROL_BUTTON) != nullptr) {
        HideControl(CONTROL_BUTTON, true, false);
    }
}
