#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>
#include <vector>

class CUnit;

// The conversation popup's payloads (popup kind 43, ConversationPopupWnd.h):
// a conversation between a speaking and a listening player on a flavour-text
// topic, a quest's choice among options, and a campaign trigger's simple
// conversation with one answer.
//
// Players are kept as indices and looked up when shown: a player gone while
// the popup waited is no dangling pointer, the window stays empty instead.
//
// Ownership: reference counted (CMessageData); a unit is held with one
// reference until it is replaced or the record goes.
//
// Threads: game thread.
class CConversationPopupWndMessageData : public CMessageData
{
public:
    CConversationPopupWndMessageData(const char* topic, int32_t speaker, int32_t listener);
    ~CConversationPopupWndMessageData() override;

    // The unit whose move raised the conversation; the previous one is let go.
    void SetUnit(CUnit* unit);
    void SetTreatyTypeId(int32_t id) { m_TreatyTypeId = id; }
    void SetOtherPlayer(int32_t index) { m_OtherPlayer = index; }
    void SetGoldOffer(float gold) { m_GoldOffer = gold; }
    void SetGoldDemand(float gold) { m_GoldDemand = gold; }

    int32_t GetSpeaker() const { return m_Speaker; }
    int32_t GetListener() const { return m_Listener; }
    const std::string& GetTopic() const { return m_Topic; }
    // Borrowed; null when none.
    CUnit* GetUnit() const { return m_Unit.Get(); }
    int32_t GetTreatyTypeId() const { return m_TreatyTypeId; }
    int32_t GetOtherPlayer() const { return m_OtherPlayer; }
    float GetGoldOffer() const { return m_GoldOffer; }
    float GetGoldDemand() const { return m_GoldDemand; }

private:
    int32_t m_Speaker = -1;
    int32_t m_Listener = -1;
    std::string m_Topic;
    SmartPtr<CUnit> m_Unit;
    int32_t m_TreatyTypeId = -1;
    int32_t m_OtherPlayer = -1;
    float m_GoldOffer = 0.0f;
    float m_GoldDemand = 0.0f;
};

// A quest objective's choice: one row per option, the answer the option's
// number (from 0), -1 when closed without a choice.
class CConversationPopupQuestChoiceWndMessageData : public CMessageData
{
public:
    CConversationPopupQuestChoiceWndMessageData() = default;

    std::string questTitle;
    std::string questionText;
    std::string secondImage;
    // Shown in preference to the second when not empty.
    std::string thirdImage;
    int32_t playerIndex = -1;   // who answers; -1 for the local player
    int32_t questId = -1;
    std::vector<std::string> options;
    // Per option; a missing flag counts as available.
    std::vector<int32_t> available;
};

// A campaign trigger's conversation: a unit (or a picture) speaks the text
// to the listening player, who has one answer.
class CSimpleConversationPopupWndMessageData : public CMessageData
{
public:
    CSimpleConversationPopupWndMessageData(int32_t listener, CUnit* unit);
    ~CSimpleConversationPopupWndMessageData() override;

    int32_t GetListener() const { return m_Listener; }
    // Borrowed; null when a picture speaks.
    CUnit* GetUnit() const { return m_Unit.Get(); }

    std::string conversationText;
    std::string answerText;
    std::string backgroundImage;
    std::string musicCue;

private:
    int32_t m_Listener = -1;
    SmartPtr<CUnit> m_Unit;
};
