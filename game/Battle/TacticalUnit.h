#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalCastPlay.h"
#include "game/Battle/TacticalObject.h"
#include "game/Battle/TacticalTroop.h"
#include "game/Objects/CharacterGfxData.h"

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

class COrvaneGameModifierInstance;
class CDrawContext;
class CProcess;
class CSceneNode;
class CGameItem;
class CSoundPack;
class COrvaneGameModifier;
class COrvaneGameModifierInstance;
class CSpellDef;
class CTacticalCoverGrid;
class CUnit;
class CTacticalBattle;

// A world unit while it fights on a tactical map. The tactical unit has its
// own tile, facing, hit points, moves and action flags for the battle, one
// troop record per soldier model, a combat log and the spell cooldowns of
// the battle; stats, spells, items and owner come from the world unit it
// stands for, which it holds with a reference.
//
// Life: the game object manager makes it (CreateTacticalUnitObject) and,
// through the keep-alive word, alone deletes it (DeleteDestroyedTacticalUnits
// once it is destroyed). References to other tactical units: the attack
// target and the last melee target are held; the approach and AI targets
// are only borrowed and belong to the battle, which outlives them.
//
// Threads: game thread only.
class CTacticalUnit : public CTacticalObject
{
public:
    // Action state codes the animation driver plays.
    static constexpr int32_t STATE_WALKING = 1;
    static constexpr int32_t STATE_WALKING_TROOPS = 2;
    static constexpr int32_t STATE_DYING = 5;
    static constexpr int32_t STATE_IDLE = 6;
    static constexpr int32_t STATE_IDLE_CHARGING = 7;
    static constexpr int32_t STATE_HIT = 12;
    static constexpr int32_t STATE_USING_ITEM = 15;
    static constexpr int32_t STATE_DODGING = 17;
    static constexpr int32_t STATE_FALLING_PRONE = 19;
    static constexpr int32_t STATE_GETTING_UP = 20;
    static constexpr int32_t STATE_BLOCKING = 23;
    static constexpr int32_t STATE_PLACED = 24;

    // Kinds of action of a cast, for GetActionCost.
    static constexpr int32_t ACTION_RANGED_ATTACK = 2;
    static constexpr int32_t ACTION_SPELL = 3;
    static constexpr int32_t ACTION_SPECIAL_ABILITY = 4;
    // Per-target outcomes a cast may show.
    static constexpr int32_t OUTCOME_RESISTED = 2;

    // Tactical actions.
    static constexpr int32_t ACTION_NONE = -1;
    static constexpr int32_t ACTION_MOVE = 0;
    static constexpr int32_t ACTION_ATTACK = 1;
    // The one action that asks for moves left rather than the action flag.
    static constexpr int32_t ACTION_NEEDING_MOVES = 5;
    static constexpr int32_t ACTION_COUNT = 7;

    // At most this many troops count in the split between dead and alive.
    static constexpr int32_t MAX_SHOWN_TROOPS = 20;
    // The share of the unit type's model scale a troop model is drawn at.
    static constexpr float TROOP_SCALE_FACTOR = 0.45f;
    // A troop closer than this (squared) to its target has arrived.
    static constexpr float TROOP_ARRIVAL_DISTANCE_SQUARED = 0.0001f;
    // A troop only walks to a new position farther than this.
    static constexpr float TROOP_MIN_WALK_DISTANCE = 2.0f;
    // A killer stronger by more than this throws the dead unit back.
    static constexpr int32_t FLYBACK_POWER_MARGIN = 9;

    CTacticalUnit();
    // Releases the held units, the world unit (clearing its pointer to this
    // unit), the readied spell, the sound pack and the troop effects.
    ~CTacticalUnit() override;

    // ---- Binding and identity ----
    // Takes the world unit's hit points, troops, id, owner, sound pack,
    // moves and readied spell; null only lets the previous unit go.
    void SetWorldUnit(CUnit* unit);
    // Borrowed: the tactical unit keeps its reference.
    CUnit* GetWorldUnit() const { return m_WorldUnit.Get(); }
    // 0 without a world unit or unit type.
    int32_t GetFootprintRadius() const;
    // The unit type's monster class that the spell target tests read; 4
    // without a world unit or type.
    int32_t GetUnitTypeValue() const;
    // 1 when the world unit holds an entry in its owner's unit bookkeeping.
    int32_t HasWorldUnitSlotIndex() const;
    // The world unit's weapon stance (CUnit::GetWeaponStance); 0 without one.
    int32_t GetWeaponStyle() const;
    // The world unit's selection sound; 0 without a world unit.
    int PlaySelectionSound() override;
    // The world unit's spells cast on their own at the start of a battle,
    // appended; nothing without a world unit.
    void GetAutoCastSpellNames(std::vector<std::string>& names) const;
    CSoundPack* GetSoundPack() const { return m_SoundPack.Get(); }
    CSpellDef* GetReadiedSpell() const { return m_ReadiedSpell.Get(); }

    // ---- Combat log and cast data ----
    std::string GetCombatLogText() const { return m_CombatLog.str(); }
    void ClearCombatLog()
    {
        m_CombatLog.str(std::string());
        m_CombatLog.clear();
    }
    // Appends the text unchanged.
    void AppendCombatLog(const std::string& text) { m_CombatLog << text; }
    // Replaces the whole text of the log.
    void SetCombatLogText(const std::string& text)
    {
        ClearCombatLog();
        m_CombatLog << text;
    }
    // The damage the unit's last attack dealt (its battle damage total grows
    // by it when the attack's log is taken).
    int32_t GetLastDamageDealt() const { return m_LastDamageDealt; }
    void SetLastDamageDealt(int32_t damage) { m_LastDamageDealt = damage; }
    void SetCastData(const char* name, float firstFactor, int32_t firstValue, float secondFactor,
                     const char* secondText, int32_t firstId, int32_t secondId, CProcess* process, int32_t flag);
    const std::string& GetCastText() const { return m_CastName; }
    const std::string& GetCastSecondText() const { return m_CastSecondText; }

