// The records a player writes for its units, cities and improvements: what
// the world needs to make each object again, followed by the object's own
// record. A record that cannot be rebuilt stops the load: the object's own
// record that follows has a length only the object knows.
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/City/ICityImprovement.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Objects/IUnitDefinitions.h"
#include "game/Objects/Improvement.h"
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

bool IsWorldBoat(const CWorld& world, const CBasicGameObject* unit)
{
    CRecursiveLockGuard hold(world.UnitLock);
    return std::find(world.Boats.begin(), world.Boats.end(), unit) != world.Boats.end();
}

// The manager's creator for the record's class flags, in the order NPC
// champion, champion, (boat,) caravan, plain unit.
CMobileGameObject* CreateUnitOfClass(int32_t npcChampion, int32_t champion, int32_t caravan, int32_t id,
                                     const char* name, int32_t sovereignWord, CUnitType* type,
                                     CUnitGroupingType* grouping, int32_t level)
{
    if (npcChampion != 0) {
        return CreateNPCChampObject(id, name, sovereignWord, type, grouping, nullptr, level);
    }
    if (champion != 0) {
        return CreateChampionObject(id, name, sovereignWord, type, grouping, nullptr, level);
    }
    if (caravan != 0) {
        return CreateCaravanObject(id, name, type, grouping, nullptr, level);
    }
    return CreateUnitObject(id, name, type, grouping, nullptr, level);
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
    // The formation is chosen again for the troop count when the unit is
    // made: formations have no name to write until their definitions exist.
    archive->WriteCString("");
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
    unit->Save(archive);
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
    if (archive->HasError()) {
        return 0;
    }

    CWorld* world = GetWorld();
    if (world == nullptr) {
        FormatString(reason, "CPlayer::ReadUnitRecord: no world to make unit %s in", name.c_str());
        return RefuseRecord(archive, reason);
    }
    const IUnitDefinitions& definitions = GetUnitDefinitions();
    CUnitType* type = FindUnitTypeByName(typeName.c_str());
    if (type == nullptr) {
        EchoDebugMessage("WARNING: Couldn't find unit type %s on load for player %d", typeName.c_str(),
                         m_PlayerIndex);
        type = FindUnitTypeByName(FALLBACK_UNIT_TYPE);
    }
    if (type == nullptr) {
        FormatString(reason, "CPlayer::ReadUnitRecord: no unit type %s nor %s for unit %s of player %d",
                     typeName.c_str(), FALLBACK_UNIT_TYPE, name.c_str(), m_PlayerIndex);
        return RefuseRecord(archive, reason);
    }
    CUnitGroupingType* grouping =
        groupingName.empty() ? nullptr : definitions.FindUnitGroupingType(groupingName.c_str());

    id = CWorld::ClaimObjectID(world->NextUnitID, id);
    CMobileGameObject* made = CreateUnitOfClass(npcChampion, champion, caravan, id, name.c_str(), sovereignWord,
                                                type, grouping, level);
    type->Release();
    if (grouping != nullptr) {
        definitions.ReleaseGroupingType(grouping);
    }
    CUnit* unit = dynamic_cast<CUnit*>(made);
    if (unit == nullptr) {
        if (made != nullptr) {
            DiscardObject(made);
        }
        FormatString(reason, "CPlayer::ReadUnitRecord: couldn't make unit %s of player %d", name.c_str(),
                     m_PlayerIndex);
        return RefuseRecord(archive, reason);
    }
    unit->SetOwner(m_PlayerIndex);
    unit->SetTilePosition(tileX, tileY, 0.0f, 0.0f, false);
    if (unit->Load(archive) == 0) {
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
    } else if (boat != 0) {
        world->AddBoat(unit);
        AddBoat(unit, 1);
    } else {
        AddUnit(unit);
    }
    if (out != nullptr) {
        *out = unit;   // the creator's reference goes to the caller
    } else {
        unit->Release();
    }
    return 1;
}

void CPlayer::WriteCityRecord(CSaveArchive* archive, CCity* city) const
{
    if (archive == nullptr || city == nullptr || city->IsBeingRemoved()) {
        return;
    }
    ICityImprovement* hub = city->GetCityHub();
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
    city->Save(archive);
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
    if (archive->HasError()) {
        return 0;
    }
    std::string reason;
    CWorld* world = GetWorld();
    CCity* city = world != nullptr ? world->CreateCity(m_PlayerIndex, name.c_str(), cityId, tileX, tileY,
                                                       hubType.c_str(), 0, 0, 0, hubId, 0, 1)
                                   : nullptr;
    if (city == nullptr) {
        FormatString(reason, "CPlayer::ReadCityRecord: couldn't rebuild city %s (%d) of player %d", name.c_str(),
                     cityId, m_PlayerIndex);
        return RefuseRecord(archive, reason);
    }
    ICityImprovement* hub = city->GetCityHub();
    if (hub != nullptr) {
        CImprovement* hubImprovement = dynamic_cast<CImprovement*>(hub->GetGameObject());
        if (hubImprovement != nullptr) {
            hubImprovement->SetColorIndex(colorIndex);
        }
        hub->GetGameObject()->Release();
    }
    const int loaded = city->Load(archive);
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
    improvement->Save(archive);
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
    if (archive->HasError()) {
        return nullptr;
    }
    std::string reason;
    CWorld* world = GetWorld();
    CImprovementType* type = FindImprovementTypeByName(typeName.c_str());
    const bool known = type != nullptr;
    if (type != nullptr) {
        type->Release();
    }
    if (world == nullptr || !known) {
        FormatString(reason, "CPlayer::ReadImprovementRecord: couldn't rebuild improvement %s of type %s",
                     name.c_str(), typeName.c_str());
        RefuseRecord(archive, reason);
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
        FormatString(reason, "CPlayer::ReadImprovementRecord: couldn't make improvement %s of type %s",
                     name.c_str(), typeName.c_str());
        RefuseRecord(archive, reason);
        return nullptr;
    }
    if (improvement->Load(archive) == 0) {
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
