#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <vector>

class CDynastyMember;
class CSaveArchive;
class CWorld;
class CMobileGameObject;

// A player's dynasty: its members in join order (one reference each) and
// the head, the sovereign's member (a reference of its own). Succession
// numbers run from the head through spouses and children.
//
// Threads: the game thread.
class CDynasty : public CCoreRefCount
{
public:
    // Saved id lists longer than this are refused as damaged.
    static constexpr uint32_t MAX_SAVED_MEMBERS = 4096;

    explicit CDynasty(int32_t player);
    // The sovereign's dynasty: the world makes the head member for the
    // unit. A null unit or world leaves an empty dynasty of player -1.
    CDynasty(CWorld* world, const CMobileGameObject* sovereign);
    ~CDynasty() override;

    int32_t GetPlayer() const { return m_Player; }
    CDynastyMember* GetHead() const { return m_Head; }
    const std::vector<CDynastyMember*>& GetMembers() const { return m_Members; }
    bool HasMember(const CDynastyMember* member) const;

    // Null is ignored; a member already listed logs a "WARNING: ".
    void AddMember(CWorld& world, CDynastyMember* member);
    // Renumbers even when the member was not listed.
    void RemoveMember(CWorld& world, CDynastyMember* member);
    void RenumberSuccession(const CWorld& world);
    // The head, then its descendants breadth first (no spouses), each
    // once, each with a reference for the caller.
    void CollectHeadAndDescendants(const CWorld& world, std::vector<CDynastyMember*>& out) const;

    // Player, member count, member ids. Load keeps the ids until
    // ResolveMembers finds them in the world; a damaged record answers 0
    // with the archive's error set and leaves the dynasty as it was.
    int Save(CSaveArchive* archive) const;
    int Load(CSaveArchive* archive);
    // Members found by the ids read last (missing ids skipped); the member
    // flagged head becomes the head.
    void ResolveMembers(CWorld& world);

private:
    void ReleaseMembers();
    // Numbers the member (and with recurse its spouse and descendants) for
    // player; visited guards against damaged child lists that loop.
    void NumberSuccession(const CWorld& world, CDynastyMember* member, int32_t& counter, int32_t player,
                          bool recurse, std::vector<int32_t>& visited) const;

    int32_t m_Player = -1;
    std::vector<CDynastyMember*> m_Members;
    CDynastyMember* m_Head = nullptr;
    std::vector<int32_t> m_LoadedIDs;
};
