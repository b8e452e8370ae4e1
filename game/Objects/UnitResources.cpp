// What a unit yields to and costs its owner each turn.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <cmath>

// Appends to out without clearing it. The caller owns one reference to each modifier received and
// must release it, as RecalculateResourceProduction does.
void CUnit::GetTypeAndAbilityModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    // The type's own modifiers, then those of its selected ability options.
    if (m_UnitType != nullptr) {
        m_UnitType->CopyModifiers(out);
        m_UnitType->CollectAbilityOptionModifiers(out);
    }
    CRecursiveLockGuard hold(m_Lock);
    for (const CDataDefObject* held : m_AbilityOptions) {
        const auto* option = dynamic_cast<const CAbilityBonusOption*>(held);
        if (option == nullptr) {
            continue;
        }
        for (CDataDefObject* entry : option->GetModifiers()) {
            if (auto* modifier = dynamic_cast<COrvaneGameModifier*>(entry)) {
                // The list gives up its reference to the caller, so one is taken for it here;
                // without it the caller's release would drop the option's own.
                modifier->AddRef();
                out.push_back(modifier);
            }
        }
    }
}

void CUnit::RecalculateResourceProduction()
{
    std::vector<COrvaneGameModifier*> modifiers;
    GetTypeAndAbilityModifiers(modifiers);
    // Held from the clearing to the last upkeep entry, so that a reader taking the lock never
    // meets a half-filled table. AddResourceProduction takes the same lock again, which works
    // because it is recursive.
    CRecursiveLockGuard hold(m_Lock);
    m_ResourceProduction.clear();
    for (COrvaneGameModifier* modifier : modifiers) {
        if (modifier == nullptr) {
            continue;
        }
        // The resource is named in two ways: a "ProduceResource" unit modifier carries it in
        // StrVal, a resource or construction cost modifier in Attribute. The second kind counts
        // only when it applies per turn.
        if (modifier->IsUnitModifier() && platform::EqualsNoCase(modifier->Attribute, "ProduceResource")) {
            AddResourceProduction(modifier->StrVal.c_str(), modifier->Value);
        } else if ((modifier->IsResourceModifier() || modifier->IsConstructionResourceCost()) &&
                   modifier->PerTurn != 0) {
            AddResourceProduction(modifier->Attribute.c_str(), modifier->Value);
        }
        modifier->Release();
    }
    // The upkeep fixed at training is a cost of its own; wages (from the
    // rules) are charged apart by the turn update.
    for (const auto& [name, amount] : m_ResourceUpkeep) {
        // Upkeep goes into the same table as a negative amount, so the entry is a net figure: 5
        // produced and 2 upkeep leave 3.
        AddResourceProduction(name.c_str(), -amount);
    }
}

void CUnit::AddResourceProduction(const char* name, float amount)
{
    if (name == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_Lock);
    // A name not yet in the table starts at 0, so several modifiers for one resource add up.
    m_ResourceProduction[name] += amount;
}

void CUnit::SetResourceUpkeep(const std::map<std::string, float>& upkeep)
{
    m_ResourceUpkeep = upkeep;
    // The upkeep is already stored at this point; without a world only the recalculation and the
    // owner's notice are left out.
    if (GetWorld() == nullptr) {
        return;
    }
    CPlayer* owner = PeekWorldPlayer(GetOwner());
    RecalculateResourceProduction();
    bool produces = false;
    {
        CRecursiveLockGuard hold(m_Lock);
        produces = !m_ResourceProduction.empty();
    }
    if (produces && owner != nullptr) {
        owner->MarkResourcesDirty(0);
    }
}

float CUnit::GetResourceProduction(const char* name) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    CRecursiveLockGuard hold(m_Lock);
    // Looked up with find, so that asking for an unknown resource adds no entry that would make
    // the table count as non-empty.
    auto found = m_ResourceProduction.find(name);
    return found != m_ResourceProduction.end() ? found->second : 0.0f;
}

void CUnit::PayProducedResources(int32_t skipStored)
{
    CPlayer* owner = PeekWorldPlayer(GetOwner());
    if (owner == nullptr) {
        return;
    }
    std::map<std::string, float> produced;
    {
        CRecursiveLockGuard hold(m_Lock);
        // The payment runs over a copy, so the unit's lock is not held while the owner is called.
        produced = m_ResourceProduction;
    }
    for (const auto& [name, amount] : produced) {
        if (skipStored != 0) {
            SmartPtr<CResourceType> type;
            type.Attach(FindResourceType(name.c_str()));
            // A name with no resource type is not skipped; it is paid like one that is not stored.
            if (type && type->IsStored() != 0) {
                continue;
            }
        }
        // Unreported: the owner's economy step, which runs this payment,
        // reports every stored resource the turn changed once at its end.
        owner->AdjustResource(name.c_str(), amount, 0, 0.0f, 0);
    }
}

uint32_t CUnit::GetHealAmountPerTurn() const
{
    const CPlayer* owner = PeekWorldPlayer(GetOwner());
    float amount = GetUnitStat("UnitStat_HealthRegen");
    if (owner != nullptr && owner->GetAbilityValue("A_HealUnitsFullyEachTurn") != 0.0f) {
        amount = GetUnitStat("UnitStat_HitPoints");
    }
    const int64_t whole = int64_t(std::trunc(amount));
    uint32_t heal = whole > 0 ? uint32_t(whole) : 0u;
    // A negative limit means none, while 0 stops healing altogether. The sign is tested first
    // because -1 cast to unsigned would be huge. A regeneration of 7.8 is cut to 7, and a limit of
    // 5 then gives 5.
    if (m_HealLimit >= 0 && uint32_t(m_HealLimit) < heal) {
        heal = uint32_t(m_HealLimit);
    }
    return heal;
}
