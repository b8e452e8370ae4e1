#pragma once

#include "engine/Core/EventData.h"

#include <cstdint>

// The base of every game event record. Its event index is the row of the
// event name it was built under (-1 for a name missing from the table), which
// tells the receiving machine which factory rebuilds it; a class serving
// several events must therefore be built under the name it is posted with.
//
// A record received from the network also knows the player who sent it, as
// the transport reported it, so the host can check that a player acts only
// for himself. A record made on this machine has LOCAL_SENDER.
//
// Threads: one thread at a time, like every record.
class COrvaneEventData : public CEventData
{
public:
    static constexpr int32_t LOCAL_SENDER = -1;

    explicit COrvaneEventData(const char* eventName);
    ~COrvaneEventData() override;

    int32_t GetSenderPlayer() const { return m_SenderPlayer; }
    void SetSenderPlayer(int32_t player) { m_SenderPlayer = player; }

private:
    int32_t m_SenderPlayer = LOCAL_SENDER;   // never serialized: the transport supplies it
};
