// The records a player writes for its units, armies, cities and
// improvements: what the world needs to make each object again, then the
// length in bytes of the object's own record (an int32) and that record.
// The length lets a reader that cannot make the object again (its type is
// gone) step over its record and read on; an object that reads more or
// less than its length refuses the load, as the stream is then askew.
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Objects/Unit.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

#include <algorithm>
#include <string>

namespace
{
// The unit type a unit takes when its own is gone from the definitions.
constexpr const char* FALLBACK_UNIT_TYPE = "Sentinel";

int32_t RefuseRecord(CSaveArchive* archive, const std::string& reason)
{
    EchoDebugMessage("ERROR: %s", reason.c_str());
    archive->SetError(reason.c_str());
    return 0;
}

// Small objects: the scratch archive of one record starts small.
constexpr size_t RECORD_SCRATCH_BYTES = 512;
constexpr size_t RECORD_SCRATCH_GROWTH = 4096;

// Writes what write puts in an archive of the same version, behind its
// length. Every place that embeds a unit, city or improvement record goes
// through the writers here, so all of them carry the length.
template <class Write>
void WriteSizedRecord(CSaveArchive* archive, Write write)
{
    CSaveArchive record(RECORD_SCRATCH_BYTES, RECORD_SCRATCH_GROWTH, archive->GetPath().c_str(),
                        archive->GetVersion(), archive->GetBuildNumber(), 0);
    write(&record);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    record.GetBuffer(&bytes, &length);
    if (record.HasError() || length > size_t(INT32_MAX)) {
        archive->SetError("an object record could not be written");
        return;
    }
    archive->WriteInt32(int32_t(length));
    if (length != 0) {
        archive->Write(bytes, length);
    }
}

// The length of the object's own record, checked against the bytes left
// (0 with the archive's error set when it passes the end).
uint32_t ReadRecordLength(CSaveArchive* archive)
{
    return archive->ReadCount(1);
}

// Steps over an object's record that no object will read.
void SkipRecord(CSaveArchive* archive, uint32_t length)
{
    if (length != 0) {
        archive->Skip(length);
    }
}

// After an object read its own record from start: 1 when it read exactly
// the stored length; otherwise the archive's error is set.
int32_t CheckRecordRead(CSaveArchive* archive, size_t start, uint32_t length, const char* what)
{
    if (archive->HasError()) {
        return 0;
    }
    const size_t read = archive->GetPosition() - start;
    if (read != length) {
        std::string reason;
        FormatString(reason, "%s read %zu bytes of a record of %u", what, read, length);
        return RefuseRecord(archive, reason);
    }
    return 1;
}

bool IsWorldBoat(const CWorld& world, const CBasicGameObject* unit)
{
    CRecursiveLockGuard hold(world.UnitLock);
    return std::find(world.Boats.begin(), world.Boats.end(), unit) != world.Boats.end();
}

// The manager's creator for the record's class flags, in the order NPC
// champion, champion, (boat,) caravan, plain unit.
CMobileGameObject* CreateUnitOfClass(int32_t npcChampion, int32_t champion, int32_t caravan, int32_t id,
                                     const char* name, int32_t sovereignWord, CUnitType* type,
                                     CUnitGroupingType* grouping, CUnitFormation* formation, int32_t level)
{
    if (npcChampion != 0) {
        return CreateNPCChampObject(id, name, sovereignWord, type, grouping, formation, level);
    }
    if (champion != 0) {
        return CreateChampionObject(id, name, sovereignWord, type, grouping, formation, level);
    }
    if (caravan != 0) {
        return CreateCaravanObject(id, name, type, grouping, formation, level);
    }
    return CreateUnitObject(id, name, type, grouping, formation, level);
}

// Takes an object made for a record that could not be read back out of the
// world again; releases the caller's reference.
void DiscardObject(CBasicGameObject* object)
{
    object->SetDestroyed(true, false);
    object->RemoveFromWorld();
    object->Release();
}
} // namespace

