// A dynasty's family events and the queries units and computer players ask.

#include "game/Player/Dynasty.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Unit.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/DynastyUnitPlacement.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

namespace
{
int32_t DynastyMinTurnsBetweenChildren()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->Dynasty_MinTurnsBetweenChildren : 40;
}

// The unit leaves its city and army, changes hands when both players
// exist, and joins the new player's capital or sovereign.
void MoveDynastyUnitToPlayer(CWorld& world, CDynastyMember& member, CPlayer* newPlayer)
{
    SmartPtr<CUnit> unit;
    unit.Attach(member.GetUnit(world));
    if (unit.Get() == nullptr) {
        return;
    }
    // The city is cleared before the unit changes hands, while its present owner is still the one
    // looked up next.
    unit->SetCity(nullptr);
    CPlayer* owner = world.GetPlayer(unit->GetOwner());
    if (owner != nullptr && newPlayer != nullptr) {
        // The player holding the unit hands it over; the member's home
        // player may have given it up long ago.
        owner->TradeUnit(unit.Get(), newPlayer);
    } else {
        unit->LeaveArmy();
    }
    // With no new player the unit is left without city and army and is placed nowhere.
    if (newPlayer != nullptr) {
        PlaceDynastyUnitWithPlayer(*newPlayer, *unit);
    }
}
} // namespace

// Joining, changing the player and moving the unit come before the old dynasty lets go. A member
// already listed here only gets AddMember's warning, and the remaining steps still run.
void CDynasty::TakeOverMember(CWorld& world, CDynastyMember* member, bool removeFromOld)
{
    if (member == nullptr) {
        return;
    }
    // Dropping the member from the old dynasty gives up a reference, so one is held until the end.
    SmartPtr<CDynastyMember> hold(member);
    AddMember(world, member);
    // Only the serving player changes. The home player stays, which is how the old dynasty is
    // found below: a member of home 2 taken by player 5 is removed from the dynasty of player 2.
    member->SetPlayer(m_Player);
    MoveDynastyUnitToPlayer(world, *member, world.GetPlayer(m_Player));
    if (removeFromOld) {
        CPlayer* home = world.GetPlayer(member->GetHomePlayer());
        CDynasty* old = home != nullptr ? home->GetDynasty() : nullptr;
        // When the home player's dynasty is this one, removal would undo the AddMember above.
        if (old != nullptr && old != this) {
            old->RemoveMember(world, member);
        }
    }
    RenumberSuccession(world);
}

// IsDead can mark a death and renumber the succession, so this belongs on the game thread. It is
// asked only about unmarried members other than the head.
void CDynasty::CollectMarriageCandidates(const CWorld& world, std::vector<CDynastyMember*>& out) const
{
    for (CDynastyMember* member : m_Members) {
        if (member != m_Head && member->GetSpouseID() == -1 && !member->IsDead(world) && !member->IsChild()) {
            member->AddRef();
            out.push_back(member);
        }
    }
}

int32_t CDynasty::CountMarriageCandidates(const CWorld& world) const
{
    std::vector<CDynastyMember*> candidates;
    CollectMarriageCandidates(world, candidates);
    // The collected references are given back here; afterwards only the number of entries is used,
    // not the pointers.
    for (CDynastyMember* member : candidates) {
        member->Release();
    }
    return int32_t(candidates.size());
}

// Tests the spouse id alone, so a head whose spouse has died still counts as married while the id
// is set.
bool CDynasty::IsHeadMarried() const
{
    return m_Head != nullptr && m_Head->GetSpouseID() != -1;
}

bool CDynasty::IsHeadSpouseUnit(const CWorld& world, const CMobileGameObject* unit) const
{
    if (m_Head == nullptr || unit == nullptr) {
        return false;
    }
    SmartPtr<CDynastyMember> spouse;
    spouse.Attach(m_Head->GetSpouse(world));
    return spouse.Get() != nullptr && spouse->GetUnitID() == unit->GetObjectID();
}

// True only if the spouse once had a unit, that unit is gone or destroyed, and SetKillerOfUnit
// recorded this player. A spouse never given a unit counts as alive.
bool CDynasty::WasHeadSpouseKilledBy(const CWorld& world, int32_t player) const
{
    if (m_Head == nullptr) {
        return false;
    }
    SmartPtr<CDynastyMember> spouse;
    spouse.Attach(m_Head->GetSpouse(world));
    // Asked from the computer players' threads: no renumbering from here.
    return spouse.Get() != nullptr && spouse->HasLostUnit(world) && spouse->GetKiller() == player;
}

// Expects a real object id, since members without a unit hold -1. Only the first match is marked.
void CDynasty::SetKillerOfUnit(int32_t unitId, int32_t player)
{
    for (CDynastyMember* member : m_Members) {
        if (member->GetUnitID() == unitId) {
            member->SetKiller(player);
            return;
        }
    }
}

void CDynasty::RenameMemberOfUnit(const CMobileGameObject* unit, const char* name)
{
    if (unit == nullptr || name == nullptr) {
        return;
    }
    for (CDynastyMember* member : m_Members) {
        if (member->GetUnitID() == unit->GetObjectID()) {
            member->SetName(name);
            return;
        }
    }
}

void CDynasty::MarryHeadIfSingle(CWorld& world)
{
    if (m_Head != nullptr && m_Head->GetSpouseID() == -1) {
        // The three nulls ask for a spouse with no given unit and no given type, and without
        // handing the new member back.
        m_Head->CreateSpouse(world, nullptr, nullptr, nullptr);
    }
}

// Only posts a request with the mother's dynasty id; the child is not there yet on return. Neither
// the children she has nor the turns since the last one are checked here.
void CDynasty::RequestChildForFirstCouple(CWorld& world)
{
    for (CDynastyMember* member : m_Members) {
        if (member->IsFemale() != 0 && !member->IsChild() && member->GetSpouseID() != -1) {
            world.PostCreateDynastyMemberChild(member->GetDynastyID());
            return;
        }
    }
}

// The search ends at the first child even if GrowUpChild turns it down. The child stays a child
// until its unit is completed, so a second call before then picks the same one.
void CDynasty::GrowUpFirstChild(CWorld& world)
{
    for (CDynastyMember* member : m_Members) {
        if (member->IsChild()) {
            member->GrowUpChild(world);
            return;
        }
    }
}

void CDynasty::MarkFirstWomanReadyForChild(const CWorld& world)
{
    for (CDynastyMember* member : m_Members) {
        if (member->IsFemale() == 0 || member->IsChild()) {
            continue;
        }
        SmartPtr<CDynastyMember> spouse;
        spouse.Attach(member->GetSpouse(world));
        // A woman married to a head is passed over and the search goes on to the next; a spouse
        // the world does not find is accepted.
        if (spouse.Get() == nullptr || spouse->IsHead() == 0) {
            member->SetTurnsSinceLastChild(DynastyMinTurnsBetweenChildren());
            return;
        }
    }
}