    // ---- Targets ----
    // Null clears; the unit held before is released.
    void SetAttackTarget(CTacticalUnit* target);
    CTacticalUnit* GetAttackTarget() const { return m_AttackTarget.Get(); }
    void SetLastMeleeTarget(CTacticalUnit* target);
    CTacticalUnit* GetLastMeleeTarget() const { return m_MeleeTarget.Get(); }
    // The computer's choice for this unit; the chosen unit counts one more
    // unit that has it as target.
    void SetChosenTarget(CTacticalUnit* target);
    CTacticalUnit* GetChosenTarget() const { return m_AITarget; }
    int32_t GetChosenAsTargetCount() const { return m_ChosenAsTarget; }
    CTacticalUnit* GetApproachTarget() const { return m_ApproachTarget; }

    // ---- Turn state ----
    // Knocked prone overrides both. (The mobile object's CanMove is the
    // walking test and stays as it is.)
    int32_t CanMoveThisTurn() const;
    int32_t CanAct() const;
    void SetCanMove(int32_t value) { m_CanMove = value != 0 ? 1 : 0; }
    void SetCanAttack(int32_t value) { m_CanAttack = value != 0 ? 1 : 0; }
    // Charging takes the unit's moves and actions for the turn.
    void SetCharging(int32_t value);
    int32_t IsCharging() const { return m_Charging; }
    // Idle, or idle while charging, only when the state changes.
    void SetIdleAnimation();
    // For actions -1 to 6; knocked prone is not considered here. 0 outside.
    int32_t CanDoAction(int32_t action, int32_t argument, CTacticalUnit* other);
    // Kind 19 always; 9 without a readied spell; 22 while the world unit is
    // free to act; 0 otherwise.
    int32_t CanUseActionKind(int32_t kind, int32_t argument) const;
    // Plans a path to the unit's tile; on success the unit is the approach
    // target. 0 for null or when no path was set.
    int32_t ApproachUnit(CTacticalUnit* unit);
    // The battle takes the unit's charge back (CTacticalBattle::
    // CancelChargingSpell); 0 outside a battle.
    int32_t CancelChargingSpell();
    // The world unit may act now (CPlayer::IsUnitFreeToAct); 0 without one.
    int32_t IsWorldUnitFreeToAct() const;
    // Sets the state; with onlyIfChanged the current state is left alone.
    // The graphic is marked for an update when the unit is registered or
    // dying.
    void SetActionState(int32_t state, int32_t onlyIfChanged);
    int32_t GetActionState() const { return m_ActionState; }
    // Idle on its tile: placed, in its battle idle or charging a spell.
    bool IsStanding() const
    {
        return m_ActionState == STATE_IDLE || m_ActionState == STATE_IDLE_CHARGING || m_ActionState == STATE_PLACED;
    }
    int32_t IsGraphicsDirty() const { return m_GraphicsDirty; }
    // The map view has drawn the marked state (headless play, which draws
    // nothing, at once): the unit is ready again.
    void MarkStateDrawn() { m_GraphicsDirty = 0; }
    void SetKnockedProne(int32_t value);
    int32_t IsKnockedProne() const { return m_KnockedProne; }
    void MarkTroopScaleDirty();
    // Nothing for a null item or without a world unit; the unit's moves and
    // actions are spent either way.
    void UseItem(const char* itemName, int32_t asAction);
    void UsePersonalItem(const CGameItem* item, int32_t asAction);
    int32_t IsCasting() const { return m_Casting; }
    // Moves per turn from "UnitStat_Moves"; moves and actions restored.
    void ResetForTurn();
    // Never below 0.
    void SetMovesLeft(int32_t moves) override;
    // "UnitStat_CombatSpeed" x 10, truncated; 0 without a world unit.
    int32_t GetCombatSpeedRating() const;
    int32_t GetMovementType() const override;
    // A loss is paid from the owner's "Mana" first while the world unit has a
    // mana shield (no owner player: no shield); never below 0. The troop
    // count follows; a gain floats its "+n" and every change marks the
    // hit-point bar for redrawing. (TacticalUnitHealth.cpp)
    void SetHitPoints(int32_t value) override;
    // Redraws the hit-point bar when it is marked, through the presentation;
    // the mark stays until a redraw succeeds.
    void RefreshHPDisplay();
    int32_t IsHPDisplayDirty() const { return m_HPDisplayDirty; }
    // Nothing for a unit already destroyed; the held targets go, and the
    // unit plays its death.
    void SetDestroyed(bool destroyed, bool removeSight) override;
    void DestroyIfDead();
    void DropObjectLinks() override;
    // 0 while the graphic waits for an update; 1 without a graphic.
    int32_t IsReady() const;

    // ---- Battle flags ----
    int32_t IsDead() const { return m_Dead; }
    void SetDead(int32_t dead) { m_Dead = dead != 0 ? 1 : 0; }
    int32_t HasEscaped() const { return m_Escaped; }
    void SetEscaped(int32_t escaped) { m_Escaped = escaped != 0 ? 1 : 0; }
    int32_t IsAttackerSide() const { return m_AttackerSide; }
    void SetAttackerSide(int32_t attacker) { m_AttackerSide = attacker != 0 ? 1 : 0; }
    int32_t GetTurnsTaken() const { return m_TurnsTaken; }
    int32_t IsComputerControlledThisTurn() const { return m_ComputerControlledThisTurn; }
    int32_t IsDefending() const { return m_Defending; }
    void SetDefending(int32_t defending) { m_Defending = defending; }
    int32_t IsInMelee() const { return m_InMelee; }
    void SetInMelee(int32_t inMelee) { m_InMelee = inMelee != 0 ? 1 : 0; }
    int32_t IsBackswingPending() const { return m_BackswingPending; }
    void SetBackswingPending(int32_t pending) { m_BackswingPending = pending != 0 ? 1 : 0; }
    int32_t IsMaulActive() const { return m_MaulActive; }
    void SetMaulActive(int32_t active) { m_MaulActive = active; }
    int32_t WasMaulActiveBefore() const { return m_MaulActiveBefore; }
    const SDamageResult& GetLastDamageResult() const { return m_LastDamageResult; }
    // Turns left for the spell (any case); 0 when none, -1 never again.
    int32_t GetSpellCooldown(const char* spellName) const;
    // A cooldown of 0 writes nothing.
    void SetSpellCooldown(const char* spellName, int32_t turns);

