// The unit's timed game modifiers: admission with the stacking rule, the
// side effects while they are on the unit, and their turn step.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <limits>

namespace
{
// An instance that stacks: it has a key and lasts a while or acts per turn.
bool IsStackingUnitModifier(const COrvaneGameModifier& modifier)
{
    // The key alone is not enough: a modifier with an AttackStat but with Duration 0 and PerTurn 0
    // stays out of the stacking rule, both as the newcomer and as one already on the unit.
    return !modifier.AttackStat.empty() && (modifier.Duration != 0 || modifier.PerTurn != 0);
}

// Turns left for the stacking rule: 0 without a limit on duration, the
// largest value for an unlimited one.
int32_t UnitModifierTurnsLeft(const COrvaneGameModifierInstance& instance)
{
    const int32_t left = instance.GetRemainingTurns();
    // The -1 has to become 2147483647 here, because the comparison below tests for more than 0 and
    // for less than. Left at -1, an unlimited instance would fail the first test and lose to one
    // with 3 turns left.
    return left == -1 ? std::numeric_limits<int32_t>::max() : left;
}

// Source kind of an instance that a spell put on the unit.
constexpr int32_t SPELL_SOURCE_KIND = CSpellDef::TYPE_ID;
// A resist stat at this value or more makes the unit immune.
constexpr float FULL_RESISTANCE = 100.0f;
// The animation status that an effect arriving does not interrupt.
constexpr int32_t ANIMATION_KEPT_FOR_EFFECTS = 25;
// The battle state of a counterpart that an effect arriving does not restart.
constexpr int32_t TACTICAL_STATE_KEPT_FOR_EFFECTS = 22;

// What the comparison of one existing and one added instance with the same key tells
// AddTemporaryModifier to do. Keeping both lets its loop go on to the next entry, refusing ends
// the admission, and dropping takes the existing entry out before the loop goes on.
enum EUnitStacking
{
    UNIT_STACK_KEEP_BOTH,
    UNIT_STACK_REFUSE_NEW,
    UNIT_STACK_DROP_EXISTING,
};

// Rolled values are ranked by strength only when both have the same sign; with equal values the
// turns left decide. Both instances must already have passed IsStackingUnitModifier and share
// their key, which the caller checks.
EUnitStacking CompareStackedUnitModifiers(COrvaneGameModifierInstance& existing, COrvaneGameModifierInstance& added)
{
    const float d = existing.GetRolledValue();
    const float e = added.GetRolledValue();
    const bool positive = d > 0.0f && e > 0.0f;
    const bool negative = d < 0.0f && e < 0.0f;
    // The weaker newcomer loses: +3 against an existing +5, or -4 against an existing -6. Being
    // closer to zero is what counts as weaker on either side.
    if ((positive && e < d) || (negative && e > d)) {
        return UNIT_STACK_REFUSE_NEW;
    }
    // The stronger newcomer wins: +8 against an existing +5, or -6 against an existing -4.
    if ((positive && e > d) || (negative && e < d)) {
        return UNIT_STACK_DROP_EXISTING;
    }
    // What is left with different values has opposite signs or a zero on one side, such as +5 and
    // -3, or 0 and +5. Neither outranks the other, so both stay.
    if (e != d) {
        return UNIT_STACK_KEEP_BOTH;
    }
    const int32_t existingLeft = UnitModifierTurnsLeft(existing);
    const int32_t addedLeft = UnitModifierTurnsLeft(added);
    // With equal values the longer one wins: 3 turns left give way to 5, and any count above 0
    // gives way to an unlimited one. An added instance reporting 0 turns also replaces one that
    // still has turns.
    if (existingLeft > 0 && (addedLeft == 0 || existingLeft < addedLeft)) {
        return UNIT_STACK_DROP_EXISTING;
    }
    // The existing one lasts at least as long, so 5 against 3 and also 3 against 3 keep what is
    // there. Applying the same effect again with no more turns therefore changes nothing.
    if (existingLeft > 0) {
        return UNIT_STACK_REFUSE_NEW;
    }
    return UNIT_STACK_KEEP_BOTH;
}
} // namespace

