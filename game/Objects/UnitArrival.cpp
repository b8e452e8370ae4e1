// Where a unit is placed, its army with it, and what happens when it
// arrives on a tile.
#include "game/Objects/Unit.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/processes/UpdateFOWProcess.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

int CUnit::MoveToTile(int32_t x, int32_t y)
{
    const int moved = CMobileGameObject::MoveToTile(x, y);
    if (moved != 0 && !IsDestroyed()) {
        // The step placed the sight already; the delayed update after the
        // last step catches what changed around the unit while it walked.
        // Army members see with their leader and have no sight to update.
        if ((!HasDestination() || GetMovesLeft() <= 0) && IsRegistered() && !IsInArmy()) {
            QueueSightUpdate(0);
        }
        RevealNearbyObjects(GetTileX(), GetTileY());
        OnEnterTile();
    }
    return moved;
}

int32_t CUnit::QueueSightUpdate(int32_t stopWhenInPlace)
{
    CBasicGameShell* shell = GetBasicGameShell();
    CProcessManager* processes = shell != nullptr ? shell->GetProcessManager() : nullptr;
    if (processes == nullptr) {
        return 0;
    }
    processes->AddProcess(SmartPtr<CProcess>(
        new CUpdateFOWProcess(this, CUpdateFOWProcess::DEFAULT_COUNTDOWN_MS, 0, stopWhenInPlace)));
    return 1;
}

void CUnit::OnEnterTile()
{
    // Only a running game's moves reach the map's triggers: a map being
    // set up or a saved game being read places its units without them.
    const CWorld* world = GetWorld();
    CTriggerManager* triggers = GetTriggerManager();
    if (world != nullptr && world->IsGameRunning != 0 && triggers != nullptr) {
        triggers->OnUnitEnteredTile(GetObjectID(), GetTileX(), GetTileY());
    }
}

void CUnit::SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight)
{
    if (!IsInArmy()) {
        // The mobile object keeps the tile it was last placed on. A unit
        // placed for the first time has no old tile; the clients learn of
        // it from its creation.
        const CGridPoint lastPlaced = GetRegisteredTile();
        if (IsMultiplayerHost()) {
            if (!lastPlaced.IsUnset() && !(lastPlaced == CGridPoint(tileX, tileY))) {
                PostSetPositionTile(tileX, tileY, lastPlaced.m_X, lastPlaced.m_Y);
            }
        } else if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
            const int32_t currentX = GetTileX();
            const int32_t currentY = GetTileY();
            if (currentX != tileX || currentY != tileY) {
                mapper->QueueTileForStackUpdate(currentX, currentY);
                mapper->QueueTileForStackUpdate(tileX, tileY);
            }
        }
    }
    CMobileGameObject::SetTilePosition(tileX, tileY, offsetX, offsetY, refreshSight);
    // The members see with their leader (their own sight went when they
    // joined): placing them must not give it back.
    for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(i));
        if (member) {
            member->SetTilePosition(tileX, tileY, offsetX, offsetY, false);
        }
    }
}
