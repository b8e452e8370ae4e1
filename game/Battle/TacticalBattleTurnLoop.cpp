// The controller's per-frame turn loop: the turn order built at the start,
// the current entry played frame by frame (a unit's turn, an automatic cast
// or a charged spell going off) and the charges shown on the map.
#include "engine/Core/DebugLog.h"
#include "game/Battle/BattleReportText.h"
#include "game/AI/TacticalAI.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <string>
#include <vector>

namespace
{
// One frame of the unit's walk: a turn in progress is finished first.
void WalkOn(CTacticalUnit& unit, float seconds)
{
    if (!unit.HasDestination()) {
        return;
    }
    if (unit.IsTurning()) {
        unit.UpdateTurning(seconds);
        if (unit.IsTurning()) {
            return;
        }
    }
    unit.UpdateMovement(seconds);
}
}

bool CTacticalBattle::IsLocalPlayersUnit(const CTacticalUnit& unit)
{
    const CWorld* world = GetWorld();
    return world != nullptr && unit.CBasicGameObject::GetOwner() == world->LocalPlayerIndex;
}

void CTacticalBattle::ShowTurnText(CTacticalUnit& unit, const char* key)
{
    const char* text = FindGameText(BATTLE_TACTICAL_WINDOW_TABLE, key);
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    unit.SpawnCombatText(text, COMBAT_TEXT_WHITE, COMBAT_TEXT_WHITE, SCombatTextRecord::STYLE_PLAIN);
}

void CTacticalBattle::SelectTurnUnit(CTacticalUnit& unit)
{
    // Without the tactical screen the world map is the one on screen: its
    // selection is not the battle's to change.
    if (!IsTacticalMapActive()) {
        return;
    }
    SetSelectedObject(nullptr);
    // The view centres on the local player's own units only.
    SelectObjectOnMap(&unit, IsLocalPlayersUnit(unit) ? 1 : 0, 0, 0);
}

void CTacticalBattle::Update(float seconds)
{
    if (m_SetUp == 0) {
        return;
    }
    if (m_CloseOnceIdle != 0 && m_BattleOver != 0 && IsAnyUnitBusy() == 0) {
        CloseBattle();
        return;
    }
    if (m_Paused != 0) {
        return;
    }
    for (CTacticalUnit* unit : m_Units) {
        if (unit != nullptr) {
            unit->UpdateTroopMovement(seconds);
        }
    }
    if (GetGamePresentation().UpdateTacticalScreen(seconds) == 0) {
        return;
    }
    if (m_SettleFirst != 0) {
        if (IsAnyUnitBusy() != 0) {
            return;
        }
        m_SettleFirst = 0;
    }
    RemoveDeadAndFledUnits();
    if (CheckBattleOver() == 0) {
        UpdateCurrentEvent(seconds);
    }
}

void CTacticalBattle::BuildTurnOrder()
{
    ScheduleAutoSpellcasts();
    if (m_Units.empty()) {
        return;
    }
    m_TurnOrder.BuildTurnOrder(m_Units, GetGamePresentation().GetTacticalTurnCardCount());
    GetGamePresentation().RefreshTacticalScreen();
}

void CTacticalBattle::ScheduleAutoSpellcasts()
{
    const CSpellRepository* repository = GetSpellRepository();
    if (repository == nullptr) {
        return;
    }
    CCity* city = m_Results.Get() != nullptr ? m_Results->GetCity() : nullptr;
    if (city != nullptr) {
        SmartPtr<CUnit> best;
        best.Attach(city->GetBestDefender());
        CTacticalUnit* caster = nullptr;
        for (CTacticalUnit* unit : m_Units) {
            if (unit != nullptr && best.Get() != nullptr && unit->GetWorldUnit() == best.Get()) {
                caster = unit;
                break;
            }
        }
        if (caster != nullptr) {
            std::vector<std::string> names;
            city->GetBattleAutoCastSpells(names);
            for (const std::string& name : names) {
                if (CSpellDef* spell = repository->FindSpell(name.c_str())) {
                    m_TurnOrder.AddAutoSpellcastEvent(caster, spell);
                }
            }
        }
    }
    for (CTacticalUnit* unit : m_Units) {
        if (unit == nullptr) {
            continue;
        }
        std::vector<std::string> names;
        unit->GetAutoCastSpellNames(names);
        for (const std::string& name : names) {
            CSpellDef* spell = repository->FindSpell(name.c_str());
            if (spell != nullptr && unit->CanCastTacticalSpell(spell, nullptr) != 0) {
                m_TurnOrder.AddAutoSpellcastEvent(unit, spell);
            }
        }
    }
}

