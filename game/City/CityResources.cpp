// The city's resource records: stores and caps, the gathering of the turn's
// contributions from stationed units, city modifiers and improvements, and
// the end-of-turn payment.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityWorldAccess.h"
#include "game/City/CityBuildingManager.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/City/CityResourceEffectDef.h"
#include "game/Defs/GameModifierCriteria.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// Definition type id of an ability bonus option: a trophy modifier is one
// granted by such an option under the source name "Trophy".
constexpr int32_t RESOURCES_TROPHY_SOURCE_TYPE = 17;

// The four kinds of modifier that reach a city's resource records.
bool IsCityResourceModType(const std::string& modType)
{
    // ApplyResourceModifier branches on these same four names, also without regard to case. A kind
    // accepted here but not handled there would still get a record for its attribute, yet add
    // nothing to it.
    return platform::EqualsNoCase(modType, "Resource") || platform::EqualsNoCase(modType, "ResourceMultiplier") ||
           platform::EqualsNoCase(modType, "UsageMultiplier") || platform::EqualsNoCase(modType, "ResourceStorage");
}

// Gives null both for a null entry and for one whose game object is not a CImprovement, so callers
// test the result before using it.
CImprovement* CityResourcesImprovementOf(CImprovement* improvement)
{
    return improvement != nullptr ? dynamic_cast<CImprovement*>(improvement->GetGameObject()) : nullptr;
}

// The resource type's flag, 0 for a name no type has.
int32_t IsGlobalCityResource(const char* name)
{
    const CResourceType* type = PeekCityResourceType(name);
    return type != nullptr ? type->IsGlobal() : 0;
}
} // namespace

// The flag is read without the state lock, which keeps the common clean case cheap. The
// recalculation takes the lock itself and clears the flag.
void CCity::RecalculateResourcesIfDirty() const
{
    if (m_ResourcesDirty.load() == 0) {
        return;
    }
    // Cities are only ever made with new and held through non-const
    // pointers; the readers are const because the figures they read are
    // cached, and refreshing that cache is what happens here.
    const_cast<CCity*>(this)->CalculateResourcesPerTurn(0);
}

// Reads the stock as it stands, with no recalculation first, unlike the readers that go through
// ReadResourceRecord.
float CCity::GetStoredResourceOfType(const char* typeName) const
{
    CRecursiveLockGuard hold(m_StateLock);
    CityResourceData* record = FindResourceData(typeName);
    return record != nullptr ? record->GetStored() : 0.0f;
}

void CCity::AdjustStoredResource(const char* typeName, float amount)
{
    RecalculateResourcesIfDirty();
    CRecursiveLockGuard hold(m_StateLock);
    CityResourceData* record = FindResourceData(typeName);
    if (record == nullptr) {
        record = NewCityResourceData(typeName, 0.0f);
    }
    if (record != nullptr) {
        record->AdjustStored(amount);
    }
}

// Adds to the stock rather than replacing it: with 10 stored, a call with 5 asks for a change of
// +5. SetStoredResource is the call that replaces the figure. A name that FindCityResourceTypeName
// does not know is ignored.
void CCity::SetResourceValue(const char* name, float amount)
{
    if (FindCityResourceTypeName(name) != nullptr) {
        AdjustStoredResource(name, amount);
    }
}

void CCity::SetStoredResource(const char* typeName, float amount)
{
    CRecursiveLockGuard hold(m_StateLock);
    CityResourceData* record = FindResourceData(typeName);
    if (record != nullptr) {
        record->SetStored(amount);
    } else {
        AdjustStoredResource(typeName, amount);
    }
}

