#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// The object types random placement requirements are kept by.
enum EPlacementObjectType : int32_t
{
    PLACEMENT_OBJECT_NONE = -1,
    PLACEMENT_OBJECT_RESOURCE_HOARD = 0,
    PLACEMENT_OBJECT_GOODIE_HUT,
    PLACEMENT_OBJECT_SHARD,
    PLACEMENT_OBJECT_MONSTER_LAIR,
    PLACEMENT_OBJECT_QUEST_LOCATION,
    PLACEMENT_OBJECT_NPC_CAMP,
    PLACEMENT_OBJECT_TYPE_COUNT
};

// "ResourceHoard", "GoodieHut", "Shard", "MonsterLair", "QuestLocation",
// "NPCCamp" in any letter case; PLACEMENT_OBJECT_NONE for anything else.
int32_t GetPlacementObjectTypeByName(const char* name);

// The spacing and density rules of one kind of object that the world
// scatters over a new map. The world reads the fields directly; a fresh
// object (the defaults below) is what the world uses when the data gives
// none for a kind.
struct SRandomPlacementReqValues
{
    int32_t ObjectType = PLACEMENT_OBJECT_NONE;
    std::string DisplayName;
    float ObjectsPerLandTile = 0.02f;
    int32_t DistanceBetweenObjects = 2;        // in tiles
    int32_t DistanceBetweenObjectTypes = 8;    // in tiles, from objects of other kinds
    int32_t MaxObjectsPerSector = 0;
    int32_t DistanceFromStartingPoint = 0;     // in tiles
    int32_t NumStartingPointObjects = 0;
    int32_t StartingPointObjectRange = 5;      // in tiles
    float NPCCampsPerPlayerPerSpawnLevel = 1.0f;
    float QuestsPerSpawnLevel = 2.0f;

    bool operator==(const SRandomPlacementReqValues& other) const = default;
};

// A random placement requirement ("RandomPlacementRequirementDef", type id
// 170), a child of the global constants record, which keeps one list of them
// per object type and carries them in its binary form.
//
// Threads: filled by one loading thread, read-only afterwards.
class CRandomPlacementReqDef : public CDataDefObject, public SRandomPlacementReqValues
{
public:
    static constexpr const char* TAG = "RandomPlacementRequirementDef";
    static constexpr int32_t TYPE_ID = 170;

    CRandomPlacementReqDef();
    ~CRandomPlacementReqDef() override;

    // Base form; ObjectType; the six spacing ints; DisplayName; the three
    // floats. Fields newer than the stored version (NumStartingPointObjects
    // and StartingPointObjectRange from 73, NPCCampsPerPlayerPerSpawnLevel
    // from 223, QuestsPerSpawnLevel from 225) keep their defaults. Load
    // restores the defaults first; a form cut short leaves them and gives 0.
    // Save writes the form of the archive's version.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The eleven field tags, matched with their exact letter case; 1 when
    // taken. An unknown "ObjectType" logs a warning and stores -1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // Back to the defaults.
    void Reset();
    // Null stores an empty name.
    void SetDisplayName(const char* name);
};

// Fills the tag table of the requirement's fields once; later calls do nothing.
void BuildRandomPlacementReqTagTable();
