/*
 * Carries one queued unit from its making, through payment and turns of production, to a saved
 * record and back. The constructor that takes a type makes the placeholder, draws reserve troops
 * and prices the unit; callers then report payments with RecordPaid and turns with AddProgress,
 * and IsTrainingDone compares both counters with their targets. The cost table owns a reference on
 * each resource type and the payment list borrows from those keys, so the two are cleared
 * together. Load reads in exactly the order Save writes, with the unit's own record in the middle.
 */
#include "game/City/UnitInTraining.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

namespace
{
constexpr const char* TRAINING_PLACEHOLDER_NAME = "UnitInTraining";
// More cost lines than any design has: a larger count is a corrupt record.
constexpr uint32_t MAX_TRAINING_COST_ENTRIES = 256;

int32_t MinTrainingTurns()
{
    // Without loaded definitions the rule struct's own default applies, so the completion test
    // still has a minimum.
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->MinTurnsToConstructOrTrain : SOrvaneRuleValues{}.MinTurnsToConstructOrTrain;
}

// The placeholder unit with a reference for the caller, or null.
CUnit* CreatePlaceholderUnit(CUnitType* unitType, CUnitGroupingType* grouping)
{
    CMobileGameObject* object = CreateUnitObject(-1, TRAINING_PLACEHOLDER_NAME, unitType, grouping, nullptr, 1);
    CUnit* unit = dynamic_cast<CUnit*>(object);
    // The factory answers a base class pointer. An object that is not a CUnit gives its reference
    // back here, so callers see a unit or null and have nothing else to free.
    if (unit == nullptr && object != nullptr) {
        object->Release();
    }
    return unit;
}

int RefuseEntryRecord(CSaveArchive* archive, const char* what)
{
    // The error goes on the archive as well as into the result, so a reader that looks only at the
    // archive also sees the refusal.
    DebugError("ERROR: a unit in training could not be read (%s); the save is refused", what);
    archive->SetError(what);
    return 0;
}
} // namespace

CUnitInTraining::CUnitInTraining(CCity* city) : m_City(city) {}

CUnitInTraining::CUnitInTraining(CUnitType* unitType, CCity* city, CUnitGroupingType* grouping) : m_City(city)
{
    // An entry left without a unit stays valid: its queries answer their fallbacks and its cost
    // table is empty.
    if (unitType == nullptr) {
        return;
    }
    m_Unit = CreatePlaceholderUnit(unitType, grouping);
    if (m_Unit == nullptr) {
        return;
    }
    const int32_t troops = grouping != nullptr ? grouping->GetTroopCount() : m_Unit->GetTroopCount();
    if (city != nullptr) {
        m_Unit->SetOwner(city->GetOwnerPlayerId());
        const uint32_t reserve = city->GetTroopReserve();
        // The sign of troops is tested before the cast, because a negative count would turn into a
        // huge unsigned one and drain the whole reserve. With a reserve of 5 and 8 troops, 5 are
        // drawn and remembered; with a reserve of 20, 8 are.
        if (reserve != 0 && troops > 0) {
            m_TroopsFromReserve = int32_t(std::min(reserve, uint32_t(troops)));
            city->TakeFromTroopReserve(uint32_t(m_TroopsFromReserve));
        }
    }
    FillCosts();
}

CUnitInTraining* CUnitInTraining::CreatePreview(CUnitType* unitType, CCity* city, CUnitGroupingType* grouping)
{
    if (unitType == nullptr) {
        return nullptr;
    }
    // A unit made to be shown: its making draws for the rules, which leave
    // a recorded game's numbers alone (RandomHelpers.h).
    std::optional<platform::CCrtRandStateScope> gameStream;
    // The optional keeps the scope alive until the function returns, on each return path; a plain
    // local inside the if would end at its closing brace, before the unit is made.
    if (AreEyeDrawsApart()) {
        gameStream.emplace();
    }
    CMobileGameObject* object = CreateUnlistedUnitObject(TRAINING_PLACEHOLDER_NAME, unitType, grouping);
    CUnit* unit = dynamic_cast<CUnit*>(object);
    if (unit == nullptr) {
        if (object != nullptr) {
            object->Release();
        }
        return nullptr;
    }
    // The constructor without a type is used on purpose: the other one would make a listed unit
    // and draw on the reserve. The fields are therefore filled by hand below.
    auto* entry = new (std::nothrow) CUnitInTraining(city);
    if (entry == nullptr) {
        // No entry exists to own the unit yet, so its reference is dropped here.
        unit->Release();
        return nullptr;
    }
    entry->AddRef();
    entry->m_IsPreview = true;
    entry->m_Unit = unit;
    if (city != nullptr) {
        // The mobile object's owner alone: the unit's own SetOwner would
        // list the unit's resources with the owner, and a preview changes
        // no player.
        unit->CMobileGameObject::SetOwner(city->GetOwnerPlayerId());
        unit->RecalculateResourceProduction();
    }
    entry->FillCosts();
    return entry;
}

