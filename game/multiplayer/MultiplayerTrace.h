#pragma once

#include <cstdint>
#include <vector>

// What the multiplayer client sends and takes, and its state changes, for
// developer tools and tests ("mp: send ORVANE_MP_MSG_SEND_EVENT to [2]").
// Nothing is traced until a receiver is set.
//
// Threads: the receiver is called on the thread that sends or receives
// (the engine thread for receives); it must not block. Set the receiver
// before the client starts and clear it after the client is gone.
struct SMPTraceLine
{
    enum EDirection : int32_t
    {
        TRACE_SEND = 0,
        TRACE_RECEIVE = 1,
        TRACE_STATE = 2
    };

    EDirection direction = TRACE_SEND;
    uint8_t messageId = 0;
    int32_t extendedId = -1;
    const std::vector<uint32_t>* recipients = nullptr;   // borrowed for the call
    const uint8_t* bytes = nullptr;                      // the whole message, borrowed
    uint32_t byteCount = 0;
    const char* state = nullptr;                          // TRACE_STATE only: "lobby", ...
};

using MPTraceReceiver = void (*)(const SMPTraceLine& line);

// Null stops tracing.
void SetMultiplayerTrace(MPTraceReceiver receiver);
// Hands the line to the receiver, if any.
void TraceMultiplayer(const SMPTraceLine& line);
