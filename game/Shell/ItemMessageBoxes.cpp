/*
 * Builds item message boxes and queues them as popups. Both public functions check the type and
 * the popup manager, choose a text and pass it to one helper, which fills in the title, text, item
 * type and sound before queueing.
 */
#include "game/Shell/ItemMessageBoxes.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/GameStart.h"
#include "game/World/GameText.h"

#include <string>

namespace
{
constexpr const char* ITEM_BOX_TABLE = "MessageBoxWnd";
constexpr const char* ITEM_BOX_SOUND = "Click_Button1_3";

void QueueItemBox(CGameItemType* type, const char* titleKey, const std::string& text, bool overCurrent)
{
    // The smart pointer holds the box while it is filled and queued; the queue call gets the raw
    // pointer.
    SmartPtr<CMessageBoxData> box(new CMessageBoxData());
    box->SetTitle(GetGameText(ITEM_BOX_TABLE, titleKey));
    box->SetMessageText(text.c_str());
    box->SetItemType(type);
    box->SetSound(ITEM_BOX_SOUND);
    QueueGamePopup(POPUP_MESSAGE_BOX, box.Get(), overCurrent);
}

std::string ItemBoxNamedText(const char* key, const CGameItemType& type)
{
    const std::string what = std::string("ItemMessageBoxes: ") + key;
    // The name's pointer is used only within this one expression, so it stays valid during
    // formatting even if GetDisplayName returns a temporary.
    return FormatScreenTextOrBare(what.c_str(), GetGameText(ITEM_BOX_TABLE, key),
                                  {SFormatArg::Text(type.GetDisplayName().c_str())});
}
} // namespace

void ShowCantWearItemMessage(CGameItemType* type)
{
    // Tested before the text is built, since that dereferences the type.
    if (type == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueItemBox(type, "CantWearItemTitle", ItemBoxNamedText("CantWearItemMsg", *type), false);
}

void ShowCantUseItemMessage(CGameItemType* type, int32_t overCurrent, const char* reason)
{
    if (type == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    // A given reason is shown as it stands, without the type's name added.
    const std::string text =
        reason != nullptr && reason[0] != '\0' ? std::string(reason) : ItemBoxNamedText("CantUseItemMsg", *type);
    QueueItemBox(type, "CantUseItemTitle", text, overCurrent != 0);
}
