#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>

class CPlayer;
class CQuestDef;
class CQuestManager;

// The request of a quest report, shown by the quest popup (popup kind 68,
// CQuestPopupWnd) or, for long reports and offers, by the quest cut-scene
// popup (kind 44, CCutSceneWnd): whose quest (player index and quest
// instance), whether the report text (the base's message text) is to be
// shown as it is, and that text. Players are kept by index and looked up
// when the window fills: a request waiting in the queue holds nothing of a
// world that may be gone by then.
//
// Ownership: reference-counted as every message record.
// Threads: main thread.
class CQuestPopupMessageData : public CMessageData
{
public:
    CQuestPopupMessageData(int32_t playerIndex, int32_t questId, int32_t showText, const char* text);
    ~CQuestPopupMessageData() override = default;

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetQuestId() const { return m_QuestId; }
    int32_t GetShowText() const { return m_ShowText; }

    // The player's quest state (borrowed); null without a world, such a
    // player or a quest state.
    CQuestManager* FindQuestManager() const;
    // The quest's definition with a reference for the caller; null when the
    // quest state does not hold the quest.
    CQuestDef* FindQuestDef() const;

private:
    int32_t m_PlayerIndex;
    int32_t m_QuestId;
    int32_t m_ShowText;
};
