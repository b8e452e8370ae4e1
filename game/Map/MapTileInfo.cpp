/*
 * Carries the state of one map cell through binary archives, XML and copying, and guards changes
 * to its terrain, road, river and modifiers. The binary path restores terrain pointers and
 * modifier instances at once; the XML path stores only names and pending definitions, which
 * OnEndLoadData must then resolve. Terrain pointers, the modifier lists and the owner stamp hold
 * counted references, which the destructor gives back. Road and river are optional records whose
 * presence alone answers whether the tile has one. Terrain names are kept beside the pointers
 * because both saved forms identify terrain by name.
 */
#include "game/Map/MapTileInfo.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Spells/GameModifierInstanceRecords.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace
{
// Valid direction numbers are 0 to 7, so a road mask uses the low 8 bits: (1 << 8) - 1 = 255.
constexpr int32_t NUM_ROAD_DIRECTIONS = 8;

// Turns tag text into something SetField can switch on. The water-body id, the spare word, the
// road type and the river have no tag, so XML cannot set them.
enum ETileTag
{
    TAG_NONE,
    TAG_INTERNAL_NAME,
    TAG_HEIGHT,
    TAG_CONTINENT_ID,
    TAG_GEOGRAPHICAL_ID,
    TAG_GROUP_FLAG,
    TAG_CHOKE_POINT_STATUS,
    TAG_ENVIRONMENT,
    TAG_DIRECTION_TO_SPAWN,
    TAG_NAME_INDEX,
    TAG_EXTRA_DATA,
    TAG_DISTANCE_FROM_SPAWN,
    TAG_TERRAIN_TYPE,
    TAG_TERRAIN_SUB_TYPE,
    TAG_MARK,
    TAG_BLOCKED,
    TAG_HAS_ROAD,
    TAG_ADJACENT_ROAD_TILE,
};

// The tags compared exactly; "LocalX" and "LocalY" are compared without
// letter case apart from these.
ETileTag FindExactTag(const char* name)
{
    struct STag
    {
        const char* name;
        ETileTag tag;
    };
    static const STag tags[] = {
        {"InternalName", TAG_INTERNAL_NAME},
        {"Height", TAG_HEIGHT},
        {"ContinentID", TAG_CONTINENT_ID},
        {"GeographicalID", TAG_GEOGRAPHICAL_ID},
        {"GroupFlag", TAG_GROUP_FLAG},
        {"PossibleChokePointStatus", TAG_CHOKE_POINT_STATUS},
        {"Environment", TAG_ENVIRONMENT},
        {"DirectionToSpawnPoint", TAG_DIRECTION_TO_SPAWN},
        {"NameIndex", TAG_NAME_INDEX},
        {"ExtraData", TAG_EXTRA_DATA},
        {"DistanceFromSpawnPoint", TAG_DISTANCE_FROM_SPAWN},
        {"TerrainType", TAG_TERRAIN_TYPE},
        {"TerrainSubType", TAG_TERRAIN_SUB_TYPE},
        {"Mark", TAG_MARK},
        {"Blocked", TAG_BLOCKED},
        {"HasRoad", TAG_HAS_ROAD},
        {"AdjacentRoadTile", TAG_ADJACENT_ROAD_TILE},
    };
    for (const STag& tag : tags) {
        // The name must not be null here, which SetField checks first. The match is exact:
        // "height" does not find "Height" and ends as TAG_NONE.
        if (std::strcmp(name, tag.name) == 0) {
            return tag.tag;
        }
    }
    return TAG_NONE;
}

} // namespace

