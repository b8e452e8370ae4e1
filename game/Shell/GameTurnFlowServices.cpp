#include "game/Shell/GameTurnFlowServices.h"

#include "game/Shell/AutoSaving.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/SceneGraphicsCleanups.h"
#include "game/World/ITurnFlowServices.h"
#include "game/World/World.h"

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
