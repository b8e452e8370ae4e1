#include "game/Shell/FrontEndOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/BGBinkWnd.h"
#include "game/Screens/FrontEndMessageBoxes.h"

#include <new>

namespace
{
// Appended behind what waits; nothing without a popup manager or when the
// record cannot be made.
void QueueTitleBox(int32_t kind, CMessageData* box)
{
    if (box == nullptr) {
        return;
    }
    SmartPtr<CMessageData> held(box);
    QueueGamePopup(kind, held.Get(), false);
}
} // namespace

void OpenTitleScreen()
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    // The title's kind shows the background movie under it without asking
    // for the movie window's resources: its controls are made here, on
    // every road to the title (a quick start's way back included).
    if (CBGBinkWnd* background = GetBGBinkWnd()) {
        background->PollResources();
    }
    QueueGamePopup(POPUP_KIND_TITLE, nullptr, false);
}

void OpenCreditsScreen()
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueGamePopup(POPUP_KIND_CREDITS, nullptr, false);
}

void OfferTutorialGame()
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueTitleBox(POPUP_KIND_MESSAGE_BOX, new (std::nothrow) CStartTutorialGameMessageBoxData());
}

void AskCancelResignQuit(int32_t player, int32_t titleButton)
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueTitleBox(POPUP_KIND_MESSAGE_BOX_3, new (std::nothrow) CCancelResignQuitMessageBoxData(player, titleButton));
}

void ShowConfirmRetire()
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueTitleBox(POPUP_KIND_MESSAGE_BOX, new (std::nothrow) CConfirmRetireMessageData());
}