int32_t CTacticalBattle::UpdateCurrentEvent(float seconds)
{
    InitiativeEvent* current = m_TurnOrder.GetCurrentEntry();
    if (current == nullptr) {
        return 0;
    }
    CTacticalUnit* unit = current->GetUnit();
    if (current->IsStarted() == 0) {
        current->SetStarted(1);
        if (unit != nullptr) {
            unit->OnUnitTurnStart();
            SelectTurnUnit(*unit);
        }
    }
    switch (current->GetKind()) {
    case InitiativeEvent::KIND_UNIT_TURN:
        return UpdateUnitTurn(unit, seconds);
    case InitiativeEvent::KIND_AUTO_SPELLCAST:
        return PerformAutoCast(seconds);
    case InitiativeEvent::KIND_CHARGED_SPELLCAST:
        return FinishChargingSpell(seconds);
    default:
        return 0;
    }
}

int32_t CTacticalBattle::UpdateUnitTurn(CTacticalUnit* unit, float seconds)
{
    if (unit == nullptr || unit->CBasicGameObject::IsDestroyed()) {
        // A fallen unit's turn has nothing to play: it ends once the
        // battle has settled.
        if (IsAnyUnitBusy() == 0) {
            EndUnitTurn();
        }
        return 0;
    }
    // A walk ordered before the unit spent its actions (a step away before
    // a cast) is still the unit's turn: ended now, the walk would never be
    // taken, and whatever waits for the unit to stand would wait for ever.
    if (unit->CanAct() == 0 && unit->CanMoveThisTurn() == 0 && IsAnyUnitBusy() == 0 && !unit->HasDestination()) {
        // The unit's melee follow-ups strike whom its last attack struck:
        // the attack target, else the last melee target (a melee attack
        // that is over holds no attack target any more).
        CTacticalUnit* target = unit->GetAttackTarget() != nullptr ? unit->GetAttackTarget() : unit->GetLastMeleeTarget();
        if (unit->IsBackswingPending() != 0) {
            unit->SetBackswingPending(0);
            if (target != nullptr && !target->CBasicGameObject::IsDestroyed()) {
                unit->PerformBackswing(target);
            }
            return 1;
        }
        if (unit->IsMaulActive() != 0 && target != nullptr && target->GetWorldUnit() != nullptr &&
            target->IsDead() == 0 && !target->CBasicGameObject::IsDestroyed()) {
            unit->SpawnCombatText(GetGameText(BATTLE_TACTICAL_WINDOW_TABLE, "Maul"), COMBAT_TEXT_WHITE,
                                  COMBAT_TEXT_WHITE, SCombatTextRecord::STYLE_PLAIN);
            // The maul strikes once: a further one needs a new scoring hit.
            unit->SetMaulActive(0);
            unit->PerformMeleeAttack(target);
            return 1;
        }
        EndUnitTurn();
        return 0;
    }
    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(unit->CBasicGameObject::GetOwner()) : nullptr;
    const bool playersOwn = m_AutoPlay == 0 && owner != nullptr && !owner->IsAI() && unit->IsComputerControlledThisTurn() == 0;
    if (playersOwn || m_PlayerCommandsAll != 0) {
        // The player's orders come from the screen through the unit.
        WalkOn(*unit, seconds);
        return 1;
    }
    if (m_HoldComputerTurns != 0) {
        return 1;
    }
    return RunComputerUnitTurn(unit, seconds);
}

