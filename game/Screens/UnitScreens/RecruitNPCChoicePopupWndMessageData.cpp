/*
 * Defines construction and destruction where the champion type is complete; the player is stored
 * as a plain pointer.
 */
#include "game/Screens/UnitScreens/RecruitNPCChoicePopupWndMessageData.h"

#include "game/Objects/NPCChamp.h"

CRecruitNPCChoicePopupWndMessageData::CRecruitNPCChoicePopupWndMessageData(CNPCChamp* champion, CPlayer* player)
    : m_Champion(champion), m_Player(player)
{
}

CRecruitNPCChoicePopupWndMessageData::~CRecruitNPCChoicePopupWndMessageData() = default;
