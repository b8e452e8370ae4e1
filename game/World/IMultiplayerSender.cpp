/*
 * Keeps the installed sender; until one is set, or after null, a sender without peers answers
 * S_FALSE.
 */
#include "game/World/IMultiplayerSender.h"

namespace
{
IMultiplayerSender g_NoPeersSender;
IMultiplayerSender* g_MultiplayerSender = &g_NoPeersSender;
}

void SetMultiplayerSender(IMultiplayerSender* sender)
{
    g_MultiplayerSender = sender != nullptr ? sender : &g_NoPeersSender;
}

IMultiplayerSender& GetMultiplayerSender()
{
    return *g_MultiplayerSender;
}