int32_t CTacticalBattle::RunComputerUnitTurn(CTacticalUnit* unit, float seconds)
{
    if (unit == nullptr) {
        return 0;
    }
    if (!unit->IsMovingAlongPath() && unit->GetAttackTarget() == nullptr && IsAnyUnitBusy() == 0 &&
        !unit->HasDestination()) {
        const int32_t movesBefore = unit->GetMovesLeft();
        const int32_t canActBefore = unit->CanAct();
        const int32_t canMoveBefore = unit->CanMoveThisTurn();
        const int32_t castBefore = unit->HasCastThisTurn();
        const STacticalDecision decision = RunTacticalUnitAI(*unit);
        m_AIDecisions.push_back(DescribeTacticalDecision(*unit, decision));
        // No order and nothing done: the computer has nothing for the unit
        // this turn. Asking again each frame would hold the battle forever.
        const bool unchanged = unit->GetMovesLeft() == movesBefore && unit->CanAct() == canActBefore &&
                               unit->CanMoveThisTurn() == canMoveBefore && unit->HasCastThisTurn() == castBefore;
        if (unchanged && !unit->HasDestination() && unit->GetAttackTarget() == nullptr && unit->IsCasting() == 0 &&
            !unit->IsMovingAlongPath()) {
            EndUnitTurn();
            return 0;
        }
    }
    if (HasUnitNotReady() != 0) {
        return 1;
    }
    WalkOn(*unit, seconds);
    return 1;
}

int32_t CTacticalBattle::PerformAutoCast(float seconds)
{
    (void)seconds;
    InitiativeEvent* current = m_TurnOrder.GetCurrentEntry();
    CTacticalUnit* unit = current != nullptr ? current->GetUnit() : nullptr;
    CSpellDef* spell = current != nullptr ? current->GetSpell() : nullptr;
    if (unit == nullptr || spell == nullptr || unit->CBasicGameObject::IsDestroyed()) {
        m_TurnOrder.AdvanceToNextEntry();
        GetGamePresentation().RefreshTacticalScreen();
        return 0;
    }
    if (m_TurnOrder.IsEntryResolved() == 0 && m_TurnOrder.IsEntryStarted() == 0) {
        m_TurnOrder.SetEntryStarted(1);
        SelectTurnUnit(*unit);
        IGamePresentation& presentation = GetGamePresentation();
        if (IsLocalPlayersUnit(*unit)) {
            presentation.RefreshTacticalView();
            // A spell that needs no target floats no "AutoCast" text: there
            // is no target for the player to choose.
            if (!CSpellWorldTargetRules::NeedsNoTarget(spell->GetSpellTargetType())) {
                unit->SpawnCombatText(FormatBattleText(BATTLE_TACTICAL_WINDOW_TABLE, "AutoCast", "%s",
                                                       {SFormatArg::Text(spell->GetDisplayName().c_str())}),
                                      COMBAT_TEXT_WHITE, COMBAT_TEXT_WHITE, SCombatTextRecord::STYLE_PLAIN);
            }
            // The player always picks the target of his automatic spells;
            // with no view to pick it on the cast is skipped.
            if (presentation.BeginTacticalSpellCast(unit, spell->GetInternalName()) == 0) {
                m_TurnOrder.SetEntryResolved(1);
            }
        } else if (CastSpellAtRandomTarget(*spell, *unit) == 0) {
            m_TurnOrder.SetEntryResolved(1);
        }
        return 1;
    }
    if ((m_TurnOrder.IsEntryResolved() != 0 && unit->IsCasting() == 0) || int32_t(spell->GetCastTime()) != 0) {
        m_TurnOrder.AdvanceToNextEntry();
        GetGamePresentation().RefreshTacticalScreen();
    }
    return 1;
}

