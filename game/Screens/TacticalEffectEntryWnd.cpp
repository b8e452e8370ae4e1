/*
 * Builds one icon row of the effect grid from either an item type or a spell. Both constructors
 * first run SetUpRow, which names the controls, loads the layout and sizes the row, and they stop
 * there if it fails or their source is null. After that they put the picture on one control and
 * the tooltip card on the other, skipping a control the layout lacks. A flag shared by the rows
 * keeps the warning about missing controls from being repeated.
 */
#include "game/Screens/TacticalEffectEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/GameItemType.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Spells/SpellDef.h"

namespace
{
// Indexed by CONTROL_BACK and CONTROL_PICTURE, so the order must follow those constants.
constexpr const char* EFFECT_ROW_CONTROL_NAMES[] = {
    "Tactical_Effect_Entry_Back",
    "Tactical_Effect_Enrtry_Madallion",
};

// The layout's missing controls, said once for every row made from it.
bool g_EffectRowControlsWarned = false;
} // namespace

CTacticalEffectEntryWnd::CTacticalEffectEntryWnd(CCustomListBox* list, const CGameItemType* item)
    : CCustomListBoxEntry(list)
{
    if (!SetUpRow() || item == nullptr) {
        return;
    }
    if (GetControl(CONTROL_PICTURE) != nullptr) {
        const char* icon = item->GetIconFile(nullptr);
        const std::string picture = ResolveScreenPicture("CTacticalEffectEntryWnd", icon != nullptr ? icon : "");
        SetPictureFrame(CONTROL_PICTURE, picture.c_str(), true);
    }
    // The card is made even when the back control is missing, so GetInfoCard still answers for an
    // item row.
    m_Card = SmartPtr<CItemTypeInfoCard>(new CItemTypeInfoCard(item, nullptr));
    if (GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTip(CONTROL_BACK, m_Card.Get());
    }
}

CTacticalEffectEntryWnd::CTacticalEffectEntryWnd(CCustomListBox* list, const CSpellDef* spell)
    : CCustomListBoxEntry(list)
{
    if (!SetUpRow() || spell == nullptr) {
        return;
    }
    m_SpellName = spell->GetInternalName();
    const float* colour = spell->GetIconColor();
    // Four floats are read from the colour. The tint is stored before the picture control is
    // looked for, so GetIconTint reports it even without a picture.
    m_IconTint = PackScreenColour(colour[0], colour[1], colour[2], colour[3]);
    if (GetControl(CONTROL_PICTURE) != nullptr) {
        const std::string picture = ResolveScreenPicture("CTacticalEffectEntryWnd", spell->GetIconFG());
        SetPictureFrame(CONTROL_PICTURE, picture.c_str(), true);
        SetControlTintColor(CONTROL_PICTURE, m_IconTint, false);
    }
    if (GetControl(CONTROL_BACK) != nullptr) {
        SmartPtr<CToolTipData> tip(new CSpellDefInfoCard(m_SpellName.c_str(), nullptr, nullptr));
        SetControlToolTip(CONTROL_BACK, tip.Get());
    }
}

CTacticalEffectEntryWnd::~CTacticalEffectEntryWnd() = default;

bool CTacticalEffectEntryWnd::SetUpRow()
{
    SetName(WINDOW_NAME);
    for (uint32_t index = CONTROL_BACK; index <= CONTROL_PICTURE; ++index) {
        SetControlName(EFFECT_ROW_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT))) {
        return false;
    }
    if (!g_EffectRowControlsWarned) {
        // The flag is tested before the loop, not inside it, so the first incomplete row names
        // both controls if both are missing; later rows skip the check.
        for (uint32_t index = CONTROL_BACK; index <= CONTROL_PICTURE; ++index) {
            if (GetControl(index) == nullptr) {
                g_EffectRowControlsWarned = true;
                EchoDebugMessage("WARNING: CTacticalEffectEntryWnd: the layout has no control '%s'; the rows "
                                 "leave it out",
                                 EFFECT_ROW_CONTROL_NAMES[index]);
            }
        }
    }
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetControlMouseTransparent(CONTROL_PICTURE, true, true);
    return true;
}
