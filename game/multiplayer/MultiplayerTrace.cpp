/*
 * Passes trace lines to one atomic receiver pointer, loaded once per line so the null test and the
 * call agree.
 */
#include "game/multiplayer/MultiplayerTrace.h"

#include <atomic>

namespace {

std::atomic<MPTraceReceiver> g_TraceReceiver{nullptr};

} // namespace

void SetMultiplayerTrace(MPTraceReceiver receiver)
{
    g_TraceReceiver.store(receiver);
}

void TraceMultiplayer(const SMPTraceLine& line)
{
    if (MPTraceReceiver receiver = g_TraceReceiver.load()) {
        receiver(line);
    }
}