// Immunity goes by the resist stat paired with the modifier's attack stat. A modifier without a
// key, an unknown attack stat and one that names no resist stat all count as not immune, so only a
// known pair can block an admission.
bool CUnit::IsImmuneToModifier(const COrvaneGameModifier& modifier) const
{
    if (modifier.AttackStat.empty()) {
        return false;
    }
    SmartPtr<CUnitStatType> attack;
    // Attach takes over the reference that the lookup returns, so none of the exits below needs a
    // Release.
    attack.Attach(FindUnitStatType(modifier.AttackStat.c_str()));
    if (!attack || attack->GetCorrespondingResistStat().empty()) {
        return false;
    }
    // The limit itself is included: a resist stat of 100 blocks the modifier, 99.5 does not.
    return GetUnitStat(attack->GetCorrespondingResistStat().c_str()) >= FULL_RESISTANCE;
}

// Marks everything that shows this unit for redrawing after an effect came or went. The
// restartAnimation flag concerns only the unit's own animation status, while removed decides
// whether the battle counterpart may keep its held state.
void CUnit::NoteVisualEffectChange(bool restartAnimation, bool removed)
{
    if (restartAnimation && m_AnimationStatus != 0) {
        m_AnimationStatus = 0;
    }
    // The scene takes the change from the next look update of whoever
    // shows the unit: the unit itself, or the leader of its army.
    CUnit* shown = (IsRegistered() && !IsHiddenFromLocalPlayer()) ? this : m_Army;
    // A hidden or unregistered unit without an army has nobody to show it, so there is nothing to
    // mark. The dirty flag is set even when the army leader is not registered; only the look
    // update needs registration.
    if (shown != nullptr) {
        shown->m_GraphicsDirty = 1;
        if (shown->IsRegistered()) {
            shown->RequestLookUpdate(true);
        }
    }
    // The counterpart in a battle shows the same effects: its look is
    // refreshed and its animation starts over, except that an effect coming
    // does not break a held battle state.
    if (auto* tactical = dynamic_cast<CTacticalUnit*>(m_TacticalUnit)) {
        const int32_t state = tactical->GetActionState();
        if (removed || state != TACTICAL_STATE_KEPT_FOR_EFFECTS) {
            // Setting the state it already has is deliberate: the value stays the same, and the
            // call is there to start the animation over.
            tactical->SetActionState(state, 0);
        }
        tactical->RequestLookUpdate(true);
    }
}

// Shared last step of adding, removing and expiring. The destroyed check matters because an end
// effect that ran just before, or an earlier event, may have left the unit destroyed.
void CUnit::RefreshAbilitiesAfterModifierChange()
{
    // A unit without a type has no stats: its hit points of 0 would
    // destroy it on a refresh.
    if (m_UnitType != nullptr && !IsDestroyed()) {
        RefreshStats();
    }
}

// Returns 1 when the instance was admitted and 0 when it was refused, for being null, without a
// modifier, blocked by immunity, already on the list or outranked. The list takes a reference of
// its own only on admission; the caller keeps its own reference either way and must release it.
int CUnit::AddTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr || instance->PeekModifier() == nullptr) {
        return 0;
    }
    const COrvaneGameModifier& modifier = *instance->PeekModifier();
    if (IsImmuneToModifier(modifier)) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        // An instance already on the unit (a per-turn effect applied again,
        // a tile's effect met each turn) is not admitted twice: its effect
        // would count twice and the list would release it twice.
        if (std::find(m_ModifierInstances.begin(), m_ModifierInstances.end(), instance) !=
            m_ModifierInstances.end()) {
            return 0;
        }
        if (IsStackingUnitModifier(modifier)) {
            // The index moves on only when the entry stays. After an erase the next entry has slid
            // into the same place, and stepping on would leave it uncompared.
            for (size_t index = 0; index < m_ModifierInstances.size();) {
                COrvaneGameModifierInstance* existing = m_ModifierInstances[index];
                const COrvaneGameModifier* other = existing != nullptr ? existing->PeekModifier() : nullptr;
                if (other == nullptr || !IsStackingUnitModifier(*other) || other->AttackStat != modifier.AttackStat) {
                    ++index;
                    continue;
                }
                const EUnitStacking stacking = CompareStackedUnitModifiers(*existing, *instance);
                if (stacking == UNIT_STACK_REFUSE_NEW) {
                    return 0;
                }
                if (stacking == UNIT_STACK_DROP_EXISTING) {
                    // A stronger one replaces it: its end effect is not run.
                    m_ModifierInstances.erase(m_ModifierInstances.begin() + std::ptrdiff_t(index));
                    // Gives back the reference the list held. It comes after the erase, so the
                    // list at no time holds a pointer it no longer owns.
                    existing->Release();
                    continue;
                }
                ++index;
            }
        }
        if (modifier.HasEffect()) {
            // With animation status 25 the restart flag is false and the status is left alone;
            // with any other status the unit's animation goes back to 0. The redraw is requested
            // in both cases.
            NoteVisualEffectChange(m_AnimationStatus != ANIMATION_KEPT_FOR_EFFECTS, false);
        }
        // The reference is taken before the pointer enters the list, since each path that takes an
        // entry out either releases it or hands it on to an owner that will.
        instance->AddRef();
        instance->SetOnUnit(1);
        m_ModifierInstances.push_back(instance);
    }
    // The instance is on the list by now, so the refresh runs with it in place. Both calls come
    // after the lock's block has ended, because the effect may post events.
    RefreshAbilitiesAfterModifierChange();
    ApplyModifierEffect(instance, 0);
    return 1;
}

