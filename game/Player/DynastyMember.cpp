/*
 * Keeps the member's own state: its creation, its saved record, its links to spouse and children,
 * and whether it is alive. Relatives and units are held as ids and looked up in the world at each
 * question, and every reference a lookup returns is released before the answer goes out. Life and
 * death follow from the unit id and are not stored. The first death found through IsDead also sets
 * a mark and renumbers the player's succession, so that question has a side effect which
 * HasLostUnit lacks.
 */
#include "game/Player/DynastyMember.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

namespace
{
int32_t MaxChildrenOfRules()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->Dynasty_MaxNumChildren : CDynastyMember::DEFAULT_MAX_CHILDREN;
}
} // namespace

// A null name becomes an empty one, as a std::string cannot be built from a null pointer.
CDynastyMember::CDynastyMember(const char* name, int32_t playerIndex)
    : m_Name(name != nullptr ? name : ""), m_HomePlayer(playerIndex), m_Player(playerIndex),
      m_MaxChildren(MaxChildrenOfRules())
{
}

// Delegates first, so a null unit still leaves a complete member with player -1 and the rules'
// child cap.
CDynastyMember::CDynastyMember(const CMobileGameObject* unit) : CDynastyMember(nullptr, -1)
{
    if (unit == nullptr) {
        return;
    }
    m_Name = unit->GetName();
    m_HomePlayer = unit->GetOwner();
    m_Player = unit->GetOwner();
    m_UnitID = unit->GetObjectID();
    // Only a full CUnit brings its own child cap; any other mobile object keeps the one from the
    // rules.
    if (const auto* full = dynamic_cast<const CUnit*>(unit)) {
        m_MaxChildren = full->GetMaxChildren();
    }
}

int CDynastyMember::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_UnitTypeName);
    // Sixteen fields in fixed order, then the child count and the child ids. Load reads by
    // position, so a change here must be matched there, and it changes the record's layout.
    for (int32_t value : {m_ID, m_MotherID, m_FatherID, m_SpouseID, m_Player, m_UnitID, m_SuccessionNumber,
                          m_Generation, m_DestinedPlayer, m_Killer, m_Age, m_TurnsSinceLastChild, m_MaxChildren,
                          m_IsHead, m_IsFemale, m_DeathNoticed, int32_t(m_ChildIDs.size())}) {
        archive->WriteInt32(value);
    }
    for (int32_t child : m_ChildIDs) {
        archive->WriteInt32(child);
    }
    return 1;
}

// Everything is read into locals first and copied to the member only after the last error check,
// so a damaged record changes nothing.
int CDynastyMember::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::string unitTypeName;
    archive->ReadString(unitTypeName);
    int32_t values[16] = {};
    for (int32_t& value : values) {
        value = archive->ReadInt32();
    }
    const uint32_t childCount = archive->ReadCount(4);
    // A count of 256 is still accepted and 257 is refused before any child id is read.
    if (!archive->HasError() && childCount > MAX_SAVED_CHILDREN) {
        archive->SetError("dynasty member child count above the cap");
    }
    std::vector<int32_t> children;
    for (uint32_t i = 0; i < childCount && !archive->HasError(); ++i) {
        children.push_back(archive->ReadInt32());
    }
    if (archive->HasError()) {
        return 0;
    }
    m_UnitTypeName = unitTypeName;
    // The order of Save.
    int32_t* fields[] = {&m_ID,          &m_MotherID,   &m_FatherID,         &m_SpouseID,
                         &m_Player,      &m_UnitID,     &m_SuccessionNumber, &m_Generation,
                         &m_DestinedPlayer, &m_Killer,  &m_Age,              &m_TurnsSinceLastChild,
                         &m_MaxChildren, &m_IsHead,     &m_IsFemale,         &m_DeathNoticed};
    // Catches a field added to only one of the two arrays. The loop bound of 16 and the list in
    // Save are not covered and have to be changed along with them.
    static_assert(sizeof(fields) / sizeof(fields[0]) == sizeof(values) / sizeof(values[0]));
    for (size_t i = 0; i < 16; ++i) {
        *fields[i] = values[i];
    }
    m_ChildIDs.swap(children);
    return 1;
}

bool CDynastyMember::IsChild() const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // Strictly below: with the default of 100 a member aged 99 is a child and one aged 100 is
    // grown.
    return m_Age < (defs != nullptr ? defs->Dynasty_TurnAgeGrown : DEFAULT_TURN_AGE_GROWN);
}

void CDynastyMember::SetSpouse(CDynastyMember* other)
{
    if (other == nullptr) {
        return;
    }
    // A member without a generation who marries into generation 2 gets 2; one already set keeps
    // its own. The other side is not touched, so a marriage takes a call on each member.
    if (m_Generation < 0) {
        m_Generation = other->m_Generation;
    }
    m_SpouseID = other->m_ID;
}

void CDynastyMember::AddChildID(int32_t childId)
{
    // Negative ids, the member's own id and ids already listed are dropped. The list thus holds
    // each child once in the order added, which ChooseChildAllegiance relies on to find the
    // newest.
    if (childId < 0 || childId == m_ID) {
        return;
    }
    for (int32_t known : m_ChildIDs) {
        if (known == childId) {
            return;
        }
    }
    m_ChildIDs.push_back(childId);
}

bool CDynastyMember::HasLostUnit(const CWorld& world) const
{
    // No unit yet means alive, so an unspawned child is not taken for dead; from then on a unit
    // the world cannot find counts as lost.
    if (m_UnitID == -1) {
        return false;
    }
    CUnit* unit = world.GetUnitByID(m_UnitID);
    const bool dead = unit == nullptr || unit->IsDestroyed();
    if (unit != nullptr) {
        unit->Release();
    }
    return dead;
}

bool CDynastyMember::IsDead(const CWorld& world) const
{
    const bool dead = HasLostUnit(world);
    // The mark only limits the renumbering to the first discovery. The answer itself is worked out
    // anew on each call.
    if (dead && m_DeathNoticed == 0) {
        // Marked before the renumbering, which asks again.
        m_DeathNoticed = 1;
        CPlayer* player = world.GetPlayer(m_Player);
        if (player != nullptr && player->GetDynasty() != nullptr) {
            player->GetDynasty()->RenumberSuccession(world);
        }
    }
    return dead;
}

// False also without a spouse the world knows. It goes through IsDead, so it can mark the spouse's
// death and renumber the line of the spouse's player.
bool CDynastyMember::IsSpouseAlive(const CWorld& world) const
{
    CDynastyMember* spouse = world.GetDynastyMemberByID(m_SpouseID);
    if (spouse == nullptr) {
        return false;
    }
    const bool alive = !spouse->IsDead(world);
    spouse->Release();
    return alive;
}
