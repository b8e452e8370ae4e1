/*
 * Gives a caravan its rules as a unit, its save record and its answers about its route. Cities are
 * held only by id and looked up afresh through FindCity, so one that has vanished shows up as null
 * instead of a stale pointer. FindCity returns a reference, which the methods here either attach
 * to a SmartPtr or pass on to their own caller. Load and Save must keep the same field order, with
 * the unit's record first.
 */
#include "game/Objects/Caravan.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

namespace
{
// A table entry: a name (at least its length word) and a float.
constexpr size_t TABLE_ENTRY_BYTES = 8;
} // namespace

CCaravan::CCaravan(CUnitType* unitType, CUnitGroupingType* groupingType, CUnitFormation* formation)
    : CUnit(unitType, groupingType, formation)
{
    // The unit's own path-step costs are installed by the unit's path rules
    // for every kind of unit alike.
}

CCaravan::~CCaravan() = default;

int CCaravan::ShouldHaltAutomatedOrder()
{
    return IsTradeRouteInterrupted();
}

int CCaravan::CountsCityOnTile(const CCity* city)
{
    return city != nullptr ? 1 : 0;
}

int32_t CCaravan::CanEnterCity(CCity* city)
{
    if (city == nullptr) {
        return 0;
    }
    // An own city is accepted before the world is asked for; for a foreign one, a missing world or
    // an unknown owner means no entry.
    if (city->GetOwnerPlayerId() == GetOwner()) {
        return 1;
    }
    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    return owner != nullptr && !owner->IsAtWarWith(city->GetOwnerPlayerId()) ? 1 : 0;
}

bool CCaravan::CanPerformAction(int32_t action, int32_t command, int32_t army) const
{
    // Fortifying is refused before the unit's own rules are asked, so they cannot allow it again.
    return action != ACTION_FORTIFY && CUnit::CanPerformAction(action, command, army);
}

