/*
 * Opens, closes and refreshes the lore-book popup. The openers check their subject and the popup
 * manager, wrap the subject in the matching kind of request and pass it to QueueLoreBookRequest,
 * which owns the request from then on.
 */
#include "game/Shell/LoreBookOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/LoreBook/LoreBookPopupWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"

#include <new>

namespace
{
constexpr int32_t LORE_BOOK_POPUP_KIND = 53;

void QueueLoreBookRequest(CLoreBookMessages* request, bool next)
{
    // A new request has no reference: the holder keeps it while the queue
    // takes its own.
    SmartPtr<CLoreBookMessages> held(request);
    // The openers allocate with nothrow, so a failed allocation arrives here as null and nothing
    // is queued.
    if (request != nullptr) {
        QueueGamePopup(LORE_BOOK_POPUP_KIND, request, next);
    }
}
} // namespace

void OpenLoreBookForObject(CBasicGameObject* object)
{
    if (object == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueLoreBookRequest(new (std::nothrow) CLoreBookWndMessageData_BasicGameObject(object), false);
}

void OpenLoreBookForMapObject(CBasicGameObject* object)
{
    auto* hub = dynamic_cast<CImprovement*>(object);
    // Only an improvement that is a city hub leads to a city page; the cast gives null for every
    // other object, and for a null object too.
    if (hub == nullptr || !hub->IsCityHub()) {
        OpenLoreBookForObject(object);
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(hub->GetOwnerCity());
    // A hub without an owning city still gets a page, its own as a map object. Without the manager
    // the fallback does nothing either, because it makes the same test.
    if (!city || GetOrvanePopupManager() == nullptr) {
        OpenLoreBookForObject(object);
        return;
    }
    QueueLoreBookRequest(new (std::nothrow) CLoreBookWndMessageData_City(city.Get()), false);
}

void OpenLoreBookForDef(CDataDefObject* definition, int32_t next)
{
    if (definition == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueLoreBookRequest(new (std::nothrow) CLoreBookWndMessageData_DataDefObject(definition), next != 0);
}

void OpenLoreBookChapter(int32_t chapter, int32_t next)
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueLoreBookRequest(new (std::nothrow) CLoreBookWndMessageData_IndexMode(chapter), next != 0);
}

void CloseLoreBookPopup()
{
    if (CLoreBookPopupWnd* popup = GetLoreBookPopupWnd()) {
        popup->Hide(true);
    }
}

void RefreshLoreBookPopup()
{
    CLoreBookPopupWnd* popup = GetLoreBookPopupWnd();
    // A hidden popup is left alone; only a page on display is rebuilt.
    if (popup != nullptr && !popup->IsHidden(false)) {
        popup->RefreshPage();
    }
}
