#pragma once

#include <cstdint>
#include <string>

// What the world's saved-game stream asks of the shell and the campaign: the
// version text, the game type and the campaign's name. The shell installs its
// answers; the default writes an empty version text and keeps the game type
// and the campaign in the shell's game context.
//
// Threads: the thread that saves or loads.
class IWorldSaveServices
{
public:
    virtual ~IWorldSaveServices() = default;

    virtual std::string GetVersionText() const { return std::string(); }
    // Makes a loaded game's type the game context's; a type other than
    // campaign drops the context's campaign.
    virtual void ApplyGameType(int32_t gameType);
    // The internal name of the current campaign; empty without one.
    virtual std::string GetCampaignName() const;
    // Makes the named campaign the game's; false when it does not exist.
    virtual bool SelectCampaign(const std::string& name);
};

// Borrowed; null puts the default back. Never null.
void SetWorldSaveServices(IWorldSaveServices* services);
IWorldSaveServices& GetWorldSaveServices();
