// A follow order: the unit heads for another unit and, as that unit moves,
// posts a new move order toward it. The pair is linked both ways without
// references; the world's lookup by id tells when the followed unit is gone.
#include "game/Objects/Unit.h"

#include "game/AI/AICreature.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

int CUnit::UpdateMovement(float elapsedSeconds)
{
    if (m_FollowedUnitId != -1) {
        UpdateFollowTarget();
    }
    const bool wasStepping = IsMovingAlongPath();
    const int32_t fromX = GetTileX();
    const int32_t fromY = GetTileY();
    const int result = CMobileGameObject::UpdateMovement(elapsedSeconds);
    RefreshMovementAnimationStatus();
    // A move that starts (a step begun, or a walk done at once off screen)
    // puts the unit on its owner's moving list: the owner's turn does not
    // end under a unit still on its way.
    const bool moved = IsMovingAlongPath() || GetTileX() != fromX || GetTileY() != fromY;
    if (!wasStepping && moved && !IsDestroyed()) {
        if (CPlayer* owner = GetOwnerPlayer()) {
            owner->AddMovingUnit(this);
        }
    }
    return result;
}

void CUnit::ClearFollowTarget()
{
    // The followed unit may be gone already (deleted at a turn's purge, the
    // link holding no reference): in a world it is touched only while the
    // world still lists it under its id.
    if (m_FollowedUnit != nullptr && m_FollowedUnitId != -1) {
        CWorld* world = GetWorld();
        CUnit* listed = world != nullptr ? world->GetUnitByID(m_FollowedUnitId) : nullptr;
        CUnit* followed = world == nullptr || listed == m_FollowedUnit ? m_FollowedUnit : nullptr;
        if (followed != nullptr && followed->m_Follower == this) {
            followed->m_Follower = nullptr;
        }
        if (listed != nullptr) {
            listed->Release();
        }
    }
    m_FollowedUnit = nullptr;
    m_FollowedUnitId = -1;
}

void CUnit::FollowUnit(int32_t objectId)
{
    if (objectId == GetObjectID()) {
        return;
    }
    CWorld* world = GetWorld();
    CUnit* target = world != nullptr ? world->GetUnitByID(objectId) : nullptr;
    if (target == nullptr) {
        return;
    }
    FollowUnitObject(target);
    target->Release();
}

void CUnit::FollowUnitObject(CUnit* target)
{
    if (target == nullptr || target == this || target->IsDestroyed()) {
        m_FollowedUnitId = -1;
        CancelDestination();
        return;
    }
    ClearFollowTarget();
    m_FollowedUnitId = target->GetObjectID();
    m_FollowedUnit = target;
    target->m_Follower = this;
    m_SettingDestinationInternally = 1;
    const CGridPoint destination = GetDestination();
    if (destination.m_X != target->GetTileX() || destination.m_Y != target->GetTileY()) {
        SetDestinationPosition(target->GetPosition(), 0);
    }
    m_SettingDestinationInternally = 0;
}

bool CUnit::UpdateFollowTarget()
{
    if (m_FollowedUnitId == -1) {
        return false;
    }
    CWorld* world = GetWorld();
    CUnit* followed = world != nullptr ? world->GetUnitByID(m_FollowedUnitId) : nullptr;
    bool changed = false;
    bool posted = false;
    if (followed == nullptr || followed->IsDestroyed()) {
        // The followed unit is gone: the order ends with it.
        if (world != nullptr && GetOwner() != -1 && world->IsPlayerAI(GetOwner()) != 0) {
            ClearFollowTarget();
        }
        m_FollowedUnitId = -1;
        CancelDestination();
        changed = true;
    }
    else if (followed->GetArmy() != nullptr) {
        // A unit that joins an army is followed as that army.
        m_FollowedUnitId = followed->GetArmyId();
    }
    else if (const int32_t keep = KeepChasing(*followed); keep != 1) {
        // The owner of a wild creature called the chase off.
        ClearFollowTarget();
        m_FollowedUnitId = -1;
        StopMove(1);
        changed = true;
        posted = keep == CHASE_SENT_HOME;
    }
    else {
        const CGridPoint destination = GetDestination();
        const bool same = destination.m_X == followed->GetTileX() && destination.m_Y == followed->GetTileY();
        const bool enterable = CanEnterTile(followed->GetTileX(), followed->GetTileY(), 0);
        if (!same) {
            StopMove(0);
            if (enterable) {
                posted = RequestSetDestinationToPosition(followed->GetPosition(), followed, 0) != 0;
            }
            else {
                m_FollowedUnitId = -1;
            }
            changed = true;
        }
        else if (!enterable) {
            StopMove(1);
            changed = true;
        }
    }
    if (changed && !posted) {
        RequestCancelDestination(1, 0, 1, 0);
    }
    if (followed != nullptr) {
        followed->Release();
    }
    return changed;
}

int32_t CUnit::KeepChasing(CUnit& followed)
{
    const CWorld* world = GetWorld();
    if (world == nullptr || GetOwner() == -1 || world->IsWildCreaturesPlayer(GetOwner()) == 0) {
        return 1;
    }
    auto* creatures = dynamic_cast<CAICreature*>(world->GetPlayer(GetOwner()));
    if (creatures == nullptr) {
        return 1;
    }
    bool sentHome = false;
    const int32_t keep = creatures->KeepMonsterInRange(this, &followed, &sentHome);
    return keep != 0 ? 1 : sentHome ? CHASE_SENT_HOME : 0;
}

void CUnit::StopMove(int32_t clearFollow)
{
    CancelMove();
    if (clearFollow != 0) {
        // Both sides of the link go, not only the id: the followed unit
        // must not keep pointing at a follower that no longer follows.
        ClearFollowTarget();
    }
    // Army members see with their leader: they have no sight to move.
    // Headless play has no process list to delay the update: it sees at once.
    if (IsRegistered() && !IsInArmy() && (GetSightTileX() != GetTileX() || GetSightTileY() != GetTileY()) &&
        QueueSightUpdate(1) == 0) {
        UpdateSightSource(false);
    }
    SetPathPending(false);
    if (GetMoveModeCode() == MOVE_MODE_FOLLOW_ROUTE && GetMovesLeft() > 0) {
        return;
    }
    if (m_AnimationStatus == ANIMATION_MOVING) {
        SetAnimationStatus(ANIMATION_IDLE, 0);
    }
}

void CUnit::CancelDestination()
{
    if (m_SettingDestinationInternally == 0) {
        StopMove(GetMoveModeCode() != MOVE_MODE_NONE ? 1 : 0);
        ClearFollowState();
    }
    ForgetDestination();
}
