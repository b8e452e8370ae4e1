#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

// What the choose opponents screen (popup kind 8) is opened with: how many
// opponents may be chosen and the difficulty a newly listed opponent starts
// with.
//
// Ownership: reference-counted like every popup record (made with new).
//
// Threads: main thread.
class CChooseOpponentWndMessageData : public CMessageData
{
public:
    static constexpr int32_t NO_OPPONENT_LIMIT = -1;

    // maxOpponents: NO_OPPONENT_LIMIT for none; difficulty: the internal
    // name of a computer difficulty level (null or empty: the screen's
    // own default).
    CChooseOpponentWndMessageData(int32_t maxOpponents, const char* difficulty);

    int32_t GetMaxOpponents() const { return m_MaxOpponents; }
    const std::string& GetDifficulty() const { return m_Difficulty; }

private:
    int32_t m_MaxOpponents = NO_OPPONENT_LIMIT;
    std::string m_Difficulty;
};
