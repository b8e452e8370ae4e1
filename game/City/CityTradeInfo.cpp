/*
 * Carries one trade route from its making to its end. A new route gets its cities in the
 * constructor, while a loaded one has bare ids until ResolveAfterLoad turns them into cities and a
 * road. OnCaravanLost starts the respawn countdown, TickRespawn runs it down and posts the
 * request, and AssignCaravan records the unit that serves the route. GrowRoad and ClampRoadLevel
 * set the road's level, which GetRoadTileBonus and GetTradeMultiplier then read. The references on
 * the road and the trade city are given back in Clear, which the destructor calls.
 */
#include "game/City/CityTradeInfo.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/GridPoint.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Road.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cmath>

namespace
{
// The first save version with the respawn countdown in the record.
constexpr int32_t VERSION_ROUTE_RESPAWN_TURNS = 72;

// The rule values of the constants record, or the defaults without one.
const SOrvaneRuleValues& TradeRuleValues()
{
    // The defaults are static because the function returns a reference, which has to outlive the
    // call when there is no constants record.
    static const SOrvaneRuleValues defaults;
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? static_cast<const SOrvaneRuleValues&>(*defs) : defaults;
}

// Null without a world, a city or an owner. Callers then fall back to values without abilities
// instead of giving up, except in RespawnCaravan, where the trader lookup gets the null owner.
CPlayer* TradeCityOwner(const CCity* city)
{
    CWorld* world = GetWorld();
    return world != nullptr && city != nullptr ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
}

// The new city gets its reference before the old one loses its own. Setting the same city again
// therefore cannot drop its count to zero halfway through.
void HoldCity(CCity*& slot, CCity* city)
{
    if (city != nullptr) {
        city->AddRef();
    }
    CCity* old = slot;
    slot = city;
    if (old != nullptr) {
        old->Release();
    }
}
} // namespace

// The id fields stay at -1 here, as they serve only routes read from a save. Save takes the ids
// from the cities themselves once they are set.
CCityTradeInfo::CCityTradeInfo(CCity* home, CCity* trade)
{
    SetHomeCity(home);
    SetTradeCity(trade);
}

CCityTradeInfo::~CCityTradeInfo()
{
    Clear();
}

int CCityTradeInfo::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The reads run in the order in which Save writes. A field added or moved in one must change
    // in the other, with a version check for older saves.
    m_HomeCityId = archive->ReadInt32();
    m_TradeCityId = archive->ReadInt32();
    m_CaravanId = archive->ReadInt32();
    // Records of version 71 and below lack this value. Reading it from them would take the
    // connected flag as the countdown and shift the fields after it by one.
    m_RespawnTurns = archive->GetVersion() >= VERSION_ROUTE_RESPAWN_TURNS ? archive->ReadInt32() : NO_RESPAWN;
    m_IsConnected = archive->ReadInt32();
    m_HadRoad = archive->ReadInt32();
    m_HasCaravan = archive->ReadInt32();
    // A countdown that never ends would hold the route without a caravan
    // for good: a damaged value is taken as none pending.
    if (m_RespawnTurns < NO_RESPAWN) {
        m_RespawnTurns = NO_RESPAWN;
    }
    return archive->HasError() ? 0 : 1;
}

int CCityTradeInfo::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // A route not yet resolved after a load keeps the ids it read.
    archive->WriteInt32(m_HomeCity != nullptr ? m_HomeCity->GetCityID() : m_HomeCityId);
    archive->WriteInt32(m_TradeCity != nullptr ? m_TradeCity->GetCityID() : m_TradeCityId);
    archive->WriteInt32(m_CaravanId);
    archive->WriteInt32(m_RespawnTurns);
    archive->WriteInt32(m_IsConnected);
    // While the home city is unresolved, the flag read from the save is written back, so saving
    // again before ResolveAfterLoad does not lose the road. Once the home city is known, only a
    // road actually held counts.
    archive->WriteInt32(m_Road != nullptr || (m_HomeCity == nullptr && m_HadRoad != 0) ? 1 : 0);
    archive->WriteInt32(m_HasCaravan);
    return archive->HasError() ? 0 : 1;
}

void CCityTradeInfo::SetHomeCity(CCity* city)
{
    if (city == nullptr) {
        EchoDebugMessage("WARNING: Setting a null home city in CCityTradeInfo");
    }
    // Borrowed: the home city owns the route, and a reference here would
    // keep the city alive through its own route.
    m_HomeCity = city;
}

void CCityTradeInfo::SetTradeCity(CCity* city)
{
    if (city == nullptr) {
        EchoDebugMessage("WARNING: Adding a null trade city in SetTradeCity");
    }
    HoldCity(m_TradeCity, city);
}

