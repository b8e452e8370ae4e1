#pragma once

#include "game/Events/GameEventCenter.h"
#include "game/Events/IGameEventTransport.h"

#include <cstdint>

// Stands in for the network between a client and the host: what the
// client's centre sends reaches the program's one event centre at once, as
// coming from the client's player (the connection's view, never the bytes').
class CHostLoopbackTransport : public IGameEventTransport
{
public:
    explicit CHostLoopbackTransport(int32_t clientPlayer) : m_ClientPlayer(clientPlayer) {}

    HRESULT SendEventToHost(uint32_t targetID, const uint8_t* bytes, uint32_t length) override
    {
        ++m_SentCount;
        CGameEventCenter* host = GetGameEventCenter();
        return host != nullptr && host->ReceiveNetworkEvent(m_ClientPlayer, targetID, bytes, length) != 0 ? S_OK
                                                                                                          : E_FAIL;
    }
    // One machine plays every side: the host has nobody to pass events on to.
    HRESULT ForwardEventToPlayers(uint32_t, const uint8_t*, uint32_t) override
    {
        ++m_ForwardedCount;
        return S_FALSE;
    }

    void SetClientPlayer(int32_t clientPlayer) { m_ClientPlayer = clientPlayer; }
    int32_t GetClientPlayer() const { return m_ClientPlayer; }
    // Every call of SendEventToHost, handed over or not.
    int GetSentCount() const { return m_SentCount; }
    int GetForwardedCount() const { return m_ForwardedCount; }

private:
    int32_t m_ClientPlayer;
    int m_SentCount = 0;
    int m_ForwardedCount = 0;
};