// Draws the amount from the records that bear the name, one after another, and returns what was
// really taken. With 4 stored, a request for 10 empties the record and returns 4, so callers must
// use the result and not assume the full amount.
float CCity::TakeStoredResource(const char* typeName, float amount)
{
    RecalculateResourcesIfDirty();
    // Written as a negated comparison so that a NaN amount is turned away along with zero and
    // negative ones.
    if (typeName == nullptr || !(amount > 0.0f)) {
        return 0.0f;
    }
    CRecursiveLockGuard hold(m_StateLock);
    float taken = 0.0f;
    for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
        if (amount <= 0.0f) {
            break;
        }
        if (!platform::EqualsNoCase(record->GetName(), typeName)) {
            continue;
        }
        const float stored = record->GetStored();
        // The part is the smaller of the request and the stock, and a stock below zero yields 0,
        // so taking can neither overdraw a record nor add to one already in debt.
        const float part = amount < stored ? amount : (stored > 0.0f ? stored : 0.0f);
        record->AdjustStored(-part);
        amount -= part;
        taken += part;
    }
    return taken;
}

// Shared path of the cap and usage multiplier readers: the caller names the getter as a member
// pointer, and a resource without a record reads as 0.
float CCity::ReadResourceRecord(const char* typeName, float (CityResourceData::*field)() const) const
{
    // Runs before the lock is taken, because the recalculation first visits the build queue, whose
    // own lock must not be taken inside the state lock.
    RecalculateResourcesIfDirty();
    CRecursiveLockGuard hold(m_StateLock);
    const CityResourceData* record = FindResourceData(typeName);
    return record != nullptr ? (record->*field)() : 0.0f;
}

float CCity::GetResourceCap(const char* name) const
{
    return ReadResourceRecord(name, &CityResourceData::GetCap);
}

void CCity::AdjustResourceCap(const char* typeName, float amount)
{
    CRecursiveLockGuard hold(m_StateLock);
    CityResourceData* record = FindResourceData(typeName);
    if (record != nullptr) {
        record->AdjustCap(amount);
        return;
    }
    // A new record gets its cap set to the amount instead of moved by it, so whatever cap a fresh
    // record starts with does not count.
    record = NewCityResourceData(typeName, 0.0f);
    if (record != nullptr) {
        record->SetCap(amount);
    }
}

void CCity::SetResourceCapsDisabled(int32_t disabled)
{
    {
        CRecursiveLockGuard hold(m_StateLock);
        for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
            record->SetUnlimited(disabled);
        }
    }
    // The owner is told after the inner block has let go of the state lock. Only lifting the caps
    // refreshes the build list and the owner's totals; putting them back does not.
    CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    if (disabled != 0 && owner != nullptr) {
        owner->RefreshCityBuildList(this);
        owner->MarkResourcesDirty(1);
    }
}

float CCity::GetResourceUsageMultiplier(const char* name) const
{
    return ReadResourceRecord(name, &CityResourceData::GetUsageMultiplier);
}

// The names given here are what NotifyValueChanged matches to find the records a value touches,
// and what CalculateResourcesPerTurn uses to order its pending records. A dependency left out
// means the record is not marked when that value changes.
void CCity::AddPropertiesAffectingResource(const char* name, const std::vector<std::string>& names, int32_t remove)
{
    CRecursiveLockGuard hold(m_StateLock);
    CityResourceData* record = FindResourceData(name);
    if (record == nullptr) {
        record = NewCityResourceData(name, 0.0f);
    }
    if (record == nullptr) {
        DebugMessage("CCity:AddPropertiesAffectingResource - %s couldn't create a new instance of CityResourceData for %s.",
                   m_Name.c_str(), name != nullptr ? name : "");
        return;
    }
    for (const std::string& affecting : names) {
        if (remove != 0) {
            record->RemoveAffectingName(affecting.c_str());
        } else {
            record->AddAffectingName(affecting.c_str());
        }
    }
}

void CCity::NotifyValueChanged(const char* name)
{
    if (!HasValue(name)) {
        return;
    }
    bool global = false;
    {
        CRecursiveLockGuard hold(m_StateLock);
        for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
            if (record->IsAffectedBy(name) == 0) {
                continue;
            }
            // Both marks are set under the state lock. CalculateResourcesPerTurn holds that lock
            // for its whole gathering, so a change from another thread waits for it to finish and
            // then leaves the flag set for the next pass.
            record->SetRecalcPending(1);
            m_ResourcesDirty = 1;
            global = global || IsGlobalCityResource(record->GetName().c_str()) != 0;
        }
    }
    CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    if (global && owner != nullptr) {
        owner->MarkResourcesDirty(1);
    }
}

