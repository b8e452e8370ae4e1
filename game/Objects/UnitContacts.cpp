// What a unit does when its move brings it against another unit: it stops,
// attacks, or joins its own side's army standing at its destination.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

namespace
{
// The other unit stands on the tile the unit's move ends on.
bool StandsAtDestination(const CMobileGameObject& unit, const CBasicGameObject& other)
{
    const CGridPoint target = unit.GetDestination();
    return CBasicGameObject::ComputeTileDistance(other.GetTileX(), other.GetTileY(), target.m_X, target.m_Y,
                                                 CBasicGameObject::METRIC_CHEBYSHEV) == 0;
}

// The met unit's owner is at war with the unit's owner and has not
// pacified the unit's type (made itself immune to its attacks).
bool IsHostileOwner(const CWorld* world, int32_t owner, int32_t otherOwner, const char* unitTypeName)
{
    if (owner == otherOwner || world == nullptr) {
        return false;
    }
    const CPlayer* other = world->GetPlayer(otherOwner);
    return other != nullptr && other->IsAtWarWith(owner) && other->HasUnitAttackImmunity(unitTypeName) == 0;
}

// Units of a creature faction join into armies unless the campaign being
// played says creatures form none ("CreaturesFormArmies" 0).
bool MayJoinCreatureArmy()
{
    const IGameContext& context = GetGameContext();
    const CCampaignDef* campaign = context.IsCampaign() ? context.GetCampaign() : nullptr;
    return campaign == nullptr || campaign->DoCreaturesFormArmies();
}
} // namespace

int CUnit::OnMeetUnit(CBasicGameObject* other, const SVector3& position, int32_t code)
{
    CMobileGameObject::OnMeetUnit(other, position, code);
    auto* met = dynamic_cast<CUnit*>(other);
    if (met == nullptr) {
        return 0;
    }
    // An army meets as its leader.
    if (met->GetArmy() != nullptr) {
        met = met->GetArmy();
    }
    SmartPtr<CUnit> held(met);
    const CWorld* world = GetWorld();
    const bool sameSide = met->GetOwner() == GetOwner();
    const bool atDestination = StandsAtDestination(*this, *met);
    const bool transport = IsTransport();

    if (code == COLLISION_PATH_SEARCH) {
        if (sameSide && world != nullptr && world->IsWildlandsPlayer(GetOwner()) != 0) {
            SetInteractionStopped(true);
            return 1;
        }
        if (!sameSide && !atDestination && met->GetObjectID() != GetFollowedUnitId() && !IsCaravan() &&
            !met->IsCaravan()) {
            SetInteractionStopped(true);
            return 1;
        }
        if (!transport || (atDestination && sameSide)) {
            return 0;
        }
        SetInteractionStopped(true);
        return 1;
    }

    if (code == COLLISION_BEFORE_STEP) {
        if (sameSide && !transport) {
            return 0;
        }
        if (!atDestination) {
            if (met->IsCaravan()) {
                return 0;
            }
            if (!sameSide) {
                CancelDestination();
                return 1;
            }
        }
        const char* typeName = GetUnitType() != nullptr ? GetUnitType()->GetInternalName() : nullptr;
        if (!IsHostileOwner(world, GetOwner(), met->GetOwner(), typeName)) {
            if (atDestination) {
                CancelDestination();
            } else {
                StopMoving(true);
            }
            return 1;
        }
        RequestInitiateBattle(met, nullptr, -1, -1, 0, "", 0);
        return 1;
    }

    if (code == COLLISION_ARRIVAL) {
        if (!atDestination && !met->IsOwnedByLocalPlayer()) {
            if (!met->IsCaravan()) {
                SetInteractionStopped(true);
                StopMove(0);
            }
            return 1;
        }
        // A caravan and a transport never join by contact.
        if (!met->IsCaravan() && !transport && sameSide && atDestination &&
            (!met->IsOwnedByCreatureFaction() || MayJoinCreatureArmy()) && AIOverrideAcceptsJoin(met) != 0 &&
            JoinArmyWith(met) == 1) {
            RequestJoinArmy(met, 1);
        }
        return 1;
    }
    return 0;
}
