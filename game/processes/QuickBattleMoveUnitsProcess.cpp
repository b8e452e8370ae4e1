#include "game/processes/QuickBattleMoveUnitsProcess.h"

#include "game/Defs/UnitType.h"
#include "game/Objects/CharacterGfxData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/BattleAnimationPositions.h"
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
        // The members are paired and placed on their meeting line; the
        // rotate process that follows turns the two to each other.
        attacker->ClearBattleTargetOffset();
        if (defenderUnit != nullptr) {
            defenderUnit->ClearBattleTargetOffset();
        }
        ClearBattleTargets(attacker);
        ClearBattleTargets(defender);
        ChooseCharacterGfxDataBattleTargets(attacker, defender);
        CalculateBattleAnimationPositions(attacker, defender);
        const CUnitType* type = attacker->GetUnitType();
        if (type == nullptr || type->GetAlwaysInTileCenter() != 0) {
            Kill();
            return;
        }
        const float dx = defender->GetPosition().x - attacker->GetPosition().x;
        const float dy = defender->GetPosition().y - attacker->GetPosition().y;
        const float share = std::max(0.0f, GetGamePresentation().GetMainMapZoomFraction() - LUNGE_ZOOM_START);
        // The meeting line's place when the placement gave one, else a lunge
        // that grows as the camera comes closer.
        float target[3] = {share * dx, share * dy, 0.0f};
        attacker->GetBattleTargetOffset(target);
        attacker->StopMoving(false);
        attacker->RequestSetDestinationWithinTile(SVector3{target[0], target[1], 0.0f});
        // The members run to the line, at the pace of their run's own
        // motion (the animation driver sets it); a defender the placement
        // moves meets the attacker there.
        attacker->SetAnimationStatus(UnitAnimationStatus::Run, 1);
        float meeting[3] = {0.0f, 0.0f, 0.0f};
        if (defenderUnit != nullptr && defenderUnit->GetBattleTargetOffset(meeting) != 0) {
            defenderUnit->RequestSetDestinationWithinTile(SVector3{meeting[0], meeting[1], 0.0f});
            defenderUnit->SetAnimationStatus(UnitAnimationStatus::Run, 1);
        }
        attacker->SetInBattle(1);
        ClearTileClaim(*attacker);
        m_State = 2;
        return;
    }
    // The step within the tile is the process's to walk: the attacker's
    // movement stands paused for the battle, and nothing else moves a world
    // unit toward its target position.
    bool walking = false;
    for (CUnit* unit : {attacker, defenderUnit}) {
        if (unit != nullptr && !unit->IsMovingAlongPath()) {
            unit->MoveTowardTargetPosition(float(elapsedMs) / 1000.0f);
        }
        const bool arrived = unit == nullptr || (!unit->IsMovingAlongPath() && !unit->HasTargetPosition());
        if (unit != nullptr && arrived && unit->GetAnimationStatus() == UnitAnimationStatus::Run) {
            unit->SetAnimationStatus(UnitAnimationStatus::BattleIdle, 1);
        }
        walking = walking || !arrived;
    }
    if (!walking) {
        Kill();
    }
}
