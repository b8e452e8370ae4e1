/*
 * Fills the options screen's opening record, keeping any from-battle value as given.
 */
#include "game/Screens/FrontEnd/OptionsWndMessageData.h"

COptionsWndMessageData::COptionsWndMessageData(int32_t fromBattle) : m_FromBattle(fromBattle)
{
}
