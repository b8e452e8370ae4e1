#include "game/Shell/WindowGameStart.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CutSceneObject.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MessageData.h"
#include "game/Graphics/CutSceneTileDesignGraphic.h"
#include "game/OrvanePopupManager.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapSizeWarning.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/Screens/MainMapViewSetup.h"
#include "game/Screens/MessageBoxData.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/Shell/BeginCampaignProcess.h"
#include "game/Shell/CampaignStart.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/GameStartWorldServices.h"
#include "game/Shell/GameTurnFlowServices.h"
#include "game/Shell/SceneGraphicsCleanups.h"
#include "game/Shell/StoryOpeners.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/World/World.h"

#include <new>

namespace
{
// The popups and the loading screen come with the program's screens; the
// world is built by the world-creation process on the coming frames. The
// loading screen's answers do nothing while it does not exist.
class CWindowGameStartScreens : public IGameStartScreens
{
public:
    void QueuePopup(int32_t popupId) override { QueueGamePopup(popupId, nullptr, false); }
    void OpenIntroBook() override { ::OpenIntroBook(); }
    void QueueMessageBox(int32_t popupId, const char* stringTable, const char* titleString, const char* textString,
                         const char* picture) override
    {
        SmartPtr<CMessageBoxData> message(new CMessageBoxData());
        message->SetTitle(classEditFieldWin::GetTableString(stringTable, titleString, 0, 0));
        message->SetMessageText(classEditFieldWin::GetTableString(stringTable, textString, 0, 0));
        message->SetPicture(picture);
        QueueGamePopup(popupId, message.Get(), false);
    }
    // The limits are the warning's own (MapSizeWarning.h), which its text
    // formats; the start goes on behind the box.
    void ShowMapSizeWarning(int32_t width, int32_t height, int32_t /*widthLimit*/, int32_t /*heightLimit*/) override
    {
        SmartPtr<CMessageBoxData> message(new (std::nothrow) CMessageBoxData());
        if (!message) {
            return;
        }
        message->SetTitle(classEditFieldWin::GetTableString("Warnings", "MapSizeTitle", 0, 0));
        message->SetMessageText(
            FormatMapSizeWarning(classEditFieldWin::GetTableString("Warnings", "MapSize", 0, 0), width, height)
                .c_str());
        message->SetPicture("MapEditor_Thumb.png");
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
    }
    bool IsLoadingScreenVisible() const override { return CLoadingWnd::IsLoadingScreenVisible(); }
    void AdvanceLoadingScreen(int32_t steps) override { CLoadingWnd::AdvanceProgress(steps); }
    void StartCreateWorldProcess() override { ::StartCreateWorldProcess(); }
};

CWindowGameStartScreens g_WindowStartScreens;
} // namespace

void EndWindowGame()
{
    // The map's graphics go before the world they show.
    EndMainMapViewGame();
    EndHeadlessGame();
    // The ending drops the event centre and the start answers with the
    // game; the program's frames and its next start need both.
    CreateGameEventCenter();
    InstallGameStartWorldServices();
    InstallGameTurnFlowServices();
    InstallSceneGraphicsCleanups();
}

void InstallWindowGameStart()
{
    CreateGameEventCenter();
    InstallGameDefinitionSeams();
    InstallGameStartWorldServices();
    SetGameStartScreens(&g_WindowStartScreens);
    InstallGameTurnFlowServices();
    InstallSceneGraphicsCleanups();
    // The cut scenes' tile designs are the game's merged graphics.
    SetCutSceneTileDesignFactory(&CreateCutSceneTileDesignGraphic);
    SetCutSceneParticleFactory(&CreateCutSceneParticleEffect);
}

void RemoveWindowGameStart()
{
    const CGameContext& context = GetShellGameContext();
    if (context.IsGameInProgress() || context.IsWorldRunning() || GetWorld() != nullptr) {
        EndWindowGame();
    }
    // The world map view the games were shown in goes with them.
    DestroyMainMapView();
    SetGameStartScreens(nullptr);
    RemoveGameTurnFlowServices();
    RemoveGameStartWorldServices();
    UninstallGameDefinitionSeams();
    RemoveSceneGraphicsCleanups();
    SetCutSceneTileDesignFactory(nullptr);
    SetCutSceneParticleFactory(nullptr);
}

int RequestCampaignStart(const std::string& scenario)
{
    if (BeginCampaignProcess(scenario.c_str(), 1) == 0) {
        // A standard game again, as before the request.
        GetShellGameContext().ResetAll();
        GetShellGameContext().ClearCurrentGame();
        return 0;
    }
    DebugMessage("Campaign scenario %s requested", scenario.c_str());
    return 1;
}

int StartNextCampaignChapter()
{
    CGameContext& context = GetShellGameContext();
    if (!context.HasNextScenario()) {
        return 0;
    }
    const std::string next = context.TakeNextScenario();
    std::unique_ptr<CSaveArchive> carried = context.TakeCampaignProgression();
    // The ended chapter's world, archives and settings go as at any game's
    // end; only what the next chapter inherits stays.
    EndWindowGame();
    context.SetCampaignProgression(std::move(carried));
    if (StartCampaignProcess(next.c_str()) == 0) {
        EchoDebugMessage("ERROR: StartNextCampaignChapter: the campaign process for '%s' could not be started",
                         next.c_str());
        context.ClearCampaignProgression();
        return 0;
    }
    DebugMessage("Campaign chapter won: the next chapter %s starts", next.c_str());
    return 1;
}
