/*
 * Wraps a quest report in a message object and queues it as a popup; the openers differ in the
 * popup kind they hand to the shared helper.
 */
#include "game/Shell/QuestOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/Popups/QuestPopupMessageData.h"

#include <cstring>
#include <new>

namespace
{
void QueueQuestReport(int32_t kind, int32_t playerIndex, int32_t questId, int32_t showText, const char* text)
{
    // The non-throwing new answers null when memory runs out, and the report is then dropped
    // without a message.
    SmartPtr<CQuestPopupMessageData> report(new (std::nothrow)
                                                CQuestPopupMessageData(playerIndex, questId, showText, text));
    if (report) {
        QueueGamePopup(kind, report.Get(), false);
    }
}
} // namespace

void OpenQuestPopup(int32_t playerIndex, int32_t questId, int32_t showText, const char* text)
{
    QueueQuestReport(POPUP_KIND_QUEST_POPUP, playerIndex, questId, showText, text);
}

void OpenQuestCutScene(int32_t playerIndex, int32_t questId, int32_t showText, const char* text)
{
    QueueQuestReport(POPUP_KIND_QUEST_CUT_SCENE, playerIndex, questId, showText, text);
}

void OpenQuestReport(int32_t playerIndex, int32_t questId, int32_t showText, const char* text, bool cutScene)
{
    // A text of exactly 80 bytes still opens the popup, one of 81 the cut scene. Null is ruled out
    // before strlen, which must not get it.
    if (cutScene || (text != nullptr && std::strlen(text) > QUEST_POPUP_SHORT_LIMIT)) {
        OpenQuestCutScene(playerIndex, questId, showText, text);
    } else {
        OpenQuestPopup(playerIndex, questId, showText, text);
    }
}