CUnitInTraining::~CUnitInTraining()
{
    // The unit is released but not destroyed. A caller that wants it destroyed calls ReleaseAll(1)
    // first; this call then finds nothing left to release.
    ReleaseAll(0);
}

// Drawn reserve troops are not returned here, and m_TroopsFromReserve and m_Progress keep their
// values. After this call the entry has no city either, so whatever needs the city must be done
// before it.
void CUnitInTraining::ReleaseAll(int32_t destroyUnit)
{
    if (m_Unit != nullptr) {
        // A preview's unit was never in the world: its release frees it.
        if (destroyUnit != 0 && !m_IsPreview) {
            // Destroy runs while the entry still holds its reference, so the pointer stays valid
            // until the Release that follows.
            m_Unit->Destroy(1, 1);
        }
        m_Unit->Release();
        m_Unit = nullptr;
    }
    m_City = nullptr;
    ReleaseCosts();
    m_TurnsSpent = 0;
}

void CUnitInTraining::FillCosts()
{
    // FillCostsFromUnit adds to what the table already holds, so a second fill without this
    // clearing would count the old amounts again. It also drops the payment record, so costs must
    // be filled before payments are recorded.
    ReleaseCosts();
    FillCostsFromUnit(m_Costs, m_Unit, m_City);
    if (m_Unit != nullptr && m_Unit->GetUnitType() != nullptr) {
        m_Unit->SetName(m_Unit->GetUnitType()->GetDisplayName());
    }
}

void CUnitInTraining::ReleaseCosts()
{
    // Payments go first because their type pointers rest on the references held by the cost
    // table's keys.
    m_Paid.clear();
    m_HasPaidRecord = false;
    ReleaseTrainingCosts(m_Costs);
}

CUnitType* CUnitInTraining::GetUnitType() const
{
    CUnitType* type = m_Unit != nullptr ? m_Unit->GetUnitType() : nullptr;
    if (type != nullptr) {
        type->AddRef();
    }
    return type;
}

int32_t CUnitInTraining::IsCaravan() const
{
    const CUnitType* type = m_Unit != nullptr ? m_Unit->GetUnitType() : nullptr;
    return type != nullptr ? type->IsCaravan() : 0;
}

int32_t CUnitInTraining::IsLimitedType() const
{
    const CUnitType* type = m_Unit != nullptr ? m_Unit->GetUnitType() : nullptr;
    return type != nullptr ? type->IsLimitedUnitType() : 0;
}

std::string CUnitInTraining::GetUnitTypeInternalName() const
{
    const CUnitType* type = m_Unit != nullptr ? m_Unit->GetUnitType() : nullptr;
    return type != nullptr ? std::string(type->GetInternalName()) : std::string();
}

int32_t CUnitInTraining::IsPioneer() const
{
    return m_Unit != nullptr ? m_Unit->IsPioneer() : 0;
}

std::string CUnitInTraining::GetUnitName() const
{
    return m_Unit != nullptr ? m_Unit->GetName() : std::string();
}

int32_t CUnitInTraining::GetOwnerIndex() const
{
    return m_Unit != nullptr ? m_Unit->GetOwner() : -1;
}

uint32_t CUnitInTraining::GetCaravanTroopCount() const
{
    // A nonzero IsCaravan already proves that m_Unit is set, so it is used without a test.
    return IsCaravan() != 0 ? uint32_t(m_Unit->GetTroopCount()) : 0u;
}

int32_t CUnitInTraining::CanQueueCaravan(const CCity* city) const
{
    if (city == nullptr || GetWorld() == nullptr || city->GetOwnerPlayer() == nullptr) {
        return 0;
    }
    return IsCaravan() != 0 && city->CanSupportCaravans(1) ? 1 : 0;
}