// Marks one record for recalculation, making it if needed, then passes the change on to the owner
// and to the starving flag. The name is copied out so that this later work can run without the
// state lock.
void CCity::MarkResourceDirty(const char* name)
{
    std::string recordName;
    {
        CRecursiveLockGuard hold(m_StateLock);
        CityResourceData* record = FindResourceData(name);
        if (record == nullptr) {
            record = NewCityResourceData(name, 0.0f);
        }
        if (record == nullptr) {
            DebugMessage("CCity:CalculateResourcesPerTurn - %s couldn't create a new instance of CityResourceData for %s.",
                       m_Name.c_str(), name != nullptr ? name : "");
            return;
        }
        record->SetRecalcPending(1);
        m_ResourcesDirty = 1;
        recordName = record->GetName();
    }
    const CResourceType* type = PeekCityResourceType(recordName.c_str());
    CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    // A local resource also dirties the owner's totals when it feeds a global one, since those
    // totals then rest on it indirectly.
    if (owner != nullptr && type != nullptr && (type->IsGlobal() != 0 || FeedsGlobalResourceEffect(type))) {
        owner->MarkResourcesDirty(1);
    }
    // Compares the record's own name, not the caller's spelling. The record is already marked
    // pending, so the value read for the starving test is asked for after the change.
    if (recordName == "Food") {
        UpdateStarving();
    }
}

void CCity::UpdateStarving()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    const float needed = defs != nullptr ? defs->FoodReqPerCityPopulation : 1.0f;
    // The comparison is strict: with a requirement of 1, a Food value of 1 is enough and 0.5 is
    // starving. The value is read before the state lock is taken.
    const int32_t starving = GetResourceValue("Food", nullptr) < needed ? 1 : 0;
    CRecursiveLockGuard hold(m_StateLock);
    m_IsStarving = starving;
}

int32_t CCity::CountImprovementsWithModifier(const char* modType, const char* attribute) const
{
    GameModifierHelpers::CModifierSatisfiesCriteria criteria;
    criteria.AddModType(modType);
    criteria.AddAttribute(attribute);
    CRecursiveLockGuard hold(m_ImprovementLock);
    int32_t count = 0;
    for (CImprovement* entry : m_Improvements) {
        const CImprovement* improvement = CityResourcesImprovementOf(entry);
        if (improvement == nullptr) {
            continue;
        }
        std::vector<COrvaneGameModifier*> modifiers;
        improvement->CollectTypeModifiers(&modifiers);
        bool carries = false;
        for (COrvaneGameModifier* modifier : modifiers) {
            // Once a match is found the test is skipped, but the loop goes on because each
            // collected modifier holds a reference to release. An improvement with two matching
            // modifiers still counts once.
            carries = carries || criteria.Test(modifier);
            modifier->Release();
        }
        count += carries ? 1 : 0;
    }
    return count;
}

