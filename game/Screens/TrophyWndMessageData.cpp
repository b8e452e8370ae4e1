/*
 * Builds the trophy window's payload, storing a null source name as empty because std::string
 * cannot take null.
 */
#include "game/Screens/TrophyWndMessageData.h"

#include "game/Defs/AbilityBonusOption.h"

CTrophyWndMessageData::CTrophyWndMessageData(CAbilityBonusOption* trophy, const char* sourceName, int32_t kind)
    : m_Trophy(trophy), m_SourceName(sourceName != nullptr ? sourceName : ""), m_Kind(kind)
{
}

CTrophyWndMessageData::~CTrophyWndMessageData() = default;
