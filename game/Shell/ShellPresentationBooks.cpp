// The shell's campaign book seam: which of the three book windows shows a
// book that a trigger opened. All three take the same request.
#include "game/Shell/ShellPresentation.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/Popups/StoryBookWndMessageData.h"
#include "game/Shell/StoryOpeners.h"
#include "game/World/IGameContext.h"

namespace
{
constexpr int32_t POPUP_KIND_CAMPAIGN_SCROLL = 79;
constexpr int32_t POPUP_KIND_CAMPAIGN_DETAILS = 81;
} // namespace

int32_t ChooseCampaignBookPopup(int32_t journal, bool campaignGame)
{
    if (journal != 0) {
        return POPUP_KIND_CAMPAIGN_SCROLL;
    }
    // The details window belongs to a campaign's chapters; a scenario's
    // book outside a campaign opens as the story book.
    return campaignGame ? POPUP_KIND_CAMPAIGN_DETAILS : POPUP_KIND_STORY_BOOK;
}

void CShellPresentation::ShowCampaignBook(CGameTriggerResult_OpenCampaignBook* book, int32_t journal)
{
    if (book == nullptr) {
        return;
    }
    const int32_t kind = ChooseCampaignBookPopup(journal, GetGameContext().IsCampaign());
    SmartPtr<CStoryBookWndMessageData> message(new CStoryBookWndMessageData(book));
    QueueGamePopup(kind, message.Get(), false);
}
