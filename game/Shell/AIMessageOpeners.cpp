/*
 * Builds a payload for each request and queues it under the one popup kind, whichever payload
 * class it is. A local SmartPtr holds the payload until the queue call returns. Allocation is
 * nothrow, so a request that finds no memory is dropped silently.
 */
#include "game/Shell/AIMessageOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/AIMessageWndMessageData.h"

#include <new>

namespace
{
bool IsEmptyAIMessageText(const char* text)
{
    return text == nullptr || text[0] == '\0';
}
} // namespace

void ShowAIMessage(const char* title, const char* text, const char* image)
{
    ShowAIMessageWithTutorial(title, text, image, nullptr);
}

void ShowAIMessageWithTutorial(const char* title, const char* text, const char* image, const char* tutorialPage)
{
    // One filled string is enough: a null title with a text still shows, so the payload can be
    // handed a null or empty title or text.
    if (IsEmptyAIMessageText(title) && IsEmptyAIMessageText(text)) {
        return;
    }
    SmartPtr<CAIMessageWndMessageGenericData> notice(new (std::nothrow)
                                                         CAIMessageWndMessageGenericData(title, text, image));
    if (!notice) {
        return;
    }
    const bool withPage = !IsEmptyAIMessageText(tutorialPage);
    if (withPage) {
        notice->SetTutorialPage(tutorialPage);
    }
    // A tutorial page belongs to what the player looks at now: it opens
    // over the popup showing rather than after the ones waiting.
    QueueGamePopup(POPUP_KIND_AI_MESSAGE, notice.Get(), withPage);
}

void ShowAIPlayerMessage(int32_t playerIndex, int32_t senderId, const char* text, CUnit* unit)
{
    // Refuses null only; an empty string still queues a message, unlike a notice with neither
    // title nor text.
    if (text == nullptr) {
        return;
    }
    SmartPtr<CAIMessageWndMessageData> message(new (std::nothrow)
                                                   CAIMessageWndMessageData(playerIndex, senderId, text, unit));
    if (message) {
        QueueGamePopup(POPUP_KIND_AI_MESSAGE, message.Get(), false);
    }
}

void ShowCaravanRejectedAtWarMessage(CCity* city)
{
    SmartPtr<CRejectCaravanWarAIMessageWndData> notice(new (std::nothrow) CRejectCaravanWarAIMessageWndData(city));
    if (notice) {
        QueueGamePopup(POPUP_KIND_AI_MESSAGE, notice.Get(), false);
    }
}
