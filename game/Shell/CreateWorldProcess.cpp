#include "game/Shell/CreateWorldProcess.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Map/MapSettings.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/OrvaneShell.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewSetup.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/PreloadGameScreens.h"
#include "game/Shell/RootWindows.h"
#include "game/Shell/WindowGameStart.h"
#include "game/World/World.h"

#include <vector>

namespace
{
// The world is built: the game plays from the next frame on, its update
// counting frames from the start as a continued game's does.
void SetGameStarted()
{
    ResetGameUpdateFrameCounter();
    GetShellGameContext().SetWorldRunning(1);
    // The other players learn that this one's world exists.
    if (GetShellGameContext().IsMultiplayer()) {
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->SendGameLoaded(1);
        }
    }
    const CMapSettings* settings = GetShellGameContext().GetMapSettings();
    const CWorld* world = GetWorld();
    if (world != nullptr && world->MapSettings != nullptr) {
        settings = world->MapSettings;
    }
    DebugMessage("The game started on the map %s",
                 settings != nullptr && !settings->GetMapFileName().empty() ? settings->GetMapFileName().c_str()
                                                                            : "(generated)");
}
// The steps of a world's making move the loading bar by fewer than its
// length, and by fewer still for a saved game (no map is generated): the
// rest is filled in one step, a frame drawn, before the screen goes, so the
// bar always ends full.
void CreateWorldFillLoadingBar()
{
    if (!CLoadingWnd::IsLoadingScreenVisible()) {
        return;
    }
    const int32_t rest = CLoadingWnd::PROGRESS_MAXIMUM - CLoadingWnd::GetProgress();
    if (rest > 0) {
        CLoadingWnd::AdvanceProgress(rest);
    }
}
} // namespace

CCreateWorldProcess::CCreateWorldProcess() : CProcess(START_UP_PROCESS_TYPE)
{
    SetName("CCreateWorldProcess");
}

void CCreateWorldProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell != nullptr) {
        shell->PumpMessages();
    }
    SetShellInputBlocked(1);
    NoteWaitTime(elapsedMs);
    if (m_WorldCreated != 0) {
        if (CheckGameReady()) {
            Kill();
        }
        return;
    }
    if (!IsLoadingScreenShown() && !GetShellGameContext().IsHost()) {
        return;
    }
    if (m_FrameCounter == 0 || !AreGameDataReadyForWorld()) {
        ++m_FrameCounter;
        return;
    }
    m_FromSavedGame = GetPendingSavedGame() != nullptr;
    // The map shown before (a game loaded over the one playing) goes with
    // its world.
    EndMainMapViewGame();
    // StartNewGame prepares the game data first (the start screens'
    // PrepareForWorldCreation); the window is pumped after each long step.
    if (StartNewGame() == 0) {
        EchoDebugMessage("ERROR: CCreateWorldProcess: the game could not be started");
        EndWindowGame();
        Kill();
        return;
    }
    if (shell != nullptr) {
        shell->PumpMessages();
    }
    // The game's battles may be fought on a tactical map: the world holds an
    // empty one for the first battle to read its map into.
    if (CWorld* world = GetWorld(); world != nullptr && world->TacticalMapData == nullptr) {
        world->CreateTacticalMapData();
    }
    // The main game screen and the other heavy in-game windows load while
    // the loading screen shows; the map view builds the world's graphics as
    // the screen gets ready.
    PreloadGameScreens();
    StartMainMapViewForGame();
    if (shell != nullptr) {
        shell->PumpMessages();
    }
    m_WorldCreated = 1;
    SetGameStarted();
}

void CCreateWorldProcess::Kill()
{
    CProcess::Kill();
    SetShellInputBlocked(0);
}

