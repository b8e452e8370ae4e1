// What a unit does about the city tiles its move meets: stopping short of
// foreign cities, attacking enemy ones, being stationed in its own, and a
// caravan's arrival at the cities of its route. Also the unit's tests for
// entering a city and for hostility.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Caravan.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstddef>
#include <deque>

namespace
{
// The number of units a city takes without a constants record.
const int32_t DEFAULT_MAX_STATIONED = SOrvaneRuleValues{}.MaxStationedUnitCount;

bool IsLoneCaravan(const CUnit& unit)
{
    return unit.IsCaravan() && !unit.IsInArmy() && !unit.IsArmy();
}

// The city cannot take the unit and its army on top of the units stationed
// there (guardians not counted).
bool IsCityFull(const CCity& city, const CUnit& unit)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t limit = defs != nullptr ? defs->MaxStationedUnitCount : DEFAULT_MAX_STATIONED;
    return limit < city.CountStationedObjects(-1, true) + int32_t(unit.GetArmyMemberCount()) + 1;
}

// The first tile of the unit's path after it has entered the city's tiles
// and left them again; false when the path does not cross the city.
bool FindTileAfterCity(const std::deque<CGridPoint>& path, const CCity& city, size_t& index)
{
    bool inside = false;
    for (size_t at = 0; at < path.size(); ++at) {
        const bool cityTile = city.HasTileObjectAt(path[at].m_X, path[at].m_Y);
        if (cityTile) {
            inside = true;
        } else if (inside) {
            index = at;
            return true;
        }
    }
    return false;
}
} // namespace

CGridPoint CUnit::GetMoveEndTile() const
{
    if (GetMoveModeCode() == MOVE_MODE_FOLLOW_ROUTE && !GetRoute().empty()) {
        return GetRoute().back();
    }
    return GetDestination();
}

int32_t CUnit::CanEnterCity(CCity* city)
{
    return city != nullptr && city->GetOwnerPlayerId() == GetOwner() ? 1 : 0;
}

int32_t CUnit::IsHostileTo(const CBasicGameObject* object, int32_t atTargetOnly) const
{
    if (object == nullptr) {
        return 0;
    }
    if (atTargetOnly != 0) {
        const CGridPoint target = GetMoveEndTile();
        if (object->GetTileX() != target.m_X || object->GetTileY() != target.m_Y) {
            return 0;
        }
    }
    CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    if (owner == nullptr || !owner->IsAtWarWith(object->GetOwner())) {
        return 0;
    }
    // A unit's owner that has pacified this unit's type is no enemy of it.
    const CPlayer* objectOwner = dynamic_cast<const CUnit*>(object) != nullptr ? world->GetPlayer(object->GetOwner())
                                                                              : nullptr;
    const char* typeName = m_UnitType != nullptr ? m_UnitType->GetInternalName() : nullptr;
    return objectOwner != nullptr && objectOwner->HasUnitAttackImmunity(typeName) != 0 ? 0 : 1;
}