void CPlayer::WriteUnitRecord(CSaveArchive* archive, CUnit* unit) const
{
    if (archive == nullptr || unit == nullptr || unit->IsDestroyed()) {
        return;
    }
    const CUnitType* type = unit->GetUnitType();
    const char* typeName = type != nullptr && type->GetInternalName() != nullptr ? type->GetInternalName() : "";
    const char* groupingName = type != nullptr ? type->GetGroupingType().c_str() : "";
    const CWorld* world = GetWorld();
    archive->WriteInt32(0);
    archive->WriteString(unit->GetName());
    archive->WriteCString(typeName);
    // Empty when the unit stands in none: the formation is then chosen
    // again for the troop count when the unit is made.
    const CUnitFormation* formation = unit->GetFormation();
    archive->WriteCString(formation != nullptr && formation->GetInternalName() != nullptr ? formation->GetInternalName()
                                                                                          : "");
    archive->WriteCString(groupingName);
    archive->WriteInt32(unit->GetTileX());
    archive->WriteInt32(unit->GetTileY());
    archive->WriteInt32(unit->IsChampion() ? 1 : 0);
    if (unit->IsChampion()) {
        archive->WriteInt32(unit->IsSovereign() ? 0 : 1);
    }
    archive->WriteInt32(world != nullptr && IsWorldBoat(*world, unit) ? 1 : 0);
    archive->WriteInt32(unit->IsCaravan() ? 1 : 0);
    archive->WriteInt32(unit->GetUnitClass() == UNIT_CLASS_NPC_CHAMP ? 1 : 0);
    archive->WriteInt32(unit->GetTroopCount());
    archive->WriteInt32(unit->GetLevel());
    archive->WriteInt32(unit->GetObjectID());
    WriteSizedRecord(archive, [unit](CSaveArchive* record) { unit->Save(record); });
}

int32_t CPlayer::ReadUnitRecord(CSaveArchive* archive, CUnit** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    if (archive == nullptr) {
        return 0;
    }
    std::string reason;
    if (archive->ReadInt32() != 0 || archive->HasError()) {
        FormatString(reason, "CPlayer::ReadUnitRecord: damaged unit record for player %d", m_PlayerIndex);
        return RefuseRecord(archive, reason);
    }
    std::string name;
    std::string typeName;
    std::string formationName;
    std::string groupingName;
    archive->ReadString(name);
    archive->ReadString(typeName);
    archive->ReadString(formationName);
    archive->ReadString(groupingName);
    const int32_t tileX = archive->ReadInt32();
    const int32_t tileY = archive->ReadInt32();
    const int32_t champion = archive->ReadInt32();
    const int32_t sovereignWord = champion != 0 ? archive->ReadInt32() : 0;
    const int32_t boat = archive->ReadInt32();
    const int32_t caravan = archive->ReadInt32();
    const int32_t npcChampion = archive->ReadInt32();
    archive->ReadInt32();   // troops: the unit's own record holds them
    const int32_t level = archive->ReadInt32();
    int32_t id = archive->ReadInt32();
    const uint32_t length = ReadRecordLength(archive);
    if (archive->HasError()) {
        return 0;
    }

    CWorld* world = GetWorld();
    if (world == nullptr) {
        FormatString(reason, "CPlayer::ReadUnitRecord: no world to make unit %s in", name.c_str());
        return RefuseRecord(archive, reason);
    }
    CUnitType* type = FindUnitTypeByName(typeName.c_str());
    if (type == nullptr) {
        EchoDebugMessage("WARNING: Couldn't find unit type %s on load for player %d", typeName.c_str(),
                         m_PlayerIndex);
        type = FindUnitTypeByName(FALLBACK_UNIT_TYPE);
    }
    if (type == nullptr) {
        EchoDebugMessage("WARNING: CPlayer::ReadUnitRecord: no unit type %s nor %s: unit %s of player %d is left out",
                         typeName.c_str(), FALLBACK_UNIT_TYPE, name.c_str(), m_PlayerIndex);
        SkipRecord(archive, length);
        return archive->HasError() ? 0 : 1;
    }
    CUnitGroupingType* grouping =
        groupingName.empty() ? nullptr : FindUnitGroupingType(groupingName.c_str());
    // A formation the definitions no longer hold is chosen afresh.
    SmartPtr<CUnitFormation> formation;
    if (!formationName.empty()) {
        formation.Attach(FindUnitFormation(formationName.c_str()));
    }

    id = CWorld::ClaimObjectID(world->NextUnitID, id);
    CMobileGameObject* made = CreateUnitOfClass(npcChampion, champion, caravan, id, name.c_str(), sovereignWord,
                                                type, grouping, formation.Get(), level);
    type->Release();
    if (grouping != nullptr) {
        grouping->Release();
    }
    CUnit* unit = dynamic_cast<CUnit*>(made);
    if (unit == nullptr) {
        if (made != nullptr) {
            DiscardObject(made);
        }
        EchoDebugMessage("WARNING: CPlayer::ReadUnitRecord: couldn't make unit %s of player %d: left out",
                         name.c_str(), m_PlayerIndex);
        SkipRecord(archive, length);
        return archive->HasError() ? 0 : 1;
    }
    unit->SetOwner(m_PlayerIndex);
    unit->SetTilePosition(tileX, tileY, 0.0f, 0.0f, false);
    const size_t start = archive->GetPosition();
    if (unit->Load(archive) == 0 || CheckRecordRead(archive, start, length, "a unit") == 0) {
        DiscardObject(unit);
        if (!archive->HasError()) {
            archive->SetError("CPlayer::ReadUnitRecord: unit record unreadable");
        }
        return 0;
    }
    // The record's own reading leaves the unit unfiled.
    unit->NotifyMapperMoved();
    // Listed as the world's creation lists each class: champions on the
    // player's champion list (which lists them among the units too), boats
    // on both boat lists.
    world->AddUnit(unit);
    if (champion != 0 || npcChampion != 0) {
        AddChampion(unit);
        if (sovereignWord == 0 && champion != 0 && npcChampion == 0) {
            SetSovereign(unit);
        }
        // A unit's actions are not saved: the sovereign is given the
        // founding of its realm again, as its listing at creation gave it,
        // or a player who had not founded before the save never could.
        if (auto* sovereign = dynamic_cast<CChampion*>(unit); sovereign != nullptr && sovereign->IsSovereign()) {
            sovereign->AddUnitAction(CUnit::ACTION_FOUND_KINGDOM);
        }
    } else if (boat != 0) {
        world->AddBoat(unit);
        AddBoat(unit, 1, 1);
    } else {
        AddUnit(unit, 1);
    }
    if (out != nullptr) {
        *out = unit;   // the creator's reference goes to the caller
    } else {
        unit->Release();
    }
    return 1;
}