CMapTileInfo::CMapTileInfo()
{
    // A tile lives as long as someone holds it (the grid, a stamp).
    SetKeepAlive(0);
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CMapTileInfo::CMapTileInfo(const CMapTileInfo& source)
    : CDataDefObject(),
      m_DistanceFromSpawnPoint(source.m_DistanceFromSpawnPoint),
      m_DirectionToSpawnPoint(source.m_DirectionToSpawnPoint),
      m_NameIndex(source.m_NameIndex),
      m_Mark(source.m_Mark),
      m_ExtraData(source.m_ExtraData),
      m_Height(source.m_Height),
      m_ContinentID(source.m_ContinentID),
      m_WaterBodyID(source.m_WaterBodyID),
      m_GeographicalID(source.m_GeographicalID),
      m_GroupFlag(source.m_GroupFlag),
      m_PossibleChokePointStatus(source.m_PossibleChokePointStatus),
      m_TerrainSubType(source.m_TerrainSubType.load()),
      m_TerrainType(source.m_TerrainType.load()),
      m_TerrainTypeName(source.m_TerrainTypeName),
      m_SubTerrainName(source.m_SubTerrainName),
      m_Environment(source.m_Environment),
      m_SpareWord(source.m_SpareWord),
      m_Blocked(source.m_Blocked),
      m_ModifierInstances(source.m_ModifierInstances),
      m_PendingModifierDefs(source.m_PendingModifierDefs)
{
    SetKeepAlive(0);
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
    // The initializer list copied bare pointers, so each needs a reference of its own. Without
    // these calls the destructors of source and copy would both release the same reference.
    if (CTerrainType* subType = m_TerrainSubType.load()) {
        subType->AddRef();
    }
    if (CTerrainType* type = m_TerrainType.load()) {
        type->AddRef();
    }
    for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        instance->AddRef();
    }
    for (COrvaneGameModifier* modifier : m_PendingModifierDefs) {
        modifier->AddRef();
    }
    if (source.m_Road != nullptr) {
        // A separate record for the copy, so that later road changes on one tile do not reach the
        // other.
        m_Road = std::make_unique<SMapTileRoadInfo>();
        m_Road->m_RoadType = source.m_Road->m_RoadType;
    }
    if (source.m_River != nullptr) {
        m_River = std::make_unique<CMapTileRiverInfo>();
    }
}

CMapTileInfo::~CMapTileInfo()
{
    // Only the counted pointers need releasing by hand; the road and river records are freed by
    // their unique_ptr members.
    if (m_OwnerStamp != nullptr) {
        m_OwnerStamp->Release();
    }
    ReleaseType(m_TerrainType);
    ReleaseType(m_TerrainSubType);
    ClearModifiers();
    ClearModifierDefs();
}

// Gives back one reference but leaves the caller's member pointing at the old type. Outside the
// destructor, a caller must therefore store the new pointer straight after.
void CMapTileInfo::ReleaseType(CTerrainType* type)
{
    if (type != nullptr) {
        type->Release();
    }
}

