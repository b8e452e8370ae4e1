#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "game/PopupWindows.h"
#include "game/Screens/KingdomPages.h"

namespace
{
constexpr const char* EDITOR_CONTROL_NAMES[CInfoCardSaveWnd::CONTROL_COUNT] = {"InfoCardSave_Frame",
                                                                            "InfoCardSave_Note_Text"};
} // namespace

const char* const* CInfoCardSaveWnd::GetControlNames()
{
    return EDITOR_CONTROL_NAMES;
}

CInfoCardSaveWnd::CInfoCardSaveWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (GetInfoCardSaveWnd() == nullptr) {
        SetInfoCardSaveWnd(this);
    }
}

CInfoCardSaveWnd::~CInfoCardSaveWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (GetInfoCardSaveWnd() == this) {
        SetInfoCardSaveWnd(nullptr);
    }
}

void CInfoCardSaveWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    if (!m_ControlsSetUp) {
        m_ControlsSetUp = true;
        for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
            SetControlName(EDITOR_CONTROL_NAMES[index], index);
        }
        if (!HasLayout()) {
            LoadCachedLayout(GetLayoutPath().c_str(), this);
        }
        SetControlsReady(true);
        CreateControlsFromLayout();
        WarnMissingControls(CLASS_NAME, EDITOR_CONTROL_NAMES, CONTROL_COUNT);
        if (GetControl(CONTROL_NOTE) != nullptr) {
            SetStaticText(CONTROL_NOTE, GetString("Note", 0, 0));
        }
    }
    classEditFieldWin::Initialize();
}

int CInfoCardSaveWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CInfoCardSaveWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = message >> 16;
    if (code == 0x8004 || code == 0x8006 || code == 0x800A) {
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}