// Takes one instance off and undoes its effect. The pointer is only compared until it is found on
// the list, so an instance that is not on this unit has no effect undone and no reference
// released.
void CUnit::RemoveTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    // Held until its effect is taken back.
    SmartPtr<COrvaneGameModifierInstance> held;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        const auto found = std::find(m_ModifierInstances.begin(), m_ModifierInstances.end(), instance);
        if (found == m_ModifierInstances.end()) {
            return;
        }
        m_ModifierInstances.erase(found);
        // Takes over the list's reference instead of adding one. It is released when held goes out
        // of scope, after the last use of instance below.
        held.Attach(instance);
    }
    if (instance->PeekModifier() != nullptr && instance->PeekModifier()->HasEffect()) {
        NoteVisualEffectChange(true, true);
    }
    // The effect is taken back before the refresh, the reverse of the order on admission. The
    // instance is off the list for both.
    ApplyModifierEffect(instance, 1);
    RefreshAbilitiesAfterModifierChange();
}

// One call is one turn for each instance on the unit: it counts the turn, then tests for expiry,
// so an instance can expire in the same call that counted its last turn. Calling it twice in a
// turn would shorten each timed effect.
void CUnit::UpdateTemporaryModifiers()
{
    // The expired ones are taken out under the lock and their effects
    // undone after it: an effect may post events or destroy a summoned unit.
    std::vector<COrvaneGameModifierInstance*> expired;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        for (size_t index = 0; index < m_ModifierInstances.size();) {
            COrvaneGameModifierInstance* instance = m_ModifierInstances[index];
            if (instance == nullptr) {
                EchoDebugMessage("WARNING: Unit %s has a null temporary modifier effect, removing it from this list",
                                 GetName().c_str());
                // A null entry holds no reference, so it is erased without a Release and does not
                // reach the expired list.
                m_ModifierInstances.erase(m_ModifierInstances.begin() + std::ptrdiff_t(index));
                continue;
            }
            instance->IncrementTurnCount();
            if (!instance->HasExpired()) {
                ++index;
                continue;
            }
            m_ModifierInstances.erase(m_ModifierInstances.begin() + std::ptrdiff_t(index));
            // The list's reference moves along with the pointer, so there is neither an AddRef nor
            // a Release here. The loop after the lock releases it once the effect is undone.
            expired.push_back(instance);
        }
    }
    for (COrvaneGameModifierInstance* instance : expired) {
        ApplyModifierEffect(instance, 1);
        instance->Release();
    }
    // One refresh covers all that expired in this turn, and a turn without an expiry skips it.
    if (!expired.empty()) {
        RefreshAbilitiesAfterModifierChange();
    }
}

