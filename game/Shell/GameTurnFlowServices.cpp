#include "game/Shell/GameTurnFlowServices.h"

#include "game/Screens/MainGameWnd.h"
#include "game/Shell/AutoSaving.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/SceneGraphicsCleanups.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerClient.h"

namespace
{
class CGameTurnFlowServices : public ITurnFlowServices
{
public:
    void ShowTurnLimitPopup() override
    {
        if (CWorld* world = GetWorld()) {
            world->EndGameAtTurnLimit();
        }
    }
    void Autosave() override { AutoSaving(); }
    // The world drew the number, so that a replay draws the same.
    void OnTurnEnding(int32_t clickNumber) override { PlayButton4ClickSoundNumber(clickNumber); }
    void RunEndOfTurnCleanups() override { RunSceneGraphicsTurnCleanup(); }
    // The main game screen: its notices a turn older, its panels showing
    // the new turn's figures.
    void OnTurnEnded() override
    {
        if (CMainGameWnd* window = GetMainGameWnd()) {
            window->AgeNotices();
            window->Refresh();
        }
    }
    void OnTurnStarted(uint32_t /*turn*/, bool networked) override
    {
        // Waits for: CChatDialogWnd (the networked game's turn line in the chat)
        if (networked) {
            if (CMainGameWnd* window = GetMainGameWnd()) {
                window->Refresh();
            }
        }
    }
    void ShareTurnState() override
    {
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            client->SendTurnState();
        }
    }
};

CGameTurnFlowServices g_TurnFlowServices;
} // namespace

void InstallGameTurnFlowServices()
{
    SetTurnFlowServices(&g_TurnFlowServices);
}

void RemoveGameTurnFlowServices()
{
    SetTurnFlowServices(nullptr);
}
