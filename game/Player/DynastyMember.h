#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMobileGameObject;
class CSaveArchive;
class CUnit;
class CUnitType;
class CWorld;

// One member of a player's dynasty: the sovereign, a spouse or a child. The
// world's list holds one reference to every member and gives each its
// dynasty id; relatives are addressed by dynasty id, never by pointer.
//
// Threads: the game thread; readers on the computer players' threads take
// the world's DynastyLock.
class CDynastyMember : public CCoreRefCount
{
public:
    // Children a new member may have without its own value, and the age in
    // turns from which a member is grown.
    static constexpr int32_t DEFAULT_MAX_CHILDREN = 4;
    static constexpr int32_t DEFAULT_TURN_AGE_GROWN = 100;
    // Saved child lists longer than this are refused as damaged.
    static constexpr uint32_t MAX_SAVED_CHILDREN = 256;

    // Home player and player are both the index.
    CDynastyMember(const char* name, int32_t playerIndex);
    // A member embodied by the unit: its name, owner and object id. Null
    // leaves the member as the first constructor with no name and player -1.
    explicit CDynastyMember(const CMobileGameObject* unit);

    // The member's own record (all but the name and home player, which the
    // world writes ahead of it). Load answers 0 with the archive's error set
    // for a damaged record, leaving the member as it was.
    int Save(CSaveArchive* archive) const;
    int Load(CSaveArchive* archive);

    int32_t GetDynastyID() const { return m_ID; }
    void SetDynastyID(int32_t id) { m_ID = id; }
    const std::string& GetName() const { return m_Name; }
    int32_t GetHomePlayer() const { return m_HomePlayer; }
    int32_t GetPlayer() const { return m_Player; }
    int32_t GetUnitID() const { return m_UnitID; }
    int32_t GetMaxChildren() const { return m_MaxChildren; }
    int32_t GetSpouseID() const { return m_SpouseID; }
    const std::vector<int32_t>& GetChildIDs() const { return m_ChildIDs; }
    // Younger than the rules' grown age.
    bool IsChild() const;

    int32_t GetMotherID() const { return m_MotherID; }
    int32_t GetFatherID() const { return m_FatherID; }
    int32_t GetAge() const { return m_Age; }
    int32_t IsHead() const { return m_IsHead; }
    int32_t IsFemale() const { return m_IsFemale; }
    int32_t GetSuccessionNumber() const { return m_SuccessionNumber; }
    int32_t GetDestinedPlayer() const { return m_DestinedPlayer; }
    int32_t GetGeneration() const { return m_Generation; }
    void SetName(const std::string& name) { m_Name = name; }
    void SetPlayer(int32_t player) { m_Player = player; }
    void SetUnitID(int32_t unitId) { m_UnitID = unitId; }
    void SetAge(int32_t age) { m_Age = age; }
    void SetHead(int32_t head) { m_IsHead = head; }
    void SetFemale(int32_t female) { m_IsFemale = female; }
    void SetParents(int32_t motherId, int32_t fatherId)
    {
        m_MotherID = motherId;
        m_FatherID = fatherId;
    }
    void SetSuccessionNumber(int32_t number) { m_SuccessionNumber = number; }
    void SetDestinedPlayer(int32_t player) { m_DestinedPlayer = player; }
    void SetGenerationIfUnset(int32_t generation)
    {
        if (m_Generation < 0) {
            m_Generation = generation;
        }
    }
    void SetMaxChildren(int32_t count) { m_MaxChildren = count; }
    void SetTurnsSinceLastChild(int32_t turns) { m_TurnsSinceLastChild = turns; }
    int32_t GetTurnsSinceLastChild() const { return m_TurnsSinceLastChild; }
    // Only this member's side: a trade of spouses sets each side in turn.
    // The generation is shared when one side has none.
    void SetSpouse(CDynastyMember* other);
    void AddChildID(int32_t childId);
    // A member embodied by no unit yet is alive; one whose unit is gone or
    // destroyed is dead (the world is asked for the unit).
    // The first time a death is found the member is marked and its
    // player's line of succession renumbered (the game thread).
    bool IsDead(const class CWorld& world) const;
    // The same answer without marking or renumbering, for the computer
    // players' threads.
    bool HasLostUnit(const class CWorld& world) const;
    bool IsSpouseAlive(const class CWorld& world) const;

    // A newborn's destined player (DynastyChildAllegiance.cpp): with both
    // parents, the other parent's home player takes the child by a roll
    // against the rules' chance to change allegiance. uniform draws the roll
    // in [0, 1] (only when one is needed); the plain form uses the game's
    // seeded generator.
    void ChooseChildAllegiance(const class CWorld& world);
    void ChooseChildAllegiance(const class CWorld& world, const std::function<float()>& uniform);

