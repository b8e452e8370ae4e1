#pragma once

#include <cstdint>

class CCampaignDef;
class CGameSettings;

// What the world's rules ask of the game being played: its type, whether
// this machine hosts a networked game, whether cheats are allowed, the
// set-up's research pace and the rules of the campaign scenario being
// played. Unless another is installed, the shell's own game context
// (game/Shell/GameContext.h) answers: its game type and campaign, and for
// the rest a game not hosted, cheats off and normal tech pacing. The
// campaign rules read GetCampaign, with their stated answers without one.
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
    static constexpr int32_t GAME_TILE_EDITOR = 4;
    static constexpr int32_t GAME_PARTICLE_EDITOR = 5;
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
    virtual bool IsPlaceableGoodieHut(const char* name) const;
    virtual bool IsCampaign() const { return GetGameType() == GAME_CAMPAIGN; }
    // The set-up's tech pacing (TECH_PACING_*); normal without a set-up.
    virtual int32_t GetTechPacing() const { return TECH_PACING_NORMAL; }
    // The campaign scenario's research-cost percentage; 100 without one.
    virtual int32_t GetCampaignResearchCostMod() const;
    // The campaign's "ProductionCostMod": building costs in percent; 100
    // without a campaign definition.
    virtual int32_t GetProductionCostPercent() const;
    // The campaign's "AreChampionsBound": champions join the sovereign when
    // they are added; false without a campaign definition.
    virtual bool AreChampionsBound() const;
    // The campaign's "IsFertileLandBonus": terrain tiles yield grain; true
    // without a campaign definition.
    virtual bool IsFertileLandBonus() const;
    // The campaign scenario being played, borrowed (the context holds a
    // reference); null without one. The campaign accessors read it.
    virtual CCampaignDef* GetCampaign() const { return nullptr; }
    // The set-up of the game being played (its starting resources, its
    // players' choices), borrowed (the context holds a reference); null
    // without one.
    virtual CGameSettings* GetGameSettings() const { return nullptr; }
    // The campaign's rules, each with its answer without a campaign:
    // "IsResearchAllowed" false, "ShowGridOnWater" false,
    // "AllowAIBuildingAndTraining" false, "HunterRange" 25,
    // "CreatureAttackDecisionMultiplier" 1.0, "CreaturesFormArmies" false,
    // and whether the scenario is not a starting one (false).
    bool IsCampaignResearchAllowed() const;
    bool ShowsGridOnWater() const;
    bool AllowsAIBuildingAndTraining() const;
    int32_t GetHunterRange() const;
    float GetCreatureAttackDecisionMultiplier() const;
    bool DoCreaturesFormArmies() const;
    bool IsNotStartingCampaignScenario() const;
    // In a campaign game, the recruit cost the campaign stores under the
    // unit type's internal name: true and the cost when there is one.
    bool GetCampaignRecruitCostOverride(const char* unitTypeName, int32_t& cost) const;
    // The tutorial campaign: the current map settings name the tutorial's
    // map file, "Campaigns\\tutorial" (either separator, any case).
    virtual bool IsTutorialCampaign() const;
};

// Borrowed; null puts the shell's game context back. Never null.
void SetGameContext(IGameContext* context);
IGameContext& GetGameContext();
