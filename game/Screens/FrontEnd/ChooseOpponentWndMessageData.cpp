/*
 * Stores the limit unchanged and turns a null difficulty into an empty string.
 */
#include "game/Screens/FrontEnd/ChooseOpponentWndMessageData.h"

CChooseOpponentWndMessageData::CChooseOpponentWndMessageData(int32_t maxOpponents, const char* difficulty)
    : m_MaxOpponents(maxOpponents), m_Difficulty(difficulty != nullptr ? difficulty : "")
{
}