// Adds one modifier, scaled by the factor, to the record its attribute names. It takes no lock
// itself, so the caller must hold the state lock, as CalculateResourcesPerTurn does.
void CCity::ApplyResourceModifier(const COrvaneGameModifier& modifier, float factor, int32_t forced)
{
    const char* attribute = modifier.Attribute.c_str();
    CityResourceData* record = FindResourceData(attribute);
    if (record == nullptr) {
        record = NewCityResourceData(attribute, 0.0f);
        if (record == nullptr) {
            DebugMessage("CCity:CalculateResourcesPerTurn - %s couldn't create a new instance of CityResourceData for %s.",
                       m_Name.c_str(), attribute);
            return;
        }
        // The reset of pending records is already past when this runs, so a record made now must
        // be marked here or the test below would skip it and the later improvement pass would
        // leave it out.
        record->SetRecalcPending(1);
    }
    // A record that is not pending kept its totals from an earlier pass; adding the modifier again
    // would count it twice.
    if (record->IsRecalcPending() == 0 && forced == 0) {
        return;
    }
    if (platform::EqualsNoCase(modifier.ModType, "Resource")) {
        float amount = modifier.Value;
        if (platform::EqualsNoCase(modifier.StrVal, "ImprovementResourceBooster")) {
            // The booster pays per matching improvement: a value of 2 with three such improvements
            // gives 6 before the factor. Only built improvements in m_Improvements count, not
            // queued ones.
            amount *= float(CountImprovementsWithModifier("Resource", attribute));
        }
        amount *= factor;
        // The sign after scaling decides the side. Costs go to upkeep still negative, apart from
        // the base.
        if (amount >= 0.0f) {
            record->AddToBase(amount);
        } else {
            record->AddToUpkeep(amount);
        }
    } else if (platform::EqualsNoCase(modifier.ModType, "ResourceMultiplier")) {
        // Multipliers are gathered as differences from 1, so they add up instead of compounding:
        // two modifiers of 1.5 give 0.5 + 0.5 = 1.0. The factor scales only the difference, so 1.5
        // with a factor of 1.2 adds 0.6.
        record->AddToMultiplier((modifier.Value - 1.0f) * factor);
    } else if (platform::EqualsNoCase(modifier.ModType, "UsageMultiplier")) {
        record->AddToUsageMultiplier((modifier.Value - 1.0f) * factor);
    } else if (platform::EqualsNoCase(modifier.ModType, "ResourceStorage")) {
        record->AdjustCap(modifier.Value * factor);
    }
}