float CUnitInTraining::GetCostOf(const CResourceType* resourceType) const
{
    // Types are matched by address. The cast only fits the map's key type; the lookup changes
    // nothing.
    const auto found = m_Costs.find(const_cast<CResourceType*>(resourceType));
    return found != m_Costs.end() ? found->second : 0.0f;
}

float CUnitInTraining::GetCostOfResourceNamed(const char* name) const
{
    if (name == nullptr) {
        return 0.0f;
    }
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(name));
    return type.Get() != nullptr ? GetCostOf(type.Get()) : 0.0f;
}

int32_t CUnitInTraining::CanAffordCost(CResourceType* resourceType, const CCity* city) const
{
    // A resource outside the table is asked about with an amount of 0, not refused here.
    return CanAffordResource(resourceType, GetCostOf(resourceType), city);
}

void CUnitInTraining::GetCostResourceTypes(std::vector<CResourceType*>& out) const
{
    for (const auto& entry : m_Costs) {
        entry.first->AddRef();
        out.push_back(entry.first);
    }
}

float CUnitInTraining::GetTotalCost() const
{
    // Priced anew at each call, so a change in the city's multipliers or the campaign's percentage
    // moves the target while m_Progress stays as it was.
    return m_Unit != nullptr ? GetUnitTrainingCost(m_Unit, m_City) : 1.0f;
}

int32_t CUnitInTraining::IsTrainingDone() const
{
    // Both conditions must hold. With a total of 12 and a minimum of 3 turns, a progress of 14
    // after 2 turns is not done; the third AddProgress call completes it, even with an amount of
    // 0.
    return m_Progress >= GetTotalCost() && m_TurnsSpent >= MinTrainingTurns() ? 1 : 0;
}

int32_t CUnitInTraining::GetTurnsUntilTrained(CCity* city) const
{
    // A city without a building manager also answers -1, so callers must not take the result for a
    // turn count unchecked.
    if (city == nullptr || city->GetBuildingManager() == nullptr) {
        return -1;
    }
    return city->GetBuildingManager()->GetTurnsToTrain(const_cast<CUnitInTraining*>(this), 1);
}

int32_t CUnitInTraining::GetOwnTurnsToTrain(CCity* city) const
{
    if (city == nullptr || city->GetBuildingManager() == nullptr) {
        return -1;
    }
    return city->GetBuildingManager()->GetTurnsToTrain(const_cast<CUnitInTraining*>(this), 0);
}

void CUnitInTraining::AddProgress(float amount)
{
    // The turn counts whatever the amount is, while SetProgress leaves the turn count alone.
    m_TurnsSpent += 1;
    m_Progress += amount;
}

void CUnitInTraining::RecordPaid(CResourceType* resourceType, float amount, int32_t fromCity)
{
    // Set before the early return, so that an entry whose payment is not listed still counts as
    // having a record.
    m_HasPaidRecord = true;
    // A type outside the cost table is not listed, since no key would hold the reference that the
    // payment borrows.
    if (resourceType == nullptr || m_Costs.count(resourceType) == 0) {
        return;
    }
    m_Paid.push_back({resourceType, amount, fromCity});
}

int32_t CUnitInTraining::CanTrainInCity(const CCity* city, std::string* messageOut) const
{
    // The queue's check fails quietly: the screens showed the reason before.
    if (m_Unit == nullptr || city == nullptr || m_Unit->GetUnitType() == nullptr) {
        return 0;
    }
    return CanTrainUnitObject(m_Unit, city, messageOut);
}

void CUnitInTraining::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    archive->WriteString(GetUnitTypeInternalName());
    // Load picks the grouping by this troop count, so it has to come before the unit's record.
    archive->WriteInt32(m_Unit != nullptr ? m_Unit->GetTroopCount() : 0);
    if (m_Unit != nullptr) {
        m_Unit->Save(archive);
    }
    archive->WriteInt32(int32_t(m_Costs.size()));
    for (const auto& [type, amount] : m_Costs) {
        // Types are written by name, because their addresses do not last from one run to the next.
        archive->WriteString(type->GetType());
        archive->WriteFloat(amount);
    }
    archive->WriteInt32(m_TroopsFromReserve);
    archive->WriteFloat(m_Progress);
    archive->WriteInt32(m_TurnsSpent);
    // Where each cost was paid from, for an exact refund.
    archive->WriteInt32(int32_t(m_Paid.size()));
    for (const SPaidCost& paid : m_Paid) {
        archive->WriteString(paid.type->GetType());
        archive->WriteFloat(paid.amount);
        archive->WriteInt32(paid.fromCity);
    }
}