// Binary form, every number 4 bytes little-endian:
//  1. the definition base
//  2. LocalX, LocalY
//  3. DistanceFromSpawnPoint (float)
//  4. DirectionToSpawnPoint, NameIndex, Mark, ExtraData
//  5. Height (float)
//  6. has road (1/0); 7. the road type, only with a road
//  8. has river (1/0); 9. the river record, only with a river
// 10. the spare word
// 11. ContinentID, water-body id, GeographicalID, GroupFlag
// 12. PossibleChokePointStatus (read from version 175; older archives set
//     GroupFlag to -1 instead)
// 13. Environment
// 14. the terrain type name; 15. its category (-1 without type); 16. the
//     sub-terrain name
// 17. Blocked
// 18. the number of modifier instances; 19. per entry a present flag, then
//     the instance's own form
int CMapTileInfo::Load(CSaveArchive* archive)
{
    // The base part stands first in the stream, so it has to be read before any tile field. If it
    // fails, the fields of this class are still unchanged.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_LocalX = archive->ReadInt32();
    m_LocalY = archive->ReadInt32();
    m_DistanceFromSpawnPoint = archive->ReadFloat();
    m_DirectionToSpawnPoint = archive->ReadInt32();
    m_NameIndex = archive->ReadInt32();
    m_Mark = archive->ReadInt32();
    m_ExtraData = archive->ReadInt32();
    m_Height = archive->ReadFloat();
    // This flag tells whether a road type word follows; mistaking it would shift every later read
    // by 4 bytes. The adjacency mask is not in the stream and is not restored here.
    if (archive->ReadInt32() != 0) {
        CreateRoad();
        m_Road->m_RoadType = archive->ReadInt32();
    } else {
        RemoveRoad();
    }
    if (archive->ReadInt32() != 0) {
        // A fresh record replaces any earlier one, so no old river state mixes with what is read.
        m_River = std::make_unique<CMapTileRiverInfo>();
        m_River->Load(archive);
    } else {
        RemoveRiver();
    }
    m_SpareWord = archive->ReadInt32();
    m_ContinentID = archive->ReadInt32();
    m_WaterBodyID = archive->ReadInt32();
    m_GeographicalID = archive->ReadInt32();
    m_GroupFlag = archive->ReadInt32();
    // An archive of version 174 has no status word. Reading one anyway would swallow the
    // Environment value and misplace everything behind it.
    if (archive->GetVersion() >= VERSION_CHOKE_POINT_STATUS) {
        m_PossibleChokePointStatus = archive->ReadInt32();
    } else {
        // The stored group number still had to be read to keep the stream position, but its value
        // is discarded.
        m_GroupFlag = -1;
    }
    m_Environment = archive->ReadInt32();
    std::string typeName;
    archive->ReadString(typeName);
    // Kept only as a fallback for a type name that can no longer be found; it is not stored on the
    // tile.
    const int32_t category = archive->ReadInt32();
    std::string subTypeName;
    archive->ReadString(subTypeName);
    m_Blocked = archive->ReadInt32();

    // Instances go into a local list first, so a failure leaves the tile's present modifiers
    // alone. The plain fields above are already overwritten by then, so a failed tile is a mixture
    // of old and new values. The one HasError test also covers the earlier reads.
    std::vector<COrvaneGameModifierInstance*> instances;
    if (LoadModifierInstanceList(archive, instances, "tile") == 0 || archive->HasError()) {
        ReleaseModifierInstances(instances);
        return 0;
    }
    ClearModifiers();
    // Swapping hands over the references of the loaded instances without changing their counts.
    m_ModifierInstances.swap(instances);

    // The names stay as read even when a fallback type is chosen below, so a later Save writes the
    // original name again.
    m_TerrainTypeName = typeName;
    m_SubTerrainName = subTypeName;
    CTerrainType* type = nullptr;
    // A tile that had no terrain type stays without one.
    if (!typeName.empty() || category != -1) {
        type = ResolveLoadedTerrainType(typeName, category);
    }
    // No AddRef follows here: the pointer from the lookup is stored as the tile's own reference,
    // to be released when it is replaced or the tile is destroyed.
    ReleaseType(m_TerrainType);
    m_TerrainType = type;
    ReleaseType(m_TerrainSubType);
    // Unlike the main type, the sub-terrain has no fallback by category or index.
    m_TerrainSubType = subTypeName.empty() ? nullptr : FindTerrainType(subTypeName.c_str());
    return 1;
}

CTerrainType* CMapTileInfo::ResolveLoadedTerrainType(const std::string& name, int32_t category)
{
    // The lookups run from most to least specific. For an unknown name stored with category 3, the
    // first type of category 3 is taken; if there is none, the type at index 0.
    CTerrainType* type = FindTerrainType(name.c_str());
    if (type == nullptr) {
        type = FindFirstTerrainTypeOfCategory(category);
    }
    if (type == nullptr) {
        type = GetTerrainTypeByIndex(0);
    }
    return type;
}

