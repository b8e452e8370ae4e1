// The city's own list of game modifier instances: adding, taking off, the
// turn step, and what an instance does to the city's figures.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityWorldAccess.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string>

// The list takes its own reference, so the caller keeps and must still release the one it has.
// Duplicates are not looked for: an instance added twice is listed twice and applied twice.
void CCity::AddModifierInstance(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    // The state lock first: a resource modifier marks its record pending.
    CRecursiveLockGuard state(m_StateLock);
    // RemoveModifierInstance and ExpireModifiers take the two locks in this same order. Taking
    // them the other way round in one place could deadlock two threads.
    CRecursiveLockGuard hold(m_ModifierLock);
    instance->AddRef();
    m_Modifiers.push_back(instance);
    // The second argument gives the direction: 0 puts the effect on, and 1, as in removal and
    // expiry, takes it back.
    ApplyModifierInstance(instance, 0, 0);
}

// An instance that is not in the list is left alone, so calling this twice for one entry does not
// take its effect back twice.
void CCity::RemoveModifierInstance(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    CRecursiveLockGuard state(m_StateLock);
    CRecursiveLockGuard hold(m_ModifierLock);
    const auto found = std::find(m_Modifiers.begin(), m_Modifiers.end(), instance);
    if (found == m_Modifiers.end()) {
        return;
    }
    // Erased before the effect is undone, so that a recount over m_Modifiers, such as
    // UpdateEnchantmentMaintenanceMultiplier, no longer finds it.
    m_Modifiers.erase(found);
    // Held until its effect is taken back.
    SmartPtr<COrvaneGameModifierInstance> held;
    // Attach takes over the reference the list held, without adding one. As held is declared after
    // the two guards, it is destroyed first, and the release happens with both locks still taken.
    held.Attach(instance);
    DestroySummonedUnitAway(*instance);
    ApplyModifierInstance(instance, 1, 0);
}

// Acts only for a "SummonUnit" modifier whose unit is now somewhere else than in this city. Units
// still in the city are left to the removal itself.
void CCity::DestroySummonedUnitAway(const COrvaneGameModifierInstance& instance)
{
    const COrvaneGameModifier* modifier = instance.PeekModifier();
    CWorld* world = GetWorld();
    if (modifier == nullptr || world == nullptr || !platform::EqualsNoCase(modifier->Attribute, "SummonUnit")) {
        return;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(world->GetUnitByID(instance.GetCreatedUnitID()));
    // A summoned unit still stationed here is one of those the removal
    // consumes by type; destroying it here as well would take two.
    if (unit.Get() == nullptr || unit->IsDestroyed() || unit->GetCity() == this) {
        return;
    }
    unit->SetSummonSourceId(-1);
    unit->Destroy(1, 1);
}

// Ages the instances by one step per call, so it must run once a turn; a second call in the same
// turn would shorten their lives.
void CCity::ExpireModifiers()
{
    CRecursiveLockGuard state(m_StateLock);
    CRecursiveLockGuard hold(m_ModifierLock);
    // The index moves on only past an entry that stays. With A, B, C and B expired at index 1, the
    // erase shifts C to index 1, where the next pass finds it.
    for (size_t index = 0; index < m_Modifiers.size();) {
        COrvaneGameModifierInstance* instance = m_Modifiers[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: City %s has a null temporary modifier effect, removing it from this list",
                             m_Name.c_str());
            m_Modifiers.erase(m_Modifiers.begin() + std::ptrdiff_t(index));
            continue;
        }
        // Counted before the test, so an instance can run out in this very step.
        instance->IncrementTurnCount();
        if (!instance->HasExpired()) {
            ++index;
            continue;
        }
        m_Modifiers.erase(m_Modifiers.begin() + std::ptrdiff_t(index));
        ApplyModifierInstance(instance, 1, 0);
        // Drops the list's reference last, because ApplyModifierInstance still needs the instance
        // to undo its effect.
        instance->Release();
    }
}

bool CCity::IsCityResourceModifier(const COrvaneGameModifier& modifier)
{
    const std::string& type = modifier.ModType;
    if (platform::EqualsNoCase(type, "ConstructionResourceCost")) {
        // A one-off building cost of a stored resource changes no yield.
        SmartPtr<CResourceType> resource;
        // For a stored resource, PerTurn 0 gives false and PerTurn 1 gives true. A resource that
        // is not stored, or a name that finds no type, also gives true.
        resource.Attach(FindResourceTypeTimed(modifier.Attribute.c_str()));
        return !(resource.Get() != nullptr && resource->IsStored() != 0 && modifier.PerTurn == 0);
    }
    return platform::EqualsNoCase(type, "ResourceStorage") || platform::EqualsNoCase(type, "Resource") ||
           platform::EqualsNoCase(type, "ResourceMultiplier") || platform::EqualsNoCase(type, "UsageMultiplier");
}

// Built anew from 1 each time, not adjusted: factors 0.5 and 0.8 give 0.4, and once the first is
// gone a recount gives 0.8. Dividing a factor back out would fail for a factor of 0.
void CCity::UpdateEnchantmentMaintenanceMultiplier()
{
    float multiplier = 1.0f;
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, "city") &&
            platform::EqualsNoCase(modifier->Attribute, "EnchantmentMaintenanceMultiplier")) {
            multiplier *= modifier->Value;
        }
    }
    m_EnchantmentMaintenanceMultiplier = multiplier;
    if (CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId())) {
        owner->MarkResourcesDirty(0);
    }
}

// Returns the first match in list order, with a reference the caller must release, or null.
COrvaneGameModifierInstance* CCity::FindModifierInstance(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_Modifiers) {
        if (instance != nullptr && platform::EqualsNoCase(instance->GetName(), name)) {
            instance->AddRef();
            return instance;
        }
    }
    return nullptr;
}

// The hash -1 stands for no source and matches nothing, even if an instance carries it.
int32_t CCity::HasModifierFromSource(int32_t sourceNameHash) const
{
    if (sourceNameHash == -1) {
        return 0;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        if (instance != nullptr && instance->GetSourceNameHash() == sourceNameHash) {
            return 1;
        }
    }
    return 0;
}

// ModType is not compared, so modifiers of different categories count alike if they share the
// attribute.
int32_t CCity::HasModifierWithAttribute(const char* attribute) const
{
    if (attribute == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->Attribute, attribute)) {
            return 1;
        }
    }
    return 0;
}

// This is the plain list size, null entries included until ExpireModifiers drops them.
int32_t CCity::GetNumModifierInstances() const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    return int32_t(m_Modifiers.size());
}
