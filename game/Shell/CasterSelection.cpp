#include "game/Shell/CasterSelection.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MainWndUnitListWnd.h"

#include <new>

void OpenCasterSelection(CSpellDef* spell, const std::vector<CUnit*>& casters)
{
    CMainWndUnitListWnd* popup = GetMainWndUnitListWnd();
    // A list on screen is the player's to answer: a second opening would
    // replace it under the pointer.
    if (popup == nullptr || !popup->IsHidden(false)) {
        return;
    }
    SmartPtr<CMainWndUnitListWnd_MessageData_CasterSelection> payload(
        new (std::nothrow) CMainWndUnitListWnd_MessageData_CasterSelection(spell, casters));
    if (payload) {
        QueueGamePopup(CMainWndUnitListWnd::POPUP_KIND, payload.Get(), false);
    }
}