void CCityTradeInfo::Clear()
{
    if (m_Road != nullptr) {
        CRoad* road = m_Road;
        // The field is emptied before the release, so whatever the release sets off no longer
        // finds the road through this route.
        m_Road = nullptr;
        road->Release();
    }
    m_HomeCity = nullptr;
    HoldCity(m_TradeCity, nullptr);
    m_IsConnected = 0;
    m_HasCaravan = 0;
    m_HomeCityId = -1;
    m_TradeCityId = -1;
}

CCity* CCityTradeInfo::GetTradeCity() const
{
    if (m_TradeCity != nullptr) {
        m_TradeCity->AddRef();
    }
    return m_TradeCity;
}

// The -1 stands for no trade city, so it must not be taken for a player's index.
int32_t CCityTradeInfo::GetTradeCityOwnerIndex() const
{
    return m_TradeCity != nullptr ? m_TradeCity->GetOwnerPlayerId() : -1;
}

// A route whose trade city is still null does not count as gone, which keeps unresolved routes out
// of CCity::DropRoutesToGoneCities.
bool CCityTradeInfo::IsTradeCityGone() const
{
    return m_TradeCity != nullptr && !m_TradeCity->HasLiveHub();
}

// False also when a city is missing, so a false result alone does not prove a domestic route.
// ClampRoadLevel tests both cities itself for that reason.
bool CCityTradeInfo::IsForeign() const
{
    return m_HomeCity != nullptr && m_TradeCity != nullptr &&
           m_HomeCity->GetOwnerPlayerId() != m_TradeCity->GetOwnerPlayerId();
}

bool CCityTradeInfo::IsActiveForeignRoute() const
{
    return m_Road != nullptr && IsForeign() && m_HasCaravan != 0;
}

int32_t CCityTradeInfo::SetRoad(CRoad* road)
{
    // A second road is refused, not swapped in: the caller must remove the first one before
    // setting another.
    if (m_Road != nullptr) {
        return 0;
    }
    if (road != nullptr) {
        road->AddRef();
    }
    m_Road = road;
    // A foreign road keeps the level it came with, as the clamp by ability and city levels is for
    // domestic roads.
    if (m_Road != nullptr && !IsForeign()) {
        ClampRoadLevel();
    }
    return 1;
}

void CCityTradeInfo::RemoveRoad()
{
    if (m_Road == nullptr) {
        return;
    }
    CRoad* road = m_Road;
    // The route forgets the road first but keeps its reference until the world has dealt with it,
    // so the pointer handed to the world stays valid throughout the call.
    m_Road = nullptr;
    if (CWorld* world = GetWorld()) {
        world->RemoveRoad(road, true);
    }
    road->Release();
}

void CCityTradeInfo::AssignCaravan(int32_t flag, int32_t caravanId)
{
    m_HasCaravan = flag;
    m_CaravanId = caravanId;
}

// Without a world the last known answer stays.
void CCityTradeInfo::UpdateConnected()
{
    if (CWorld* world = GetWorld()) {
        m_IsConnected = world->AreCitiesConnected(m_HomeCity, m_TradeCity);
    }
}

int32_t CCityTradeInfo::GetRoadCycles() const
{
    return m_Road != nullptr ? int32_t(m_Road->GetBuildProgress()) : 0;
}

float CCityTradeInfo::GetRoadTileBonus() const
{
    if (m_Road == nullptr) {
        return 0.0f;
    }
    SmartPtr<CRoadLevelDef> level;
    // Attach takes over the reference that the lookup returns, so the definition is released when
    // level goes out of scope.
    level.Attach(FindRoadLevelDef(uint32_t(m_Road->GetRoadLevel())));
    return level ? level->GetCityTileMultiplierBonus() : 0.0f;
}

void CCityTradeInfo::GetRoadPath(std::deque<CGridPoint>& tiles) const
{
    if (m_Road == nullptr) {
        return;
    }
    const std::deque<CGridPoint>& path = m_Road->GetPath();
    // The stored path runs from the city that built the road. With the home city as builder it is
    // copied as it is; a path P, a, H built from the partner comes out as H, a, P.
    if (m_HomeCity != nullptr && m_Road->GetFromCityId() == m_HomeCity->GetCityID()) {
        tiles = path;
        return;
    }
    // Built from the partner: each tile goes to the front, so the tiles
    // still run from home to the partner.
    for (const CGridPoint& tile : path) {
        tiles.push_front(tile);
    }
}

