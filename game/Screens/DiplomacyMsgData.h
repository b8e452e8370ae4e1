#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

// The diplomacy screen's payload (popup kind 47): the page to open, the two
// parties as player indices (either order: the screen puts the local player
// on its left) and the flavour text the other leader speaks first.
//
// Players are held as indices and looked up when the screen opens, so a
// payload that outlives a player names nobody rather than a freed player.
//
// Ownership: reference counted (CMessageData).
//
// Threads: game thread.
class CDiplomacyMsgData : public CMessageData
{
public:
    static constexpr int32_t NO_PLAYER = -1;

    CDiplomacyMsgData() = default;
    // talkName may be null (empty: the page's own greeting).
    CDiplomacyMsgData(int32_t playerIndex, int32_t otherPlayerIndex, const char* talkName, int32_t mode = 0);
    ~CDiplomacyMsgData() override;

    // 0 greeting; 2 opens the trade page. Values of 8 or more are refused
    // (with a log line) by the screen, not here.
    int32_t GetMode() const { return m_Mode; }
    void SetMode(int32_t mode) { m_Mode = mode; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    void SetPlayerIndex(int32_t index) { m_PlayerIndex = index; }
    int32_t GetOtherPlayerIndex() const { return m_OtherPlayerIndex; }
    void SetOtherPlayerIndex(int32_t index) { m_OtherPlayerIndex = index; }
    const std::string& GetTalkName() const { return m_TalkName; }
    // Null empties it.
    void SetTalkName(const char* name) { m_TalkName = name != nullptr ? name : ""; }

private:
    int32_t m_Mode = 0;
    int32_t m_PlayerIndex = NO_PLAYER;
    int32_t m_OtherPlayerIndex = NO_PLAYER;
    std::string m_TalkName;
};
