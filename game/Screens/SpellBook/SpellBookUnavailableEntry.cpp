/*
 * Builds the row of a spell that cannot be cast now, in stages that each need the one before:
 * layout, size, button, then the spell's own texts and icon. A failed layout or a null spell ends
 * the constructor early and leaves what was made so far. The reason comes later through SetReason.
 */
#include "game/Screens/SpellBook/SpellBookUnavailableEntry.h"

#include "game/Spells/SpellDef.h"

namespace
{
constexpr const char* UNAVAILABLE_ENTRY_NAMES[CSpellBookUnavailableEntry::CONTROL_COUNT] = {
    "SpellBook_Entry_Button", "SpellBook_Entry_Button_Image", "SpellBook_Entry_Name_Title",
    "SpellBook_Entry_Name_Value", "SpellBook_Entry_Mana_Image"};
// The icon of a spell out of reach: its foreground alone, at a quarter.
constexpr float UNAVAILABLE_ICON_ALPHA = 0.25f;
} // namespace

CSpellBookUnavailableEntry::CSpellBookUnavailableEntry(CCustomListBox* list, CSpellDef* spell,
                                                       CSpellBookWnd* book)
    : CSpellBookEntry(list, spell, book)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(UNAVAILABLE_ENTRY_NAMES[index], index);
    }
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CSpellBookUnavailableEntry", UNAVAILABLE_ENTRY_NAMES, CONTROL_COUNT);
    // Looked up by name, since the sizing control is not among the five indexed ones.
    if (const MWin* back = FindDescendantByName(SIZING_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetButton(GetControl(CONTROL_BUTTON));
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetControlMouseTransparent(CONTROL_ICON, true, false);
        // One layer is enough here: only layer 0, the foreground, is filled below.
        SetMultilayerPictureFrameNumLayers(CONTROL_ICON, 1);
    }
    if (spell == nullptr) {
        return;
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, spell->GetDisplayName().c_str());
    }
    if (GetControl(CONTROL_ICON) != nullptr) {
        SetMultilayerPictureFrame(CONTROL_ICON, 0, GetRowIcon(*spell).c_str(), 1.0f, 1.0f, 1.0f,
                                  UNAVAILABLE_ICON_ALPHA, nullptr);
    }
    ShowManaCost(CONTROL_MANA_ICON, CONTROL_VALUE);
    AttachSpellCard();
}

void CSpellBookUnavailableEntry::SetReason(const char* text)
{
    // Null is turned into an empty text because a std::string must not be assigned a null pointer.
    m_Reason = text != nullptr ? text : "";
}