int CMapTileInfo::Save(CSaveArchive* archive)
{
    // Fields are written in exactly the order Load reads them, and nothing in the stream labels
    // them. A change on one side needs the same change on the other, and an added field needs a
    // version test like the one for the choke-point status.
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_LocalX);
    archive->WriteInt32(m_LocalY);
    archive->WriteFloat(m_DistanceFromSpawnPoint);
    archive->WriteInt32(m_DirectionToSpawnPoint);
    archive->WriteInt32(m_NameIndex);
    archive->WriteInt32(m_Mark);
    archive->WriteInt32(m_ExtraData);
    archive->WriteFloat(m_Height);
    // The flag and the test below look at the same pointer, so the road type is present exactly
    // when the flag is 1.
    archive->WriteInt32(HasRoad());
    if (m_Road != nullptr) {
        archive->WriteInt32(m_Road->m_RoadType);
    }
    archive->WriteInt32(HasRiver());
    if (m_River != nullptr) {
        m_River->Save(archive);
    }
    archive->WriteInt32(m_SpareWord);
    archive->WriteInt32(m_ContinentID);
    archive->WriteInt32(m_WaterBodyID);
    archive->WriteInt32(m_GeographicalID);
    archive->WriteInt32(m_GroupFlag);
    // An older stream is written as its reader reads it.
    if (archive->GetVersion() >= VERSION_CHOKE_POINT_STATUS) {
        archive->WriteInt32(m_PossibleChokePointStatus);
    }
    archive->WriteInt32(m_Environment);
    archive->WriteString(m_TerrainTypeName);
    // The category comes from the pointer, the text before it from the stored name. Only an empty
    // name together with -1 is loaded back as a tile without a type.
    archive->WriteInt32(GetTerrainCategory());
    archive->WriteString(m_SubTerrainName);
    archive->WriteInt32(m_Blocked);
    return SaveModifierInstanceList(archive, m_ModifierInstances);
}

CDataDefObject* CMapTileInfo::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CMapTileInfo::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != COrvaneGameModifier::TYPE_ID) {
        return 0;
    }
    // The type id is just a number set on the object, so the cast confirms the real class before
    // the pointer is used as a modifier.
    COrvaneGameModifier* modifier = dynamic_cast<COrvaneGameModifier*>(child);
    if (modifier == nullptr) {
        return 0;
    }
    AddModifierDef(modifier);
    return 1;
}

CDataDefObject* CMapTileInfo::CreateChild(const char* tag, const char* name)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr || row->typeID != COrvaneGameModifier::TYPE_ID) {
        return nullptr;
    }
    // The new definition is not attached to the tile here; it becomes pending only when it is
    // passed to AddChild.
    return CreateUnlistedDataDef(tag, name);
}