// Forgets the instances whose summoned unit is the given object. No end effect is run, so
// DestroySummonedUnit is not called for that unit from here.
void CUnit::RemoveSummonInstancesFor(const CBasicGameObject* object)
{
    if (object == nullptr) {
        return;
    }
    const int32_t objectId = object->GetObjectID();
    CRecursiveLockGuard hold(m_ModifierLock);
    for (size_t index = 0; index < m_ModifierInstances.size();) {
        COrvaneGameModifierInstance* instance = m_ModifierInstances[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: Unit %s has a null temporary modifier effect, removing it from this list",
                             GetName().c_str());
            m_ModifierInstances.erase(m_ModifierInstances.begin() + std::ptrdiff_t(index));
            continue;
        }
        // An instance not yet bound to its unit also carries the ID -1. Without the test for -1,
        // an object without an ID would match each of those and drop summons that are still
        // waiting for their unit.
        if (instance->IsUnitSummon() && objectId != -1 && instance->GetCreatedUnitID() == objectId) {
            m_ModifierInstances.erase(m_ModifierInstances.begin() + std::ptrdiff_t(index));
            instance->Release();
            continue;
        }
        ++index;
    }
}

// Fills a second list, separate from the one the other methods here work on. There is no immunity
// test, stacking rule, duplicate check or effect: the instance is only referenced and appended.
void CUnit::AddBattleModifierInstance(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    instance->AddRef();
    m_TemporaryModifierInstances.push_back(instance);
}

// Gives the unit what its owner's temporary unit modifiers grant, each through a fresh instance
// that goes by way of the world. Without a world or an owner it does nothing.
void CUnit::ApplyOwnerModifiers()
{
    CWorld* world = GetWorld();
    CPlayer* owner = GetOwnerPlayer();
    if (world == nullptr || owner == nullptr) {
        return;
    }
    std::vector<COrvaneGameModifier*> modifiers;
    owner->CollectUnitTemporaryModifiers(modifiers);
    for (COrvaneGameModifier* modifier : modifiers) {
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier));
        // Tested anew for each modifier, as applying one may destroy the unit. The loop still runs
        // to its end then, because each collected modifier carries a reference that has to be
        // released.
        if (instance && !IsDestroyed()) {
            world->ApplyGameModifier_Unit(instance.Get(), this, nullptr);
        }
        modifier->Release();
    }
}

// Returns a snapshot with a reference on each entry, which the caller must release. The caller can
// walk it without the lock, and the list may change meanwhile; null entries are left out.
std::vector<COrvaneGameModifierInstance*> CUnit::GetModifierInstances() const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    std::vector<COrvaneGameModifierInstance*> instances;
    for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        if (instance != nullptr) {
            instance->AddRef();
            instances.push_back(instance);
        }
    }
    return instances;
}

// The first match in list order wins, in any letter case, so among instances of the same name it
// is the one admitted earliest. The caller owns the returned reference; null means there is no
// match.
COrvaneGameModifierInstance* CUnit::FindModifierInstance(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        if (instance != nullptr && platform::EqualsNoCase(instance->GetName(), name)) {
            instance->AddRef();
            return instance;
        }
    }
    return nullptr;
}

// With onlyResolved at 0 each instance that came from a spell counts. With any other value those
// whose acting unit ID is still -1 are left out: three spell instances, one of them at -1, give 3
// and 2.
int32_t CUnit::CountSpellInstances(int32_t onlyResolved) const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    int32_t count = 0;
    for (const COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        if (instance != nullptr && instance->GetSourceType() == SPELL_SOURCE_KIND &&
            (onlyResolved == 0 || instance->GetActingUnitID() != -1)) {
            ++count;
        }
    }
    return count;
}

void CUnit::RemoveModifierInstanceAt(int32_t index)
{
    COrvaneGameModifierInstance* instance = nullptr;
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        // The negative test has to come before the cast, which would turn -1 into a huge unsigned
        // number.
        if (index < 0 || size_t(index) >= m_ModifierInstances.size()) {
            return;
        }
        instance = m_ModifierInstances[size_t(index)];
    }
    // Called after the lock is released, so that the effect is undone outside it. The list is
    // searched again there, and an entry that has left it in between is ignored; a null entry
    // returns at once.
    RemoveTemporaryModifier(instance);
}

