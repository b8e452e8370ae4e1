#pragma once

#include "game/Shell/CarriedPlayer.h"
#include "game/World/IGameContext.h"

#include <atomic>
#include <cstdint>
#include <string>

class CCampaignDef;

// The record of the current game that the shell keeps: its type, the
// campaign scenario being played (one reference held), the tutorial flag,
// the player carried from the last scenario into the next one and the next
// scenario asked for at a campaign's victory. It is the game context the
// game reads unless another one is installed (SetGameContext).
//
// Threads: written on the game thread; the game type and the campaign may
// be read from the computer-player thread.
class CGameContext : public IGameContext
{
public:
    CGameContext() = default;
    ~CGameContext() override;
    CGameContext(const CGameContext&) = delete;
    CGameContext& operator=(const CGameContext&) = delete;

    int32_t GetGameType() const override { return m_GameType.load(); }
    void SetGameType(int32_t gameType) { m_GameType = gameType; }
    // Borrowed: the context holds a reference until another campaign is set
    // or the context is reset.
    CCampaignDef* GetCampaign() const override;
    // Takes a reference on the def (null allowed) and releases the old one.
    void SetCampaign(CCampaignDef* campaign);
    // The map settings name the tutorial's map, or the tutorial scenario was
    // started.
    bool IsTutorialCampaign() const override;
    void SetTutorialFlag(bool tutorial) { m_Tutorial = tutorial; }

    // Releases the campaign and clears the tutorial flag and the next
    // scenario asked for. The game type and the carried player stay: a
    // campaign's next scenario starts with a reset and reads the carried
    // player afterwards.
    void Reset();
    // Reset, the carried player dropped and the game type standard again.
    void ResetAll();

    // When the campaign names a next scenario and a world exists, the
    // world's local player is recorded to be carried into it ("Campaign
    // ProgressionInfo"). 1 when recorded.
    int StoreCampaignProgression();
    bool HasCampaignProgression() const { return m_HasCarried; }
    const SCarriedPlayer& GetCampaignProgression() const { return m_Carried; }
    void ClearCampaignProgression();

    // The scenario the shell starts once the ended game's frame is over.
    // 0 (with an "ERROR: " line) for a name no campaign def has.
    int RequestNextScenario(const char* name);
    // The name asked for, emptied; empty when none was.
    std::string TakeNextScenario();
    bool HasNextScenario() const { return !m_NextScenario.empty(); }

private:
    std::atomic<int32_t> m_GameType{GAME_STANDARD};
    // Read on every campaign rule the game asks (tile yields among them).
    std::atomic<CCampaignDef*> m_Campaign{nullptr};
    bool m_Tutorial = false;
    bool m_HasCarried = false;
    SCarriedPlayer m_Carried;
    std::string m_NextScenario;
};

// The shell's game context: never null, lives for the whole run.
CGameContext& GetShellGameContext();

// What a saved game carries of the game being played. A loaded game's type
// becomes the shell context's; a type other than campaign drops the
// context's campaign.
void ApplyLoadedGameType(int32_t gameType);
// The internal name of the installed context's campaign; empty without one.
std::string GetCurrentCampaignName();
// Makes the named campaign the shell context's; false when it does not
// exist.
bool SelectCurrentCampaign(const std::string& name);