int CMapTileInfo::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // The coordinates are tested before the exact table, so "localx" is accepted as well as
    // "LocalX". The result 1 means that the tag is known and says nothing about whether the value
    // was well formed.
    if (platform::EqualsNoCase(name, "LocalX")) {
        m_LocalX = ParseDefInt(value);
        return 1;
    }
    if (platform::EqualsNoCase(name, "LocalY")) {
        m_LocalY = ParseDefInt(value);
        return 1;
    }
    switch (FindExactTag(name)) {
    case TAG_INTERNAL_NAME:
        SetInternalName(value, 1);
        break;
    case TAG_HEIGHT:
        m_Height = ParseDefFloat(value);
        break;
    case TAG_CONTINENT_ID:
        m_ContinentID = ParseDefInt(value);
        break;
    case TAG_GEOGRAPHICAL_ID:
        m_GeographicalID = ParseDefInt(value);
        break;
    case TAG_GROUP_FLAG:
        m_GroupFlag = ParseDefInt(value);
        break;
    case TAG_CHOKE_POINT_STATUS:
        m_PossibleChokePointStatus = ParseDefInt(value);
        break;
    case TAG_ENVIRONMENT:
        m_Environment = ParseDefInt(value);
        break;
    case TAG_DIRECTION_TO_SPAWN:
        m_DirectionToSpawnPoint = ParseDefInt(value);
        break;
    case TAG_NAME_INDEX:
        m_NameIndex = ParseDefInt(value);
        break;
    case TAG_EXTRA_DATA:
        m_ExtraData = ParseDefInt(value);
        break;
    case TAG_DISTANCE_FROM_SPAWN:
        m_DistanceFromSpawnPoint = ParseDefFloat(value);
        break;
    case TAG_TERRAIN_TYPE:
        // Only the text is stored; the type pointer waits for OnEndLoadData. The null test is
        // needed because a std::string cannot be assigned from a null pointer.
        m_TerrainTypeName = value != nullptr ? value : "";
        break;
    case TAG_TERRAIN_SUB_TYPE:
        m_SubTerrainName = value != nullptr ? value : "";
        break;
    case TAG_MARK:
        m_Mark = ParseDefBool(value) ? 1 : 0;
        break;
    case TAG_BLOCKED:
        m_Blocked = ParseDefBool(value) ? 1 : 0;
        break;
    case TAG_HAS_ROAD:
        // HasRoad has to come before AdjacentRoadTile in the data, because a road bit set on a
        // tile without a road record is ignored. WriteXMLElement writes them in that order.
        if (ParseDefBool(value)) {
            CreateRoad();
        } else {
            RemoveRoad();
        }
        break;
    case TAG_ADJACENT_ROAD_TILE:
        // The flag's value (0 or 1) names the mask bit that is set.
        SetAdjacentRoadBit(ParseDefBool(value) ? 1 : 0, 1);
        break;
    case TAG_NONE:
    default:
        return 0;
    }
    return 1;
}

int CMapTileInfo::OnEndLoadData()
{
    // Only a missing pointer is looked up, so a type already set on the tile is not replaced and a
    // second call does no harm to it.
    if (m_TerrainType == nullptr && !m_TerrainTypeName.empty()) {
        m_TerrainType = FindTerrainType(m_TerrainTypeName.c_str());
    }
    if (m_TerrainSubType == nullptr && !m_SubTerrainName.empty()) {
        m_TerrainSubType = FindTerrainType(m_SubTerrainName.c_str());
    }
    // The pending list is emptied before any instance is made, so each definition is converted
    // once even if this method is called again.
    std::vector<COrvaneGameModifier*> pending;
    pending.swap(m_PendingModifierDefs);
    for (COrvaneGameModifier* modifier : pending) {
        // A failed creation is dropped silently: the definition stays in the data.
        if (COrvaneGameModifierInstance* instance = CreateGameModifierInstance(modifier)) {
            m_ModifierInstances.push_back(instance);   // the creation's reference
        }
        // Ends the reference that AddModifierDef took, whether or not an instance was created.
        modifier->Release();
    }
    return 1;
}

HRESULT CMapTileInfo::WriteXML(const char* path, int flag)
{
    return 0;
}

