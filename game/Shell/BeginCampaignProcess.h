#pragma once

#include "engine/Core/Process.h"

#include <string>

// The process that sets a campaign scenario up once the loading screen
// shows: on its first update the game becomes a campaign game with the
// scenario's definition and the loading screen is queued; on a later update
// with the loading screen shown (or as the networked game's host) the
// campaign start (BeginCampaignProcess without starting) fills the settings
// and the process ends, and the world-creation process chained behind it
// builds the world. An unknown scenario is logged by the campaign start and
// the world process still runs.
//
// Threads: the game thread (the shell's process manager).
class CBeginCampaignProcess : public CProcess
{
public:
    // A null name is an empty one.
    explicit CBeginCampaignProcess(const char* campaignName);

    void OnUpdate(uint32_t elapsedMs) override;

    const std::string& GetCampaignName() const { return m_CampaignName; }

private:
    std::string m_CampaignName;
    bool m_Started = false;
};

// A campaign process for the scenario with a world-creation process chained
// behind it, added to the shell's processes. 1 when added; 0 without a shell
// or its process manager.
int StartCampaignProcess(const char* campaignName);
