/*
 * Stands in for a world unit during a battle: SetWorldUnit copies its hit points, troops, owner
 * and moves, while later stat questions still go to the world unit. ResetForTurn restores the
 * moves and the two action flags, and charging or using an item takes the flags away. Visible
 * changes go through SetActionState, which marks the graphic and makes the unit not ready until
 * the mark is cleared. Links to other units are partly held and partly borrowed, and are dropped
 * on destruction so that units do not keep each other alive.
 */
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Process.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"

#include <strings.h>

namespace
{
// These kinds belong to CanUseActionKind and are numbered apart from the actions 0 to 6 of
// CanDoAction.
constexpr int32_t ACTION_KIND_ALWAYS = 19;
constexpr int32_t ACTION_KIND_WITHOUT_READIED_SPELL = 9;
constexpr int32_t ACTION_KIND_FREE_TO_ACT = 22;
// Monster class of a unit without a unit type.
constexpr int32_t DEFAULT_UNIT_TYPE_VALUE = 4;

CMobileGameObject* ConstructTacticalUnit()
{
    // The unit starts without a world unit; until SetWorldUnit binds one, the methods that ask it
    // fall back to fixed answers such as 0.
    return new CTacticalUnit();
}
}

bool CTacticalUnit::SNoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // A strict less-than, as the map needs for its order. "Flame" and "FLAME" compare as equal and
    // so share one cooldown entry.
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

CTacticalUnit::CTacticalUnit()
{
    // Only the game object manager deletes a tactical unit: releasing the
    // last reference must not.
    SetKeepAlive(1);
    SetKind(GAME_OBJECT_KIND_TACTICAL_UNIT);
    UseTacticalStepCost();
    UseTacticalTileCost();
}

CTacticalUnit::~CTacticalUnit()
{
    DetachTroopEffects();
    ReleaseTroopNodes();
    // The list holds plain pointers with one reference each, so clearing it alone would release
    // nothing.
    for (COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        if (instance != nullptr) {
            instance->Release();
        }
    }
    m_TemporaryModifiers.clear();
    m_AttackTarget.Reset();
    m_MeleeTarget.Reset();
    // Goes through the setter and not a plain reset, because the setter also clears the world
    // unit's pointer back to this unit.
    SetWorldUnit(nullptr);
}

// ---- Binding and identity ----

void CTacticalUnit::SetWorldUnit(CUnit* unit)
{
    // The pointer back is cleared only if it still names this unit; a world unit that has since
    // been bound to another tactical unit keeps that binding.
    if (m_WorldUnit && m_WorldUnit->GetTacticalUnit() == this) {
        // The world unit outlives the battle: it must not point at a freed
        // tactical unit.
        m_WorldUnit->SetTacticalUnit(nullptr);
    }
    m_WorldUnit.Reset(unit);
    m_ReadiedSpell.Reset();
    if (unit == nullptr) {
        return;
    }
    // The maximum is truncated to whole points, so 57.8 becomes 57.
    SetMaxHitPoints(int32_t(unit->GetUnitStat("UnitStat_HitPoints")));
    SetHitPoints(unit->GetHitPoints());
    // Set after the hit points, since SetHitPoints adjusts the troop count too; the world unit's
    // own number is the one that stays.
    m_TroopCount = unit->GetTroopCount(0);
    m_LivingTroops = m_TroopCount;
    unit->SetTacticalUnit(this);
    SetObjectID(unit->GetObjectID());
    SetOwner(unit->CBasicGameObject::GetOwner());
    CSoundPack* pack = nullptr;
    if (unit->GetUnitType() != nullptr) {
        pack = FindSoundPackByName(unit->GetUnitType()->GetSoundPack().c_str());
    }
    m_SoundPack.Attach(pack);
    // Needs the world unit bound above, as the moves are read from its stats.
    ResetForTurn();
    SetMovesLeft(GetMovesPerTurn());
    m_ReadiedSpell.Attach(unit->GetRangedAttackSpell());
}

int32_t CTacticalUnit::GetFootprintRadius() const
{
    if (!m_WorldUnit || m_WorldUnit->GetUnitType() == nullptr) {
        return 0;
    }
    return m_WorldUnit->GetUnitType()->GetTileRadius();
}