void CCreateWorldProcess::NoteWaitTime(uint32_t elapsedMs)
{
    if (m_WaitWarned) {
        return;
    }
    m_WaitedMs = elapsedMs >= WAIT_WARNING_MS - m_WaitedMs ? WAIT_WARNING_MS : m_WaitedMs + elapsedMs;
    if (m_WaitedMs < WAIT_WARNING_MS) {
        return;
    }
    m_WaitWarned = true;
    const char* waitingFor = "the game data";
    if (m_WorldCreated != 0) {
        waitingFor = "the main game window and the game-ready flag";
    } else if (!IsLoadingScreenShown() && !GetShellGameContext().IsHost()) {
        waitingFor = "the loading screen";
    }
    EchoDebugMessage("WARNING: CCreateWorldProcess: still waiting for %s after %u s; input stays blocked",
                     waitingFor, unsigned(WAIT_WARNING_MS / 1000));
}

bool CCreateWorldProcess::CheckGameReady()
{
    if (IsGameLoaded() == 0) {
        return false;
    }
    CMainGameWnd* window = GetMainGameWnd();
    if (window == nullptr) {
        CreateWorldFillLoadingBar();
        // The developer programs show the world map view alone.
        HideOtherRootWindows(CurrentMainMapView);
        ShowMainMapView();
    } else {
        if (window->PollResources() == 0) {
            window->LoadResources();
            return false;
        }
        CreateWorldFillLoadingBar();
        HideOtherRootWindows(window);
        window->BringToFront(false);
        // A game loaded over the one shown starts the screen afresh: its
        // first showing, with the new game's figures.
        if (!window->IsHidden(false)) {
            window->Hide();
        }
        // The end of the game before hid its map view.
        ShowMainMapView();
        window->Show();
    }
    if (GetShellGameContext().IsCampaign() && !m_FromSavedGame) {
        return true;
    }
    if (CWorld* world = GetWorld()) {
        world->PlayMusicArrangement();
    }
    return true;
}

int StartCreateWorldProcess()
{
    // A saved game read into the world reset it: the game update waits for
    // the world the process rebuilds, rather than run on the emptied one.
    if (GetPendingSavedGame() != nullptr) {
        GetShellGameContext().SetWorldRunning(0);
    }
    CBasicGameShell* shell = GetBasicGameShell();
    // Held here so that a process no manager took is deleted.
    SmartPtr<CProcess> process(new CCreateWorldProcess());
    return shell != nullptr ? shell->AddProcess(process.Get()) : 0;
}

bool IsCreateWorldProcessRunning()
{
    CBasicGameShell* shell = GetBasicGameShell();
    CProcessManager* processes = shell != nullptr ? shell->GetProcessManager() : nullptr;
    if (processes == nullptr) {
        return false;
    }
    // Other processes of the start-up type (a wait, a camera shake) do not count.
    std::vector<SmartPtr<CProcess>> found;
    processes->FindProcessesOfType(CCreateWorldProcess::START_UP_PROCESS_TYPE, found, 1, 0);
    for (const SmartPtr<CProcess>& process : found) {
        if (dynamic_cast<const CCreateWorldProcess*>(process.Get()) != nullptr) {
            return true;
        }
    }
    return false;
}

bool IsLoadingScreenShown()
{
    // Without a loading screen that can ever show (the developer programs,
    // the tests without a front end, a layout missing from the install) the
    // world is built at once rather than waited for with input blocked.
    if (!CLoadingWnd::CanShowLoadingScreen()) {
        return true;
    }
    return CLoadingWnd::IsLoadingScreenVisible();
}

bool AreGameDataReadyForWorld()
{
    COrvaneShell* shell = GetOrvaneShell();
    if (shell == nullptr) {
        return true;
    }
    if (shell->AreGameDataThreadsDone() != 0 || shell->IsDataImageUsed() != 0) {
        return true;
    }
    // The title's first showing starts the loaders; a world asked for on a
    // road that never showed it (a developer program's) starts them here.
    // Once started, this does nothing.
    shell->StartGameXMLThreads();
    return false;
}

void SetShellInputBlocked(int blocked)
{
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->SetInputBlocked(blocked);
    }
}
