#include "game/Shell/BuyPopupOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/BuyPopupWnd.h"
#include "game/Screens/BuyPopupWndMessageData.h"

void OpenBuyPopup(CBuyPopupWndMessageData* payload)
{
    if (payload == nullptr) {
        return;
    }
    // A new record starts without a reference: held while the queue takes
    // its own.
    SmartPtr<CBuyPopupWndMessageData> held(payload);
    QueueGamePopup(POPUP_KIND_BUY_POPUP, payload, true);
}

void CommitBuyPopup()
{
    CBuyPopupWnd* popup = GetBuyPopupWnd();
    if (popup != nullptr && !MWin::IsHidden(popup, false)) {
        popup->Confirm();
    }
}