// A refusal can come after the unit or some costs were replaced, so an entry that answered 0 is
// only partly filled.
int CUnitInTraining::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 1;
    }
    std::string typeName;
    archive->ReadString(typeName);
    const int32_t troops = archive->ReadInt32();
    if (archive->HasError()) {
        return RefuseEntryRecord(archive, "unit in training header");
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(typeName.c_str()));
    if (type.Get() == nullptr) {
        // The unit's own record follows and cannot be skipped without its
        // reader: an entry of a design that is gone fails the load.
        DebugError("ERROR: a unit in training names the unit design \"%s\", which does not exist", typeName.c_str());
        return RefuseEntryRecord(archive, "unit in training design");
    }
    SmartPtr<CUnitGroupingType> grouping;
    // A troop count that matches no grouping gives null, and the placeholder is then made without
    // one.
    grouping.Attach(FindUnitGroupingTypeByTroopCount(troops));
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
    m_Unit = CreatePlaceholderUnit(type.Get(), grouping.Get());
    // The order of the tests matters: the unit's record is read only into a unit that was made.
    if (m_Unit == nullptr || m_Unit->Load(archive) == 0 || archive->HasError()) {
        return RefuseEntryRecord(archive, "unit in training's unit");
    }
    // Clears the payments too, as those read below must refer to the new table's keys.
    ReleaseCosts();
    const uint32_t costCount = archive->ReadCount(8);
    if (archive->HasError() || costCount > MAX_TRAINING_COST_ENTRIES) {
        return RefuseEntryRecord(archive, "unit in training cost count");
    }
    for (uint32_t i = 0; i < costCount; ++i) {
        std::string name;
        archive->ReadString(name);
        const float amount = archive->ReadFloat();
        if (archive->HasError()) {
            return RefuseEntryRecord(archive, "unit in training cost");
        }
        SmartPtr<CResourceType> cost;
        cost.Attach(FindResourceType(name.c_str()));
        // Name and amount are already consumed, so a resource that no longer exists can be dropped
        // with the archive still in step, unlike a missing unit design.
        if (cost.Get() == nullptr) {
            continue;
        }
        auto found = m_Costs.find(cost.Get());
        // A new key takes its own reference, because the smart pointer gives its one back at the
        // end of this pass. A repeated name overwrites the amount without another reference, as
        // ReleaseCosts lets go of one per key.
        if (found == m_Costs.end()) {
            cost->AddRef();
            m_Costs.emplace(cost.Get(), amount);
        } else {
            found->second = amount;
        }
    }
    m_TroopsFromReserve = archive->ReadInt32();
    m_Progress = archive->ReadFloat();
    m_TurnsSpent = archive->ReadInt32();
    const uint32_t paidCount = archive->ReadCount(12);
    // A progress that is not a number would fail each comparison in IsTrainingDone and never
    // finish; an infinite one would count as enough at once.
    if (archive->HasError() || paidCount > MAX_TRAINING_COST_ENTRIES || m_TroopsFromReserve < 0 ||
        !std::isfinite(m_Progress)) {
        return RefuseEntryRecord(archive, "unit in training progress");
    }
    // Set even for a count of 0, which tells an entry that paid nothing from one without a record.
    m_HasPaidRecord = true;
    for (uint32_t i = 0; i < paidCount; ++i) {
        std::string name;
        archive->ReadString(name);
        const float amount = archive->ReadFloat();
        const int32_t fromCity = archive->ReadInt32();
        if (archive->HasError()) {
            return RefuseEntryRecord(archive, "unit in training payment");
        }
        SmartPtr<CResourceType> cost;
        cost.Attach(FindResourceType(name.c_str()));
        const auto found = cost.Get() != nullptr ? m_Costs.find(cost.Get()) : m_Costs.end();
        // The same rule as in RecordPaid: a payment is kept only if the table has its type.
        if (found != m_Costs.end()) {
            m_Paid.push_back({found->first, amount, fromCity != 0 ? 1 : 0});
        }
    }
    return 1;
}
