#pragma once

#include <cstdint>

#include "engine/Core/Process.h"

// A process that only waits: it dies once its wait time has passed, so a
// follow-up chained after it starts that much later.
class CWaitProcess : public CProcess
{
public:
    static constexpr uint32_t TYPE = 1;

    explicit CWaitProcess(uint32_t waitMs);

    void OnUpdate(uint32_t elapsedMs) override;

    uint32_t GetElapsed() const { return m_ElapsedMs; }

private:
    uint32_t m_ElapsedMs = 0;
    uint32_t m_WaitMs;
};