int CMapTileInfo::WriteXMLElement(CXMLFileCreator* writer, pugi::xml_node node) const
{
    // An empty node handle is refused as well as a null writer. The return value is 0 in both the
    // refused and the written case, so it cannot tell them apart.
    if (writer == nullptr || !node) {
        return 0;
    }
    writer->AddAttribute(node, nullptr, "InternalName", GetInternalName());
    writer->AddLongElement(node, "LocalX", m_LocalX);
    writer->AddLongElement(node, "LocalY", m_LocalY);
    writer->AddTextElement(node, "TerrainType", m_TerrainTypeName);
    writer->AddTextElement(node, "TerrainSubType", m_SubTerrainName);
    writer->AddLongElement(node, "Environment", m_Environment);
    writer->AddFloatElement(node, "Height", m_Height);
    writer->AddLongElement(node, "ContinentID", m_ContinentID);
    writer->AddLongElement(node, "GeographicalID", m_GeographicalID);
    writer->AddLongElement(node, "GroupFlag", m_GroupFlag);
    writer->AddLongElement(node, "PossibleChokePointStatus", m_PossibleChokePointStatus);
    writer->AddFloatElement(node, "DistanceFromSpawnPoint", m_DistanceFromSpawnPoint);
    writer->AddLongElement(node, "DirectionToSpawnPoint", m_DirectionToSpawnPoint);
    writer->AddLongElement(node, "NameIndex", m_NameIndex);
    writer->AddLongElement(node, "ExtraData", m_ExtraData);
    writer->AddLongElement(node, "Mark", m_Mark);
    writer->AddLongElement(node, "Blocked", m_Blocked);
    writer->AddLongElement(node, "HasRoad", HasRoad());
    writer->AddLongElement(node, "AdjacentRoadTile", HasRoad());
    // OnEndLoadData moves definitions from the pending list to instances. Writing both lists
    // therefore gives the full set before as well as after loading ends, without writing a
    // converted definition twice.
    for (const COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        if (instance->PeekModifier() != nullptr) {
            instance->PeekModifier()->WriteXMLElement(writer, node);
        }
    }
    for (const COrvaneGameModifier* modifier : m_PendingModifierDefs) {
        modifier->WriteXMLElement(writer, node);
    }
    return 0;
}

void CMapTileInfo::SetOwnerStamp(CDataDefObject* stamp)
{
    // The new reference is taken before the old one is released. If the same stamp is passed
    // again, its count cannot fall to zero in between.
    if (stamp != nullptr) {
        stamp->AddRef();
    }
    if (m_OwnerStamp != nullptr) {
        m_OwnerStamp->Release();
    }
    m_OwnerStamp = stamp;
}

// Each reader loads the pointer once: the game thread may change the type
// between two loads (the types themselves live as long as the definitions).
CTerrainType* CMapTileInfo::GetTerrainType() const
{
    CTerrainType* type = m_TerrainType.load();
    if (type != nullptr) {
        type->AddRef();
    }
    return type;
}

CTerrainType* CMapTileInfo::GetTerrainSubType() const
{
    CTerrainType* subType = m_TerrainSubType.load();
    if (subType != nullptr) {
        subType->AddRef();
    }
    return subType;
}

int32_t CMapTileInfo::GetTerrainTypeIndex() const
{
    const CTerrainType* type = m_TerrainType.load();
    return type != nullptr ? type->GetTerrainIndex() : -1;
}

int32_t CMapTileInfo::GetTerrainSubTypeIndex() const
{
    const CTerrainType* subType = m_TerrainSubType.load();
    return subType != nullptr ? subType->GetTerrainIndex() : -1;
}

int32_t CMapTileInfo::GetTerrainCategory() const
{
    const CTerrainType* type = m_TerrainType.load();
    return type != nullptr ? type->GetCategory() : -1;
}

int32_t CMapTileInfo::GetTerrainSuperCategory() const
{
    const CTerrainType* type = m_TerrainType.load();
    return type != nullptr ? type->GetSuperCategory() : -1;
}

void CMapTileInfo::SetTerrainType(CTerrainType* type)
{
    // Taken before the old type is released, so setting the type the tile already has cannot
    // destroy it halfway.
    if (type != nullptr) {
        type->AddRef();
    }
    CTerrainType* current = m_TerrainType.load();
    if (type != nullptr && type->IsTerrainFeature() != 0 && current != nullptr && current->IsTerrainFeature() == 0) {
        const int32_t currentCategory = current->GetCategory();
        // A feature of category 3 with super category 0 laid over a plain type of category 0
        // passes through the second test, and the plain type becomes the sub-terrain. If neither
        // test holds, the earlier sub-terrain stays, as it does when a plain type is set.
        if (currentCategory == type->GetCategory() || type->GetSuperCategory() == currentCategory) {
            SetTerrainSubType(current);
        }
    }
    ReleaseType(m_TerrainType);
    m_TerrainType = type;
    if (type != nullptr) {
        m_TerrainTypeName = type->GetInternalName();
    }
}