// Rebuilds the pending records, or all of them when forced: it zeroes them, then adds units, the
// city's own modifiers and improvements in turn, and finally clears the pending marks.
void CCity::CalculateResourcesPerTurn(int32_t forced)
{
    // Taken before the state and improvement locks: the queue's own lock is
    // never held inside them (a change of the queue notifies the city under
    // the queue's lock, which then takes the state lock).
    std::vector<CImprovement*> queued;
    if (m_BuildingManager != nullptr) {
        m_BuildingManager->CollectQueuedImprovements(queued);
    }
    // A screen showing the city is told once the records are whole and the
    // lock is let go (declared before the guard, so it runs after it).
    struct SNotifyRecalculated
    {
        const CCity* city;
        ~SNotifyRecalculated() { GetGamePresentation().NotifyCityDetailsChanged(city); }
    } notifyRecalculated{this};
    // The whole gathering holds the state lock: readers on other threads
    // come through the same entry and must not see half-filled records.
    CRecursiveLockGuard hold(m_StateLock);
    // Cleared before the work starts, so a reader that comes back in on this thread does not start
    // a second recalculation. Readers on other threads that find it clear still wait at the state
    // lock for whole records.
    m_ResourcesDirty = 0;
    // Smart pointers keep the improvements alive after the improvement lock is let go, as the
    // yields are read much later.
    std::vector<SmartPtr<CImprovement>> snapshot;
    {
        CRecursiveLockGuard improvements(m_ImprovementLock);
        for (CImprovement* entry : m_Improvements) {
            if (CImprovement* improvement = CityResourcesImprovementOf(entry)) {
                snapshot.emplace_back(improvement);
            }
        }
        // Improvements under construction cost their per-turn construction
        // resources while they wait in the queue.
        for (CImprovement* entry : queued) {
            if (CImprovement* improvement = CityResourcesImprovementOf(entry)) {
                snapshot.emplace_back(improvement);
            }
            // The collected queue entries arrive with a reference that is given back here, whether
            // or not the entry was an improvement. It must follow the snapshot, which takes its
            // own reference first.
            entry->Release();
        }
        if (CImprovement* hub = CityResourcesImprovementOf(m_Hub)) {
            snapshot.emplace_back(hub);
        }
    }

    for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
        if (forced != 0) {
            record->SetRecalcPending(1);
        }
        // Records that are not pending keep their totals, and the later steps must add nothing to
        // them.
        if (record->IsRecalcPending() != 0) {
            record->SetBaseAndMultiplier(0.0f, 0.0f);
        }
    }

    // Stationed units: their resource modifiers, but not those of a global
    // resource, which the unit pays to its owner itself.
    const int32_t grouped = m_Hub != nullptr ? m_Hub->GetGroupedCount() : 0;
    for (int32_t i = 0; i < grouped; ++i) {
        const CUnit* unit = AsCityUnit(m_Hub->GetGroupedObject(i));
        if (unit == nullptr) {
            continue;
        }
        std::vector<COrvaneGameModifier*> modifiers;
        unit->GetTypeAndAbilityModifiers(modifiers);
        std::vector<const COrvaneGameModifier*> ordered;
        for (const COrvaneGameModifier* modifier : modifiers) {
            if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, "Resource") &&
                IsGlobalCityResource(modifier->Attribute.c_str()) == 0) {
                ordered.push_back(modifier);
            }
        }
        // Only the flat "Resource" kind is filtered by global type above; these three kinds apply
        // to global resources too. They follow the flat amounts, one kind at a time.
        for (const char* kind : {"ResourceMultiplier", "UsageMultiplier", "ResourceStorage"}) {
            for (const COrvaneGameModifier* modifier : modifiers) {
                if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, kind)) {
                    ordered.push_back(modifier);
                }
            }
        }
        for (const COrvaneGameModifier* modifier : ordered) {
            ApplyResourceModifier(*modifier, 1.0f, forced);
        }
        // The ordered list only borrows these pointers, so the references are released after it
        // has been applied.
        for (COrvaneGameModifier* modifier : modifiers) {
            if (modifier != nullptr) {
                modifier->Release();
            }
        }
    }

    // The city's own modifiers; a trophy counts by the owner's trophy ability.
    {
        const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
        CRecursiveLockGuard modifiers(m_ModifierLock);
        for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
            const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
            if (modifier == nullptr || !IsCityResourceModType(modifier->ModType)) {
                continue;
            }
            // The ability value is a percentage on top of the full amount: 25 gives (25 + 100) /
            // 100 = 1.25, and 0 leaves the modifier unchanged. Without an owner the factor stays
            // 1.
            float factor = 1.0f;
            if (instance->GetSourceType() == RESOURCES_TROPHY_SOURCE_TYPE && instance->GetSourceName() == "Trophy" &&
                owner != nullptr) {
                const std::string ability = "A_Trophy_" + modifier->Attribute;
                factor = (owner->GetAbilityValue(ability.c_str()) + 100.0f) / 100.0f;
            }
            ApplyResourceModifier(*modifier, factor, forced);
        }
    }

    // Pending records in dependency order: each goes before the first
    // ordered record that its change affects.
    std::vector<CityResourceData*> order;
    for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
        if (record->IsRecalcPending() == 0) {
            continue;
        }
        auto position = order.begin();
        // If the order holds A and B and the new record affects B, it goes in between: A, new, B.
        // A record that affects none of those placed so far goes to the end.
        while (position != order.end() && (*position)->IsAffectedBy(record->GetName().c_str()) == 0) {
            ++position;
        }
        order.insert(position, record.get());
    }
    for (CityResourceData* record : order) {
        const char* name = record->GetName().c_str();
        for (const SmartPtr<CImprovement>& improvement : snapshot) {
            if (improvement->IsDestroyed()) {
                continue;
            }
            const float yield = improvement->GetResourceYield(name, 0);
            if (yield > 0.0f) {
                record->AddToBase(yield);
            } else {
                record->AddToUpkeep(yield);
            }
            // These totals are added as they come, without taking 1 off as ApplyResourceModifier
            // does, so 0 here means no effect.
            const float multiplier = improvement->GetResourceMultiplierTotal(name);
            if (multiplier != 0.0f) {
                record->AddToMultiplier(multiplier);
            }
            const float usage = improvement->GetUsageMultiplierTotal(name);
            if (usage != 0.0f) {
                record->AddToUsageMultiplier(usage);
            }
            const float storage = improvement->GetResourceStorageBonus(name);
            if (storage != 0.0f) {
                record->AdjustCap(storage);
            }
        }
    }

    bool sharedPending = false;
    for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
        // The shared test must read the pending mark before it is cleared below. Attach takes over
        // the reference that FindResourceType returns.
        if (record->IsRecalcPending() != 0) {
            SmartPtr<CResourceType> type;
            type.Attach(FindResourceType(record->GetName().c_str()));
            sharedPending = sharedPending || (type && type->IsShared() != 0);
        }
        record->SetRecalcPending(0);
    }
    // A shared resource travels along the routes: one whose partner lost its
    // hub carries nothing any more and goes.
    if (sharedPending) {
        // Runs after the marks are cleared, so any record that dropping a route marks again stays
        // pending for the next pass.
        DropRoutesToGoneCities();
    }
}

