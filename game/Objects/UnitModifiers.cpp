// The unit's timed game modifiers: admission with the stacking rule, the
// side effects while they are on the unit, and their turn step.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <limits>

namespace
{
// An instance that stacks: it has a key and lasts a while or acts per turn.
bool IsStackingUnitModifier(const COrvaneGameModifier& modifier)
{
    return !modifier.AttackStat.empty() && (modifier.Duration != 0 || modifier.PerTurn != 0);
}

// Turns left for the stacking rule: 0 without a limit on duration, the
// largest value for an unlimited one.
int32_t UnitModifierTurnsLeft(const COrvaneGameModifierInstance& instance)
{
    const int32_t left = instance.GetRemainingTurns();
    return left == -1 ? std::numeric_limits<int32_t>::max() : left;
}

enum EUnitStacking
{
    UNIT_STACK_KEEP_BOTH,
    UNIT_STACK_REFUSE_NEW,
    UNIT_STACK_DROP_EXISTING,
};

EUnitStacking CompareStackedUnitModifiers(COrvaneGameModifierInstance& existing, COrvaneGameModifierInstance& added)
{
    const float d = existing.GetRolledValue();
    const float e = added.GetRolledValue();
    const bool positive = d > 0.0f && e > 0.0f;
    const bool negative = d < 0.0f && e < 0.0f;
    if ((positive && e < d) || (negative && e > d)) {
        return UNIT_STACK_REFUSE_NEW;
    }
    if ((positive && e > d) || (negative && e < d)) {
        return UNIT_STACK_DROP_EXISTING;
    }
    if (e != d) {
        return UNIT_STACK_KEEP_BOTH;
    }
    const int32_t existingLeft = UnitModifierTurnsLeft(existing);
    const int32_t addedLeft = UnitModifierTurnsLeft(added);
    if (existingLeft > 0 && (addedLeft == 0 || existingLeft < addedLeft)) {
        return UNIT_STACK_DROP_EXISTING;
    }
    if (existingLeft > 0) {
        return UNIT_STACK_REFUSE_NEW;
    }
    return UNIT_STACK_KEEP_BOTH;
}
} // namespace

int CUnit::AddTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr || instance->PeekModifier() == nullptr) {
        return 0;
    }
    // TODO: the immunity through the key's resist stat once unit stat types
    // carry their "CorrespondingResistStat".
    CRecursiveLockGuard hold(m_ModifierLock);
    // An instance already on the unit (a per-turn effect applied again, a
    // tile's effect met each turn) is not admitted twice: its effect would
    // count twice and the list would release it twice.
    if (std::find(m_ModifierInstances.begin(), m_ModifierInstances.end(), instance) != m_ModifierInstances.end()) {
        return 0;
    }
    const COrvaneGameModifier& modifier = *instance->PeekModifier();
    if (IsStackingUnitModifier(modifier)) {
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
                existing->Release();
                continue;
            }
            ++index;
        }
    }
    instance->AddRef();
    instance->SetOnUnit(1);
    m_ModifierInstances.push_back(instance);
    ApplyModifierEffect(instance, 0);
    return 1;
}

void CUnit::RemoveTemporaryModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    const auto found = std::find(m_ModifierInstances.begin(), m_ModifierInstances.end(), instance);
    if (found == m_ModifierInstances.end()) {
        return;
    }
    m_ModifierInstances.erase(found);
    // Held until its effect is taken back.
    SmartPtr<COrvaneGameModifierInstance> held;
    held.Attach(instance);
    ApplyModifierEffect(instance, 1);
}

void CUnit::UpdateTemporaryModifiers()
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (size_t index = 0; index < m_ModifierInstances.size();) {
        COrvaneGameModifierInstance* instance = m_ModifierInstances[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: Unit %s has a null temporary modifier effect, removing it from this list",
                             GetName().c_str());
            m_ModifierInstances.erase(m_ModifierInstances.begin() + std::ptrdiff_t(index));
            continue;
        }
        instance->IncrementTurnCount();
        if (!instance->HasExpired()) {
            ++index;
            continue;
        }
        ApplyModifierEffect(instance, 1);
        m_ModifierInstances.erase(m_ModifierInstances.begin() + std::ptrdiff_t(index));
        instance->Release();
    }
}

void CUnit::AddBattleModifierInstance(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    instance->AddRef();
    m_TemporaryModifierInstances.push_back(instance);
}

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

void CUnit::ApplyModifierEffect(COrvaneGameModifierInstance* instance, int32_t removing)
{
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    if (modifier == nullptr) {
        return;
    }
    // TODO: summons, the immobilisation report and the tactical
    // counterpart's rescaling once those parts of the unit exist.
    const int32_t applying = removing != 0 ? 0 : 1;
    if (platform::EqualsNoCase(modifier->Attribute, "DeathWard")) {
        m_DeathWard = applying;
    } else if (platform::EqualsNoCase(modifier->Attribute, "ManaShield")) {
        m_ManaShield = applying;
    } else if (platform::EqualsNoCase(modifier->Attribute, "UnlockUnitAbility")) {
        if (applying == 0) {
            RemoveAbilityBonusOption(modifier->StrVal.c_str());
            return;
        }
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(modifier->StrVal.c_str()));
        AddAbilityBonusOption(option.Get());
    }
}
