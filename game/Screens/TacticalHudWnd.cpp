/*
 * Sets up a fixed-width window that holds one text twice, as the text and its shadow, and
 * publishes the first instance through a global pointer. Initialize does the real work once: it
 * loads the layout if needed, creates the controls, then overrides their widths. SetMessageData
 * can trigger that step, while SetHitMissText only fills the two text controls.
 */
#include "game/Screens/TacticalHudWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "game/hud/HUDWndSupport.h"

namespace
{
CTacticalHudWnd* g_TacticalHudWnd = nullptr;

// The control keeps its position and height; only its width follows the
// window's rule.
void SetHudControlWidth(classEditFieldWin& window, uint32_t index, int32_t width)
{
    if (MWin* control = window.GetControl(index)) {
        window.SetChildRect(control, width, control->GetHeight(), control->GetX(), control->GetY());
    }
}
} // namespace

CTacticalHudWnd* GetTacticalHudWnd()
{
    return g_TacticalHudWnd;
}

CTacticalHudWnd::CTacticalHudWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("TacticalHudWnd");
    SetLayoutFile("screens/TacticalHudWnd.zudedo");
    // A second window does not replace the first. When the first is deleted the pointer goes back
    // to null and does not pass to a window still alive; the next one constructed takes it.
    if (g_TacticalHudWnd == nullptr) {
        g_TacticalHudWnd = this;
    }
}

CTacticalHudWnd::~CTacticalHudWnd()
{
    if (g_TacticalHudWnd == this) {
        g_TacticalHudWnd = nullptr;
    }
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
    // The width is set here with the current height, so it holds even if the layout has no back;
    // when there is one, the second call takes over its height.
    SetSize(uint16_t(WINDOW_WIDTH), uint16_t(GetHeight()));
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(WINDOW_WIDTH), uint16_t(back->GetHeight()));
    }
    SetHudControlWidth(*this, CONTROL_BACK, BACK_WIDTH);
    // Shadow and text get the same width and format so that the two copies break and align alike.
    for (uint32_t text : {CONTROL_SHADOW, CONTROL_TEXT}) {
        SetHudControlWidth(*this, text, TEXT_WIDTH);
        if (MWin* control = GetControl(text)) {
            control->SetTextFormatFlags(TEXT_FORMAT);
        }
    }
    classEditFieldWin::Initialize();
}

void CTacticalHudWnd::LoadResources()
{
    if (!HasLayout()) {
        classEditFieldWin::LoadResources();
    }
}

int CTacticalHudWnd::PollResources()
{
    return classEditFieldWin::PollResources();
}

void CTacticalHudWnd::SetMessageData(CMessageData* data)
{
    // Null data leaves an uninitialised window as it is.
    if (data != nullptr && !IsInitialized()) {
        Initialize();
    }
}

void CTacticalHudWnd::OnFirstShow()
{
    SetFirstShowPending(0);
}

intptr_t CTacticalHudWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    return HUDWndHandleMessage(message);
}

void CTacticalHudWnd::SetHitMissText(const char* text)
{
    SetStaticText(CONTROL_SHADOW, text);
    SetStaticText(CONTROL_TEXT, text);
}
