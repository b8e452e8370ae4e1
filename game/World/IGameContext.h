#pragma once

#include <cstdint>

// What the world's rules ask of the game being played: its type, whether
// this machine hosts a networked game, whether cheats are allowed, and the
// set-up's research pace. The game shell installs its answers; without one
// the game is a standard game, not hosted, cheats off, normal tech pacing and
// no campaign research-cost change.
//
// Threads: installed on the game thread before any computer-player thread
// runs; read from either.
class IGameContext
{
public:
    // Game types.
    static constexpr int32_t GAME_STANDARD = 0;
    static constexpr int32_t GAME_NETWORKED = 1;
    static constexpr int32_t GAME_CAMPAIGN = 2;
    static constexpr int32_t GAME_EDITOR = 3;
    // Tech pacing settings.
    static constexpr int32_t TECH_PACING_EPIC = 0;
    static constexpr int32_t TECH_PACING_NORMAL = 1;
    static constexpr int32_t TECH_PACING_FAST = 2;

    virtual ~IGameContext() = default;

    virtual int32_t GetGameType() const { return GAME_STANDARD; }
    virtual bool IsHost() const { return false; }
    virtual bool IsMultiplayer() const { return GetGameType() == GAME_NETWORKED; }
    // Cheat events received from other machines are applied only when set.
    virtual bool AreCheatsEnabled() const { return false; }
    // A campaign's "PlaceableGoodieHut" list names the goodie-hut type
    // (internal name, exact case); none outside a campaign.
    virtual bool IsPlaceableGoodieHut(const char* /*name*/) const { return false; }
    virtual bool IsCampaign() const { return GetGameType() == GAME_CAMPAIGN; }
    // The set-up's tech pacing (TECH_PACING_*); normal without a set-up.
    virtual int32_t GetTechPacing() const { return TECH_PACING_NORMAL; }
    // The campaign scenario's research-cost percentage; 100 without one.
    virtual int32_t GetCampaignResearchCostMod() const { return 100; }
    // The campaign's "ProductionCostMod": building costs in percent; 100
    // without a campaign definition.
    virtual int32_t GetProductionCostPercent() const { return 100; }
    // The campaign's "AreChampionsBound": champions join the sovereign when
    // they are added; false without a campaign definition.
    virtual bool AreChampionsBound() const { return false; }
    // The campaign's "IsFertileLandBonus": terrain tiles yield grain; true
    // without a campaign definition.
    virtual bool IsFertileLandBonus() const { return true; }
    // The tutorial campaign: the current map settings name the tutorial's
    // map file, "Campaigns\\tutorial" (either separator, any case).
    virtual bool IsTutorialCampaign() const;
};

// Borrowed; null puts the default back. Never null.
void SetGameContext(IGameContext* context);
IGameContext& GetGameContext();