float CCityTradeInfo::GetTradeMultiplier(const char* resourceName) const
{
    // A result of 1 is neutral: CCity::GetTradeRouteMultiplierBonus subtracts 1 from each route's
    // value, so a route that fails a test here adds nothing to the sum.
    if (m_HomeCity == nullptr || m_TradeCity == nullptr || m_Road == nullptr || resourceName == nullptr ||
        !platform::EqualsNoCase(resourceName, "Gold") || m_HomeCity->IsUnderSiege() ||
        m_TradeCity->IsUnderSiege() || !IsForeign() || m_HasCaravan == 0 || m_TradeCity->IsBeingRemoved()) {
        return 1.0f;
    }
    // An owner who cannot be found skips the war test and the merchant bonus, but the route still
    // earns its length and road level bonus.
    const CPlayer* homeOwner = TradeCityOwner(m_HomeCity);
    if (homeOwner != nullptr && homeOwner->IsAtWarWith(m_TradeCity->GetOwnerPlayerId())) {
        return 1.0f;
    }
    const SOrvaneRuleValues& rules = TradeRuleValues();
    float bonus = 0.0f;
    SmartPtr<CRoadLevelDef> level;
    level.Attach(FindRoadLevelDef(uint32_t(m_Road->GetRoadLevel())));
    if (level) {
        // The level stores a whole factor, and only the part above 1 is added to the other
        // bonuses. A factor of 1.25 gives 0.25.
        bonus = level->GetTradeMultiplier() - 1.0f;
    }
    const int32_t length = int32_t(m_Road->GetPath().size());
    // The bonuses add up and do not multiply. Say 10 tiles at 0.02 each, a level factor of 1.1 and
    // a merchant value of 5: 1 + 0.2 + 0.1 + 0.05 = 1.35. A wagon bonus of 0.1 from 10 tiles on
    // would make it 1.45.
    float value = float(length) * rules.TradeRouteLengthMultiplier + bonus;
    if (length >= rules.TradeRouteLengthWagonThreshold) {
        value += rules.WagonMultiplier;
    }
    const float merchant = homeOwner != nullptr ? homeOwner->GetAbilityValue("A_Merchant") : 0.0f;
    return merchant > 0.0f ? 1.0f + value + merchant / 100.0f : 1.0f + value;
}

void CCityTradeInfo::ClampRoadLevel()
{
    if (m_Road == nullptr || m_HomeCity == nullptr || m_TradeCity == nullptr) {
        return;
    }
    const CPlayer* owner = TradeCityOwner(m_HomeCity);
    const int32_t ability = owner != nullptr ? int32_t(owner->GetAbilityValue("A_RoadLevel")) : 0;
    // Abilities and city levels count from 1, road levels from 0. An ability of 3 with cities of
    // level 5 and 2 gives min 2, so road level 1. An ability of 0 gives -1. The level is set in
    // both directions, up as well as down.
    const int32_t level = std::min({ability, m_HomeCity->GetLevel(), m_TradeCity->GetLevel()}) - 1;
    if (level != m_Road->GetRoadLevel()) {
        m_Road->SetRoadLevel(level);
    }
}

// Each call adds one trip's worth of progress. The 1 returned on a level gain is what makes
// CCity::OnCaravanReturned compute the building room again.
int32_t CCityTradeInfo::GrowRoad()
{
    if (m_Road == nullptr) {
        return 0;
    }
    float step = 1.0f;
    const CPlayer* owner = TradeCityOwner(m_HomeCity);
    if (owner != nullptr) {
        // The ability is a percentage on top of one cycle: 50 gives (50 + 100) / 100 = 1.5 cycles
        // a call. From 9 cycles that makes 10.5, enough for a level that needs 10.
        step = (owner->GetAbilityValue("A_RoadMaking") + 100.0f) / 100.0f;
    }
    m_Road->AddBuildProgress(step);
    SmartPtr<CRoadLevelDef> next;
    next.Attach(FindNextRoadLevelDef(uint32_t(m_Road->GetRoadLevel() + 1)));
    // No further definition means the road is at its top level. Its progress still grows, but the
    // level stays.
    if (!next || float(next->GetCyclesToReachLevel()) > m_Road->GetBuildProgress()) {
        return 0;
    }
    m_Road->SetRoadLevel(int32_t(next->GetRoadLevel()));
    return 1;
}

void CCityTradeInfo::OnCaravanLost(int32_t caravanId, int32_t respawn)
{
    // A notice about another unit is ignored, so a late report of an earlier caravan cannot wipe
    // out the one now assigned.
    if (caravanId != m_CaravanId) {
        return;
    }
    m_RespawnTurns = NO_RESPAWN;
    m_CaravanId = -1;
    if (respawn != 0 && GetGlobalDefs() != nullptr) {
        m_RespawnTurns = TradeRuleValues().TurnsToRespawnCaravan;
    }
    // With a respawn pending the caravan flag stays set, so a foreign route keeps its multiplier
    // while it waits. Only a loss without a respawn clears it.
    if (m_RespawnTurns == NO_RESPAWN) {
        m_HasCaravan = 0;
    }
}

