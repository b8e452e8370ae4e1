#include "game/Shell/GameTurnFlowServices.h"

#include "game/Shell/CampaignAutoSave.h"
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
    // The standard games' autosave options belong to the program's window.
    void Autosave() override { AutoSaveCampaignGame(); }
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