    // ==== Relatives, pictures and family events ====
    // Pictures of the family tree and the notices.
    static constexpr const char* BABY_GIRL_MEDALLION = "gfx/medallions/babygirl.png";
    static constexpr const char* BABY_BOY_MEDALLION = "gfx/medallions/babyboy.png";
    static constexpr const char* TOMB_MEDALLION = "gfx/medallions/TombSnow_Medallion.png";
    static constexpr const char* SPOUSE_FEMALE_UNIT_TYPE = "Sovereign_FemaleSpouse";
    static constexpr const char* SPOUSE_MALE_UNIT_TYPE = "Sovereign_MaleSpouse";

    // Relatives by id through the world, each with a reference; null for -1
    // or an id the world does not know.
    CDynastyMember* GetSpouse(const CWorld& world) const;
    CDynastyMember* GetMother(const CWorld& world) const;
    CDynastyMember* GetFather(const CWorld& world) const;
    // Null outside the child list.
    CDynastyMember* GetChild(const CWorld& world, int32_t index) const;
    // 0 outside the child list.
    int32_t GetChildID(int32_t index) const;
    int32_t GetChildCount() const { return int32_t(m_ChildIDs.size()); }
    // The member's unit, with a reference; null without one.
    CUnit* GetUnit(const CWorld& world) const;
    // The type of the member's unit when the world has it, else the type
    // of the unit type name; a reference, or null.
    CUnitType* GetUnitType(const CWorld* world) const;
    const std::string& GetUnitTypeName() const { return m_UnitTypeName; }
    void SetUnitTypeName(const std::string& name) { m_UnitTypeName = name; }
    int32_t GetKiller() const { return m_Killer; }
    void SetKiller(int32_t player) { m_Killer = player; }
    int32_t IsDeathNoticed() const { return m_DeathNoticed; }
    // A child: the baby picture by sex; an adult with a living unit: the
    // unit type's medallion (none when its type has none); anyone else: the
    // tomb.
    std::string GetMedallionImage(const CWorld& world) const;
    // The member's portrait in name: a child the baby picture by sex; an
    // adult with a living unit in the game's world the unit's portrait (a
    // generated one when its type has no picture); anyone else the tomb.
    void GetPortraitImage(std::string& name) const;

    // Marries a new member of this member's player: named after the unit
    // when one is given (which then embodies the spouse where it stands),
    // else by the name generator; typed by the unit, the given type or
    // ChooseSpouseUnitType; without a unit one is made for it. 1 when the
    // spouse was made; out (may be null) gets it with a reference.
    int CreateSpouse(CWorld& world, CUnit* unit, CUnitType* unitType, CDynastyMember** out);
    // The faction's base type made over for this member, else the fixed
    // spouse type of its sex; sets the unit type name. A reference, or null.
    CUnitType* ChooseSpouseUnitType(CWorld& world);
    // The spouse's champion near the capital or the sovereign.
    void CreateSpouseUnit(CWorld& world, CUnitType* unitType);
    // On the mother, on the machine that decides (single player or host):
    // the child joins her player's dynasty with its type and allegiance
    // chosen. 1 when born; out (may be null) gets it with a reference.
    int CreateChild(CWorld& world, int32_t announce, CDynastyMember** out);
    void ChooseChildUnitType(CWorld& world);
    // The local player's name box for its own child, else a notice for a
    // player that knows the child's.
    void AnnounceBirth(CWorld& world, int32_t flag);
    // Asks the world to spawn the grown child's unit.
    void GrowUpChild(CWorld& world);
    // The spawned unit embodies the member, which goes to its destined
    // player when that player lives.
    void GrowUpChild_UnitCompleted(CWorld& world, CUnit* unit);
    // ==== End of relatives, pictures and family events ====

private:
    int32_t m_ID = -1;
    std::string m_Name;
    int32_t m_MotherID = -1;
    int32_t m_FatherID = -1;
    int32_t m_SpouseID = -1;
    std::vector<int32_t> m_ChildIDs;
    int32_t m_HomePlayer = -1;
    int32_t m_Player = -1;
    int32_t m_UnitID = -1;
    int32_t m_Age = 0;
    int32_t m_IsHead = 0;
    int32_t m_IsFemale = 0;
    std::string m_UnitTypeName;
    int32_t m_SuccessionNumber = -1;
    int32_t m_Generation = -1;
    mutable int32_t m_DeathNoticed = 0;
    int32_t m_Killer = -1;
    int32_t m_TurnsSinceLastChild = 0;
    int32_t m_MaxChildren = DEFAULT_MAX_CHILDREN;
    int32_t m_DestinedPlayer = -1;
};
