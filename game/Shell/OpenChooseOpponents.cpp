#include "game/Shell/FrontEndOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/ChooseOpponentWndMessageData.h"

#include <new>

// Both cover the display: every other top-level window but the title movie
// hides as they show, as one set-up screen follows another.
void OpenChooseOpponents(int32_t maxOpponents, const char* difficulty)
{
    SmartPtr<CChooseOpponentWndMessageData> data(new (std::nothrow)
                                                     CChooseOpponentWndMessageData(maxOpponents, difficulty));
    if (!data) {
        return;
    }
    QueueGameScreen(POPUP_KIND_CHOOSE_OPPONENTS, data.Get());
}

void OpenOpponentSetup()
{
    QueueGameScreen(POPUP_KIND_OPPONENT_SETUP, nullptr);
}