int CUnit::OnMeetCityTile(CBasicGameObject* other, const SVector3& /*position*/, int32_t code)
{
    auto* tile = dynamic_cast<CCityTileObject*>(other);
    if (tile == nullptr || tile->GetOccupiedCount() == 0) {
        return 0;
    }
    CWorld* world = GetWorld();
    SmartPtr<CCity> city;
    city.Attach(tile->GetCity());
    const int32_t owner = GetOwner();
    const bool npcOwner = world != nullptr && world->IsChampNPCPlayer(owner) != 0;
    const bool loneCaravan = IsLoneCaravan(*this);
    const CPlayer* ownerPlayer = world != nullptr ? world->GetPlayer(owner) : nullptr;
    const int32_t cityOwner = city ? city->GetOwnerPlayerId() : -1;
    const bool ownCity = city && cityOwner == owner;
    const bool cityOwnerKnown = world != nullptr && world->GetPlayer(cityOwner) != nullptr;
    const bool atWar = city && !ownCity &&
                       (!cityOwnerKnown || (ownerPlayer != nullptr && ownerPlayer->IsAtWarWith(cityOwner)));
    const CGridPoint end = GetMoveEndTile();
    // The city the unit set out for, or one whose tiles its move ends on.
    const bool destinationCity =
        city && (city.Get() == m_DestinationCity || city->HasTileObjectAt(end.m_X, end.m_Y));
    const bool atTarget = tile->GetTileX() == end.m_X && tile->GetTileY() == end.m_Y;
    const bool computer = world != nullptr && world->IsPlayerAI(owner) != 0;
    const auto cancelAndReport = [&] {
        CancelMove();
        RequestCancelDestination(1, 1, 1, computer ? 1 : 0);
    };

    if (code == COLLISION_PATH_SEARCH || code == COLLISION_WAY_TEST) {
        if (npcOwner) {
            SetInteractionStopped(true);
            return 1;
        }
        if (!city || (loneCaravan && !atWar)) {
            return 0;
        }
        if ((!ownCity && !destinationCity) || (ownCity && destinationCity && IsCityFull(*city, *this))) {
            SetInteractionStopped(true);
            return 1;
        }
        return 0;
    }

    if (code == COLLISION_BEFORE_STEP) {
        if (npcOwner) {
            if (!atTarget) {
                StopMoving(true);
            } else {
                CancelMove();
            }
            return 1;
        }
        if (!city) {
            return 0;
        }
        const CPlayer* cityPlayer = world != nullptr ? world->GetPlayer(cityOwner) : nullptr;
        const bool creature = ownerPlayer != nullptr && ownerPlayer->GetFactionKind() == FACTION_KIND_CREATURE;
        if (creature && cityPlayer != nullptr && cityPlayer->IsMinorFaction() != 0) {
            if (city->HasTileObjectAt(end.m_X, end.m_Y)) {
                CancelMove();
            } else {
                StopMoving(true);
            }
            return 1;
        }
        if (loneCaravan) {
            if (!atWar) {
                return 0;
            }
            cancelAndReport();
            if (computer) {
                SetMovesLeft(0);
            }
            return 1;
        }
        if (ownCity) {
            if (destinationCity && IsCityFull(*city, *this)) {
                cancelAndReport();
                return 1;
            }
            size_t after = 0;
            if (FindTileAfterCity(GetPath(), *city, after)) {
                const CGridPoint beyond = GetPath()[after];
                return ResolveCollision(COLLISION_BEFORE_STEP, beyond.m_X, beyond.m_Y, nullptr) != 0 ? 1 : 0;
            }
            return 0;
        }
        if (atWar) {
            if (computer && !destinationCity) {
                cancelAndReport();
            } else {
                RequestInitiateBattle(nullptr, city.Get(), tile->GetTileX(), tile->GetTileY(), 0, nullptr, 0);
            }
            StopMoving(true);
            return 1;
        }
        if (destinationCity) {
            StopMoving(true);
        } else {
            cancelAndReport();
        }
        return 1;
    }

    if (code != COLLISION_ARRIVAL || GetTileX() != tile->GetTileX() || GetTileY() != tile->GetTileY()) {
        return 0;
    }
    if (world != nullptr && (world->IsWildCreaturesPlayer(owner) != 0 || npcOwner)) {
        CancelMove();
        return 1;
    }
    if (!city || (!loneCaravan && tile->GetOwner() != owner) || (loneCaravan && atWar)) {
        return 1;
    }
    if (destinationCity) {
        // Arrived: the trip to the city is over.
        ForgetDestinationCity();
        if (auto* caravan = dynamic_cast<CCaravan*>(this); loneCaravan && caravan != nullptr) {
            caravan->PostCityHit(city.Get());
        } else if (!loneCaravan) {
            RequestStationInCity(city.Get());
        }
        return 1;
    }
    size_t after = 0;
    if (FindTileAfterCity(GetPath(), *city, after)) {
        // Walking through its own city the unit comes out on the far side
        // at once.
        const CGridPoint beyond = GetPath()[after];
        std::deque<CGridPoint> rest(GetPath().begin() + std::ptrdiff_t(after), GetPath().end());
        SetPathSteps(rest);
        SetTilePosition(beyond.m_X, beyond.m_Y, 0.0f, 0.0f, true);
        ResolveCollision(COLLISION_ARRIVAL, beyond.m_X, beyond.m_Y, nullptr);
    }
    return 1;
}