void CUnit::RemoveDeathWardInstances()
{
    CRecursiveLockGuard hold(m_ModifierLock);
    // Runs from the back, so an erase moves only entries already visited. With three entries it
    // visits 2, 1 and 0, and an empty list ends at the first test.
    for (size_t index = m_ModifierInstances.size(); index-- > 0;) {
        COrvaneGameModifierInstance* instance = m_ModifierInstances[index];
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && modifier->IsDeathWard()) {
            m_ModifierInstances.erase(m_ModifierInstances.begin() + std::ptrdiff_t(index));
            // Only the reference is given back. No end effect runs, so m_DeathWard keeps its value
            // here.
            instance->Release();
        }
    }
}

// Appends to out without clearing it. Each modifier added carries a reference that the caller must
// release.
void CUnit::GetStatModifiersByName(const char* statName, std::vector<COrvaneGameModifier*>& out) const
{
    if (statName == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        // Unlike PeekModifier, this call returns a reference of its own. It goes either to out or
        // back through the Release below.
        COrvaneGameModifier* modifier = instance != nullptr ? instance->GetModifier() : nullptr;
        if (modifier == nullptr) {
            continue;
        }
        if ((modifier->IsUnitStatModifier() || modifier->IsArmyStatModifier()) &&
            platform::EqualsNoCase(modifier->StrVal, statName)) {
            out.push_back(modifier);
        } else {
            modifier->Release();
        }
    }
}

// Second half of a linked summon: the instance learns which unit was made for it, found by the
// modifier name that was posted with the summon. Returns 1 when an instance was bound.
int32_t CUnit::BindSummonedUnit(const char* modifierName, int32_t unitId)
{
    if (modifierName == nullptr || unitId == -1) {
        return 0;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        // Only an instance still at -1 is taken. With two summons of the same name, the first call
        // binds the earlier entry and the second call the later one, so neither overwrites the
        // other's unit.
        if (modifier != nullptr && instance->GetCreatedUnitID() == -1 && modifier->IsSummon() &&
            platform::EqualsNoCase(modifier->GetInternalName(), modifierName)) {
            instance->SetCreatedUnitID(unitId);
            return 1;
        }
    }
    return 0;
}

// Runs the side effect for one modifier, chosen by its Attribute in any letter case; removing
// other than 0 takes it back. It does not touch the list, so callers must add or erase the entry
// themselves.
void CUnit::ApplyModifierEffect(COrvaneGameModifierInstance* instance, int32_t removing)
{
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    if (modifier == nullptr) {
        return;
    }
    const int32_t applying = removing != 0 ? 0 : 1;
    const std::string& attribute = modifier->Attribute;
    if (platform::EqualsNoCase(attribute, "SummonUnit")) {
        // An instance that has its unit already (a loaded game applying its
        // instances again) summons no second one.
        if (applying != 0 && instance->GetCreatedUnitID() == -1) {
            // Linked, so this unit's ID and the modifier's name travel with the request. The
            // instance stays at -1 until BindSummonedUnit fills it in.
            PostSummonFromModifier(*modifier, 1);
        } else if (applying == 0) {
            DestroySummonedUnit(*instance);
        }
    } else if (platform::EqualsNoCase(attribute, "DeathWard")) {
        m_DeathWard = applying;
    } else if (platform::EqualsNoCase(attribute, "ManaShield")) {
        m_ManaShield = applying;
    } else if (platform::EqualsNoCase(attribute, "UnlockUnitAbility")) {
        if (applying == 0) {
            RemoveAbilityBonusOption(modifier->StrVal.c_str());
        } else {
            AddAbilityBonusOptionByName(modifier->StrVal.c_str());
        }
    } else if (platform::EqualsNoCase(attribute, "Immobilize")) {
        // A dying unit's modifiers end with it; it is not set free.
        if (applying == 0 && !IsDestroyed() && IsOwnedByLocalPlayer()) {
            RequestImmobilizationExpiredReport();
        }
    } else {
        // Attributes not named above end up here, stat changes among them. They matter only to a
        // counterpart in battle; the unit's own stats come from the refresh that the callers run.
        ApplyCounterpartStatChange(*modifier, applying);
    }
}

