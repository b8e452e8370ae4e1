// Forming, leading and leaving armies: who leads when two units merge, who
// takes over when a leader goes, and what a member carries in and out.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

namespace
{
// Gives null when there is no world or the world has no player for the unit's owner, so callers
// test the result before using it.
CPlayer* ArmyOwnerPlayer(const CUnit& unit)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(unit.GetOwner()) : nullptr;
}

// Champions lead before other units, then the higher level.
bool ArmyCandidateLeadsBefore(const CUnit& candidate, const CUnit& best)
{
    // Kind is settled before level: a level 1 champion goes ahead of a level 9 soldier. Two units
    // of the same kind fall through to the level test.
    if (candidate.IsChampion() != best.IsChampion()) {
        return candidate.IsChampion();
    }
    // A strict comparison, so an equal level does not displace the current best.
    return candidate.GetLevel() > best.GetLevel();
}

// The units a merge would make, as the army size limit counts them: in a
// campaign whose champions are bound, champions other than the sovereign
// do not count.
int32_t CountUnitsForArmyLimit(const CUnit& joiner, const CUnit& leader)
{
    const IGameContext& context = GetGameContext();
    if (!(context.IsCampaign() && context.AreChampionsBound())) {
        // Each side's member count leaves out its leader, hence the 2: a joiner with 2 members and
        // a leader with 3 make 7.
        return int32_t(joiner.GetArmyMemberCount() + leader.GetArmyMemberCount()) + 2;
    }
    int32_t count = 0;
    for (const CUnit* side : {&joiner, &leader}) {
        // Both leading units are counted here, a sovereign even though it is a champion. A bound
        // champion with two soldiers joining a sovereign with one soldier gives 0 + 2 + 1 + 1 = 4,
        // where the plain count above would give 5.
        count += side->IsSovereign() || !side->IsChampion() ? 1 : 0;
        for (uint32_t i = 0; i < side->GetArmyMemberCount(); ++i) {
            SmartPtr<CUnit> member;
            member.Attach(side->GetArmyMember(i));
            count += member && !member->IsChampion() ? 1 : 0;
        }
    }
    return count;
}

// With neither a transport, the joiner takes over from the leader: the
// sovereign always leads, then a champion over other units, then the higher
// level of the same kind.
bool JoinerTakesTheLead(const CUnit& joiner, const CUnit& leader)
{
    // Tested before the joiner, so a sovereign already leading keeps the lead whatever joins it.
    if (leader.IsSovereign()) {
        return false;
    }
    if (joiner.IsSovereign()) {
        return true;
    }
    if (joiner.IsChampion() != leader.IsChampion()) {
        return joiner.IsChampion();
    }
    // On equal levels the present leader stays.
    return joiner.GetLevel() > leader.GetLevel();
}
} // namespace

// Gives the same number whether asked of the leader or of a member, since a member asks its
// leader's group. A leader with 3 members gives 4, and a unit on its own gives 1.
int32_t CUnit::GetArmyCount() const
{
    if (m_Army != nullptr) {
        return int32_t(m_Army->GetArmyMemberCount()) + 1;
    }
    return int32_t(GetArmyMemberCount()) + 1;
}

// Searches this unit's own group, so it has to be asked of the leader. The leader's own id is not
// matched.
bool CUnit::IsMemberOfArmy(int32_t objectId) const
{
    for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(i));
        if (member && member->GetObjectID() == objectId) {
            return true;
        }
    }
    return false;
}

// The value goes only to this unit's flag. The owner's two totals are marked stale on every call,
// even when the value is 0.
void CUnit::MarkPowerRatingDirty(int32_t value)
{
    m_PowerRatingDirty = value;
    if (CPlayer* owner = ArmyOwnerPlayer(*this)) {
        owner->SetMilitaryPowerStale(1);
        owner->SetPowerRatingStale(1);
    }
}