void CMapTileInfo::SetTerrainSubType(CTerrainType* type)
{
    // This setter keeps feature terrains out of the sub-terrain slot. SetTerrainTypes and the two
    // loading paths store what they are given or find without this test.
    if (type == nullptr || type->IsTerrainFeature() != 0) {
        return;
    }
    type->AddRef();
    ReleaseType(m_TerrainSubType);
    m_TerrainSubType = type;
    m_SubTerrainName = type->GetInternalName();
}

void CMapTileInfo::SetTerrainTypes(CTerrainType* type, CTerrainType* subType)
{
    // Both references are taken before either old one is released. This matters when the two types
    // trade places: releasing the old main type first could destroy the object about to become the
    // sub-terrain.
    if (type != nullptr) {
        type->AddRef();
        m_TerrainTypeName = type->GetInternalName();
    }
    if (subType != nullptr) {
        subType->AddRef();
        m_SubTerrainName = subType->GetInternalName();
    }
    ReleaseType(m_TerrainType);
    m_TerrainType = type;
    ReleaseType(m_TerrainSubType);
    m_TerrainSubType = subType;
}

void CMapTileInfo::SetTerrainTypeName(const char* name)
{
    // Changes the text only. An existing type pointer stays, and OnEndLoadData uses the name only
    // while that pointer is null.
    m_TerrainTypeName = name != nullptr ? name : "";
}

void CMapTileInfo::CreateRoad()
{
    // An existing record is kept with its road type and mask, so calling this on a tile that has a
    // road changes nothing.
    if (m_Road == nullptr) {
        m_Road = std::make_unique<SMapTileRoadInfo>();
    }
}

void CMapTileInfo::RemoveRoad()
{
    m_Road.reset();
}

void CMapTileInfo::SetAdjacentRoadBit(int32_t n, int32_t value)
{
    if (m_Road == nullptr || n < 0 || n >= NUM_ROAD_DIRECTIONS) {
        return;
    }
    // Meant for a value of 0 or 1: 1 with n = 3 adds 8 to the mask, while 0 leaves it unchanged.
    // Bits are only added here; clearing one takes SetAdjacentRoadMask.
    m_Road->m_AdjacentRoadMask |= uint32_t(value) << n;
}

void CMapTileInfo::SetAdjacentRoadMask(uint32_t mask)
{
    if (m_Road != nullptr) {
        // Bits above the eight directions are cut off: 0x1FF is stored as 0xFF.
        m_Road->m_AdjacentRoadMask = mask & ((1u << NUM_ROAD_DIRECTIONS) - 1u);
    }
}

uint32_t CMapTileInfo::IsAdjacentRoadBitSet(int32_t n) const
{
    if (m_Road == nullptr || n < 0 || n >= NUM_ROAD_DIRECTIONS) {
        return 0;
    }
    // The answer is the bit in its place, not 1: for n = 3 a set bit gives 8. Callers should
    // compare with zero.
    return m_Road->m_AdjacentRoadMask & (1u << n);
}

void CMapTileInfo::SetRoadType(int32_t roadType)
{
    if (m_Road != nullptr) {
        m_Road->m_RoadType = roadType;
    }
}

int32_t CMapTileInfo::GetRoadType() const
{
    return m_Road != nullptr ? m_Road->m_RoadType : -1;
}

void CMapTileInfo::CreateRiver()
{
    if (m_River == nullptr) {
        m_River = std::make_unique<CMapTileRiverInfo>();
    }
}

void CMapTileInfo::RemoveRiver()
{
    m_River.reset();
}

