/*
 * Fills a row with a spell's name, type, description and two-layer icon. SetSpell reads them from
 * the spell definition, resolves the pictures and writes to the controls the layout has; Reset
 * empties the same texts and layers so that the row can be used again.
 */
#include "game/Screens/InfoCards/InfoCardSpellInfoEntryWnd.h"

#include "game/Screens/ScreenPictures.h"
#include "game/Spells/SpellDef.h"

#include <string>

namespace
{
// The order must match the CONTROL_ constants used to reach the controls.
constexpr const char* SPELL_INFO_CONTROLS[] = {
    "Spell_Details_Entry_Back",
    "Spell_Details_Entry_Title",
    "Main_Action_Type_Title",
    "Spell_Details_Entry_Image",
    "Main_Action_Details_Title",
};
constexpr const char* SPELL_INFO_WINDOW_NAME = "InfoCardSpellInfoEntryWnd";

// Skips a control the layout lacks and turns null text into an empty string, so callers need no
// checks of their own.
void SpellInfoSetText(classEditFieldWin& row, uint32_t index, const char* text)
{
    if (row.GetControl(index) != nullptr) {
        row.SetStaticText(index, text != nullptr ? text : "");
    }
}
} // namespace

CInfoCardSpellInfoEntryWnd::CInfoCardSpellInfoEntryWnd(CCustomListBox* list) : CInfoCardEntryWnd(list, SpellInfo)
{
    BuildRow(SPELL_INFO_WINDOW_NAME, "screens/InfoCardSpellInfoEntryWnd.zudedo", SPELL_INFO_CONTROLS, 5, nullptr,
             CONTROL_BACK);
    // The description takes no pointer: the card window is mouse-transparent
    // as a whole, and a screen's own list keeps its row's tooltip.
    SetControlMouseTransparent(CONTROL_DETAILS, true, true);
}

CInfoCardSpellInfoEntryWnd::~CInfoCardSpellInfoEntryWnd() = default;

void CInfoCardSpellInfoEntryWnd::SetSpell(const CSpellDef* spell)
{
    // A null spell leaves the row showing what it had; Reset is what empties it.
    if (spell == nullptr) {
        return;
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        // The old layers go first, so nothing of the previous spell's icon remains under the new
        // one.
        ClearMultilayerPictureFrameLayers(CONTROL_IMAGE);
        SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, 2);
        const float* tint = spell->GetIconColor();
        // Kept in named strings because the c_str pointers passed below must stay valid during the
        // calls.
        const std::string background = ResolveScreenPicture(SPELL_INFO_WINDOW_NAME, spell->GetIconBG());
        const std::string foreground = ResolveScreenPicture(SPELL_INFO_WINDOW_NAME, spell->GetIconFG());
        // A spell without one of its pictures leaves that layer empty.
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, background.empty() ? nullptr : background.c_str(), tint[0],
                                  tint[1], tint[2], tint[3], nullptr);
        // Only the background takes the spell's colour; the foreground is drawn with 1.0 in all
        // four channels, on the layer after it.
        SetMultilayerPictureFrame(CONTROL_IMAGE, 1, foreground.empty() ? nullptr : foreground.c_str(), 1.0f, 1.0f,
                                  1.0f, 1.0f, nullptr);
    }
    SpellInfoSetText(*this, CONTROL_TITLE, spell->GetDisplayName().c_str());
    // Two labels cover all types: a spell of any type other than tactical is labelled with the
    // "Strategic" text.
    const bool tactical = spell->GetSpellType() == CSpellDef::SPELL_TYPE_TACTICAL;
    const char* type = GetTableString("InfoCardWnd", tactical ? "Tactical" : "Strategic", 0, 0);
    SpellInfoSetText(*this, CONTROL_TYPE, type);
    SpellInfoSetText(*this, CONTROL_DETAILS, spell->GetDescription().c_str());
}

void CInfoCardSpellInfoEntryWnd::Reset()
{
    SpellInfoSetText(*this, CONTROL_TITLE, "");
    SpellInfoSetText(*this, CONTROL_TYPE, "");
    SpellInfoSetText(*this, CONTROL_DETAILS, "");
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        ClearMultilayerPictureFrameLayers(CONTROL_IMAGE);
    }
}