int32_t CUnit::HasUniqueUnitInArmy(int32_t skipSovereign) const
{
    // The skip leaves out this unit alone, and only if it is a sovereign. Members are still
    // examined below, so another unique unit in the group gives 1.
    const bool ownCounts = skipSovereign == 0 || !IsSovereign();
    if (ownCounts && m_UnitType != nullptr && m_UnitType->IsUnique() != 0) {
        return 1;
    }
    for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(i));
        if (member && member->GetUnitType() != nullptr && member->GetUnitType()->IsUnique() != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t CUnit::GetArmyHitPoints(int32_t tactical) const
{
    return SumArmyHitPoints(tactical, false);
}

int32_t CUnit::GetArmyMaxHitPoints(int32_t tactical) const
{
    return SumArmyHitPoints(tactical, true);
}

int32_t CUnit::SumArmyHitPoints(int32_t tactical, bool maximum) const
{
    // In a battle only the counterparts' figures count: a member that fights
    // none (fled, or left out of the battle) adds nothing.
    auto pointsOf = [tactical, maximum](const CUnit& unit) -> int32_t {
        const CBasicGameObject* source = &unit;
        // A counterpart that is missing or is no game object makes the cast null, and the unit
        // adds 0. With counterparts at 10 and 8 points and a third unit without one, the army
        // total is 18.
        if (tactical != 0) {
            source = dynamic_cast<const CBasicGameObject*>(unit.m_TacticalUnit);
            if (source == nullptr) {
                return 0;
            }
        }
        return maximum ? source->GetMaxHitPoints() : source->GetHitPoints();
    };
    int32_t total = pointsOf(*this);
    // A transport answers for itself alone; its passengers' points are not added.
    if (m_IsTransport != 0) {
        return total;
    }
    for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(i));
        total += member ? pointsOf(*member) : 0;
    }
    return total;
}

void CUnit::OfferToOwnerForOrders()
{
    CPlayer* owner = ArmyOwnerPlayer(*this);
    if (owner != nullptr && CanMove()) {
        owner->UpdateUnitAwaitingOrders(this);
    }
}

// Takes one member out of the group and puts it back on the map as a unit of its own. Returns how
// many members remain, so 0 comes back both when the last one left and when the index held nobody.
int32_t CUnit::RemoveArmyMemberAt(uint32_t index, CUnit** memberOut, int32_t /*quiet*/, int32_t keepGraphics)
{
    // GetArmyMember hands over a counted reference. Holding it here keeps the member alive after
    // the group lets go of it.
    SmartPtr<CUnit> member;
    member.Attach(GetArmyMember(index));
    if (!member) {
        return 0;
    }
    RemoveGroupedObject(index);
    // The link has to go before the placing below, because SetTilePosition skips its tile updates
    // for a unit that is still in an army.
    member->SetArmy(nullptr);

    // A destroyed or dead member, or one in a city, is taken out of the group without being placed
    // on the leader's tile.
    if (!member->IsDestroyed() && member->GetHitPoints() > 0 && !member->IsInCity()) {
        member->SetTilePosition(GetTileX(), GetTileY(), 0.0f, 0.0f, false);
        // Joining took the member's own sight away, so a unit that now stands alone gets it back
        // here. MoveMembersToNewLeader passes 1 to skip this, as its members join another army
        // straight away.
        if (keepGraphics == 0) {
            member->SetRegistered(true);
            member->UpdateSightSource(false);
            member->OfferToOwnerForOrders();
        }
    }

    // The leader moves at the pace of the members it still has.
    CalculateMaxMoves();
    MarkPowerRatingDirty(1);
    if (m_AnimationStatus != 0) {
        m_AnimationStatus = 0;
        m_GraphicsDirty = IsOnScreen() ? 1 : m_GraphicsDirty;
    }
    // Passengers keep their own moves; a member walked with its leader.
    if (m_IsTransport == 0) {
        member->SetMovesLeft(GetMovesLeft());
    }
    if (memberOut != nullptr) {
        // The caller's pointer must be null or hold a reference on entry, since an old unit is
        // released here. The new one carries a reference the caller has to release.
        if (*memberOut != nullptr) {
            (*memberOut)->Release();
        }
        member->AddRef();
        *memberOut = member.Get();
    }
    return int32_t(GetArmyMemberCount());
}