// This and the handlers below return 0 without calling the unit's version, so whatever the unit
// would do at such a meeting does not happen for a caravan.
int CCaravan::OnMeetGoodieHut(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CCaravan::OnMeetDungeon(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CCaravan::OnMeetQuestLocation(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CCaravan::OnMeetUnit(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CCaravan::OnMeetImprovement(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CCaravan::OnMeetHarbor(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CCaravan::InteractWithGroupObject(CBasicGameObject* /*other*/, const SVector3& /*position*/, int32_t /*code*/)
{
    return 0;
}

int CCaravan::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CUnit::Load(archive) == 0) {
        return 0;
    }
    // Everything is read into locals first and moved into the members only when the whole record
    // is good. A failure here leaves the caravan's fields alone, though the unit's part has
    // already been loaded.
    const int32_t homeCityId = archive->ReadInt32();
    const int32_t tradeCityId = archive->ReadInt32();
    const int32_t targetCityId = archive->ReadInt32();
    ResourceTable tableA;
    ResourceTable tableB;
    ResourceTable traded;
    if (archive->HasError() || ReadTable(*archive, tableA) == 0 || ReadTable(*archive, tableB) == 0 ||
        ReadTable(*archive, traded) == 0) {
        EchoDebugMessage("ERROR: CCaravan::Load: record of caravan '%s' unreadable, caravan not loaded",
                         GetName().c_str());
        return 0;
    }
    m_HomeCityId = homeCityId;
    m_TradeCityId = tradeCityId;
    m_TargetCityId = targetCityId;
    // Swapping hands over the finished tables without copying; the old contents go away with the
    // locals.
    m_ResourceTableA.swap(tableA);
    m_ResourceTableB.swap(tableB);
    m_TradedResources.swap(traded);
    // The caravan's record does not hold these actions, so they are added again after each load.
    for (int32_t action : ROUTE_ACTIONS) {
        AddAvailableAction(action);
    }
    return 1;
}

int CCaravan::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (CUnit::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_HomeCityId);
    archive->WriteInt32(m_TradeCityId);
    archive->WriteInt32(m_TargetCityId);
    WriteTable(*archive, m_ResourceTableA);
    WriteTable(*archive, m_ResourceTableB);
    WriteTable(*archive, m_TradedResources);
    return archive->HasError() ? 0 : 1;
}

CCity* CCaravan::GetTargetCity() const
{
    // The reference from FindCity passes to the caller, who must release it.
    return FindCity(m_TargetCityId);
}

float CCaravan::GetTradeMultiplier(const char* resourceName) const
{
    SmartPtr<CCity> home;
    home.Attach(FindCity(m_HomeCityId));
    if (!home) {
        return 1.0f;
    }
    SmartPtr<CCity> partner;
    partner.Attach(FindCity(m_TradeCityId));
    // Only the home city is checked; a missing partner is passed on as null for the home city to
    // deal with.
    return home->GetTradeMultiplierWith(partner.Get(), resourceName);
}

int32_t CCaravan::IsTradeRouteInterrupted() const
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    SmartPtr<CCity> home;
    home.Attach(FindCity(m_HomeCityId));
    SmartPtr<CCity> partner;
    partner.Attach(FindCity(m_TradeCityId));
    // Both cities must be known to exist before their owners are looked up below.
    if (!home || !partner || home->IsUnderSiege() || partner->IsUnderSiege()) {
        return 1;
    }
    const CPlayer* homeOwner = world->GetPlayer(home->GetOwnerPlayerId());
    const CPlayer* partnerOwner = world->GetPlayer(partner->GetOwnerPlayerId());
    if (homeOwner == nullptr || partnerOwner == nullptr) {
        return 1;
    }
    return homeOwner->IsAtWarWith(partner->GetOwnerPlayerId()) ? 1 : 0;
}

CCity* CCaravan::FindCity(int32_t cityId)
{
    CWorld* world = GetWorld();
    // The id of "no city" is never looked up, so an unset id and a vanished city both give null.
    return world != nullptr && cityId != NO_CITY ? world->GetCityByID(cityId) : nullptr;
}

float CCaravan::GetTradedAmount(const char* resourceName) const
{
    if (resourceName == nullptr) {
        return 0.0f;
    }
    // Looks the name up with find, so that asking for an unknown resource adds no entry.
    auto found = m_TradedResources.find(resourceName);
    return found != m_TradedResources.end() ? found->second : 0.0f;
}

void CCaravan::CollectTradedResourceNames(std::set<std::string>& names) const
{
    for (const auto& entry : m_TradedResources) {
        names.insert(entry.first);
    }
}

void CCaravan::SetTradedAmount(const char* resourceName, float amount)
{
    if (resourceName == nullptr || resourceName[0] == '\0') {
        return;
    }
    // Replaces an earlier amount instead of adding to it. An amount of 0 is stored too, so its
    // name still turns up in CollectTradedResourceNames.
    m_TradedResources[resourceName] = amount;
}

void CCaravan::WriteTable(CSaveArchive& archive, const ResourceTable& table)
{
    // The count comes first, then a name and an amount per entry, sorted by name as the map keeps
    // them. ReadTable expects exactly this layout.
    archive.WriteInt32(int32_t(table.size()));
    for (const auto& entry : table) {
        archive.WriteString(entry.first);
        archive.WriteFloat(entry.second);
    }
}

int CCaravan::ReadTable(CSaveArchive& archive, ResourceTable& table)
{
    table.clear();
    // The smallest entry size ties the count to the bytes that remain: eleven entries need at
    // least 88 bytes, so 80 cannot hold them.
    const uint32_t count = archive.ReadCount(TABLE_ENTRY_BYTES);
    for (uint32_t index = 0; index < count && !archive.HasError(); ++index) {
        std::string name;
        archive.ReadString(name);
        const float amount = archive.ReadFloat();
        // If a name occurs twice, the later amount wins. After a read error the table may hold a
        // broken entry, so callers must drop it when the result is 0.
        table[name] = amount;
    }
    return archive.HasError() ? 0 : 1;
}
