/*
 * Queues a message box whose answer opens the kingdom window: ShowSetResearchPath creates the
 * record, the constructor fills it from the text table, and OnMessageBoxResult runs when the box
 * is answered.
 */
#include "game/Screens/SetResearchPathMsg.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/GameText.h"

#include <new>

namespace
{
constexpr int32_t SET_RESEARCH_PATH_POPUP_KIND = 61;
} // namespace

CSetResearchPathMsg::CSetResearchPathMsg()
{
    SetTitle(GetGameText(TEXT_TABLE, "Title"));
    SetMessageText(GetGameText(TEXT_TABLE, "Message"));
    SetPicture("CivWnd_ResearchTechnology.png");
}

void CSetResearchPathMsg::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t /*result*/)
{
    // Every answer leads to the choice: Esc (Cancel) as much as OK.
    OpenKingdomTab1(true);
}

void ShowSetResearchPath()
{
    // Tested first so that no record is made when there is no queue to take it.
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    // A failed allocation gives null instead of throwing, and the reminder is then dropped.
    SmartPtr<CMessageBoxData> message(new (std::nothrow) CSetResearchPathMsg());
    if (message) {
        QueueGamePopup(SET_RESEARCH_PATH_POPUP_KIND, message.Get(), false);
    }
}