void CUnit::RemoveArmyMemberObject(CUnit* member, int32_t quiet, int32_t keepGraphics)
{
    for (uint32_t i = 0; member != nullptr && i < GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> candidate;
        candidate.Attach(GetArmyMember(i));
        if (candidate.Get() == member) {
            RemoveArmyMemberAt(i, nullptr, quiet, keepGraphics);
            // Leaves at once, because the removal has changed the group being walked.
            return;
        }
    }
    MarkPowerRatingDirty(1);
}

// Walks the group keeping a reference only on the best unit so far. The caller receives that
// reference and must release it; an empty group gives null. Among equals the earlier member wins:
// soldiers of levels 3, 5 and 5 give the second.
CUnit* CUnit::ChooseArmyLeader() const
{
    CUnit* best = nullptr;
    for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
        CUnit* candidate = GetArmyMember(i);
        if (candidate == nullptr) {
            continue;
        }
        if (best == nullptr || ArmyCandidateLeadsBefore(*candidate, *best)) {
            if (best != nullptr) {
                best->Release();
            }
            best = candidate;
        } else {
            candidate->Release();
        }
    }
    return best;
}

void CUnit::MoveMembersToNewLeader(CUnit* newLeader)
{
    if (newLeader == nullptr || newLeader == this) {
        return;
    }
    uint32_t index = 0;
    while (index < GetArmyMemberCount()) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(index));
        // The new leader may itself still sit in this group; it is stepped over and left there.
        if (!member || member.Get() == newLeader) {
            ++index;
            continue;
        }
        // The index is not advanced after a removal, since the shrunken group is read again at the
        // same place. The held reference carries the member from one group to the other.
        RemoveArmyMemberAt(index, nullptr, 1, 1);
        newLeader->AddArmyMember(member.Get(), 0);
    }
}

void CUnit::HandArmyToLeader(CUnit* leader)
{
    MoveMembersToNewLeader(leader);
}

// A member simply leaves its leader. A leader picks a successor and gives it the rest of the army,
// staying behind alone. A unit with no army at all gets a warning and 0.
int32_t CUnit::LeaveArmy()
{
    if (m_Army != nullptr) {
        // The army may be let go with this unit's reference on it.
        SmartPtr<CUnit> army(m_Army);
        army->RemoveArmyMemberObject(this, 0, 0);
        // RemoveArmyMemberAt clears the link when it finds the unit, so a link that is still set
        // means the group did not hold it.
        if (m_Army == army.Get()) {
            // Not found in its leader's group: the link alone goes.
            SetArmy(nullptr);
        }
        return 1;
    }
    if (GetArmyMemberCount() == 0) {
        EchoDebugMessage("WARNING: LeaveArmyAndSetDest called on a unit in army list, but has no leader and is not "
                         "an army leader");
        return 0;
    }
    SmartPtr<CUnit> successor;
    successor.Attach(ChooseArmyLeader());
    if (!successor) {
        return 0;
    }
    // The successor comes out first, with its own place and sight, so that it is already a free
    // unit when the others join it.
    RemoveArmyMemberObject(successor.Get(), 0, 0);
    MoveMembersToNewLeader(successor.Get());
    return 1;
}

void CUnit::DissolveArmy(int32_t keepTile)
{
    int32_t x = GetTileX();
    int32_t y = GetTileY();
    if (keepTile == 0) {
        const CWorld* world = GetWorld();
        int32_t freeX = -1;
        int32_t freeY = -1;
        // If no free tile is found, x and y keep the army's own tile.
        if (world != nullptr && world->FindEmptyTileNear(x, y, freeX, freeY, 1) != 0) {
            x = freeX;
            y = freeY;
        }
    }
    for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(GetArmyMember(i));
        if (member) {
            // Members lose their link while still in the group, so the indexes hold for the whole
            // loop; UnloadGroup empties the group afterwards.
            member->SetArmy(nullptr);
            member->RequestCancelDestination(1, 1, 0, 0);
        }
    }
    if (keepTile != 0) {
        UnloadGroup(x, y, -1, -1, -1);
    } else {
        UnloadGroup(x, y, -1, x, y);
    }
    CalculateMaxMoves();
    SetGraphicStateFlagA(true);
    MarkPowerRatingDirty(1);
    if (CWorld* world = GetWorld()) {
        world->UnitListRefreshFlag.store(1);
    }
}