// Works in two steps: first all values are read into a map, then they are paid. Paying while
// reading could let one payment change a value that is read after it.
void CCity::ApplyTurnResources()
{
    RecalculateResourcesIfDirty();
    std::map<std::string, float> values;
    {
        CRecursiveLockGuard hold(m_ResourceLock);
        std::vector<std::string> names;
        {
            // The names are copied so that the state lock is let go before GetResourceValue is
            // called for each of them.
            CRecursiveLockGuard state(m_StateLock);
            for (const std::unique_ptr<CityResourceData>& record : m_ResourceData) {
                names.push_back(record->GetName());
            }
        }
        for (const std::string& name : names) {
            values[name] = GetResourceValue(name.c_str(), nullptr);
        }
    }
    // A resource without a record yet that the city produces this turn
    // gets one, so its value is paid too.
    const int32_t typeCount = GetResourceTypeCount();
    for (int32_t i = 0; i < typeCount; ++i) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(i));
        if (type.Get() == nullptr) {
            continue;
        }
        const std::string name = type->GetInternalName();
        if (name == "Population" || values.count(name) != 0) {
            continue;
        }
        const float value = GetResourceValue(name.c_str(), nullptr);
        // A type with a value of zero gets no record, so the city does not gather empty ones for
        // resources it has nothing to do with.
        if (value != 0.0f && NewCityResourceData(name.c_str(), 0.0f) != nullptr) {
            values[name] = value;
        }
    }

    CRecursiveLockGuard hold(m_ResourceLock);
    CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    CWorld* world = GetWorld();
    for (const auto& [name, amount] : values) {
        const CResourceType* type = PeekCityResourceType(name.c_str());
        if (type == nullptr || name == "Population") {
            continue;
        }
        if (type->IsGlobal() != 0) {
            if (owner != nullptr && owner->IsMinorFaction() != 0) {
                if (world != nullptr) {
                    // The world's named values take whole numbers, and the cast cuts toward zero:
                    // 3.7 adds 3 and -3.7 adds -3.
                    world->AddToNamedValue(name.c_str(), int32_t(amount));
                }
            } else if (m_IsUnderSiege == 0) {
                if (owner != nullptr) {
                    owner->AdjustResource(name.c_str(), amount, 0, 0.0f, 0);
                }
            } else {
                // A besieged city cannot send its treasure home: it keeps it.
                AdjustStoredResource(name.c_str(), amount);
            }
        } else if (type->IsStored() != 0) {
            AdjustStoredResource(name.c_str(), amount);
        }
    }
}

void CCity::AddToTroopReserve(uint32_t troops)
{
    m_TroopReserve += troops;
}

void CCity::TakeFromTroopReserve(uint32_t troops)
{
    // The reserve is unsigned, so a plain subtraction would wrap to a huge number. Taking 8 from 5
    // leaves 0.
    m_TroopReserve = troops < m_TroopReserve ? m_TroopReserve - troops : 0;
}