    // ---- Troops (TacticalUnitTroops.cpp) ----
    // The troop records for the models the scene node made; each new one
    // starts alive at the unit's origin.
    void SetTroopModelCount(int32_t count);
    int32_t GetTroopModelCount() const { return m_TroopModels; }
    const std::vector<STacticalTroop>& GetTroops() const { return m_Troops; }
    // Null outside the list.
    STacticalTroop* GetTroop(int32_t index);
    float GetTroopScale() const;
    int32_t GetTroopCount() const { return m_TroopCount; }
    int32_t GetLivingTroops() const { return m_LivingTroops; }
    void SetLivingTroops(int32_t count);
    void SyncLivingTroops() { SetLivingTroops(m_TroopCount); }
    // With a grouping of at least 2 troops: the troops still standing,
    // ceil(hit points / (maximum / group)), when that lies in 1..group.
    void UpdateTroopCountFromHitPoints();
    // The dead and alive split of the troop models and the lead troop:
    // losses take the first models away.
    void RefreshTroopModels();
    int32_t GetLeadTroop() const { return m_LeadTroop; }
    // Both lay the troops out in the unit's formation for its facing and
    // turn them to face as the unit does.
    void OnRotationChanged() override;
    void ApplyFacing() override;
    void SetTroopLayoutFixed(int32_t fixed) { m_TroopLayoutFixed = fixed; }
    // While set the troops keep their places when the unit turns.
    int32_t IsTroopLayoutFixed() const { return m_TroopLayoutFixed; }
    void SetTroopTargetPosition(int32_t index, const SVector3& position);
    // 1 when the troop is done walking (or does not walk).
    int32_t StepTroop(int32_t index, float seconds);
    // 1 when every troop has arrived.
    int32_t UpdateTroopMovement(float seconds);
    void SetDeathFlyback(float minDistance, float maxDistance, float minTime, float maxTime, int32_t extra1,
                         int32_t extra2);
    // 0 when none was set.
    int32_t GetDeathFlyback(float values[4], int32_t extras[2]) const;
    // ---- The troops as the unit animation driver reads them
    //      (TacticalUnitAnimation.cpp) ----
    // One record per troop model, in model order, made with the models; the
    // dead are marked from the front as the troop records are.
    CharacterGfxDataList* GetCharacterGfxDataList() { return &m_CharacterGfxData; }
    const CharacterGfxDataList* GetCharacterGfxDataList() const { return &m_CharacterGfxData; }
    void RebuildCharacterGfxData();
    // The dead marks and formation places of the records from the troops.
    void RefreshCharacterGfxData();
    // A member's place for the exchange (relative to the unit): farther
    // than 2.0 from its formation place it walks there; then the unit's
    // target position becomes the offset.
    void SetMemberTargetPosition(uint32_t index, const float offset[3]);
    // The action state to every troop model through the unit animation
    // driver, the unit's sound stopped first. The number of models reached.
    int32_t DispatchAnimationStatus();
    // The knocked-prone flag as this turn began.
    int32_t WasProneAtTurnStart() const { return m_ProneAtTurnStart; }
    // The animation type of the override states (22, 25); -1 none.
    int32_t GetOverrideAnimationType() const { return m_OverrideAnimationType; }
    void SetOverrideAnimationType(int32_t type) { m_OverrideAnimationType = type; }
    // Releases every troop's attached effect.
    void DetachTroopEffects();
    // Forgets the pending spell effect process and the cast state.
    void EndCast();
    // Borrowed; the spell effect process the unit's cast holds pending (or
    // has started), null when none.
    CProcess* PeekCastProcess() const { return m_CastProcess.Get(); }
    // The target's reaction to a strike of the attacker (result kinds of
    // SDamageResult); hit is set when the strike counts as a hit or a kill.
    static void ApplyHitReaction(CTacticalUnit* attacker, CTacticalUnit* target, int32_t resultKind, int32_t& hit);

