/*
 * Keeps one player's family: a list of members, a head, and the line of succession numbered along
 * the world's family links. The list and the head pointer hold separate references, so a listed
 * head carries two. AddMember, RemoveMember and ResolveMembers renumber the line from the head
 * after changing the list. Loading takes two steps: Load reads bare ids, and ResolveMembers later
 * turns them into members through the world.
 */
#include "game/Player/Dynasty.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/DynastyMember.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
int32_t DynastyTurnAgeGrown()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->Dynasty_TurnAgeGrown : CDynastyMember::DEFAULT_TURN_AGE_GROWN;
}

// False for an id already seen, which ends the walks where family links meet again or loop.
bool VisitDynastyID(std::vector<int32_t>& visited, int32_t id)
{
    if (std::find(visited.begin(), visited.end(), id) != visited.end()) {
        return false;
    }
    visited.push_back(id);
    return true;
}
} // namespace

CDynasty::CDynasty(int32_t player) : m_Player(player)
{
}

CDynasty::CDynasty(CWorld* world, const CMobileGameObject* sovereign)
{
    if (world == nullptr || sovereign == nullptr) {
        return;
    }
    m_Player = sovereign->GetOwner();
    CDynastyMember* head = world->CreateDynastyMemberForUnit(sovereign);
    if (head == nullptr) {
        return;
    }
    head->SetHead(1);
    head->SetAge(DynastyTurnAgeGrown());
    const auto* unit = dynamic_cast<const CUnit*>(sovereign);
    const CUnitType* type = unit != nullptr ? unit->GetUnitType() : nullptr;
    head->SetFemale(type != nullptr && type->GetGender() != 0 ? 1 : 0);
    m_Members.push_back(head);   // the creation's reference
    head->AddRef();
    m_Head = head;
    m_Head->SetGenerationIfUnset(0);
    RenumberSuccession(*world);
}

CDynasty::~CDynasty()
{
    ReleaseMembers();
}

void CDynasty::ReleaseMembers()
{
    if (m_Head != nullptr) {
        m_Head->Release();
        m_Head = nullptr;
    }
    for (CDynastyMember* member : m_Members) {
        member->Release();
    }
    m_Members.clear();
}

bool CDynasty::HasMember(const CDynastyMember* member) const
{
    return std::find(m_Members.begin(), m_Members.end(), member) != m_Members.end();
}

void CDynasty::AddMember(CWorld& world, CDynastyMember* member)
{
    if (member == nullptr) {
        return;
    }
    if (member->IsHead() != 0 && m_Head != member) {
        if (m_Head != nullptr) {
            m_Head->Release();
        }
        m_Head = member;
        m_Head->AddRef();
    }
    if (HasMember(member)) {
        EchoDebugMessage("WARNING:  Family member %s already a part of the dynasty belonging to player %ld!",
                         member->GetName().c_str(), long(m_Player));
        return;
    }
    member->AddRef();
    m_Members.push_back(member);
    RenumberSuccession(world);
}

void CDynasty::RemoveMember(CWorld& world, CDynastyMember* member)
{
    auto found = std::find(m_Members.begin(), m_Members.end(), member);
    if (found != m_Members.end()) {
        m_Members.erase(found);
        // Two references go when the head is removed, m_Head's here and the list's below.
        // RenumberSuccession then finds no head and leaves the remaining numbers as they were.
        if (member == m_Head) {
            m_Head->Release();
            m_Head = nullptr;
        }
        member->Release();
    }
    RenumberSuccession(world);
}

void CDynasty::RenumberSuccession(const CWorld& world)
{
    if (m_Head == nullptr) {
        return;
    }
    int32_t counter = 0;
    std::vector<int32_t> visited;
    NumberSuccession(world, m_Head, counter, m_Head->GetPlayer(), true, visited);
}

