// The shell's openers of the train unit window (popup kind 74).
#include "game/Shell/ScreenOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Screens/TrainUnitWndMessageData.h"

#include <new>

void OpenTrainUnitWindow(CCity* city)
{
    // A shown window changes city through the selection (or its own city
    // buttons), never by a second request.
    const CTrainUnitWnd* window = GetTrainUnitWnd();
    if (city == nullptr || (window != nullptr && !window->IsHidden(false))) {
        return;
    }
    SmartPtr<CMessageData> payload(new (std::nothrow) CTrainUnitWndMessageData(city));
    if (payload) {
        QueueGamePopup(CTrainUnitWnd::POPUP_KIND, payload.Get(), false);
    }
}

void RefreshTrainUnitWindowIfShown()
{
    CTrainUnitWnd* window = GetTrainUnitWnd();
    if (window != nullptr && window->IsInitialized() && !window->IsHidden(false)) {
        window->RefreshList();
    }
}