    // ---- As spell casting and target validation see it
    //      (TacticalUnitCasting.cpp) ----
    // Every 0/1 answer is an int32_t.
    int32_t GetObjectID() const { return CBasicGameObject::GetObjectID(); }
    const char* GetName() const;
    int32_t GetOwner() const { return CBasicGameObject::GetOwner(); }
    int32_t IsDestroyed() const { return CBasicGameObject::IsDestroyed() ? 1 : 0; }
    int32_t GetTileX() const { return CBasicGameObject::GetTileX(); }
    int32_t GetTileY() const { return CBasicGameObject::GetTileY(); }
    // Borrowed; the battle being fought (GetTacticalBattle while it is set
    // up), null outside a battle.
    CTacticalBattle* GetBattle() const;
    CUnit* GetUnit() const { return GetWorldUnit(); }
    // Borrowed; the game object of the tactical unit.
    CMobileGameObject* GetMobileObject() const;
    int32_t GetMonsterClass() const { return GetUnitTypeValue(); }
    int32_t IsChampion() const;
    int32_t IsSovereign() const;
    // A champion that serves no player (the non-player champions).
    int32_t IsFreeChampion() const;
    int32_t IsSummoned() const;
    int32_t IsChanneling() const;
    int32_t HasRangedWeapon() const;
    // Range in tiles of its ranged attack; 1 without one.
    float GetWeaponRange() const;
    float GetTacticalSpellManaCost(const CSpellDef& spell) const;
    // One of the unit's modifiers came from the spell (its world unit answers).
    int32_t HasSpell(const CSpellDef& spell) const;
    // The opponent-dependent modifiers of its unit against the other's unit,
    // taken on before an application and dropped after it.
    void ApplyVersusModifiers(CTacticalUnit& opponent);
    void RemoveVersusModifiers();
    // Action 0 costs 20 x "UnitStat_TacticalMovementCostMultiplier", 3 all
    // moves left, the others the fixed table; truncated. 0 outside 0..6.
    float GetActionCost(int32_t action) const;
    void SpendMoves(float moves);
    // Posts "Event_UnitCastTacticalSpell"; 1 when posted.
    int32_t RequestCastTacticalSpell(const char* spellName, int32_t x, int32_t y, float manaCost);
    // After a cast: the item its world unit holds pending (the one whose
    // spell was cast) is used as UsePersonalItem does, not as an action of
    // its own; on a multiplayer client only the unit's actions end, as the
    // host asks for the item. Nothing without a pending item.
    void UsePendingPersonalItem();
    // The tactical map view's spell targeting for this unit ends.
    void ClearTargeting();
    void FaceTile(int32_t x, int32_t y);
    void SetAnimation(int32_t animationType);
    // 1 when the current animation ends by itself, so that the cast waits
    // for its hit (up to 15 s) before applying.
    int32_t AnimationGivesTimeout() const;
    // Plays the cast: its sound, the time-out guard started at once, the
    // apply process kept pending until the hit (StartCastProcess). A unit
    // without a drawn animation has its hit at once.
    void PlayCast(const STacticalCastPlay& play);
    void SetCasting(int32_t casting);

    // ---- Results of spells, abilities and ranged attacks
    //      (TacticalUnitSpellResults.cpp) ----
    // This unit is the one the instance was applied to: the result's
    // combat text, report line, reflected damage and sound.
    void ShowTacticalModifierResult(COrvaneGameModifierInstance* instance, const SDamageResult& result);
    // This unit was struck by the caster's spell or ability.
    void OnSpellDamage(CTacticalUnit* caster, const CSpellDef* spell, const SDamageResult& result);
    // This unit was struck (or missed) by the attacker's ranged attack.
    void OnRangedHit(CTacticalUnit* attacker, const SDamageResult& result);
    // The spell did nothing to this unit (dodged, missed, absorbed, immune).
    void OnSpellAvoided(const CSpellDef* spell, CTacticalUnit* caster, const SDamageResult& result);
    // This unit resisted the spell; only its resist effects apply.
    void OnSpellResisted(const CSpellDef* spell, CTacticalUnit* caster, const SDamageResult& result);

    // ---- Combat texts and attack annotations (TacticalUnitCombatLog.cpp) ----
    // Annotation kinds of a troop's attack animation.
    static constexpr uint32_t ANNOTATION_HIT = 0;
    static constexpr uint32_t ANNOTATION_SPELL_RELEASE = 1;
    static constexpr uint32_t ANNOTATION_SWING = 2;
    static constexpr uint32_t ANNOTATION_CAMERA_SHAKE = 3;
    static constexpr uint32_t ANNOTATION_MISS = 4;
    // The game-object kind an annotation's binding names for a tactical unit.
    static constexpr int32_t OBJECT_KIND_TACTICAL_UNIT = 17;
    // Action states of a melee exchange, in which a release mark is ignored.
    static constexpr int32_t STATE_MELEE_SWING = 9;
    static constexpr int32_t STATE_MELEE_KILLING_BLOW = 10;
    // Cast animations, whose hit marks float no melee texts.
    static constexpr int32_t STATE_CASTING_TARGETED = 13;
    static constexpr int32_t STATE_CASTING_MELEE = 14;
    // Floats a text over this unit through the presentation.
    void SpawnCombatText(const std::string& text, const float first[3], const float second[3],
                         int32_t style) const;
    // A troop character of the bound object raised the annotation; troop is
    // its character index (-1 none). Ignored unless the object is a live
    // tactical unit of the battle.
    static void OnAttackAnimationEvent(uint32_t kind, int32_t objectId, int32_t objectKind, int32_t troop);
    // The hit mark's texts, carried spells, bars and struck reaction for the
    // attacker's blow on the target; hitSound set when a hit sound is due.
    static void ShowMeleeHit(CTacticalUnit* attacker, CTacticalUnit* target, int32_t& hitSound);
    // After the attack animation: warns when the target's result text was
    // never floated (a missing hit mark).
    void CheckCombatTextSpawned() const;
    // When no presentation plays the exchange: this unit's attack on the
    // target is over at once, raising the marks an attack animation would
    // (every troop's swing, every troop's hit, the shake, then the miss of
    // an evaded strike), with the target as its attack target meanwhile.
    void RaiseAttackMarksAtOnce(CTacticalUnit* target);
    // The result of the strike this unit last received; its text is not
    // shown yet (the attacker's hit mark shows it).
    void SetLastDamageResult(const SDamageResult& result)
    {
        m_LastDamageResult = result;
        m_LastDamageResult.textShown = 0;
    }