void CUnit::ApplyCounterpartStatChange(const COrvaneGameModifier& modifier, int32_t applying)
{
    // The cast gives null for a unit without a counterpart, so outside a battle nothing happens.
    auto* tactical = dynamic_cast<CTacticalUnit*>(m_TacticalUnit);
    if (tactical == nullptr) {
        return;
    }
    const std::string& attribute = modifier.Attribute;
    // The counterpart draws its troops at the changed scale and takes its
    // turns at the changed speed: a timed change re-times as many of its
    // queued turns as it lasts, a change ending re-times them all.
    if (platform::EqualsNoCase(attribute, "SetUnitStat") &&
        platform::EqualsNoCase(modifier.StrVal, "UnitStat_TacticalScaleMultiplier")) {
        tactical->MarkTroopScaleDirty();
    }
    if (platform::EqualsNoCase(modifier.StrVal, "UnitStat_CombatSpeed")) {
        if (CTacticalBattle* battle = tactical->GetBattle()) {
            // A change of Duration 3 passes 3 when it starts and -1 when it ends.
            battle->RescheduleUnitTurns(tactical, applying != 0 ? int32_t(modifier.Duration) : -1);
        }
    }
}

void CUnit::PostSummonFromModifier(const COrvaneGameModifier& modifier, int32_t linked)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(modifier.UnitClass.c_str()));
    if (!type) {
        EchoDebugMessage("WARNING: CUnit: unit %d: summon \"%s\" names no unit type \"%s\"", GetObjectID(),
                         modifier.GetInternalName(), modifier.UnitClass.c_str());
        return;
    }
    SSpawnUnitFields fields;
    fields.unitClass = ParseUnitClassName(modifier.StrVal2.c_str());
    // A negative result means the name gave no class, and class 0 is used instead, so the summon
    // still goes through.
    if (fields.unitClass < 0) {
        fields.unitClass = 0;
    }
    fields.owner = GetOwner();
    fields.name = modifier.StrVal;
    fields.column = GetTileX();
    fields.row = GetTileY();
    fields.unitTypeName = type->GetInternalName();
    fields.level = int32_t(modifier.Value);
    // Level 0 is raised to 1, so a modifier that leaves Value at 0 still summons a unit of level
    // 1.
    if (fields.level == 0) {
        fields.level = 1;
    }
    // Only a linked summon carries this unit's ID and the modifier name, without which
    // BindSummonedUnit would have nothing to match. An unlinked one is a plain spawn that no
    // instance can end later.
    if (linked != 0) {
        world->PostSummonUnit(fields, GetObjectID(), modifier.GetInternalName());
    } else {
        world->PostSpawnUnit(fields);
    }
}

void CUnit::DestroySummonedUnit(const COrvaneGameModifierInstance& instance)
{
    CWorld* world = GetWorld();
    if (world == nullptr || instance.GetCreatedUnitID() == -1) {
        return;
    }
    // Wherever it went, the summoned unit lasts as long as the instance.
    SmartPtr<CUnit> summoned;
    summoned.Attach(world->GetUnitByID(instance.GetCreatedUnitID()));
    if (summoned && !summoned->IsDestroyed()) {
        // The link to its summoner is cut first, so the unit no longer names a source while it is
        // being destroyed.
        summoned->SetSummonSourceId(-1);
        summoned->Destroy(1, 1);
    }
}

// Looks at three sources, cheapest first: channeling, the timed instances under the lock, then the
// modifiers of type and abilities. The first that holds the unit decides, and the vector is built
// only if the others found nothing.
int32_t CUnit::IsImmobilized() const
{
    if (m_Channeling != 0) {
        return 1;
    }
    const auto immobilizes = [](const COrvaneGameModifier* modifier) {
        return modifier != nullptr && platform::EqualsNoCase(modifier->Attribute, "Immobilize");
    };
    {
        CRecursiveLockGuard hold(m_ModifierLock);
        for (const COrvaneGameModifierInstance* instance : m_ModifierInstances) {
            if (instance != nullptr && immobilizes(instance->PeekModifier())) {
                return 1;
            }
        }
    }
    std::vector<COrvaneGameModifier*> modifiers;
    GetTypeAndAbilityModifiers(modifiers);
    const bool held = std::any_of(modifiers.begin(), modifiers.end(), immobilizes);
    // The collected modifiers carry references, released here. The answer has to be worked out
    // before this, because the pointers are gone afterwards.
    ReleaseAndClearRefVector(modifiers, 1);
    return held ? 1 : 0;
}
