#include "game/Screens/UnitScreens/UnitDesignWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "game/PopupWindows.h"
#include "game/Screens/KingdomPages.h"

namespace
{
constexpr const char* DESIGN_CONTROL_NAMES[CUnitDesignWnd::CONTROL_COUNT] = {"UnitDesign_Frame",
                                                                            "UnitDesign_Note_Text"};
} // namespace

const char* const* CUnitDesignWnd::GetControlNames()
{
    return DESIGN_CONTROL_NAMES;
}

CUnitDesignWnd::CUnitDesignWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
}

CUnitDesignWnd::~CUnitDesignWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (GetUnitDesignWnd() == this) {
        SetUnitDesignWnd(nullptr);
    }
}

void CUnitDesignWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    if (!m_ControlsSetUp) {
        m_ControlsSetUp = true;
        for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
            SetControlName(DESIGN_CONTROL_NAMES[index], index);
        }
        if (!HasLayout()) {
            LoadCachedLayout(GetLayoutPath().c_str(), this);
        }
        SetControlsReady(true);
        CreateControlsFromLayout();
        WarnMissingControls(CLASS_NAME, DESIGN_CONTROL_NAMES, CONTROL_COUNT);
        if (GetControl(CONTROL_NOTE) != nullptr) {
            SetStaticText(CONTROL_NOTE, GetString("Note", 0, 0));
        }
    }
    classEditFieldWin::Initialize();
}

int CUnitDesignWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

intptr_t CUnitDesignWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = message >> 16;
    if (code == 0x8004 || code == 0x8006 || code == 0x800A) {
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}
