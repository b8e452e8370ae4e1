/*
 * Creates a unit, champion or NPC on a tile, with its party, and gives the leader a battle
 * identifier and an AI behaviour. Run looks up the type and either lets the world build the NPC or
 * calls SpawnLeader and then SpawnParty, which may itself supply the leader. References are
 * counted by hand: each created unit arrives with one that must be released once, and the leader's
 * is held until Run has finished setting it up. Load and Save must agree on field order and on the
 * version checks.
 */
#include "game/Triggers/TriggerResultSpawnUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <strings.h>

namespace
{
// Narrows a newly created object to a unit and passes its reference on to the caller. An object of
// another kind is released here, since the caller sees only null and could not do it. Null stays
// null.
CUnit* AsUnit(CWorldUnit* created)
{
    CUnit* unit = dynamic_cast<CUnit*>(created);
    if (unit == nullptr && created != nullptr) {
        created->Release();
    }
    return unit;
}

// An empty or unknown name leaves the unit's grouping as it was. The reference from the lookup is
// released after use.
void SetGroupingByName(CUnit& unit, const std::string& name)
{
    if (name.empty()) {
        return;
    }
    if (CUnitGroupingType* grouping = FindUnitGroupingType(name.c_str())) {
        unit.SetGroupingType(grouping);
        grouping->Release();
    }
}
} // namespace

CGameTriggerResult_SpawnUnit::CGameTriggerResult_SpawnUnit()
{
    SetInternalName("SpawnUnitResult", 1);
}

int CGameTriggerResult_SpawnUnit::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_UnitType);
    archive->ReadString(m_UnitName);
    archive->ReadString(m_LogText);
    m_BattleIdentifier.clear();
    // A version 111 stream has neither this nor Champion, 112 has only this, and 113 has both.
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_BATTLE_IDENTIFIER) {
        archive->ReadString(m_BattleIdentifier);
    }
    // This list and the one in Save must name the same fields in the same order.
    for (int32_t* value : {&m_PlayerID, &m_TileX, &m_TileY, &m_WanderRadius, &m_Level, &m_NotifierTileX,
                           &m_NotifierTileY}) {
        *value = archive->ReadInt32();
    }
    m_Champion = 0;
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_CHAMPION) {
        // Any non-zero byte becomes 1, so the field only ever holds 0 or 1.
        m_Champion = archive->ReadUInt8() != 0 ? 1 : 0;
    }
    // Checked before the behaviour is read, so that a stream already cut short is not used to
    // build one.
    if (archive->HasError()) {
        return 0;
    }
    CAIUnitBehavior* behavior = nullptr;
    if (LoadAIUnitBehaviorSlot(archive, behavior) == 0) {
        return 0;
    }
    // A null behaviour is also set, which replaces whatever the slot held before. The loader's
    // reference is dropped afterwards, so the slot must hold its own.
    m_Behavior.Set(behavior);
    if (behavior != nullptr) {
        behavior->Release();
    }
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_SpawnUnit::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_UnitType);
    archive->WriteString(m_UnitName);
    archive->WriteString(m_LogText);
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_BATTLE_IDENTIFIER) {
        archive->WriteString(m_BattleIdentifier);
    }
    for (int32_t value : {m_PlayerID, m_TileX, m_TileY, m_WanderRadius, m_Level, m_NotifierTileX, m_NotifierTileY}) {
        archive->WriteInt32(value);
    }
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_CHAMPION) {
        archive->WriteUInt8(m_Champion);
    }
    SaveAIUnitBehaviorSlot(archive, m_Behavior.Get());
    return 1;
}

CDataDefObject* CGameTriggerResult_SpawnUnit::CreateChild(const char* tag, const char* name)
{
    return CTriggerResultBehaviorSlot::CreateChild(tag, name);
}

int CGameTriggerResult_SpawnUnit::AddChild(CDataDefObject* child)
{
    return m_Behavior.AddChild(child);
}

int CGameTriggerResult_SpawnUnit::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    // Adding a text or number field means one more row in these tables, but also a matching line
    // in Load, Save and WriteElementXML.
    const std::pair<const char*, std::string*> texts[] = {
        {"UnitType", &m_UnitType}, {"UnitName", &m_UnitName}, {"BattleIdentifier", &m_BattleIdentifier},
        {"LogText", &m_LogText}};
    for (const auto& field : texts) {
        if (::strcasecmp(name, field.first) == 0) {
            *field.second = text;
            return 1;
        }
    }
    const std::pair<const char*, int32_t*> numbers[] = {
        {"PlayerID", &m_PlayerID},         {"TileX", &m_TileX},
        {"TileY", &m_TileY},               {"WanderRadius", &m_WanderRadius},
        {"Level", &m_Level},               {"NotifierTileX", &m_NotifierTileX},
        {"NotifierTileY", &m_NotifierTileY}};
    for (const auto& field : numbers) {
        if (::strcasecmp(name, field.first) == 0) {
            *field.second = ParseDataInt32(text);
            return 1;
        }
    }
    if (::strcasecmp(name, "Champion") == 0) {
        m_Champion = ParseDataInt32(text) != 0 ? 1 : 0;
        return 1;
    }
    return CGameTriggerResult::SetField(name, value);
}