    // ---- Spell casting in battle (TacticalUnitSpellCasting.cpp) ----
    // Reasons are the shown texts; null reason writes nothing. 1 may cast.
    int32_t CanCastTacticalSpell(const CSpellDef* spell, std::string* reason) const;
    int32_t CanCastSpellAt(int32_t x, int32_t y, const CSpellDef* spell, std::string* reason,
                           int32_t ignoreRange) const;
    int32_t CanCastSelectedSpellAt(int32_t x, int32_t y, std::string* reason, int32_t ignoreRange) const;
    // Any tile of the target's footprint will do.
    int32_t CanCastSelectedSpellOn(const CTacticalUnit* target, std::string* reason, int32_t ignoreRange) const;
    // Starts the charge of a spell with a cast time (unless skipCharging) or
    // casts it at once; 1 when the cast went ahead.
    int32_t CastTacticalSpell(int32_t x, int32_t y, CSpellDef* spell, int32_t skipCharging, int32_t quiet);
    int32_t CastTacticalSpellAtObject(const CBasicGameObject* object, CSpellDef* spell, int32_t skipCharging,
                                      int32_t quiet);
    int32_t CastSelectedSpellAt(const CBasicGameObject* object);
    // The cast itself, once caster and target are free.
    void BeginTacticalSpellCast(CSpellDef* spell, CTacticalUnit* target, int32_t quiet, int32_t x, int32_t y);
    // The player's cast from the spell bar, posted to the world unit's listener.
    void PostCastTacticalSpellEvent(const char* spellName, int32_t x, int32_t y, float value);
    // The live units the spell reaches from the unit's target tile, each
    // once (a unit covering several tiles too), in scan order; borrowed.
    void CollectSpellTargets(const CSpellDef* spell, std::vector<CTacticalUnit*>& out) const;
    // The spells the world unit's items unlock as ranged actions, with a
    // reference each.
    void GetRangedActionSpells(std::set<CSpellDef*>& out) const;
    int32_t HasRangedActionSpell(const CSpellDef* spell) const;
    // The world unit's active instances from spells of the subclass (by its
    // word, "Damage"), with a reference each.
    void GetActiveSpellsOfKind(const char* subClassName, std::vector<COrvaneGameModifierInstance*>& out) const;
    void GetActiveSpells(std::vector<CSpellDef*>& out, int32_t onlyResolved) const;
    int32_t HasTacticalAbilities() const;
    // The spell effects on the unit: its battle instances from spells (source
    // kind 55) not ended yet, and the world unit's own spell instances.
    int32_t CountActiveEffectsOfKind55() const;
    // The spells the world unit's equipped items grant, a reference each,
    // appended; nothing without a world unit.
    void GetItemSpells(std::vector<CSpellDef*>& out) const;
    // The turn order takes the charge, then the owner pays the spell's costs.
    int32_t StartChargingSpellAndPayCost(CSpellDef* spell);
    void SetSpellTargetTile(int32_t x, int32_t y)
    {
        m_SpellTargetX = x;
        m_SpellTargetY = y;
    }
    int32_t GetSpellTargetX() const { return m_SpellTargetX; }
    int32_t GetSpellTargetY() const { return m_SpellTargetY; }
    CSpellDef* GetSpellBeingCast() const { return m_SpellBeingCast.Get(); }
    // The other end of a cast (the target on the caster, the caster on each
    // target): its object id, -1 none.
    int32_t GetLinkedUnitID() const { return m_LinkedUnitID; }
    void SetLinkedUnitID(int32_t id) { m_LinkedUnitID = id; }
    int32_t HasCastThisTurn() const { return m_CastThisTurn; }
    void SetCastThisTurn(int32_t cast) { m_CastThisTurn = cast != 0 ? 1 : 0; }
    // ---- Movement on the tactical map (TacticalUnitMovement.cpp) ----
    // Every cost routine answers this for a step that may not be taken.
    static constexpr uint32_t STEP_COST_IMPASSABLE = 31;
    // A step costs this x "UnitStat_TacticalMovementCostMultiplier".
    static constexpr int32_t BASE_STEP_COST = 20;
    // Samples of the curve of one walked step.
    static constexpr int32_t WALK_SAMPLES = 20;
    // Path-search callbacks, context being the moving object: forwarded to
    // it when it is a tactical unit, STEP_COST_IMPASSABLE for any other.
    // The step cost plans paths, the tile cost counts path tiles, the
    // validator step cost floods the reach a highlight shows.
    static uint32_t GetStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                                int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node);
    static uint32_t GetTileCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY, int32_t toX,
                                int32_t toY, int32_t direction, uint32_t flags, const SAStarNode* node);
    static uint32_t GetValidatorStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                         int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                         const SAStarNode* node);
    // Install the tactical callbacks (the constructor does both).
    void UseTacticalStepCost();
    void UseTacticalTileCost();
    // trunc(BASE_STEP_COST x the movement cost multiplier), at least 1;
    // BASE_STEP_COST without a world unit.
    int32_t GetBaseStepCost() const;
    // A step onto (x, y) from the node being expanded (null for the first):
    // blocked, unsuitable or occupied tiles under the footprint cost
    // STEP_COST_IMPASSABLE; a tile next to an enemy costs the base step plus
    // one base step for every move that would still be left.
    uint32_t ComputeStepCost(const CAStarPathFinder* finder, int32_t x, int32_t y, int32_t direction,
                             const SAStarNode* previous, int32_t forValidator);
    // A live unit of another owner covers one of the 8 tiles around (x, y).
    int32_t IsEnemyAdjacentToTile(int32_t x, int32_t y) const;
    // The map takes the tile for the unit's movement type and no unit stands
    // exactly on it.
    int32_t IsTileFree(int32_t x, int32_t y) const;
    // Whether the unit could stand on (x, y): it may still move, and every
    // tile under its footprint there lies on the map, is not blocked, suits
    // its movement type and is covered by no other unit.
    using CMobileGameObject::CanEnterTile;
    int32_t CanEnterTile(int32_t x, int32_t y);
    // 1 when the walk may go on (same destination, or nothing stands on the
    // new one); 0 when a unit on the destination stopped it, or on a
    // networked client, which only stores the destination.
    int32_t SetDestination(int32_t x, int32_t y);
    // Plans the path to (x, y); on success the unit has used its move for
    // the turn. 1 on success; 0 (a "WARNING: " line for a tile off the
    // tactical map) otherwise.
    int32_t SetPathToTile(int32_t x, int32_t y);
    // Kind 1 (path search) and 2 (destination): meets a unit covering the
    // tile first, then the mobile object's own test. Non-zero stops.
    int32_t OnPathTileTest(int32_t kind, int32_t x, int32_t y, int32_t* count);
    // Kind 1: a unit in the way stops the search there (path blocked) unless
    // it is the enemy the unit both targets and approaches. Kind 2: a unit
    // on the destination clears the path. 1 when it stopped something.
    int32_t OnUnitInPath(CTacticalUnit* unit, const SVector3& position, int32_t kind);
    // One frame of the walk onto the neighbouring tile (x, y): 1 while it
    // goes on, 0 once it has ended (arrived, refused or finished at once
    // off screen).
    int32_t FollowPath(int32_t x, int32_t y, float seconds);
    // A walk under way counts as moving along the path.
    bool IsMovingAlongPath() const override;
    int32_t IsPathBlocked() const { return m_PathBlocked; }
    void SetIgnoresOtherUnits(int32_t ignores) { m_IgnoresOtherUnits = ignores != 0 ? 1 : 0; }
    // While a grid is set (borrowed; null clears it), the step costs and
    // CanEnterTile read the units' footprints and the base step cost from
    // it: for a highlight pass, during which nothing moves.
    void UseCoverGrid(const CTacticalCoverGrid* grid) { m_CoverGrid = grid; }
    // The base placement; a tile next to an enemy ends the unit's movement.
    void SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight) override;
    // The walk along the path, one tile a step and one move a tile: 1 while
    // the unit walks, 0 when it has no moves or path left (its moves are
    // then gone). Nothing without a destination.
    int UpdateMovement(float elapsedSeconds) override;
    // The walk's frame itself, without the closing check for actions left.
    int WalkOneFrame(float elapsedSeconds);
    // ---- Actions, defending and arrival (TacticalUnitActions.cpp) ----
    // Buttons of the battle screen that concern the unit.
    static constexpr uint32_t ACTION_BUTTON_INFO = 3;
    static constexpr uint32_t ACTION_BUTTON_VIEW_MODE = 9;
    static constexpr uint32_t ACTION_BUTTON_DETAILS = 13;
    static constexpr uint32_t ACTION_BUTTON_DEFEND = 19;
    static constexpr uint32_t ACTION_BUTTON_CAST = 22;
    // Whether the button is available; a knocked-prone unit has none. A
    // reason (null writes nothing) only for a caster lacking tactical spells
    // shown to the local player.
    int32_t CanPerformAction(uint32_t action, std::string* reason) const;
    // The button pressed: 1 when the screen took it over (view mode, unit
    // details); 0 otherwise, also for defend and the spell book.
    int PerformAction(int32_t code) override;
    // Ends the unit's turn on defence: the "AutoDefend" spell on itself,
    // moves and actions gone, the walk stopped. Nothing while charging.
    void AutoDefend();
    // At the start of its turn with its moves gone (or knocked prone): a
    // unit that can cast nothing and reach no enemy defends.
    void CheckRemainingActions();
    int32_t IsTurnStarted() const { return m_TurnStarted; }
    // The unit walks toward the target to strike it on arrival (borrowed
    // from the battle; null for a plain walk).
    void SetApproachTarget(CTacticalUnit* target) { m_ApproachTarget = target; }
    // The modifiers laid on the unit's battle map tile act on it.
    void ApplyTileModifiers();
    // The tile's objects, with the battle unit covering the tile.
    int32_t CollectTileObjects(int32_t x, int32_t y, int32_t code) override;
    // ---- Graphics (TacticalUnitGraphics.cpp) ----
    // One troop model per troop (at most MAX_SHOWN_TROOPS, one for a type
    // drawn as a single model) in a group node of the scene, each with its
    // shadow, at its formation place (kept on a rebuild); the dead and alive
    // split is shown at once. 1 when built; 0 without a world unit, unit
    // type, model or animation pack (the last two logged).
    int32_t CreateSceneNode(CDrawContext* scene);
    void BuildGraphic(CDrawContext* drawContext) override;
    // The troop models go with the group node.
    void RemoveGraphic() override;
    // The selection ring covers the unit's footprint: (2r + s) tiles each
    // way, s the "SelectionCursorScale". Nothing without a scene node.
    void CreateSelectionGraphic();
    void BuildSelectionCursor() override;
    // Shown dead troop models play their death, the living ones stand idle.
    void UpdateGraphicLook() override;
    // Borrowed; null outside the models built.
    CSceneNode* GetTroopNode(int32_t index) const;
    // ---- Spell graphics at the troops (TacticalUnitCastGraphics.cpp) ----
    // The troop member channels the spell: it is marked charging, the sound
    // plays on the unit, and (on a drawn unit) a particle graphic of the
    // effect becomes its newest channel graphic, on its model half the
    // model's height up (bone is not read: the scene sink hangs nodes on
    // models, not on their bones), or with fixedPosition at the unit's place
    // while it has a linked unit. Without an effect the unit's modifier
    // process runs at once, so the spell still acts. 0 for a troop outside
    // the list, else 1.
    int32_t AttachCastSpellGfxToBone(int32_t troop, const char* bone, const char* effectName, float parameter,
                                     const char* soundName, int32_t fixedPosition);
    // Releases the troop member's current channel graphic toward the target
    // unit (a troop member of it; null: the tile (x, y) at the terrain's
    // height, -1 none): the graphic leaves the model and flies a bent
    // four-point path there (back from it for a draining spell) in distance
    // / speed seconds (speed in scene units a second; 50 for 0 or less), and
    // on its arrival the modifier process of the caster (of the linked unit
    // for a drain) starts; the process is also the flight's 20 s time-out
    // listener. Without a process manager to fly it the process starts at
    // once; without a target the graphic only goes.
    // A spell with a beam effect also draws the beam from the troop's model
    // to the target point. A troop member not charging only starts the
    // unit's modifier process. 0 (an "ERROR: " line) for a troop outside the
    // list, else 1.
    int32_t DetachCastSpellGfxFromBone(int32_t troop, const char* bone, CTacticalUnit* target, int32_t x, int32_t y,
                                       float speed);
    // The effect at every troop's place (its offset from the unit, at the
    // terrain height there plus dy, moved by dx and dz), turned as the unit.
    void PlayEffectOnAllTroops(const char* name, float value, float dx, float dy, float dz);
    // The named particle effect once at the unit's place, offset (x, height,
    // z in scene order) from it on the terrain, at scale; nothing for a
    // null or empty name or without an effect manager.
    void PlayParticleEffect(const char* name, float scale, float offsetX, float offsetY, float offsetZ);
    // The unit type's on-hit effect ("Generic_OnHit" without one) at the
    // troop, 0.6 of its model's height up.
    void PlayOnHitEffect(int32_t troop);
    // The attack target's hit effect ("BtlFX_SwordSlash_1" without one) at
    // the troop; nothing without an attack target.
    void PlayWeaponHitEffect(int32_t troop);
    // The on-hit effect of the world unit's weapon, else its unit type's;
    // empty without either.
    std::string GetHitEffectName() const;
    // ---- Melee (TacticalUnitMelee.cpp) ----
    // 1 when this unit may strike the target now: standing, free to attack,
    // no readied spell, both with world units, within reach (unless
    // ignoreReach), of another owner (unless allowSameOwner), the attack not
    // forbidden and the target not destroyed.
    int32_t CanMeleeAttack(CTacticalUnit* target, int32_t ignoreReach, int32_t allowSameOwner);
    // The world units' rule of forbidden attacks: 1 when this unit may not
    // attack the target (a stat of the target too high); 0 without units.
    int32_t WouldAttackBeBlocked(const CTacticalUnit* target) const;
    // One melee attack on the defender, with its counter-attack; a clumsy
    // attacker may strike another unit in reach instead.
    void PerformMeleeAttack(CTacticalUnit* defender);
    // The defender strikes back at this unit with the rolled result.
    void CounterAttack(CTacticalUnit* defender, SDamageResult& result);
    // The second swing after a miss: no counter-attack, no splash, no bash.
    void PerformBackswing(CTacticalUnit* target);
    // After a scoring attack: may start a maul, whose debuff spells the
    // unit then takes on.
    void CheckMaul();
    // Gives back the abilities melee hits passed to the world unit.
    void RemoveMeleePassedAbilities();
    const std::vector<std::string>& GetPassedAbilities() const { return m_PassedAbilities; }
    uint32_t GetEnrageCount() const { return uint32_t(m_EnrageCount); }
    int32_t HasCounterAttacked() const { return m_HasCounterAttacked; }
    void SetHasCounterAttacked(int32_t value) { m_HasCounterAttacked = value != 0 ? 1 : 0; }
    int32_t IsOpeningAttack() const { return m_OpeningAttack; }
    // The opening attack is spent (the unit's first attack of the battle).
    void ClearOpeningAttack() { m_OpeningAttack = 0; }

    // ---- Hit points, kills, healing and escape (TacticalUnitHealth.cpp) ----
    // This unit killed the victim: a death ward revives it once at half its
    // maximum; otherwise the death line and the killer's kill bonuses
    // (hit points, mana, a troop member). The answer is always 0.
    int32_t OnKill(CTacticalUnit* victim);
    // Turn start: counter-attacks back, then "UnitStat_TacticalHealthRegen"
    // hit points (up to the maximum) with a heal line.
    void ApplyTacticalHealthRegen();
    // The unit leaves the battle alive; the deselection's result.
    int32_t Escape();
    int32_t IsRevived() const { return m_Revived; }
    // Death without another unit to credit (its own spell, an effect whose
    // caster is gone): the death ward saves it as in a kill; otherwise its
    // death line, unless its struck report has it, and the dead flag.
    void DieWithoutKiller();
    // The report that this unit was struck told of its death.
    void MarkDeathReported() { m_DeathReported = 1; }

    // ---- Timed modifiers and the unit's turn (TacticalUnitModifiers.cpp) ----
    // Adds the instance unless the unit resists its attack stat fully or a
    // stronger timed modifier on the same attack stat stands (a weaker one
    // gives way; of equal values the one with more turns left stays).
    void AddTemporaryModifier(COrvaneGameModifierInstance* instance);
    // Counts one turn for the modifiers of the phase (1 at turn start, 0 at
    // turn end), world unit's first: expired ones end, per-turn ones apply
    // again.
    void UpdateTemporaryModifiers(int32_t phase);
    // Lose-next-turn, knock-down and infection of the unit's own modifiers;
    // each instance's own random number decides, so the answer repeats.
    void ApplyTemporaryModifierEffects();
    void OnTemporaryModifierRemoved(COrvaneGameModifierInstance* instance);
    // The tile modifiers whose effect ends when the unit leaves the tile.
    void RemoveTileModifiersOnMove();
    // The spell effects lying on the unit's battle tile reach it anew: only
    // those marked "ApplyFromTileAtTacticalTurnStart" unless all.
    void ApplyTileModifiers(int32_t all);
    // The world unit's battle-cast and action-limited modifiers go.
    void RemoveBattleModifiers();
    void InfectNearbyAllies(const COrvaneGameModifier& modifier);
    // The spells the attacker's melee hit carries onto the target, and those
    // the defender's carry back onto the attacker.
    void ApplyMeleeAppliesSpells(CTacticalUnit* target);
    void ApplyMeleeDefenseAppliesSpells(CTacticalUnit* attacker);
    // Every counted cooldown loses a turn; 0 ends it, -1 never does.
    void DecrementSpellCooldowns();
    void OnUnitTurnStart();
    void OnUnitTurnEnd();
    // Borrowed; the unit keeps one reference on each.
    const std::vector<COrvaneGameModifierInstance*>& GetTemporaryModifiers() const { return m_TemporaryModifiers; }
    int32_t GetTurnCounter() const { return m_TurnCounter; }