int32_t CTacticalUnit::GetUnitTypeValue() const
{
    if (!m_WorldUnit || m_WorldUnit->GetUnitType() == nullptr) {
        return DEFAULT_UNIT_TYPE_VALUE;
    }
    return m_WorldUnit->GetCreatureType();
}

int32_t CTacticalUnit::HasWorldUnitSlotIndex() const
{
    return m_WorldUnit && m_WorldUnit->GetPlayerUnitIndex() != -1 ? 1 : 0;
}

int32_t CTacticalUnit::GetWeaponStyle() const
{
    return m_WorldUnit ? m_WorldUnit->GetWeaponStance() : 0;
}

int CTacticalUnit::PlaySelectionSound()
{
    return m_WorldUnit ? m_WorldUnit->PlaySelectionSound() : 0;
}

void CTacticalUnit::GetAutoCastSpellNames(std::vector<std::string>& names) const
{
    if (m_WorldUnit) {
        m_WorldUnit->GetBattleAutoCastSpells(names);
    }
}

// ---- Combat log and cast data ----

void CTacticalUnit::SetCastData(const char* name, float firstFactor, int32_t firstValue, float secondFactor,
                                const char* secondText, int32_t firstId, int32_t secondId, CProcess* process,
                                int32_t flag)
{
    // A std::string must not be assigned from a null pointer, so null becomes empty text here and
    // for the second text below.
    m_CastName = name != nullptr ? name : "";
    m_CastFirstFactor = firstFactor;
    m_CastFirstValue = firstValue;
    m_CastSecondFactor = secondFactor;
    m_CastSecondText = secondText != nullptr ? secondText : "";
    m_CastFirstId = firstId;
    m_CastSecondId = secondId;
    m_CastProcess.Reset(process);
    m_CastFlag = flag;
}

// ---- Targets ----

void CTacticalUnit::SetAttackTarget(CTacticalUnit* target)
{
    // This reference is held, so two units that target each other keep each other alive until
    // SetDestroyed or DropObjectLinks clears one side.
    m_AttackTarget.Reset(target);
}

void CTacticalUnit::SetLastMeleeTarget(CTacticalUnit* target)
{
    m_MeleeTarget.Reset(target);
}

void CTacticalUnit::SetChosenTarget(CTacticalUnit* target)
{
    m_AITarget = target;
    if (target != nullptr) {
        ++target->m_ChosenAsTarget;
    }
}

// ---- Turn state ----

int32_t CTacticalUnit::CanMoveThisTurn() const
{
    // The stored flag is masked and not cleared, so a unit that gets up again during its turn has
    // whatever it had left.
    return m_KnockedProne != 0 ? 0 : m_CanMove;
}

int32_t CTacticalUnit::CanAct() const
{
    return m_KnockedProne != 0 ? 0 : m_CanAttack;
}

void CTacticalUnit::SetCharging(int32_t value)
{
    m_Charging = value != 0 ? 1 : 0;
    // Both flags go whatever the value, so ending a charge does not give the unit its turn back;
    // ResetForTurn does that.
    m_CanMove = 0;
    m_CanAttack = 0;
}

void CTacticalUnit::SetIdleAnimation()
{
    // The 1 lets repeated calls pass without marking the graphic again while the unit is already
    // in that idle state.
    SetActionState(m_Charging != 0 ? STATE_IDLE_CHARGING : STATE_IDLE, 1);
    // The map view's refresh comes with the tactical screens.
}

int32_t CTacticalUnit::CanDoAction(int32_t action, int32_t argument, CTacticalUnit* other)
{
    (void)argument;
    (void)other;
    switch (action) {
    case ACTION_MOVE:
        return m_CanMove;
    case ACTION_ATTACK:
        // The world units' attack test (WouldAttackBeBlocked) is left out
        // until the unit has its rule of forbidden attacks.
        return m_CanAttack;
    case 2:
    case 3:
    case 4:
    case 6:
        // These codes share the attack flag, so one action that spends it closes them all for the
        // turn.
        return m_CanAttack;
    case ACTION_NEEDING_MOVES:
        return GetMovesLeft() >= int32_t(GetActionCost(ACTION_NEEDING_MOVES)) ? 1 : 0;
    default:
        return 0;
    }
}

