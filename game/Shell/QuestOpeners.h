#pragma once

#include <cstdint>

// The openers of a quest report: the quest popup (kind 68) for a short
// report and the quest cut-scene popup (kind 44) for a long one or an
// offer, both with a CQuestPopupMessageData queued at the end of the popup
// queue (QueueGamePopup, which drops it with a warning without a popup
// manager).
//
// Threads: any thread (the requests are queued on the game thread).

constexpr int32_t POPUP_KIND_QUEST_POPUP = 68;
constexpr int32_t POPUP_KIND_QUEST_CUT_SCENE = 44;
// Reports longer than this go to the cut-scene popup whatever was asked.
constexpr uint32_t QUEST_POPUP_SHORT_LIMIT = 80;

// showText: the report text is shown as it is (else the quest's own page
// for its status); a null text is an empty one.
void OpenQuestPopup(int32_t playerIndex, int32_t questId, int32_t showText, const char* text);
void OpenQuestCutScene(int32_t playerIndex, int32_t questId, int32_t showText, const char* text);
// The quest popup, or the cut-scene popup when asked or when the text is
// longer than QUEST_POPUP_SHORT_LIMIT characters.
void OpenQuestReport(int32_t playerIndex, int32_t questId, int32_t showText, const char* text, bool cutScene);
