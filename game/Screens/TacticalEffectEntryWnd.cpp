#include "game/Screens/TacticalEffectEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/GameItemType.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Spells/SpellDef.h"

namespace
{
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
    m_Title = item->GetDisplayName();
    m_Text = item->GetDescription();
    m_Card = SmartPtr<CGenericInfoCard>(new CGenericInfoCard(this, 0, 1));
    // The texts do not change while the row lives: the card's text is built
    // once.
    m_Card->Rebuild();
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

CTacticalEffectEntryWnd::~CTacticalEffectEntryWnd()
{
    if (m_Card) {
        m_Card->DetachSubject();
        m_Card.Reset();
    }
}

void CTacticalEffectEntryWnd::FillInfoCard(CInfoCardWnd* /*card*/, CInfoCardLines* lines)
{
    // Waits for: CInfoCardWnd (the item's card with its picture)
    if (lines == nullptr) {
        return;
    }
    SetInfoCardRowTexts(lines->Add(INFO_CARD_LINE_HEADLINE), "", m_Title.c_str(), "");
    if (!m_Text.empty()) {
        SetInfoCardLineText(lines->Add(INFO_CARD_LINE_TEXT), m_Text.c_str());
    }
}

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
