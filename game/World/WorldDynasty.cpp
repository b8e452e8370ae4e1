// The world's side of the dynasties: member lookups, the saved members and
// the players' dynasties finding their members after a game is read.

#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/World/WorldSaveSections.h"

#include <new>
#include <unordered_set>

namespace
{
// Name length, home player and the shortest member record.
constexpr uint32_t DYNASTY_MEMBER_MIN_BYTES = 4 + 4 + 4 + 17 * 4;
constexpr uint32_t MAX_SAVED_DYNASTY_MEMBERS = 65536;

// Logs the reason, marks the archive as failed and returns the 0 that the loader passes on. It
// does not release members already read, so the loader does that first.
int RefuseDynastyMembers(CSaveArchive* archive, const char* reason)
{
    EchoDebugMessage("ERROR: CWorld::LoadGameWorld: dynasty member section refused: %s", reason);
    archive->SetError(reason);
    return 0;
}

// Drops the loader's own references. For members not yet added to the world these are the ones
// that keep them alive.
void ReleaseLoadedDynastyMembers(std::vector<CDynastyMember*>& members)
{
    for (CDynastyMember* member : members) {
        member->Release();
    }
    members.clear();
}
} // namespace

// The member comes back with a reference added for the caller, who must release it. The reference
// is added under the lock, so ClearDynastyMembers on another thread cannot let go of the member in
// between.
CDynastyMember* CWorld::GetDynastyMemberByID(int32_t id) const
{
    if (id < 0) {
        return nullptr;
    }
    CRecursiveLockGuard hold(DynastyLock);
    for (CWorldRecord* record : DynastyMembers) {
        auto* member = dynamic_cast<CDynastyMember*>(record);
        if (member != nullptr && member->GetDynastyID() == id) {
            member->AddRef();
            return member;
        }
    }
    return nullptr;
}

// An unknown or negative id gives -1. The lookup's reference is returned here, after the player
// index has been read from the member.
int32_t CWorld::GetDynastyMemberPlayer(int32_t memberId) const
{
    CDynastyMember* member = GetDynastyMemberByID(memberId);
    if (member == nullptr) {
        return -1;
    }
    const int32_t player = member->GetPlayer();
    member->Release();
    return player;
}

// Must run once the members are in the world's list, since the dynasties look them up through the
// world passed in.
void CWorld::ResolveDynastyMembers()
{
    for (CPlayer* player : Players) {
        if (player != nullptr && player->GetDynasty() != nullptr) {
            player->GetDynasty()->ResolveMembers(*this);
        }
    }
}

int SaveDynastySection(const CWorld& world, CSaveArchive* archive)
{
    CRecursiveLockGuard hold(world.DynastyLock);
    // The members are gathered before the count is written. Null entries and records of another
    // class are skipped, and a count taken from the raw list would then promise more records than
    // follow.
    std::vector<const CDynastyMember*> members;
    for (const CWorldRecord* record : world.DynastyMembers) {
        if (const auto* member = dynamic_cast<const CDynastyMember*>(record)) {
            members.push_back(member);
        }
    }
    archive->WriteInt32(int32_t(members.size()));
    for (const CDynastyMember* member : members) {
        // Name and home player stand ahead of the member's own data because the loader needs both
        // to construct the member before it can call Load.
        archive->WriteString(member->GetName());
        archive->WriteInt32(member->GetHomePlayer());
        if (member->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

// Reads and checks the whole section into a list of its own before touching the world, so a
// damaged section leaves the present members in place. Returns 1 on success and 0 on refusal.
int LoadDynastySection(CWorld& world, CSaveArchive* archive, bool apply)
{
    // The shortest record is 12 + 68 = 80 bytes, which lets a count be refused when the rest of
    // the stream could not hold that many.
    const uint32_t count = archive->ReadCount(DYNASTY_MEMBER_MIN_BYTES);
    if (archive->HasError()) {
        return RefuseDynastyMembers(archive, "count passes the end of the stream");
    }
    if (count > MAX_SAVED_DYNASTY_MEMBERS) {
        return RefuseDynastyMembers(archive, "more members than a game can hold");
    }
    std::vector<CDynastyMember*> members;
    std::unordered_set<int32_t> ids;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        archive->ReadString(name);
        const int32_t home = archive->ReadInt32();
        if (archive->HasError()) {
            ReleaseLoadedDynastyMembers(members);
            return RefuseDynastyMembers(archive, "record cut short");
        }
        auto* member = new (std::nothrow) CDynastyMember(name.c_str(), home);
        if (member != nullptr) {
            // The loader takes its own reference, which the Release calls below give back on
            // failure and on success.
            member->AddRef();
        }
        if (member == nullptr || member->Load(archive) == 0) {
            if (member != nullptr) {
                member->Release();
            }
            ReleaseLoadedDynastyMembers(members);
            return RefuseDynastyMembers(archive, "damaged member record");
        }
        members.push_back(member);
        // The member is already in the list at this point, so the shared release covers it too.
        // Ids must be unique, because lookups stop at the first match.
        if (member->GetDynastyID() < 0 || !ids.insert(member->GetDynastyID()).second) {
            ReleaseLoadedDynastyMembers(members);
            return RefuseDynastyMembers(archive, "member id missing or repeated");
        }
    }
    // A trial run: the stream has been read and checked to the end of the section, and the world
    // stays as it was.
    if (!apply) {
        ReleaseLoadedDynastyMembers(members);
        return 1;
    }
    // The order counts: the old members go first, the new ones are listed before the loader lets
    // go of them, and the dynasties resolve last, when their members can be found.
    world.ClearDynastyMembers();
    for (CDynastyMember* member : members) {
        world.AddDynastyMember(member);
        member->Release();
    }
    world.ResolveDynastyMembers();
    return 1;
}