int32_t CTacticalUnit::CanUseActionKind(int32_t kind, int32_t argument) const
{
    (void)argument;
    if (kind == ACTION_KIND_ALWAYS) {
        return 1;
    }
    if (kind == ACTION_KIND_WITHOUT_READIED_SPELL) {
        return m_ReadiedSpell ? 0 : 1;
    }
    if (kind == ACTION_KIND_FREE_TO_ACT) {
        return IsWorldUnitFreeToAct();
    }
    return 0;
}

int32_t CTacticalUnit::ApproachUnit(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return 0;
    }
    // The path search lets the unit through to the tile of the enemy it
    // approaches (and to none other), so the target is named first.
    m_ApproachTarget = unit;
    if (SetPathToTile(unit->GetTileX(), unit->GetTileY()) == 0) {
        // A failed search leaves no approach target at all, not even one that was set before the
        // call.
        m_ApproachTarget = nullptr;
        return 0;
    }
    return 1;
}

int32_t CTacticalUnit::CancelChargingSpell()
{
    CTacticalBattle* battle = GetBattle();
    // The battle has to take the queued cast out as well, so the unit does not just clear its own
    // flag. Outside a battle the flag stays as it is.
    return battle != nullptr ? battle->CancelChargingSpell(this) : 0;
}

int32_t CTacticalUnit::IsWorldUnitFreeToAct() const
{
    return m_WorldUnit && CPlayer::IsUnitFreeToAct(*m_WorldUnit) ? 1 : 0;
}

void CTacticalUnit::SetActionState(int32_t state, int32_t onlyIfChanged)
{
    // With onlyIfChanged at 0 the same state is marked again, so an animation can be played twice
    // in a row.
    if (onlyIfChanged != 0 && state == m_ActionState) {
        return;
    }
    m_ActionState = state;
    // A dying unit is shown even when it has already left the map.
    if (IsRegistered() || state == STATE_DYING) {
        MarkStateShown();
    }
}

void CTacticalUnit::MarkStateShown()
{
    // Raises the dirty mark that keeps IsReady at 0 until MarkStateDrawn, and the status mark that
    // tells the animation driver of a new state.
    RequestLookUpdate(true);
    m_GraphicsDirty = 1;
    m_StatusChanged = 1;
}

void CTacticalUnit::SetKnockedProne(int32_t value)
{
    // Only a real change between standing and prone does anything; repeating the present value
    // starts no second fall or rise.
    if (value != 0 && m_KnockedProne == 0) {
        m_KnockedProne = value;
        // A unit on the ground cannot hold a charge: its release goes.
        if (m_Charging != 0) {
            // Comes before the fall, because cancelling a charge sets the idle state, which would
            // otherwise replace the falling one.
            CancelChargingSpell();
        }
        // While the unit is in melee the flag alone changes and the action state being played is
        // left in place.
        if (m_InMelee == 0 && m_ActionState != STATE_FALLING_PRONE) {
            SetActionState(STATE_FALLING_PRONE, 0);
        }
    } else if (value == 0 && m_KnockedProne != 0) {
        m_KnockedProne = 0;
        SetActionState(STATE_GETTING_UP, 0);
        // Standing up, the troops take their places for the unit's facing.
        ApplyFacing();
        OnRotationChanged();
    }
}

void CTacticalUnit::MarkTroopScaleDirty()
{
    m_TroopScaleDirty = 1;
    RequestLookUpdate(true);
}

void CTacticalUnit::UseItem(const char* itemName, int32_t asAction)
{
    if (itemName == nullptr || !m_WorldUnit) {
        return;
    }
    m_WorldUnit->RequestUseItem(itemName);
    if (asAction != 0) {
        SetActionState(STATE_USING_ITEM, 0);
        // Marks the unit as busy casting, which IsCasting reports; without asAction neither this
        // nor the state changes.
        m_Casting = 1;
    }
    // Spent with or without asAction. The early return above leaves both flags untouched when
    // there is no item or world unit.
    m_CanAttack = 0;
    m_CanMove = 0;
}

