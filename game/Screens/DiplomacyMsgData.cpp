/*
 * Stores the mode and both player indices unchecked, and copies the talk name, turning null into
 * empty text.
 */
#include "game/Screens/DiplomacyMsgData.h"

CDiplomacyMsgData::CDiplomacyMsgData(int32_t playerIndex, int32_t otherPlayerIndex, const char* talkName,
                                     int32_t mode)
    : m_Mode(mode), m_PlayerIndex(playerIndex), m_OtherPlayerIndex(otherPlayerIndex),
      m_TalkName(talkName != nullptr ? talkName : "")
{
}

CDiplomacyMsgData::~CDiplomacyMsgData() = default;
