#pragma once

#include "game/World/IGameContext.h"

#include <cstdint>

// What the end of a game and its first turn ask of the game shell and the
// campaign: movies, the game-over window, the next scenario of a campaign,
// the game-in-progress flag, achievements, the main window's turn refresh
// and the loading screen. The shell installs its answers; the default plays
// nothing, shows nothing, has no campaign and a game always in progress, so
// a headless game ends quietly.
//
// Threads: the game thread.
class IGameEndShell
{
public:
    virtual ~IGameEndShell() = default;

    // The campaign definition of the game context, when it has one.
    virtual bool HasCampaignDefinition() const { return false; }
    // "AllowNormalVictories" of the campaign; true without one.
    virtual bool AllowsNormalVictories() const { return true; }
    // A text value of the campaign ("IntroMovie", "OutroMovie",
    // "NextCampaignScenario"); null or empty when unset or without campaign.
    virtual const char* GetCampaignText(const char* name) const { (void)name; return nullptr; }
    // "StartingYear" of the campaign; -1 when unset or without campaign.
    virtual int32_t GetCampaignStartingYear() const { return -1; }
    // The game context's answer unless the shell knows better.
    virtual bool IsTutorial() const { return GetGameContext().IsTutorialCampaign(); }

    virtual bool IsGameInProgress() const { return true; }
    // Clearing it stops the end-of-turn check and parks the computer players.
    virtual void SetGameInProgress(int32_t inProgress) { (void)inProgress; }

    virtual void PlayFullScreenMovie(const char* path) { (void)path; }
    // 1 when the world creation of the scenario has started.
    virtual int StartNextCampaignScenario(const char* scenario) { (void)scenario; return 0; }
    virtual void ShowGameOverWindow(int32_t outcome, int32_t localPlayerIndex)
    {
        (void)outcome;
        (void)localPlayerIndex;
    }
    virtual void AwardGameResultAchievements(int32_t resultCode) { (void)resultCode; }
    virtual void UpdateCampaignProgression() {}
    virtual void EndLocalTurnFromMainWindow() {}
    // The world map's cursor image ("Arrow.png").
    virtual void SetMapCursor(const char* imageName) { (void)imageName; }
    virtual void QueuePopup(int32_t popupId) { (void)popupId; }
    virtual void RefreshMainGameWindowForTurn() {}
    virtual void AdvanceLoadingScreen(int32_t steps) { (void)steps; }
    virtual void PumpMessages() {}
};

// Borrowed; null puts the default back. Never null.
void SetGameEndShell(IGameEndShell* shell);
IGameEndShell& GetGameEndShell();
