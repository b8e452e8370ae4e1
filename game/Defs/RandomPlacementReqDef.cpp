/*
 * Holds one placement requirement and moves it between memory, a versioned binary archive and text
 * tags. Text comes in one tag at a time through SetField, which finds the tag's index in a shared
 * table and switches on it. Load reads into a local set of values and copies it over the object
 * only when the archive reports no error. Save writes the same order with the same version checks,
 * so the two must change together. The constructor makes sure the tag table exists before SetField
 * can run on an object.
 */
#include "game/Defs/RandomPlacementReqDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <iterator>
#include <map>
#include <mutex>

namespace
{
// In table order; the numbers are the tags' indexes.
enum EPlacementReqTag
{
    PLACEMENT_TAG_OBJECT_TYPE,
    PLACEMENT_TAG_DISPLAY_NAME,
    PLACEMENT_TAG_OBJECTS_PER_LAND_TILE,
    PLACEMENT_TAG_DISTANCE_BETWEEN_OBJECTS,
    PLACEMENT_TAG_DISTANCE_BETWEEN_OBJECT_TYPES,
    PLACEMENT_TAG_MAX_OBJECTS_PER_SECTOR,
    PLACEMENT_TAG_DISTANCE_FROM_STARTING_POINT,
    PLACEMENT_TAG_NUM_STARTING_POINT_OBJECTS,
    PLACEMENT_TAG_STARTING_POINT_OBJECT_RANGE,
    PLACEMENT_TAG_NPC_CAMPS_PER_PLAYER_PER_SPAWN_LEVEL,
    PLACEMENT_TAG_QUESTS_PER_SPAWN_LEVEL,
};

// The position of a name becomes its number in the tag table, so this array must keep the order of
// the enum above. A name inserted here alone would send the fields after it to the wrong case in
// SetField.
const char* const PLACEMENT_TAG_NAMES[] = {
    "ObjectType",
    "DisplayName",
    "ObjectsPerLandTile",
    "DistanceBetweenObjects",
    "DistanceBetweenObjectTypes",
    "MaxObjectsPerSector",
    "DistanceFromStartingPoint",
    "NumStartingPointObjects",
    "StartingPointObjectRange",
    "NPCCampsPerPlayerPerSpawnLevel",
    "QuestsPerSpawnLevel",
};

// Indexed by EPlacementObjectType: "Shard" at index 2 is PLACEMENT_OBJECT_SHARD. Save stores that
// number and not the name, so a new order would change the meaning of existing archives.
const char* const OBJECT_TYPE_NAMES[PLACEMENT_OBJECT_TYPE_COUNT] = {
    "ResourceHoard", "GoodieHut", "Shard", "MonsterLair", "QuestLocation", "NPCCamp",
};

// Stream versions from which the newer fields are stored.
constexpr int32_t VERSION_STARTING_POINT_OBJECTS = 73;
constexpr int32_t VERSION_NPC_CAMPS = 223;
constexpr int32_t VERSION_QUESTS_PER_SPAWN_LEVEL = 225;

std::map<std::string, int>& GetPlacementReqTagTable()
{
    // Created on the first call, so it does not depend on the order in which other files' globals
    // are set up.
    static std::map<std::string, int> table;
    return table;
}

std::once_flag g_PlacementReqTagTableOnce;

// The registry builds the table before any definition is read
// (BuildDataDefClassTables); a requirement made outside the registry builds
// it when it is constructed. Reading a tag never builds it.
int FindPlacementReqTag(const char* name)
{
    // The search turns the name into a std::string, so it must not be null; SetField tests for
    // that first.
    const std::map<std::string, int>& table = GetPlacementReqTagTable();
    const auto found = table.find(name);
    return found == table.end() ? -1 : found->second;
}
}

int32_t GetPlacementObjectTypeByName(const char* name)
{
    if (name == nullptr) {
        return PLACEMENT_OBJECT_NONE;
    }
    for (int32_t type = 0; type < PLACEMENT_OBJECT_TYPE_COUNT; ++type) {
        if (platform::EqualsNoCase(name, OBJECT_TYPE_NAMES[type])) {
            return type;
        }
    }
    return PLACEMENT_OBJECT_NONE;
}

void BuildRandomPlacementReqTagTable()
{
    // Constructors running at the same time wait here until the table is full. After that it is
    // only read, so the lookups need no lock.
    std::call_once(g_PlacementReqTagTableOnce, [] {
        std::map<std::string, int>& table = GetPlacementReqTagTable();
        for (int index = 0; index < static_cast<int>(std::size(PLACEMENT_TAG_NAMES)); ++index) {
            table[PLACEMENT_TAG_NAMES[index]] = index;
        }
    });
}

CRandomPlacementReqDef::CRandomPlacementReqDef()
{
    BuildRandomPlacementReqTagTable();
}

CRandomPlacementReqDef::~CRandomPlacementReqDef() = default;

int CRandomPlacementReqDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Comes after the null test, so a null archive leaves the current values alone, while any
    // later failure leaves the defaults.
    Reset();
    if (!CDataDefObject::Load(archive)) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // Starts from the defaults, which stand for whatever the version lacks: at version 100 both
    // starting point ints are read, while the two newest floats stay at 1.0 and 2.0.
    SRandomPlacementReqValues values;
    values.ObjectType = archive->ReadInt32();
    values.DistanceBetweenObjects = archive->ReadInt32();
    values.DistanceBetweenObjectTypes = archive->ReadInt32();
    values.MaxObjectsPerSector = archive->ReadInt32();
    values.DistanceFromStartingPoint = archive->ReadInt32();
    if (version >= VERSION_STARTING_POINT_OBJECTS) {
        values.NumStartingPointObjects = archive->ReadInt32();
        values.StartingPointObjectRange = archive->ReadInt32();
    }
    archive->ReadString(values.DisplayName);
    values.ObjectsPerLandTile = archive->ReadFloat();
    if (version >= VERSION_NPC_CAMPS) {
        values.NPCCampsPerPlayerPerSpawnLevel = archive->ReadFloat();
    }
    if (version >= VERSION_QUESTS_PER_SPAWN_LEVEL) {
        values.QuestsPerSpawnLevel = archive->ReadFloat();
    }
    if (archive->HasError()) {
        return 0;
    }
    // The cast limits the assignment to the placement values, so what the base class has just
    // loaded is not touched.
    static_cast<SRandomPlacementReqValues&>(*this) = std::move(values);
    return 1;
}

int CRandomPlacementReqDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CDataDefObject::Save(archive);
    archive->WriteInt32(ObjectType);
    archive->WriteInt32(DistanceBetweenObjects);
    archive->WriteInt32(DistanceBetweenObjectTypes);
    archive->WriteInt32(MaxObjectsPerSector);
    archive->WriteInt32(DistanceFromStartingPoint);
    // The form of the archive's version, as Load reads it back.
    const int32_t version = archive->GetVersion();
    if (version >= VERSION_STARTING_POINT_OBJECTS) {
        archive->WriteInt32(NumStartingPointObjects);
        archive->WriteInt32(StartingPointObjectRange);
    }
    archive->WriteString(DisplayName);
    archive->WriteFloat(ObjectsPerLandTile);
    if (version >= VERSION_NPC_CAMPS) {
        archive->WriteFloat(NPCCampsPerPlayerPerSpawnLevel);
    }
    if (version >= VERSION_QUESTS_PER_SPAWN_LEVEL) {
        archive->WriteFloat(QuestsPerSpawnLevel);
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CRandomPlacementReqDef::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

// Refuses any child and leaves its reference count as it was.
int CRandomPlacementReqDef::AddChild(CDataDefObject* child)
{
    return 0;
}

int CRandomPlacementReqDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    switch (FindPlacementReqTag(name)) {
    case PLACEMENT_TAG_OBJECT_TYPE:
        // Stored before it is tested, so an unknown name also replaces a valid type set earlier.
        // The tag still counts as taken and gives 1.
        ObjectType = GetPlacementObjectTypeByName(value);
        if (ObjectType == PLACEMENT_OBJECT_NONE) {
            EchoDebugMessage("WARNING: RandomPlacementRequirementDef with invalid object type %s",
                             value != nullptr ? value : "");
        }
        return 1;
    case PLACEMENT_TAG_DISPLAY_NAME:
        SetDisplayName(value);
        return 1;
    case PLACEMENT_TAG_OBJECTS_PER_LAND_TILE:
        ObjectsPerLandTile = ParseDefFloat(value);
        return 1;
    case PLACEMENT_TAG_DISTANCE_BETWEEN_OBJECTS:
        DistanceBetweenObjects = ParseDefInt(value);
        return 1;
    case PLACEMENT_TAG_DISTANCE_BETWEEN_OBJECT_TYPES:
        DistanceBetweenObjectTypes = ParseDefInt(value);
        return 1;
    case PLACEMENT_TAG_MAX_OBJECTS_PER_SECTOR:
        MaxObjectsPerSector = ParseDefInt(value);
        return 1;
    case PLACEMENT_TAG_DISTANCE_FROM_STARTING_POINT:
        DistanceFromStartingPoint = ParseDefInt(value);
        return 1;
    case PLACEMENT_TAG_NUM_STARTING_POINT_OBJECTS:
        NumStartingPointObjects = ParseDefInt(value);
        return 1;
    case PLACEMENT_TAG_STARTING_POINT_OBJECT_RANGE:
        StartingPointObjectRange = ParseDefInt(value);
        return 1;
    case PLACEMENT_TAG_NPC_CAMPS_PER_PLAYER_PER_SPAWN_LEVEL:
        NPCCampsPerPlayerPerSpawnLevel = ParseDefFloat(value);
        return 1;
    case PLACEMENT_TAG_QUESTS_PER_SPAWN_LEVEL:
        QuestsPerSpawnLevel = ParseDefFloat(value);
        return 1;
    default:
        return 0;
    }
}

int CRandomPlacementReqDef::OnEndLoadData()
{
    return 1;
}

HRESULT CRandomPlacementReqDef::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CRandomPlacementReqDef::ClearData()
{
    Reset();
}

void CRandomPlacementReqDef::Reset()
{
    // Assigning a fresh struct covers a field added later through its initializer, with no change
    // needed here. The base class's data stays.
    static_cast<SRandomPlacementReqValues&>(*this) = SRandomPlacementReqValues();
}

void CRandomPlacementReqDef::SetDisplayName(const char* name)
{
    DisplayName = name != nullptr ? name : "";
}
