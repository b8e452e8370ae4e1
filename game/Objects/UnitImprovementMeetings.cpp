// What a unit does about the improvements, harbours and group objects its
// move meets: stopping short of other owners' buildings, taking or razing
// an enemy's, boarding at a harbour, joining a group object.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstring>

namespace
{
constexpr const char* HARBOR_TYPE = "Harbor";
// The boat a harbour lends a unit on foot that has none waiting.
constexpr const char* HARBOR_BOAT_TYPE = "Dory";

bool IsAtMoveEnd(const CUnit& unit, const CBasicGameObject& object)
{
    const CGridPoint end = unit.GetMoveEndTile();
    return object.GetTileX() == end.m_X && object.GetTileY() == end.m_Y;
}

// The current tile becomes the destination: the move ends where it stands.
void StopWhereItStands(CUnit& unit)
{
    unit.StopMoving(true);
    unit.SetDestinationTile(unit.GetTileX(), unit.GetTileY());
}

// What a move answers while it plans or takes its way toward an object
// that only its last step may reach (a harbour, a group object): passing
// by, it goes round (path and way tests) or stops where it stands (before
// a step); at the move's end it stops short of another's object unless
// mayEnter. NO_APPROACH_ANSWER for the other codes.
constexpr int NO_APPROACH_ANSWER = -1;

int AnswerApproach(CUnit& unit, const CBasicGameObject& other, int32_t code, bool mayEnter)
{
    const bool atTarget = IsAtMoveEnd(unit, other);
    if (code == CMobileGameObject::COLLISION_PATH_SEARCH || code == CMobileGameObject::COLLISION_WAY_TEST) {
        if (!atTarget) {
            return 0;
        }
        unit.SetInteractionStopped(true);
        return 1;
    }
    if (code != CMobileGameObject::COLLISION_BEFORE_STEP) {
        return NO_APPROACH_ANSWER;
    }
    if (!atTarget) {
        StopWhereItStands(unit);
        return 1;
    }
    if (mayEnter) {
        return 0;
    }
    unit.CancelMove();
    return 1;
}

bool IsHarbor(const CImprovement& improvement)
{
    SmartPtr<CImprovementType> type;
    type.Attach(improvement.GetImprovementType(true));
    return type && std::strcmp(type->GetInternalName(), HARBOR_TYPE) == 0;
}

// A standing harbour of the owner on the tile.
bool HasOwnHarborAt(const CUnit& unit, const CGridPoint& tile)
{
    CSectorMapper* mapper = unit.GetSectorMapper();
    if (mapper == nullptr || unit.GetOwner() == -1) {
        return false;
    }
    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsAtTile(tile.m_X, tile.m_Y, GAME_OBJECT_KIND_IMPROVEMENT, objects, unit.GetOwner());
    bool found = false;
    for (CBasicGameObject* object : objects) {
        const auto* improvement = dynamic_cast<const CImprovement*>(object);
        found = found || (improvement != nullptr && !improvement->IsDestroyed() && IsHarbor(*improvement));
        object->Release();
    }
    return found;
}

// The water tile a harbour faces (its harbour direction: north, west,
// south, east); unset for a harbour with no water beside it.
CGridPoint BoardingTileOf(const CImprovement& harbor)
{
    constexpr int32_t OFFSETS[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    const int32_t side = harbor.GetHarborDirection();
    if (side < 0 || side > 3) {
        return CGridPoint();
    }
    return CGridPoint(harbor.GetTileX() + OFFSETS[side][0], harbor.GetTileY() + OFFSETS[side][1]);
}
} // namespace

bool CUnit::BoardsOnStep(const CGridPoint& from, const CGridPoint& to)
{
    const CWorld* world = GetWorld();
    if (!IsMovementTypeLand() || IsCaravan() || world == nullptr) {
        return false;
    }
    CTerrainType* terrain = world->GetTileTerrainType(to.m_X, to.m_Y);
    if (terrain == nullptr) {
        return false;
    }
    const bool walkable = terrain->IsPassableBy(GetMovementType()) != 0;
    terrain->Release();
    return !walkable && HasOwnHarborAt(*this, from);
}

int CUnit::OnMeetImprovement(CBasicGameObject* other, const SVector3& position, int32_t code)
{
    auto* improvement = dynamic_cast<CImprovement*>(other);
    if (improvement == nullptr) {
        return 0;
    }
    if (IsHarbor(*improvement)) {
        return OnMeetHarbor(other, position, code);
    }
    const int32_t owner = GetOwner();
    const int32_t improvementOwner = improvement->GetOwner();
    if (improvementOwner == owner) {
        return 0;
    }
    CWorld* world = GetWorld();
    CPlayer* ownerPlayer = world != nullptr ? world->GetPlayer(owner) : nullptr;
    const bool atWar = ownerPlayer != nullptr && ownerPlayer->IsAtWarWith(improvementOwner);
    const bool atTarget = IsAtMoveEnd(*this, *improvement);
    const bool ofCity = improvement->GetOwnerCityID() != -1;

    if (code == COLLISION_PATH_SEARCH || code == COLLISION_WAY_TEST) {
        if (atTarget) {
            return 0;
        }
        // An enemy's free-standing improvement is walked through (and taken
        // on arrival); anything else is not passed.
        if (!ofCity && (ownerPlayer == nullptr || atWar)) {
            return 0;
        }
        SetInteractionStopped(true);
        return 1;
    }
    if (code == COLLISION_BEFORE_STEP) {
        if (atWar) {
            return 0;
        }
        if (!atTarget) {
            StopWhereItStands(*this);
        } else {
            CancelMove();
        }
        return 1;
    }
    if (code != COLLISION_ARRIVAL || IsCaravan() || !atWar || world == nullptr ||
        world->GetPlayer(improvementOwner) == nullptr) {
        return 0;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(improvement->GetImprovementType(true));
    const bool upgradable = type && type->GetUpgradesToImprovementCount() > 0;
    if (ofCity && !upgradable && CWorld::IsMajorFactionPlayer(ownerPlayer)) {
        ownerPlayer->RequestFlipPioneerImprovement(improvement, improvementOwner, 1);
    } else {
        ownerPlayer->RequestDestroyPioneerImprovement(improvement, this, 0);
    }
    return 0;
}

int CUnit::OnMeetHarbor(CBasicGameObject* other, const SVector3& /*position*/, int32_t code)
{
    if (other == nullptr) {
        return 0;
    }
    const int approach =
        AnswerApproach(*this, *other, code, other->GetOwner() == GetOwner() && GetMovementType() != MOVEMENT_TYPE_WATER);
    if (approach != NO_APPROACH_ANSWER) {
        return approach;
    }
    if (code != COLLISION_ARRIVAL) {
        return 0;
    }
    auto* harbor = dynamic_cast<CImprovement*>(other);
    const CGridPoint goal = GetNextTargetTile();
    ClearNextTargetTile();
    CWorld* world = GetWorld();
    if (!IsMovementTypeLand() || harbor == nullptr || goal.IsUnset() || world == nullptr) {
        return 1;
    }
    const CGridPoint boarding = BoardingTileOf(*harbor);
    if (boarding.IsUnset()) {
        return 1;
    }
    SmartPtr<CMobileGameObject> boat;
    boat.Attach(world->GetBoatAtTile(boarding.m_X, boarding.m_Y));
    // Another player's boat takes no one aboard; an ownerless one does.
    if (boat && boat->GetOwner() != -1 && boat->GetOwner() != GetOwner()) {
        return 1;
    }
    if (!boat) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(HARBOR_BOAT_TYPE));
        if (!type) {
            return 1;
        }
        boat.Attach(world->CreateBoat(-1, nullptr, boarding.m_X, boarding.m_Y, type.Get(), 1, -1));
        if (!boat) {
            return 1;
        }
    }
    const bool ownerless = boat->GetOwner() == -1;
    boat->AddToGroup(this);
    // An ownerless boat takes its first passenger's owner, who lists it
    // with its boats: unlisted, it would get no turns and not be saved.
    CPlayer* newOwner = ownerless ? world->GetPlayer(boat->GetOwner()) : nullptr;
    if (auto* boatUnit = dynamic_cast<CUnit*>(boat.Get()); newOwner != nullptr && boatUnit != nullptr) {
        newOwner->AddBoat(boatUnit, 1);
    }
    boat->SetDestinationTile(goal.m_X, goal.m_Y);
    return 1;
}

int CUnit::InteractWithGroupObject(CBasicGameObject* other, const SVector3& /*position*/, int32_t code)
{
    if (other == nullptr) {
        return 0;
    }
    const int approach = AnswerApproach(*this, *other, code, other->GetOwner() == GetOwner());
    if (approach != NO_APPROACH_ANSWER) {
        return approach;
    }
    if (code == COLLISION_ARRIVAL) {
        if (auto* group = dynamic_cast<CSelectableObject*>(other)) {
            group->AddToGroup(this);
        }
        return 1;
    }
    return 0;
}
