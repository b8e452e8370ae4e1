#include "game/Shell/WindowGameStart.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapSettings.h"
#include "game/Shell/CampaignStart.h"
#include "game/Shell/CurrentGame.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/GameStartWorldServices.h"
#include "game/Shell/GameTurnFlowServices.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/World/World.h"

namespace
{
// The popups and the loading screen come with the program's screens; the
// world-creation process is a request the next frame carries out.
class CWindowGameStartScreens : public IGameStartScreens
{
public:
    void StartCreateWorldProcess() override { m_WorldRequested = true; }

    bool IsWorldRequested() const { return m_WorldRequested; }

    // The request, cleared.
    bool TakeWorldRequest()
    {
        const bool requested = m_WorldRequested;
        m_WorldRequested = false;
        return requested;
    }

private:
    bool m_WorldRequested = false;
};

CWindowGameStartScreens g_WindowStartScreens;

// The world, its archives, the current settings and the game context's
// campaign state: the same ending as the developer programs' games.
void EndGame()
{
    EndHeadlessGame();
    // The ending drops the event centre and the start answers with the
    // game; the program's frames and its next start need both.
    CreateGameEventCenter();
    InstallGameStartWorldServices();
    InstallGameTurnFlowServices();
}
} // namespace

void InstallWindowGameStart()
{
    CreateGameEventCenter();
    InstallGameDefinitionSeams();
    InstallGameStartWorldServices();
    SetGameStartScreens(&g_WindowStartScreens);
    InstallGameTurnFlowServices();
}

void RemoveWindowGameStart()
{
    if (IsGameInProgress() || GetWorld() != nullptr) {
        EndGame();
    }
    g_WindowStartScreens.TakeWorldRequest();
    SetGameStartScreens(nullptr);
    RemoveGameTurnFlowServices();
    RemoveGameStartWorldServices();
    UninstallGameDefinitionSeams();
}

int RequestCampaignStart(const std::string& scenario)
{
    SmartPtr<CMapSettings> mapSettings(new CMapSettings());
    SmartPtr<CGameSettings> gameSettings(new CGameSettings());
    SetCurrentMapSettings(mapSettings.Get());
    SetCurrentGameSettings(gameSettings.Get());
    if (StartCampaign(scenario.c_str(), 1) == 0) {
        // A standard game again, as before the request.
        GetShellGameContext().ResetAll();
        ResetCurrentGame();
        return 0;
    }
    DebugMessage("Campaign scenario %s requested from the command line", scenario.c_str());
    return 1;
}

bool IsWorldCreationRequested()
{
    return g_WindowStartScreens.IsWorldRequested();
}

int RunRequestedWorldCreation()
{
    if (!g_WindowStartScreens.TakeWorldRequest()) {
        return 0;
    }
    if (StartNewGame() == 0) {
        EchoDebugMessage("ERROR: RunRequestedWorldCreation: the game could not be started");
        EndGame();
        return 0;
    }
    ResetGameUpdateFrameCounter();
    SetGameInProgress(true);
    const CMapSettings* settings = GetCurrentMapSettings();
    DebugMessage("The game started on the map %s",
                 settings != nullptr ? settings->GetMapFileName().c_str() : "(generated)");
    return 1;
}
