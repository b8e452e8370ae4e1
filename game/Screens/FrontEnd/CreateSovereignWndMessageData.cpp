/*
 * Copies the faction name, since std::string cannot be built from null.
 */
#include "game/Screens/FrontEnd/CreateSovereignWndMessageData.h"

CCreateSovereignWndMessageData::CCreateSovereignWndMessageData(const char* factionName)
    : m_FactionName(factionName != nullptr ? factionName : "")
{
}
