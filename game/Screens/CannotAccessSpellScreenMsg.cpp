#include "game/Screens/CannotAccessSpellScreenMsg.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/OrvanePopupManager.h"

namespace
{
constexpr int32_t MESSAGE_BOX_POPUP_KIND = 61;
constexpr const char* TABLE = "KingdomWnd";
} // namespace

CCannotAccessSpellScreenMsg::CCannotAccessSpellScreenMsg()
{
    SetTitle(classEditFieldWin::GetTableString(TABLE, "CannotAccessSpellScreenTitle", 0, 0));
    SetMessageText(classEditFieldWin::GetTableString(TABLE, "CannotAccessSpellScreen", 0, 0));
    SetPicture("Anti_Icon.png");
}

void ShowCannotAccessSpellScreenMessage()
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    SmartPtr<CMessageBoxData> message(new CCannotAccessSpellScreenMsg());
    QueueGamePopup(MESSAGE_BOX_POPUP_KIND, message.Get(), false);
}
