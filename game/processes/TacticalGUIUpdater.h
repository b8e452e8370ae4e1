#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

// The battle screen's refresh of what its map view shows under the cursor:
// in the first update, then every 500 ms, while the view is not hidden. It
// waits while the battle screen or its map view is missing and never ends
// by itself (type 211: the battle's end kills it).
//
// Threads: the game thread.
class CTacticalGUIUpdater : public CProcess
{
public:
    static constexpr int32_t REFRESH_PERIOD_MS = 500;

    CTacticalGUIUpdater();

    void OnUpdate(uint32_t elapsedMs) override;

private:
    int32_t m_CountdownMs = 0;
};
