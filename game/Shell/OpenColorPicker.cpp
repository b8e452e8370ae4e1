#include "game/Shell/FrontEndOpeners.h"

#include "engine/GUI/PopupQueue.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/ColorPickerWnd.h"

int OpenColorPicker(uint32_t current, uint32_t newColor, const char* name)
{
    CColorPickerWnd* picker = GetColorPickerWnd();
    COrvanePopupManager* manager = GetOrvanePopupManager();
    if (picker == nullptr || manager == nullptr) {
        return 0;
    }
    // Kept windows: the picker floats over the screen that asked, which
    // must stay in sight.
    CPopupRequest request(POPUP_KIND_COLOR_PICKER);
    request.m_KeepWindows = 1;
    manager->QueueRequest(request);
    // The size comes with the layout: load it now when start-up did not.
    if (!picker->IsInitialized()) {
        picker->LoadResources();
    }
    // Centred on the screen: these callers give no place of their own.
    if (const MWin* screen = picker->GetParent()) {
        picker->SetPosition((screen->GetWidth() - picker->GetWidth()) / 2,
                            (screen->GetHeight() - picker->GetHeight()) / 2);
    }
    picker->SetCurrentColor(current);
    picker->SetNewColor(newColor);
    picker->SetChannelName(name);
    return 1;
}

void CloseColorPickerIfShown()
{
    CColorPickerWnd* picker = GetColorPickerWnd();
    if (picker != nullptr && !picker->IsHidden(false)) {
        picker->Cancel();
    }
}