// Walks depth first: the member, the spouse, then each child's whole branch. Example, all of one
// player: a living head has a living child A and a dead child B without a living spouse, and A and
// B each have one living child. The head gets 0, A 1, A's child 2, B -1 and B's child 3.
void CDynasty::NumberSuccession(const CWorld& world, CDynastyMember* member, int32_t& counter, int32_t player,
                                bool recurse, std::vector<int32_t>& visited) const
{
    if (member->IsDead(world) && !member->IsSpouseAlive(world)) {
        member->SetSuccessionNumber(-1);
    } else if (member->GetPlayer() == player) {
        member->SetSuccessionNumber(counter++);
    }
    // Only a recursing call records the id, so a spouse visited for the shared number is not
    // marked as walked.
    if (!recurse || !VisitDynastyID(visited, member->GetDynastyID())) {
        return;
    }
    if (CDynastyMember* spouse = world.GetDynastyMemberByID(member->GetSpouseID())) {
        // The spouse shares the member's place in the line.
        int32_t shared = member->GetSuccessionNumber();
        NumberSuccession(world, spouse, shared, player, false, visited);
        spouse->Release();
    }
    // Living children (and the dead whose spouse lives) come first; the
    // others are numbered after them, in order.
    std::vector<CDynastyMember*> deferred;
    for (int32_t childId : member->GetChildIDs()) {
        CDynastyMember* child = world.GetDynastyMemberByID(childId);
        if (child == nullptr) {
            continue;
        }
        // Tested before the call because NumberSuccession sets the number ahead of its own visited
        // test; a second call would overwrite the place already given.
        if (std::find(visited.begin(), visited.end(), childId) != visited.end()) {
            child->Release();
            continue;
        }
        if (!child->IsDead(world) || child->IsSpouseAlive(world)) {
            NumberSuccession(world, child, counter, player, true, visited);
            child->Release();
        } else {
            deferred.push_back(child);
        }
    }
    for (CDynastyMember* child : deferred) {
        // Tested again, as a branch numbered since the child was deferred may already have reached
        // it.
        if (std::find(visited.begin(), visited.end(), child->GetDynastyID()) == visited.end()) {
            NumberSuccession(world, child, counter, player, true, visited);
        }
        child->Release();
    }
}

void CDynasty::CollectHeadAndDescendants(const CWorld& world, std::vector<CDynastyMember*>& out) const
{
    if (m_Head == nullptr) {
        return;
    }
    std::vector<int32_t> visited{m_Head->GetDynastyID()};
    // Each entry added to out carries a reference for the caller to release: the head's is taken
    // here, the children's come from the lookup.
    m_Head->AddRef();
    out.push_back(m_Head);
    // The list doubles as the queue, so children come before grandchildren; starting at the head
    // just added leaves earlier entries of out unexpanded.
    for (size_t next = out.size() - 1; next < out.size(); ++next) {
        for (int32_t childId : out[next]->GetChildIDs()) {
            if (!VisitDynastyID(visited, childId)) {
                continue;
            }
            if (CDynastyMember* child = world.GetDynastyMemberByID(childId)) {
                out.push_back(child);
            }
        }
    }
}

int CDynasty::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_Player);
    archive->WriteInt32(int32_t(m_Members.size()));
    for (const CDynastyMember* member : m_Members) {
        archive->WriteInt32(member->GetDynastyID());
    }
    return archive->HasError() ? 0 : 1;
}

int CDynasty::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t player = archive->ReadInt32();
    const uint32_t count = archive->ReadCount(4);
    if (!archive->HasError() && count > MAX_SAVED_MEMBERS) {
        archive->SetError("dynasty member count above the cap");
    }
    // The ids gather in a local list, so a damaged record returns 0 with the present members,
    // player and pending ids unchanged.
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        ids.push_back(archive->ReadInt32());
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CDynasty::Load: damaged dynasty record refused");
        return 0;
    }
    ReleaseMembers();
    m_Player = player;
    m_LoadedIDs.swap(ids);
    return 1;
}

// Needs the world's members in place, since an id it cannot find is dropped. Run it once per Load:
// the ids are used up, and a second run would leave the dynasty empty.
void CDynasty::ResolveMembers(CWorld& world)
{
    ReleaseMembers();
    for (int32_t id : m_LoadedIDs) {
        CDynastyMember* member = world.GetDynastyMemberByID(id);
        if (member == nullptr || HasMember(member)) {
            if (member != nullptr) {
                member->Release();
            }
            continue;
        }
        m_Members.push_back(member);   // the lookup's reference
        // The first member flagged as head wins; later flagged ones stay ordinary list entries.
        if (member->IsHead() != 0 && m_Head == nullptr) {
            member->AddRef();
            m_Head = member;
        }
    }
    m_LoadedIDs.clear();
    RenumberSuccession(world);
}
