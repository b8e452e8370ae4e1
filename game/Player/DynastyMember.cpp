#include "game/Player/DynastyMember.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/MobileObject.h"

namespace
{
int32_t MaxChildrenOfRules()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->Dynasty_MaxNumChildren : CDynastyMember::DEFAULT_MAX_CHILDREN;
}
} // namespace

CDynastyMember::CDynastyMember(const char* name, int32_t playerIndex)
    : m_Name(name != nullptr ? name : ""), m_HomePlayer(playerIndex), m_Player(playerIndex),
      m_MaxChildren(MaxChildrenOfRules())
{
}

CDynastyMember::CDynastyMember(const CMobileGameObject* unit) : CDynastyMember(nullptr, -1)
{
    if (unit == nullptr) {
        return;
    }
    m_Name = unit->GetName();
    m_HomePlayer = unit->GetOwner();
    m_Player = unit->GetOwner();
    m_UnitID = unit->GetObjectID();
}

int CDynastyMember::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_UnitTypeName);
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
    static_assert(sizeof(fields) / sizeof(fields[0]) == sizeof(values) / sizeof(values[0]));
    for (size_t i = 0; i < 16; ++i) {
        *fields[i] = values[i];
    }
    m_ChildIDs.swap(children);
    return 1;
}
