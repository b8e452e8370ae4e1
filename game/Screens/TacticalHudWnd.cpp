#include "game/Screens/TacticalHudWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "game/hud/HUDWndSupport.h"

CTacticalHudWnd::CTacticalHudWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("TacticalHudWnd");
    SetLayoutFile("screens/TacticalHudWnd.zudedo");
}

void CTacticalHudWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Tactical_Hud_Back", CONTROL_BACK);
    SetControlName("Tactical_Hud_Text_Shadow", CONTROL_SHADOW);
    SetControlName("Tactical_Hud_Text", CONTROL_TEXT);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    classEditFieldWin::Initialize();
}

intptr_t CTacticalHudWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    return HUDWndHandleMessage(message);
}

void CTacticalHudWnd::SetCombatText(const char* text)
{
    SetStaticText(CONTROL_TEXT, text);
    SetStaticText(CONTROL_SHADOW, text);
}
