#pragma once

#include "game/World/IGameContext.h"

#include <cstdint>

// What the end of a game and its first turn ask of the game shell and the
// campaign: movies, the game-over window, the next scenario of a campaign,
// the game-in-progress flag, achievements, the main window's turn refresh
// and the loading screen. The shell installs its answers; the default plays
// nothing, shows nothing and has a game always in progress, so
// a headless game ends quietly. The campaign answers come from the game
// context's campaign definition.
//
// Threads: the game thread.
class IGameEndShell
{
public:
    virtual ~IGameEndShell() = default;

    // The campaign definition of the game context, when it has one.
    virtual bool HasCampaignDefinition() const;
    // "AllowNormalVictories" of the campaign; true without one.
    virtual bool AllowsNormalVictories() const;
    // A text value of the campaign ("IntroMovie", "OutroMovie",
    // "NextCampaignScenario"); null or empty when unset or without campaign.
    virtual const char* GetCampaignText(const char* name) const;
    // "StartingYear" of the campaign; -1 when unset or without campaign.
    virtual int32_t GetCampaignStartingYear() const;
    // The game context's answer unless the shell knows better.
    virtual bool IsTutorial() const { return GetGameContext().IsTutorialCampaign(); }

    virtual bool IsGameInProgress() const { return true; }
    // Clearing it stops the end-of-turn check and parks the computer players.
    virtual void SetGameInProgress(int32_t inProgress) { (void)inProgress; }

    virtual void PlayFullScreenMovie(const char* path) { (void)path; }
    // 1 when the scenario will start: the shell's game context keeps its
    // name and the shell starts it once the ended game's frame is over
    // (StartNextCampaignChapter,
    // game/Shell/WindowGameStart.h). 0 for a scenario that does not exist.
    virtual int StartNextCampaignScenario(const char* scenario);
    virtual void ShowGameOverWindow(int32_t outcome, int32_t localPlayerIndex)
    {
        (void)outcome;
        (void)localPlayerIndex;
    }
    virtual void AwardGameResultAchievements(int32_t resultCode) { (void)resultCode; }
    // The game context keeps what the next scenario carries over
    // (CGameContext::SaveCampaignProgression).
    virtual void UpdateCampaignProgression();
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
