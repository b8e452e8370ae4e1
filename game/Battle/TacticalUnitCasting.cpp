// The tactical unit as spell casting and target validation see it: the
// facts of its world unit, its action costs and the steps of a cast.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Moves an action costs, for the actions 0 to 6; 0 and 3 are worked out
// from the unit.
constexpr int32_t TACTICAL_ACTION_COSTS[CTacticalUnit::ACTION_COUNT] = {20, 10, 20, 10, 20, 10, 10};
constexpr int32_t TACTICAL_ACTION_ALL_MOVES = 3;
}

const char* CTacticalUnit::GetName() const
{
    return CBasicGameObject::GetName().c_str();
}

CTacticalBattle* CTacticalUnit::GetBattle() const
{
    CTacticalBattle* battle = GetTacticalBattle();
    return battle != nullptr && battle->IsSetUp() != 0 ? battle : nullptr;
}

CMobileGameObject* CTacticalUnit::GetMobileObject() const
{
    return const_cast<CTacticalUnit*>(this);
}

int32_t CTacticalUnit::IsChampion() const
{
    return m_WorldUnit && m_WorldUnit->IsChampion() ? 1 : 0;
}

int32_t CTacticalUnit::IsSovereign() const
{
    return m_WorldUnit && m_WorldUnit->IsSovereign() ? 1 : 0;
}

int32_t CTacticalUnit::IsFreeChampion() const
{
    return dynamic_cast<const CNPCChamp*>(m_WorldUnit.Get()) != nullptr ? 1 : 0;
}

int32_t CTacticalUnit::IsSummoned() const
{
    return m_WorldUnit && m_WorldUnit->GetSummonSourceId() != -1 ? 1 : 0;
}

int32_t CTacticalUnit::IsChanneling() const
{
    return m_WorldUnit && m_WorldUnit->GetChannelingTurns() > 0 ? 1 : 0;
}

int32_t CTacticalUnit::HasRangedWeapon() const
{
    return m_ReadiedSpell ? 1 : 0;
}

float CTacticalUnit::GetWeaponRange() const
{
    return m_ReadiedSpell ? m_ReadiedSpell->GetRange() : 1.0f;
}

float CTacticalUnit::GetTacticalSpellManaCost(const CSpellDef& spell) const
{
    return m_WorldUnit ? m_WorldUnit->GetTacticalSpellManaCost(&spell) : 0.0f;
}

int32_t CTacticalUnit::HasSpell(const CSpellDef& spell) const
{
    // The battle's timed modifiers stay on the world unit, which answers
    // for both.
    return m_WorldUnit ? m_WorldUnit->HasSpell(&spell) : 0;
}

void CTacticalUnit::ApplyVersusModifiers(CTacticalUnit& opponent)
{
    if (m_WorldUnit && opponent.GetUnit() != nullptr) {
        m_WorldUnit->ApplyVersusModifiers(opponent.GetUnit());
    }
}

void CTacticalUnit::RemoveVersusModifiers()
{
    if (m_WorldUnit) {
        m_WorldUnit->RemoveVersusModifiers();
    }
}

float CTacticalUnit::GetActionCost(int32_t action) const
{
    if (action < 0 || action >= ACTION_COUNT) {
        EchoDebugMessage("WARNING: CTacticalUnit: no cost for action %d; taken as 0", action);
        return 0.0f;
    }
    if (action == ACTION_MOVE) {
        const float multiplier =
            m_WorldUnit ? m_WorldUnit->GetUnitStat("UnitStat_TacticalMovementCostMultiplier") : 1.0f;
        return float(int32_t(float(TACTICAL_ACTION_COSTS[ACTION_MOVE]) * multiplier));
    }
    if (action == TACTICAL_ACTION_ALL_MOVES) {
        return float(GetMovesLeft());
    }
    return float(TACTICAL_ACTION_COSTS[action]);
}

void CTacticalUnit::SpendMoves(float moves)
{
    SetMovesLeft(GetMovesLeft() - int32_t(moves));
}

int32_t CTacticalUnit::RequestCastTacticalSpell(const char* spellName, int32_t x, int32_t y, float manaCost)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (spellName == nullptr || !m_WorldUnit || centre == nullptr || m_WorldUnit->GetListenerId() == 0) {
        return 0;
    }
    auto* record = new (std::nothrow)
        CEventData_UnitCastTacticalSpell(GetObjectID(), spellName, x, y, manaCost);
    if (record == nullptr) {
        return 0;
    }
    centre->PostTo(m_WorldUnit->GetListenerId(), CEvent(CEventData_UnitCastTacticalSpell::EVENT_NAME, record));
    return 1;
}

void CTacticalUnit::UsePendingPersonalItem()
{
    if (!m_WorldUnit) {
        return;
    }
    SmartPtr<CGameItem> item;
    item.Attach(m_WorldUnit->GetPendingUseItem());
    if (!item) {
        return;
    }
    // A client runs the host's casts too; the host's request for the item
    // reaches it with the other events, so asking here as well would use
    // the item twice. The unit's actions end on every machine alike.
    const CTacticalBattle* battle = GetBattle();
    if (battle != nullptr && battle->IsMultiplayerClient() != 0) {
        m_CanAttack = 0;
        m_CanMove = 0;
        return;
    }
    // The cast already plays its own animation: the item is not a second one.
    UsePersonalItem(item.Get(), 0);
}

void CTacticalUnit::ClearTargeting()
{
    GetGamePresentation().EndTacticalSpellTargeting(this);
}

void CTacticalUnit::FaceTile(int32_t x, int32_t y)
{
    if (x == GetTileX() && y == GetTileY()) {
        return;
    }
    SetFacing(GetDirectionToTile(x, y));
}

void CTacticalUnit::SetAnimation(int32_t animationType)
{
    SetActionState(animationType, 0);
}

int32_t CTacticalUnit::AnimationGivesTimeout() const
{
    // Only drawn troops play animations that end by themselves.
    return PeekGraphic() != nullptr ? 1 : 0;
}

void CTacticalUnit::PlayCast(const STacticalCastPlay& play)
{
    // The cast's effect and projectile come with the battle presentation;
    // the sound goes out now.
    if (!play.soundFX.empty()) {
        GetGamePresentation().PlaySound(play.soundFX.c_str(), 0, 0);
    }
    if (!play.applyProcess) {
        return;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    CProcessManager* manager = shell != nullptr ? shell->GetProcessManager() : nullptr;
    if (manager == nullptr) {
        EchoDebugMessage("ERROR: CTacticalUnit: no process manager; the cast of %s is not applied", GetName());
        return;
    }
    m_CastProcess = play.applyProcess;
    if (play.timeoutProcess) {
        manager->AddProcess(play.timeoutProcess);
    }
    if (AnimationGivesTimeout() == 0) {
        // No animation will raise the hit: it comes now.
        StartCastProcess();
    }
}

void CTacticalUnit::SetCasting(int32_t casting)
{
    m_Casting = casting != 0 ? 1 : 0;
}
