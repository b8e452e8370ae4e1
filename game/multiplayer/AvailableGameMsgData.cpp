/*
 * Stores a listed game's password flag and host address, with a null host text kept as empty.
 */
#include "game/multiplayer/AvailableGameMsgData.h"

void CAvailableGameMsgData::SetPassword(int32_t flag, const char* text)
{
    m_PasswordFlag = flag;
    if (flag != 0 && text) {
        m_Password = text;
    }
}

void CAvailableGameMsgData::SetHostAddress(const char* text, uint32_t port)
{
    m_HostAddress = text ? text : "";
    m_HostPort = port;
}