void CMapTileInfo::SetRiverID(int32_t id)
{
    // Storing -1 on a tile without a river must not create a record, or HasRiver would turn to 1.
    // On a tile that has one, -1 is stored and the record stays; only RemoveRiver ends the river.
    if (m_River == nullptr && id != -1) {
        CreateRiver();
    }
    if (m_River != nullptr) {
        m_River->SetRiverID(id);
    }
}

int32_t CMapTileInfo::GetRiverID() const
{
    return m_River != nullptr ? m_River->GetRiverID() : -1;
}

void CMapTileInfo::SetRiverSide(int32_t side, int32_t value)
{
    // A side does not create the record, so CreateRiver or SetRiverID with a real id has to come
    // first.
    if (m_River != nullptr) {
        m_River->SetSide(side, value);
    }
}

int32_t CMapTileInfo::GetRiverSide(int32_t side) const
{
    return m_River != nullptr ? m_River->GetSide(side) : -1;
}

void CMapTileInfo::AddModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    // The list takes its own reference and the caller keeps theirs. Adding the same instance twice
    // makes two entries with one reference each.
    instance->AddRef();
    m_ModifierInstances.push_back(instance);
}

COrvaneGameModifierInstance* CMapTileInfo::GetModifier(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_ModifierInstances.size()) || m_ModifierInstances[index] == nullptr) {
        return nullptr;
    }
    COrvaneGameModifierInstance* instance = m_ModifierInstances[index];
    instance->AddRef();
    return instance;
}

void CMapTileInfo::RemoveModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    const auto found = std::find(m_ModifierInstances.begin(), m_ModifierInstances.end(), instance);
    if (found != m_ModifierInstances.end()) {
        // The entry is erased before the release, so the list does not hold a pointer to an object
        // that the release may destroy. A second entry of the same instance stays.
        m_ModifierInstances.erase(found);
        // The reference the list took goes with the entry.
        instance->Release();
    }
}

void CMapTileInfo::ClearModifiers()
{
    ReleaseModifierInstances(m_ModifierInstances);
}

void CMapTileInfo::CollectKind6ModifierDefs(std::vector<COrvaneGameModifier*>& out)
{
    for (COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        // The category is tested on a borrowed pointer, so a definition that does not match needs
        // no release.
        const COrvaneGameModifier* peeked = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (peeked != nullptr && peeked->GetCategory() == COrvaneGameModifier::CATEGORY_RESOURCE) {
            // Prepared: a sum of yields reads the calculated values.
            out.push_back(instance->GetModifier());
        }
    }
}

void CMapTileInfo::AddModifierDef(COrvaneGameModifier* modifier)
{
    if (modifier == nullptr) {
        return;
    }
    // The list's reference is separate from the caller's, so whoever created the definition must
    // still release its own.
    modifier->AddRef();
    m_PendingModifierDefs.push_back(modifier);
}

COrvaneGameModifier* CMapTileInfo::GetModifierDef(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_PendingModifierDefs.size())) {
        return nullptr;
    }
    COrvaneGameModifier* modifier = m_PendingModifierDefs[index];
    modifier->AddRef();
    return modifier;
}

void CMapTileInfo::RemoveModifierDef(COrvaneGameModifier* modifier)
{
    if (modifier == nullptr) {
        return;
    }
    const auto found = std::find(m_PendingModifierDefs.begin(), m_PendingModifierDefs.end(), modifier);
    if (found != m_PendingModifierDefs.end()) {
        m_PendingModifierDefs.erase(found);
        // The reference the list took goes with the entry.
        modifier->Release();
    }
}

void CMapTileInfo::ClearModifierDefs()
{
    // Drops waiting definitions without making instances of them; instances already in effect are
    // untouched.
    ReleaseModifiers(m_PendingModifierDefs);
}

CDataDefObject* CreateMapTileInfoDef()
{
    return new CMapTileInfo();
}