private:
    // At 0 hit points with a death ward: back at half the maximum, the ward
    // spent, knocked down; the ward's effect plays at effectSource's troops.
    // 1 when it saved the unit.
    int32_t ReviveWithDeathWard(CTacticalUnit& effectSource);
    // Shows each troop model's dead or alive state.
    void ShowTroopStates();
    void ReleaseTroopNodes();
    void StartEffectAt(const char* name, float x, float y, float height, float scale);
    // At the troop (the unit's place without it), 0.6 of its model's height up.
    void PlayEffectAtTroop(const char* name, int32_t troop);
    // The point an effect aimed at the troop member heads for: its place,
    // 0.6 of its model's height up (the unit's place without the troop).
    SVector3 GetTroopEffectPoint(int32_t troop) const;
    // Hands the unit's modifier process to the game's processes unless it
    // runs already; 0 without a process or a process manager.
    int32_t StartCastProcess();
    static void ReleaseChannelGraphics(STacticalTroop& troop);

    struct SNoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    // The graphic update that a shown state asks for.
    void MarkStateShown();
    void LayOutTroops();

    int32_t m_TurnsTaken = 0;
    int32_t m_ChosenAsTarget = 0;
    int32_t m_SpellTargetX = 0;
    int32_t m_SpellTargetY = 0;
    int32_t m_ActionState = 0;
    SmartPtr<CUnit> m_WorldUnit;
    float m_Flyback[4] = {0.0f, 0.0f, 0.0f, 0.0f};   // distances, then times
    int32_t m_FlybackSet = 0;
    int32_t m_FlybackExtra[2] = {-1, -1};
    SmartPtr<CSoundPack> m_SoundPack;
    std::vector<std::string> m_PassedAbilities;
    SmartPtr<CTacticalUnit> m_AttackTarget;
    CTacticalUnit* m_ApproachTarget = nullptr;       // borrowed from the battle
    SmartPtr<CTacticalUnit> m_MeleeTarget;
    int32_t m_Dead = 0;
    int32_t m_HasCounterAttacked = 0;
    int32_t m_NoCounterAgainst = 0;
    int32_t m_Charging = 0;
    int32_t m_CanMove = 1;
    int32_t m_CanAttack = 1;
    int32_t m_TurnStarted = 0;
    int32_t m_EnrageCount = 0;
    int32_t m_BackswingPending = 0;
    int32_t m_MaulActive = 0;
    int32_t m_MaulActiveBefore = 0;
    int32_t m_Defending = 0;
    SDamageResult m_LastDamageResult;
    int32_t m_Escaped = 0;
    int32_t m_AttackerSide = 0;
    int32_t m_TroopCount = 1;
    int32_t m_LivingTroops = 1;
    int32_t m_TurnStartTileX = -1;
    int32_t m_TurnStartTileY = -1;
    CTacticalUnit* m_AITarget = nullptr;             // borrowed from the battle
    int32_t m_ComputerControlledThisTurn = 0;
    std::string m_CastName;
    std::string m_CastSecondText;
    float m_CastFirstFactor = 1.0f;
    int32_t m_CastFirstValue = 0;
    float m_CastSecondFactor = 50.0f;
    int32_t m_CastFirstId = -1;
    int32_t m_CastSecondId = -1;
    SmartPtr<CProcess> m_CastProcess;
    int32_t m_Casting = 0;
    int32_t m_GraphicsDirty = 0;
    int32_t m_CastFlag = 0;
    int32_t m_LastDamageDealt = 0;
    std::stringstream m_CombatLog;
    std::map<std::string, int32_t, SNoCaseLess> m_SpellCooldowns;
    int32_t m_OpeningAttack = 1;
    int32_t m_KnockedProne = 0;
    int32_t m_ProneAtTurnStart = 0;
    int32_t m_OverrideAnimationType = -1;
    CharacterGfxDataList m_CharacterGfxData;
    int32_t m_TroopScaleDirty = 0;
    int32_t m_InMelee = 0;
    std::vector<STacticalTroop> m_Troops;
    int32_t m_TroopLayoutFixed = 0;
    int32_t m_TroopModels = 0;
    int32_t m_LeadTroop = -1;
    int32_t m_Revived = 0;
    int32_t m_DeathReported = 0;   // a death line for this unit was written
    int32_t m_HPDisplayDirty = 0;
    SmartPtr<CSpellDef> m_ReadiedSpell;
    int32_t m_SpareIndex = -1;
    int32_t m_TurnStartMark = 0;
    // Spell casting in battle.
    SmartPtr<CSpellDef> m_SpellBeingCast;
    int32_t m_LinkedUnitID = -1;
    int32_t m_CastThisTurn = 0;
    // Movement: set when a path search met a unit it may not pass.
    int32_t m_PathBlocked = 0;
    int32_t m_IgnoresOtherUnits = 0;
    const CTacticalCoverGrid* m_CoverGrid = nullptr;   // borrowed, only inside a highlight pass's calls
    int32_t m_Walking = 0;
    float m_WalkTravelled = 0.0f;
    int32_t m_WalkSample = 0;
    float m_WalkSampleDistance = 0.0f;
    // Graphics: the troop models of the scene node, one reference each.
    std::vector<CSceneNode*> m_TroopNodes;
    // Per troop model: it was laid down dead (its death played once).
    std::vector<int32_t> m_TroopDeathPlayed;
    // The action state changed since the driver last played it.
    int32_t m_StatusChanged = 0;
    std::vector<COrvaneGameModifierInstance*> m_TemporaryModifiers;   // one reference each
    int32_t m_TurnCounter = 0;
};

// The angle in radians between the direction from one point to another (in
// the x-y plane) and the negative y axis: negative when the second point lies
// at the same or a larger x, positive at a smaller x.
float ComputeTroopFacingAngle(const SVector3& from, const SVector3& to);

// Fills the object manager's tactical-unit slot.
void RegisterTacticalUnitFactory();
