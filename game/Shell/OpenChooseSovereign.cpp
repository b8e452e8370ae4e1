#include "game/Shell/FrontEndOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MessageBoxData.h"

#include <new>

// The screen covers the display: every other top-level window but the title
// movie hides as it shows.
void OpenChooseSovereign(const char* name)
{
    SmartPtr<CMessageBoxData> data(new (std::nothrow) CMessageBoxData());
    if (!data) {
        return;
    }
    data->SetNameText(name);
    QueueGameScreen(POPUP_KIND_CHOOSE_SOVEREIGN, data.Get());
}
