// The city's own list of game modifier instances: adding, taking off, the
// turn step, and what an instance does to the city's figures.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityWorldAccess.h"
#include "game/Player/Player.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string>

void CCity::AddModifierInstance(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    // The state lock first: a resource modifier marks its record pending.
    CRecursiveLockGuard state(m_StateLock);
    CRecursiveLockGuard hold(m_ModifierLock);
    instance->AddRef();
    m_Modifiers.push_back(instance);
    ApplyModifierInstance(instance, 0, 0);
}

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
    m_Modifiers.erase(found);
    // Held until its effect is taken back.
    SmartPtr<COrvaneGameModifierInstance> held;
    held.Attach(instance);
    ApplyModifierInstance(instance, 1, 0);
}

void CCity::ExpireModifiers()
{
    CRecursiveLockGuard state(m_StateLock);
    CRecursiveLockGuard hold(m_ModifierLock);
    for (size_t index = 0; index < m_Modifiers.size();) {
        COrvaneGameModifierInstance* instance = m_Modifiers[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: City %s has a null temporary modifier effect, removing it from this list",
                             m_Name.c_str());
            m_Modifiers.erase(m_Modifiers.begin() + std::ptrdiff_t(index));
            continue;
        }
        instance->IncrementTurnCount();
        if (!instance->HasExpired()) {
            ++index;
            continue;
        }
        m_Modifiers.erase(m_Modifiers.begin() + std::ptrdiff_t(index));
        ApplyModifierInstance(instance, 1, 0);
        instance->Release();
    }
}

void CCity::ApplyModifierInstance(COrvaneGameModifierInstance* instance, int32_t remove, int32_t reapply)
{
    (void)reapply;
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    if (modifier == nullptr) {
        return;
    }
    if (modifier->HasEffect()) {
        SetEnchantmentEffectsDirty(1);
    }
    if (IsCityResourceModifier(*modifier)) {
        // Only a pending record gathers contributions again.
        MarkResourceDirty(modifier->Attribute.c_str());
        return;
    }
    if (!platform::EqualsNoCase(modifier->ModType, "city") &&
        !platform::EqualsNoCase(modifier->ModType, "CityDefenseSummon")) {
        // TODO: training bonuses once the building manager takes them.
        return;
    }
    const float sign = remove != 0 ? -1.0f : 1.0f;
    const std::string& attribute = modifier->Attribute;
    if (platform::EqualsNoCase(attribute, "WallOfFire")) {
        m_TerritoryDirty = 1;
        m_WallOfFireActive = remove != 0 ? 0 : 1;
    } else if (platform::EqualsNoCase(attribute, "BuildingDiscount")) {
        m_ImprovementCostMultiplier = std::max(0.0f, m_ImprovementCostMultiplier - sign * modifier->Value);
    } else if (platform::EqualsNoCase(attribute, "EnchantmentMaintenanceMultiplier")) {
        UpdateEnchantmentMaintenanceMultiplier();
    } else if (platform::EqualsNoCase(attribute, "ProtectFromSpells")) {
        UpdateProtectFromSpells();
    } else if (platform::EqualsNoCase(attribute, "IsContigousZOCBeacon")) {
        UpdateZOCBeacon();
    } else if (platform::EqualsNoCase(attribute, "SummonUnit") ||
               platform::EqualsNoCase(attribute, "SummonUnitByClass")) {
        // TODO: the guardians once the city posts their spawns.
        EchoDebugMessage("WARNING: City %s: modifier %s is not carried out yet", m_Name.c_str(), attribute.c_str());
    }
}

bool CCity::IsCityResourceModifier(const COrvaneGameModifier& modifier)
{
    const std::string& type = modifier.ModType;
    if (platform::EqualsNoCase(type, "ConstructionResourceCost")) {
        // A one-off building cost of a stored resource changes no yield.
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceTypeTimed(modifier.Attribute.c_str()));
        return !(resource.Get() != nullptr && resource->IsStored() != 0 && modifier.PerTurn == 0);
    }
    return platform::EqualsNoCase(type, "ResourceStorage") || platform::EqualsNoCase(type, "Resource") ||
           platform::EqualsNoCase(type, "ResourceMultiplier") || platform::EqualsNoCase(type, "UsageMultiplier");
}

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
    if (CPlayer* owner = PeekCityPlayer(GetOwnerPlayerId())) {
        owner->MarkResourcesDirty(0);
    }
}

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

int32_t CCity::GetNumModifierInstances() const
{
    CRecursiveLockGuard hold(m_ModifierLock);
    return int32_t(m_Modifiers.size());
}