int32_t CCityTradeInfo::GetRespawnTurns(int32_t& out) const
{
    out = m_RespawnTurns;
    return m_RespawnTurns != NO_RESPAWN ? 1 : 0;
}

void CCityTradeInfo::TickRespawn()
{
    if (m_RespawnTurns == NO_RESPAWN) {
        return;
    }
    // The test uses the value before the decrement. A countdown of 3 goes to 2, then to 1, and the
    // third call respawns.
    const int32_t before = m_RespawnTurns;
    --m_RespawnTurns;
    // A countdown of 0 or less (a constant of 0) respawns at once rather
    // than never.
    if (before <= 1) {
        RespawnCaravan();
        m_RespawnTurns = NO_RESPAWN;
    }
}

void CCityTradeInfo::RespawnCaravan()
{
    CWorld* world = GetWorld();
    if (m_HomeCity == nullptr || m_TradeCity == nullptr || world == nullptr) {
        return;
    }
    const IGameContext& context = GetGameContext();
    // In multiplayer only the host posts the request; clients run their countdown out without
    // posting, or each machine would ask for its own caravan.
    if (context.IsMultiplayer() && !context.IsHost()) {
        return;
    }
    const CPlayer* owner = TradeCityOwner(m_HomeCity);
    SmartPtr<CUnitType> trader;
    trader.Attach(FindPlayerTraderUnitType(owner));
    if (!trader) {
        return;
    }
    // The new caravan is requested at the home city's hub tile for the home city's owner. The
    // route's caravan id is not set here but by AssignCaravan.
    world->PostRespawnCaravan(m_TradeCity->GetCityID(), m_HomeCity->GetOwnerPlayerId(), trader->GetInternalName(),
                              m_HomeCity->GetHubTileX(), m_HomeCity->GetHubTileY(), trader->GetInternalName());
}

// The caller gets a reference and must release it.
CUnit* CCityTradeInfo::FindCaravan() const
{
    CWorld* world = GetWorld();
    if (world == nullptr || m_HasCaravan == 0) {
        return nullptr;
    }
    CUnit* unit = world->GetUnitByID(m_CaravanId);
    // The id is checked against the unit's kind, and a unit that is no caravan has its reference
    // given back before null is returned.
    if (unit != nullptr && !unit->IsCaravan()) {
        unit->Release();
        return nullptr;
    }
    return unit;
}

void CCityTradeInfo::DestroyCaravan()
{
    SmartPtr<CUnit> caravan;
    // The reference held here keeps the unit alive until Destroy has returned.
    caravan.Attach(FindCaravan());
    if (caravan) {
        // The route takes its caravan away itself: no respawn is asked for.
        caravan->Destroy(1, 0);
    }
}

void CCityTradeInfo::DisbandCaravan()
{
    SmartPtr<CUnit> caravan;
    caravan.Attach(FindCaravan());
    if (!caravan) {
        return;
    }
    // The caravan is told to go through its own listener, as a player's
    // disbanding; without an event centre (a tool's bare world) nothing
    // would ever carry the request out, so the route takes it away itself.
    if (caravan->RequestDisband(0, 0) == 0) {
        caravan->Destroy(1, 0);
    }
}

void CCityTradeInfo::ResolveAfterLoad()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    SmartPtr<CCity> home;
    home.Attach(world->GetCityByID(m_HomeCityId));
    SmartPtr<CCity> trade;
    trade.Attach(world->GetCityByID(m_TradeCityId));
    if (home) {
        // The home city is only borrowed, so the lookup's reference goes when home leaves scope.
        // The trade city takes a reference of its own through HoldCity.
        m_HomeCity = home.Get();
    }
    if (trade) {
        HoldCity(m_TradeCity, trade.Get());
    }
    // This has to follow the two city lookups, since the road is searched for by its cities.
    if (m_HadRoad != 0 && m_Road == nullptr) {
        SmartPtr<CRoad> road;
        road.Attach(world->FindRoadBetweenCities(m_HomeCity, m_TradeCity));
        if (road) {
            SetRoad(road.Get());
        }
    }
    if (m_HomeCity != nullptr) {
        m_HomeCity->RecalculateBuildableTiles();
    }
    if (m_TradeCity != nullptr) {
        m_TradeCity->RecalculateBuildableTiles();
    }
}