void CTacticalUnit::UsePersonalItem(const CGameItem* item, int32_t asAction)
{
    if (item == nullptr || !m_WorldUnit) {
        return;
    }
    m_WorldUnit->RequestUsePersonalItem(item);
    if (asAction != 0) {
        SetActionState(STATE_USING_ITEM, 0);
        m_Casting = 1;
    }
    m_CanAttack = 0;
    m_CanMove = 0;
}

void CTacticalUnit::ResetForTurn()
{
    // Both snapshots are taken first: the maul flag is cleared at the end of this method, and the
    // earlier value would be lost.
    m_MaulActiveBefore = m_MaulActive;
    m_ProneAtTurnStart = m_KnockedProne;
    // Truncated, so 3.7 gives 3 moves. Without a world unit there are no moves, though both action
    // flags are still restored.
    const int32_t moves = m_WorldUnit ? int32_t(m_WorldUnit->GetUnitStat("UnitStat_Moves")) : 0;
    SetMovesPerTurn(moves);
    SetMovesLeft(moves);
    m_CanAttack = 1;
    m_CanMove = 1;
    m_MaulActive = 0;
}

void CTacticalUnit::SetMovesLeft(int32_t moves)
{
    // Callers may subtract a cost larger than what is left: 2 moves less 5 gives -3, which is
    // stored as 0.
    CMobileGameObject::SetMovesLeft(moves < 0 ? 0 : moves);
}

int32_t CTacticalUnit::GetCombatSpeedRating() const
{
    if (!m_WorldUnit) {
        return 0;
    }
    // The factor keeps one decimal of the speed in a whole number: 1.75 gives 17.5 and is returned
    // as 17.
    return int32_t(m_WorldUnit->GetUnitStat("UnitStat_CombatSpeed") * 10.0f);
}

int32_t CTacticalUnit::GetMovementType() const
{
    return m_WorldUnit ? m_WorldUnit->GetMovementType() : 0;
}

void CTacticalUnit::SetDestroyed(bool destroyed, bool removeSight)
{
    // A second call does nothing, so the death animation starts once and the links are released
    // once.
    if (CBasicGameObject::IsDestroyed()) {
        return;
    }
    if (IsSelected()) {
        SetSelectedLook(false);
    }
    m_AttackTarget.Reset();
    // A dead unit strikes no more; two units that struck each other would
    // otherwise hold each other past the end of the battle.
    m_MeleeTarget.Reset();
    CMobileGameObject::SetDestroyed(destroyed, removeSight);
    // Works although the unit may have left the map by now, because SetActionState marks the dying
    // state even for an unregistered unit.
    SetActionState(STATE_DYING, 0);
    StopSound();
}

void CTacticalUnit::DestroyIfDead()
{
    // May be called again for the same dead unit; SetDestroyed returns early for one already
    // destroyed.
    if (GetHitPoints() <= 0) {
        SetDestroyed(true, true);
    }
}

void CTacticalUnit::DropObjectLinks()
{
    // The first two are held references and are released; the next two are borrowed and only
    // forgotten.
    m_AttackTarget.Reset();
    m_MeleeTarget.Reset();
    m_ApproachTarget = nullptr;
    m_AITarget = nullptr;
    CTacticalObject::DropObjectLinks();
}

int32_t CTacticalUnit::IsReady() const
{
    if (m_GraphicsDirty != 0) {
        return 0;
    }
    // With a graphic, the troop characters' animations decide; they come
    // with the drawn troops, which headless units never have.
    return 1;
}

int32_t CTacticalUnit::GetSpellCooldown(const char* spellName) const
{
    if (spellName == nullptr) {
        return 0;
    }
    const auto found = m_SpellCooldowns.find(spellName);
    return found != m_SpellCooldowns.end() ? found->second : 0;
}

void CTacticalUnit::SetSpellCooldown(const char* spellName, int32_t turns)
{
    // Passing 0 keeps a cooldown that is already running and does not end it. Other values,
    // including -1, replace the stored one.
    if (spellName == nullptr || turns == 0) {
        return;
    }
    m_SpellCooldowns[spellName] = turns;
}

void RegisterTacticalUnitFactory()
{
    // Fills the slot with a plain function pointer; until this has run, the slot does not lead to
    // ConstructTacticalUnit.
    GetGameObjectFactories().constructTacticalUnit = &ConstructTacticalUnit;
}
