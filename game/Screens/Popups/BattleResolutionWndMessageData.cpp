/*
 * Holds a battle's results for the window; the destructor is defined here, where CBattleResults is
 * complete.
 */
#include "game/Screens/Popups/BattleResolutionWndMessageData.h"

#include "game/Battle/BattleResults.h"

CBattleResolutionWndMessageData::CBattleResolutionWndMessageData(CBattleResults* results) : m_Results(results)
{
}

CBattleResolutionWndMessageData::~CBattleResolutionWndMessageData() = default;
