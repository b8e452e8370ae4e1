#include "game/Screens/MainMapViewSetup.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/World/World.h"

namespace
{
constexpr const char* VIEW_TYPE = "MainMapViewWindow";
// How long a game's end lets the graphics thread finish its queued tasks.
constexpr uint32_t GAME_END_TASK_WAIT_MS = 2000;

// The draw trees handed over last hold the map's graphics, and through
// them the map and its terrain types, which the game's end takes down (a
// load reads the definitions again): the trees go first. With the graphics
// thread, which draws them, stopped for it and started again.
void ReleaseHandedOverDrawTrees()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    const bool threaded = drawManager->IsGraphicsThreadRunning();
    if (threaded) {
        drawManager->WaitForQueuedTasks(GAME_END_TASK_WAIT_MS);
        drawManager->StopGraphicsThread();
    }
    drawManager->ReleaseRootNodes();
    if (threaded && FAILED(drawManager->StartGraphicsThread())) {
        EchoDebugMessage("WARNING: the graphics thread could not be started again after the game ended: the main "
                         "thread draws from here on");
    }
}
} // namespace

void RegisterMainMapViewWindowType()
{
    // A second registration (a second start in one run) keeps the first.
    RegisterEFUserType(VIEW_TYPE, &CMainMapViewWindow::Create);
}

void StartMainMapViewForGame()
{
    CBasicGameShell* shell = GetBasicGameShell();
    MWin* root = shell != nullptr ? shell->GetRootWindow() : nullptr;
    if (root == nullptr || GetWorld() == nullptr) {
        return;
    }
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr && GetMainGameWnd() != nullptr) {
        // The main game screen's layout makes the view, which starts its
        // graphics as the screen gets ready.
        return;
    }
    if (view == nullptr) {
        // The window library's tree owns the view from here on.
        view = static_cast<CMainMapViewWindow*>(CMainMapViewWindow::Create(root, nullptr, 0));
        if (view == nullptr) {
            EchoDebugMessage("ERROR: the world map view could not be made");
            return;
        }
        view->SetPositionAndSize(shell->GetDisplayWidth(), shell->GetDisplayHeight(), 0, 0, true);
        view->Initialize();
    }
    view->InitMapGfx();
}

void ShowMainMapView()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        return;
    }
    // Behind every other window of the root: the map is the ground the
    // game's screens stand on.
    if (MWin* root = view->GetParent()) {
        for (int32_t index = root->IndexOfChild(view); index > 0; --index) {
            root->SetChild(uint32_t(index), root->GetChildAt(uint32_t(index - 1)));
            root->SetChild(uint32_t(index - 1), view);
        }
    }
    view->Show();
}

void EndMainMapViewGame()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        return;
    }
    view->ReleaseTileHighlight();
    view->SetDefaultMode();
    // The hover's card holds the object under the mouse: it goes with the game.
    view->SetToolTipData(nullptr);
    if (!view->IsHidden(false)) {
        view->Hide();
    }
    ReleaseHandedOverDrawTrees();
}

void DestroyMainMapView()
{
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        return;
    }
    EndMainMapViewGame();
    // The world's sink puts nodes into the view's scene: it goes first.
    UninstallWorldSceneSink();
    if (MWin* parent = view->GetParent()) {
        parent->RemoveChild(view);
    }
    delete view;
    // The batches its maps shared: no frame draws them any more.
    ReleaseDecalGraphicBatchManager();
    ReleaseHeldItemBatch();
}