void CPlayer::WriteArmyRecord(CSaveArchive* archive, CUnit* leader) const
{
    if (archive == nullptr || leader == nullptr) {
        return;
    }
    std::vector<CUnit*> members;
    const uint32_t count = leader->GetArmyMemberCount();
    for (uint32_t i = 0; i < count; ++i) {
        CUnit* member = leader->GetArmyMember(i);
        if (member == nullptr) {
            continue;
        }
        // A destroyed member writes no record: it is not counted either.
        if (member->IsDestroyed()) {
            member->Release();
            continue;
        }
        members.push_back(member);
    }
    WriteUnitRecord(archive, leader);
    archive->WriteInt32(int32_t(members.size()));
    for (CUnit* member : members) {
        WriteUnitRecord(archive, member);
        member->Release();
    }
}

int32_t CPlayer::ReadArmyRecord(CSaveArchive* archive, CUnit** leaderOut)
{
    if (leaderOut != nullptr) {
        *leaderOut = nullptr;
    }
    if (archive == nullptr) {
        return 0;
    }
    CUnit* leader = nullptr;
    if (ReadUnitRecord(archive, &leader) == 0) {
        return 0;
    }
    // A unit record holds a presence word, four texts, nine integers and a
    // length at least.
    const uint32_t count = archive->ReadCount(4 + 4 * 4 + 9 * 4 + 4);
    int32_t read = archive->HasError() ? 0 : 1;
    for (uint32_t i = 0; i < count && read != 0; ++i) {
        CUnit* member = nullptr;
        read = ReadUnitRecord(archive, &member);
        if (member == nullptr) {
            continue;
        }
        if (leader != nullptr) {
            leader->AddArmyMember(member, 0);
        }
        member->Release();
    }
    if (leaderOut != nullptr && read != 0) {
        *leaderOut = leader;
    } else if (leader != nullptr) {
        leader->Release();
    }
    return read;
}

void CPlayer::WriteCityRecord(CSaveArchive* archive, CCity* city) const
{
    if (archive == nullptr || city == nullptr || city->IsBeingRemoved()) {
        return;
    }
    CImprovement* hub = city->GetCityHub();
    const char* hubType = hub != nullptr ? hub->GetTypeInternalName() : nullptr;
    const CImprovement* hubImprovement =
        hub != nullptr ? dynamic_cast<const CImprovement*>(hub->GetGameObject()) : nullptr;
    archive->WriteString(city->GetCityName());
    archive->WriteCString(hubType != nullptr ? hubType : "");
    archive->WriteInt32(city->GetHubTileX());
    archive->WriteInt32(city->GetHubTileY());
    archive->WriteInt32(hubImprovement != nullptr ? hubImprovement->GetColorIndex() : 0);
    archive->WriteInt32(city->GetCityID());
    archive->WriteInt32(hub != nullptr ? hub->GetGameObject()->GetObjectID() : -1);
    if (hub != nullptr) {
        hub->GetGameObject()->Release();
    }
    WriteSizedRecord(archive, [city](CSaveArchive* record) { city->Save(record); });
}