// Merges this unit and its members with the army of the other unit, whichever of the two ends up
// leading. Refused with 0 if this unit is itself a member, if both are already together, or if the
// result would be too large.
int32_t CUnit::JoinArmyWith(CUnit* other)
{
    if (other == nullptr || m_Army != nullptr) {
        return 0;
    }
    CUnit* otherLeader = other->m_Army != nullptr ? other->m_Army : other;
    if (otherLeader == this) {
        return 0;
    }
    SmartPtr<CUnit> hold(otherLeader);
    const int32_t maxSize = GetWorld() != nullptr ? GetWorld()->GetPlayerMaxArmySize(GetOwner()) : 0;
    // A limit of 0 means none is applied, which is also the case without a world.
    if (maxSize != 0 && CountUnitsForArmyLimit(*this, *otherLeader) > maxSize) {
        return 0;
    }

    CUnit* leader = otherLeader;
    CUnit* joiner = this;
    // A transport leads a unit that is not one. Between two transports, this one leads only with
    // the higher physical attack; on a tie the other keeps the lead.
    if (m_IsTransport != 0) {
        if (otherLeader->m_IsTransport == 0 ||
            GetUnitStat("UnitStat_CombinedPhysicalAttack") >
                otherLeader->GetUnitStat("UnitStat_CombinedPhysicalAttack")) {
            leader = this;
            joiner = otherLeader;
        }
    }
    if (leader->m_IsTransport == 0 && JoinerTakesTheLead(*joiner, *leader)) {
        std::swap(leader, joiner);
    }

    // Both states are read before the merge, while the joiner is still a unit of its own.
    const bool selected = joiner->IsSelected();
    const bool joinerFortified = joiner->IsInOrderState3Chain();
    // AddArmyMember takes in only the unit it is given, so the joiner's members must move over
    // first.
    joiner->HandArmyToLeader(leader);
    leader->AddArmyMember(joiner, 0);

    if (leader == this) {
        m_FollowedUnitId = -1;
        // The fortified order passes from the joiner to the unit that now leads it.
        if (joinerFortified) {
            joiner->SetFortified(0, 1);
            leader->SetFortified(1, 1);
        }
    }
    if (selected) {
        DeselectObject(joiner, 1);
        SelectObjectOnMap(leader, 1, 0, 0);
    }
    return 1;
}

int32_t CUnit::CanArmyMemberEnterTile(int32_t x, int32_t y)
{
    if (!CanEnterTile(x, y, 0)) {
        return 0;
    }
    const CUnit* leader = m_Army;
    if (leader != nullptr && leader->m_IsTransport != 0) {
        const int32_t dx = x - leader->GetTileX();
        const int32_t dy = y - leader->GetTileY();
        // Passengers can only step onto the tiles around their transport: with it at x 10, x may
        // be 9 to 11.
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1) {
            return 0;
        }
        if (const CWorld* world = GetWorld()) {
            if (CTerrainType* type = world->GetTileTerrainType(x, y)) {
                const bool allows = type->IsPassableBy(GetMovementType()) != 0;
                // The terrain type comes with a reference, released before either way out.
                type->Release();
                if (!allows) {
                    return 0;
                }
            }
        }
    }
    // Where champions are bound, one that walks in an army cannot step out of it; one aboard a
    // transport is not held by this.
    if (leader != nullptr && leader->m_IsTransport == 0 && IsChampion()) {
        const IGameContext& context = GetGameContext();
        if (context.IsCampaign() && context.AreChampionsBound()) {
            return 0;
        }
    }
    // A walking member spends its leader's moves, so those are tested. A passenger or a unit
    // without a leader needs moves of its own.
    const CUnit* mover = leader != nullptr && leader->m_IsTransport == 0 ? leader : this;
    return mover->GetMovesLeft() > 0 ? 1 : 0;
}
