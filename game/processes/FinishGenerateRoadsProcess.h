#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

class ICoreUnknown;

// Added by a road graphic whose road pieces could not be built yet: tries
// again (the sector graphics factory's FinishGenerateRoads) every frame
// until it succeeds, then ends.
//
// Threads: the game thread (the shell's process manager).
class CFinishGenerateRoadsProcess : public CProcess
{
public:
    // Holds a reference to the road graphic; null ends the process at once.
    explicit CFinishGenerateRoadsProcess(ICoreUnknown* roads);
    ~CFinishGenerateRoadsProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;

private:
    ICoreUnknown* m_Roads;
};
