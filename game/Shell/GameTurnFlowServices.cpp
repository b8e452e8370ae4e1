#include "game/Shell/GameTurnFlowServices.h"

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
