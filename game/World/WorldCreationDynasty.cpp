// The world's factory of dynasty members: each gets the next dynasty id and
// a place in the world's list.

#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "game/Player/DynastyMember.h"

#include <new>

namespace
{
// Ids are never reused, even for a member that could not be made.
CDynastyMember* ListNewMember(CWorld& world, CDynastyMember* member)
{
    const int32_t id = world.NextDynastyID++;
    if (member == nullptr) {
        EchoDebugMessage("ERROR: CWorld: out of memory for dynasty member %d", int(id));
        return nullptr;
    }
    member->SetDynastyID(id);
    world.AddDynastyMember(member);
    member->AddRef();
    return member;
}
} // namespace

CDynastyMember* CWorld::CreateDynastyMember(const char* name, int32_t playerIndex)
{
    return ListNewMember(*this, new (std::nothrow) CDynastyMember(name, playerIndex));
}

CDynastyMember* CWorld::CreateDynastyMemberForUnit(const CWorldUnit* unit)
{
    return ListNewMember(*this, new (std::nothrow) CDynastyMember(unit));
}

void CWorld::ClearDynastyMembers()
{
    CRecursiveLockGuard hold(DynastyLock);
    for (CWorldRecord* member : DynastyMembers) {
        if (member != nullptr) {
            member->Release();
        }
    }
    DynastyMembers.clear();
}
