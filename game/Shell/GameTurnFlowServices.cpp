#include "game/Shell/GameTurnFlowServices.h"

#include "game/Shell/AutoSaving.h"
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
