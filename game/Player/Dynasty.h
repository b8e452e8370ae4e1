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

    // ==== Family events and queries ====
    // As AddMember, then the member serves this dynasty's player: its unit
    // leaves its city and army, goes to this player and joins its capital
    // or sovereign; with removeFromOld it leaves its home player's dynasty.
    void TakeOverMember(CWorld& world, CDynastyMember* member, bool removeFromOld);
    // Members other than the head, unmarried, alive and grown; each with a
    // reference for the caller.
    void CollectMarriageCandidates(const CWorld& world, std::vector<CDynastyMember*>& out) const;
    int32_t CountMarriageCandidates(const CWorld& world) const;
    bool IsHeadMarried() const;
    bool IsHeadSpouseUnit(const CWorld& world, const CMobileGameObject* unit) const;
    bool WasHeadSpouseKilledBy(const CWorld& world, int32_t player) const;
    void SetKillerOfUnit(int32_t unitId, int32_t player);
    void RenameMemberOfUnit(const CMobileGameObject* unit, const char* name);
    // The head, when unmarried, weds a new spouse.
    void MarryHeadIfSingle(CWorld& world);
    // The first grown woman with a spouse asks the world for a child.
    void RequestChildForFirstCouple(CWorld& world);
    // The first child listed grows up.
    void GrowUpFirstChild(CWorld& world);
    // The first grown woman whose spouse is missing or no head waits the
    // rules' turns between children.
    void MarkFirstWomanReadyForChild(const CWorld& world);
    // ==== End of family events and queries ====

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
