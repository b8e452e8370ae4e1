#include "game/processes/QuickBattleMoveUnitsProcess.h"

#include "game/Defs/UnitType.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/ProcessTypes.h"

#include <algorithm>

namespace
{
// Zoom fractions up to this keep the attacker where it stands.
constexpr float LUNGE_ZOOM_START = 0.2f;
} // namespace

CQuickBattleMoveUnitsProcess::CQuickBattleMoveUnitsProcess(CUnit* attacker, CBasicGameObject* defender)
    : CProcess(ProcessType::WORLD_ANIMATION), m_Units(attacker, defender)
{
    SetName("CQuickBattleMoveUnitsProcess");
    if (attacker != nullptr) {
        const CGridPoint destination = attacker->GetDestination();
        m_DestinationX = destination.m_X;
        m_DestinationY = destination.m_Y;
    }
}

void CQuickBattleMoveUnitsProcess::ClearTileClaim(const CBasicGameObject& object)
{
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->ClearTileClaim(object.GetTileX(), object.GetTileY());
    }
}

void CQuickBattleMoveUnitsProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    CUnit* attacker = m_Units.attacker.Get();
    CBasicGameObject* defender = m_Units.defender.Get();
    if (attacker == nullptr || defender == nullptr) {
        Kill();
        return;
    }
    // Both flags are brought up to date, whatever the first answers.
    const bool attackerShown = attacker->UpdateOnScreenFlag();
    const bool defenderShown = defender->UpdateOnScreenFlag();
    if (!attackerShown || !defenderShown) {
        m_Units.StopAnimations();
        Kill();
        return;
    }
    CUnit* defenderUnit = m_Units.DefenderUnit();
    if (m_State == 0) {
        if (defenderUnit != nullptr && defenderUnit->IsInCity()) {
            m_DefenderWasInCity = 1;
            // An attacker without a destination leaves the defender on its own tile.
            const bool hasDestination = m_DestinationX >= 0 && m_DestinationY >= 0;
            defender->SetTilePosition(hasDestination ? m_DestinationX : defender->GetTileX(),
                                      hasDestination ? m_DestinationY : defender->GetTileY(), 0.0f, 0.0f, true);
            defender->SetRegistered(true);
            defender->RequestRebuild(true);
        }
        if (defenderUnit != nullptr) {
            defenderUnit->SetInBattle(1);
        }
        ClearTileClaim(*defender);
        m_State = 1;
    }
    if (m_State == 1) {
        const CUnitType* type = attacker->GetUnitType();
        if (type == nullptr || type->GetAlwaysInTileCenter() != 0) {
            Kill();
            return;
        }
        const float dx = defender->GetPosition().x - attacker->GetPosition().x;
        const float dy = defender->GetPosition().y - attacker->GetPosition().y;
        const float share = std::max(0.0f, GetGamePresentation().GetMainMapZoomFraction() - LUNGE_ZOOM_START);
        attacker->StopMoving(false);
        attacker->RequestSetDestinationWithinTile(SVector3{share * dx, share * dy, 0.0f});
        attacker->SetInBattle(1);
        ClearTileClaim(*attacker);
        m_State = 2;
        return;
    }
    if (!attacker->IsMovingAlongPath() && !attacker->HasTargetPosition()) {
        Kill();
    }
}