int32_t CTacticalBattle::FinishChargingSpell(float seconds)
{
    (void)seconds;
    InitiativeEvent* current = m_TurnOrder.GetCurrentEntry();
    CTacticalUnit* unit = current != nullptr ? current->GetUnit() : nullptr;
    CSpellDef* spell = current != nullptr ? current->GetSpell() : nullptr;
    if (unit == nullptr || spell == nullptr || unit->CBasicGameObject::IsDestroyed()) {
        m_TurnOrder.AdvanceToNextEntry();
        GetGamePresentation().RefreshTacticalScreen();
        return 0;
    }
    if (m_TurnOrder.IsEntryResolved() == 0 && m_TurnOrder.IsEntryStarted() == 0) {
        m_TurnOrder.SetEntryStarted(1);
        // The charge is over: the spell goes off now (or not at all).
        if (unit->IsCharging() != 0) {
            unit->SetCharging(0);
            unit->SetIdleAnimation();
            if (CWorld* world = GetWorld()) {
                world->StopTileEffect(unit->CBasicGameObject::GetTileX(), unit->CBasicGameObject::GetTileY(), true);
            }
        }
        unit->SetCanAttack(1);
        ShowTurnText(*unit, "ChargingSpell_End");
        SelectTurnUnit(*unit);
        IGamePresentation& presentation = GetGamePresentation();
        int32_t cast = 0;
        if (IsLocalPlayersUnit(*unit) && m_AutoPlay == 0) {
            presentation.RefreshTacticalView();
            cast = presentation.BeginTacticalSpellCast(unit, spell->GetInternalName());
        } else {
            cast = AutoCastTacticalSpell(*spell, *unit);
        }
        if (cast == 0) {
            // Nobody casts the charged spell: the charge ends without it.
            CancelCurrentSpellCast();
        }
        return 1;
    }
    if (m_TurnOrder.IsEntryResolved() == 0 || unit->IsCasting() != 0 || unit->IsCharging() != 0) {
        return 1;
    }
    m_TurnOrder.AdvanceToNextEntry();
    GetGamePresentation().RefreshTacticalScreen();
    return 1;
}

InitiativeEvent* CTacticalBattle::EndUnitTurn()
{
    if (IsTacticalMapActive()) {
        SetSelectedObject(nullptr);
    }
    InitiativeEvent* current = m_TurnOrder.GetCurrentEntry();
    if (current == nullptr || current->GetKind() != InitiativeEvent::KIND_UNIT_TURN) {
        return current;
    }
    if (CTacticalUnit* unit = current->GetUnit()) {
        unit->OnUnitTurnEnd();
    }
    InitiativeEvent* next = m_TurnOrder.EndUnitTurn();
    GetGamePresentation().RefreshTacticalScreen();
    return next;
}

CTacticalUnit* CTacticalBattle::RescheduleUnitTurns(CTacticalUnit* unit, int32_t count)
{
    if (m_BattleOver != 0) {
        return nullptr;
    }
    if (unit == nullptr || m_Started == 0) {
        return unit;
    }
    m_TurnOrder.RescheduleUnitTurns(unit, count);
    GetGamePresentation().RefreshTacticalScreen();
    return unit;
}

int32_t CTacticalBattle::StartChargingSpell(CTacticalUnit* unit, CSpellDef* spell)
{
    if (unit == nullptr || spell == nullptr || m_TurnOrder.StartChargingSpell(unit, spell) == 0) {
        return 0;
    }
    GetGamePresentation().RefreshTacticalScreen();
    ShowTurnText(*unit, "ChargingSpell_Start");
    const std::string& effect = spell->GetChannelingEffect();
    CWorld* world = GetWorld();
    if (!effect.empty() && world != nullptr) {
        world->PlayEffectAtTile(unit->CBasicGameObject::GetTileX(), unit->CBasicGameObject::GetTileY(),
                                effect.c_str(), 1.0f, 1, true);
    }
    return 1;
}

int32_t CTacticalBattle::CancelChargingSpell(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return 0;
    }
    m_TurnOrder.CancelChargingSpell(unit);
    if (CWorld* world = GetWorld()) {
        world->StopTileEffect(unit->CBasicGameObject::GetTileX(), unit->CBasicGameObject::GetTileY(), true);
    }
    GetGamePresentation().RefreshTacticalScreen();
    ShowTurnText(*unit, "ChargingSpell_Cancel");
    return 1;
}

InitiativeEvent* CTacticalBattle::CancelCurrentSpellCast()
{
    InitiativeEvent* current = m_TurnOrder.GetCurrentEntry();
    CTacticalUnit* unit = current != nullptr && current->GetKind() == InitiativeEvent::KIND_CHARGED_SPELLCAST
                              ? current->GetUnit()
                              : nullptr;
    m_TurnOrder.CancelCurrentSpellCast();
    CWorld* world = GetWorld();
    if (unit != nullptr && world != nullptr) {
        world->StopTileEffect(unit->CBasicGameObject::GetTileX(), unit->CBasicGameObject::GetTileY(), true);
    }
    return current;
}