int32_t CPlayer::ReadCityRecord(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::string name;
    std::string hubType;
    archive->ReadString(name);
    archive->ReadString(hubType);
    const int32_t tileX = archive->ReadInt32();
    const int32_t tileY = archive->ReadInt32();
    const int32_t colorIndex = archive->ReadInt32();
    const int32_t cityId = archive->ReadInt32();
    const int32_t hubId = archive->ReadInt32();
    const uint32_t length = ReadRecordLength(archive);
    if (archive->HasError()) {
        return 0;
    }
    CWorld* world = GetWorld();
    CCity* city = world != nullptr ? world->CreateCity(m_PlayerIndex, name.c_str(), cityId, tileX, tileY,
                                                       hubType.c_str(), 0, 0, 0, hubId, 0, 1)
                                   : nullptr;
    if (city == nullptr) {
        EchoDebugMessage("WARNING: CPlayer::ReadCityRecord: couldn't rebuild city %s (%d) of player %d: left out",
                         name.c_str(), cityId, m_PlayerIndex);
        SkipRecord(archive, length);
        return archive->HasError() ? 0 : 1;
    }
    CImprovement* hub = city->GetCityHub();
    if (hub != nullptr) {
        CImprovement* hubImprovement = dynamic_cast<CImprovement*>(hub->GetGameObject());
        if (hubImprovement != nullptr) {
            hubImprovement->SetColorIndex(colorIndex);
        }
        hub->GetGameObject()->Release();
    }
    const size_t start = archive->GetPosition();
    const int loaded = city->Load(archive) != 0 && CheckRecordRead(archive, start, length, "a city") != 0;
    if (hub != nullptr) {
        // The hub's own record left it unfiled.
        hub->GetGameObject()->NotifyMapperMoved();
    }
    city->Release();
    if (loaded == 0 && !archive->HasError()) {
        archive->SetError("CPlayer::ReadCityRecord: city record unreadable");
    }
    return loaded != 0 ? 1 : 0;
}

void CPlayer::WriteImprovementRecord(CSaveArchive* archive, CImprovement* improvement) const
{
    if (archive == nullptr || improvement == nullptr || improvement->IsDestroyed()) {
        return;
    }
    const char* typeName = improvement->GetTypeInternalName();
    archive->WriteString(improvement->GetName());
    archive->WriteCString(typeName != nullptr ? typeName : "");
    archive->WriteInt32(improvement->GetTileX());
    archive->WriteInt32(improvement->GetTileY());
    archive->WriteInt32(improvement->GetOwner());
    WriteSizedRecord(archive, [improvement](CSaveArchive* record) { improvement->Save(record); });
}

CImprovement* CPlayer::ReadImprovementRecord(CSaveArchive* archive, int32_t built)
{
    if (archive == nullptr) {
        return nullptr;
    }
    std::string name;
    std::string typeName;
    archive->ReadString(name);
    archive->ReadString(typeName);
    const int32_t tileX = archive->ReadInt32();
    const int32_t tileY = archive->ReadInt32();
    const int32_t owner = archive->ReadInt32();
    const uint32_t length = ReadRecordLength(archive);
    if (archive->HasError()) {
        return nullptr;
    }
    std::string reason;
    CWorld* world = GetWorld();
    if (world == nullptr) {
        FormatString(reason, "CPlayer::ReadImprovementRecord: no world to make improvement %s in", name.c_str());
        RefuseRecord(archive, reason);
        return nullptr;
    }
    CImprovementType* type = FindImprovementTypeByName(typeName.c_str());
    const bool known = type != nullptr;
    if (type != nullptr) {
        type->Release();
    }
    if (!known) {
        EchoDebugMessage("WARNING: CPlayer::ReadImprovementRecord: no improvement type %s: improvement %s is left out",
                         typeName.c_str(), name.c_str());
        SkipRecord(archive, length);
        return nullptr;
    }
    CImprovementBuildInfo request(owner, typeName.c_str());
    request.SetTile(tileX, tileY, SubTileData(GetImprovementTypeQuarters(typeName.c_str())), 0);
    request.Founding = 1;
    request.CompletionWord = 1;
    request.Built = built;
    request.Name = name;
    CImprovement* improvement = world->CreateImprovement(&request);
    if (improvement == nullptr) {
        EchoDebugMessage("WARNING: CPlayer::ReadImprovementRecord: couldn't make improvement %s of type %s: left out",
                         name.c_str(), typeName.c_str());
        SkipRecord(archive, length);
        return nullptr;
    }
    const size_t start = archive->GetPosition();
    if (improvement->Load(archive) == 0 || CheckRecordRead(archive, start, length, "an improvement") == 0) {
        DiscardObject(improvement);
        if (!archive->HasError()) {
            archive->SetError("CPlayer::ReadImprovementRecord: improvement record unreadable");
        }
        return nullptr;
    }
    // The record restored the saved id: later automatic ids must pass it.
    CWorld::ClaimObjectID(world->NextImprovementID, improvement->GetObjectID());
    improvement->NotifyMapperMoved();
    return improvement;
}