// Returns the leader with a reference the caller must release, or null when the type is hidden in
// a campaign or the world makes no unit. Run has already checked that the world exists.
CUnit* CGameTriggerResult_SpawnUnit::SpawnLeader(CUnitType& type)
{
    CWorld* world = GetWorld();
    if (GetGameContext().IsCampaign() && type.GetHideInZarididorur() != 0) {
        return nullptr;
    }
    // A spawn without its own name takes the type's display name.
    const std::string& name = m_UnitName.empty() ? type.GetDisplayName() : m_UnitName;
    CUnit* leader = nullptr;
    if (m_Champion != 0) {
        leader = AsUnit(world->CreateChampion(m_PlayerID, name.c_str(), m_TileX, m_TileY, 1, &type, m_Level, -1,
                                              m_WanderRadius, 0));
    } else {
        leader = AsUnit(
            world->CreateUnit(m_PlayerID, name.c_str(), m_TileX, m_TileY, &type, m_Level, -1, m_WanderRadius));
    }
    if (leader != nullptr) {
        SetGroupingByName(*leader, type.GetGroupingType());
    }
    return leader;
}

// Creates the type's party members and adds them to the leader's army. If leader comes in null,
// the first member actually created takes its place: with members A, B and C and A unknown, B
// becomes leader and C joins B's army.
void CGameTriggerResult_SpawnUnit::SpawnParty(CUnitType& type, CUnit*& leader)
{
    CWorld* world = GetWorld();
    const std::vector<std::string>& members = type.GetNPCPartyMembers();
    const std::vector<std::string>& groupings = type.GetPartyMemberGroupings();
    for (size_t i = 0; i < members.size(); ++i) {
        SmartPtr<CUnitType> memberType;
        memberType.Attach(FindUnitTypeByName(members[i].c_str()));
        if (!memberType) {
            EchoDebugMessage("WARNING: Couldn't find unit type %s as party member for new creature %s",
                             members[i].c_str(), type.GetInternalName());
            // One unknown member does not stop the rest of the party.
            continue;
        }
        CUnit* member = AsUnit(world->CreateUnit(m_PlayerID, memberType->GetDisplayName().c_str(), m_TileX, m_TileY,
                                                 memberType.Get(), m_Level, -1, -1));
        if (member == nullptr) {
            continue;
        }
        // Groupings pair with members by list position, so a skipped member does not shift them.
        // With three members and two groupings, the third gets none from here.
        if (i < groupings.size()) {
            SetGroupingByName(*member, groupings[i]);
        }
        if (leader == nullptr) {
            // The member's reference passes to the caller through leader, so it is not released
            // here as the others are below.
            leader = member;
            continue;
        }
        leader->AddArmyMember(member, 1);
        member->Release();
    }
}

int CGameTriggerResult_SpawnUnit::Run(CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(m_UnitType.c_str()));
    if (!type) {
        // An unknown type also skips the log entry, unlike a known type that yields no unit.
        return 1;
    }
    CUnit* leader = nullptr;
    // On this branch UnitName and Champion play no part, and the party is not built here.
    if (type->GetNPCSpawnLikelihood() > 0) {
        leader = AsUnit(world->CreateNPC(type->GetInternalName(), m_TileX, m_TileY, m_Level, m_WanderRadius,
                                         m_PlayerID, -1));
    } else {
        leader = SpawnLeader(*type);
        SpawnParty(*type, leader);
    }
    if (leader != nullptr) {
        leader->SetBattleIdentifier(m_BattleIdentifier);
        // An empty slot leaves the new unit with the behaviour it was created with.
        if (m_Behavior.Get() != nullptr) {
            leader->SetAIUnitBehavior(m_Behavior.Get());
        }
        leader->Release();
    }
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_SpawnUnit::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "UnitType", m_UnitType);
    writer.AddTextElement(element, "UnitName", m_UnitName);
    writer.AddTextElement(element, "BattleIdentifier", m_BattleIdentifier);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddLongElement(element, "TileX", m_TileX);
    writer.AddLongElement(element, "TileY", m_TileY);
    writer.AddLongElement(element, "WanderRadius", m_WanderRadius);
    writer.AddLongElement(element, "Level", m_Level);
    writer.AddLongElement(element, "Champion", m_Champion);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
    if (CAIUnitBehavior* behavior = m_Behavior.Get()) {
        behavior->WriteElementXML(writer, element);
    }
}
