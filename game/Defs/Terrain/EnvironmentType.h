#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEnvironmentCloudType;
class CEnvironmentDecalType;
class CForestType;
class CSaveArchive;
class IDataDefTypeList;

// What one environment looks like and costs (XML element "EnvironmentType",
// type id 28): barren (code 0), dead (1) or grassland (2), known by the
// internal names "BarrenEnvironment", "DeadEnvironment" and
// "GrasslandEnvironment". Among its fields the forest its forest tiles show,
// which the map grid reads, and the snow level, snowcap texture and water
// colour the map generator hands to a new map.
//
// It owns its ground decals and cloud kinds (child elements
// "EnvironmentDecal" and "EnvironmentCloud"), one reference on each, which
// the definition registry makes through CreateChild and finds again through
// FindChild; a second child of a name already held adds to the first.
//
// Threads: filled by one loading thread, then read only.
class CEnvironmentType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EnvironmentType";
    static constexpr int32_t TYPE_ID = 28;
    static constexpr int32_t VERSION_CHANGE_EFFECT = 144;

    CEnvironmentType();
    // Releases the decal and cloud types.
    ~CEnvironmentType() override;
    CEnvironmentType(const CEnvironmentType&) = delete;
    CEnvironmentType& operator=(const CEnvironmentType&) = delete;

    // Binary form (see the .cpp); decal and cloud records are appended to
    // the lists. 1 when read whole; 0 for a null archive, a stream that ends
    // early or a hostile count, the children read so far kept.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // The decal ("EnvironmentDecal") or cloud ("EnvironmentCloud") of that
    // name, with a reference; null for other tags or an unknown name.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // 1 for a decal or cloud type this environment already holds (the
    // registry offers back what CreateChild made); nothing else is adopted.
    int AddChild(CDataDefObject* child) override;
    // A decal or cloud of that name, added when new; with a reference for
    // the caller. Null for other tags.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Tags compared without letter case; 0 for a tag not listed.
    int SetField(const char* name, const char* value) override;
    // The environment code from the internal name.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset: the short display name, snowcap texture, life shard type (and
    // hash) and change effect emptied, the road job cost 0, the decal and
    // cloud types released.
    void ClearData() override;

    // True when a new child was made (named, one reference held by the
    // list); false when one of that name exists or memory ran out.
    bool AddDecalType(const char* name);
    bool AddCloudType(const char* name);
    // Internal name compared without letter case; a reference for the
    // caller, or null.
    CEnvironmentDecalType* FindDecalType(const char* name) const;
    // By the hash of the internal name; a reference for the caller, or null.
    CEnvironmentCloudType* FindCloudType(const char* name) const;
    int32_t GetDecalTypeCount() const { return int32_t(m_DecalTypes.size()); }
    // Borrowed (the environment type holds it); null outside the list.
    CEnvironmentDecalType* GetDecalType(int32_t index) const;
    int32_t GetCloudTypeCount() const { return int32_t(m_CloudTypes.size()); }
    CEnvironmentCloudType* GetCloudType(int32_t index) const;

    int32_t GetEnvironmentCode() const { return m_EnvironmentCode; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetForestName() const { return m_Forest; }
    const std::string& GetMountainRangeName() const { return m_MountainRange; }
    // FindForestType of the forest name: a reference for the caller, or null.
    CForestType* GetForestType() const;
    float GetSnowLevel() const { return m_SnowLevel; }
    const std::string& GetSnowcapTexture() const { return m_SnowcapTexture; }
    // RGBA; the fourth component has no tag and stays 0 unless an image sets it.
    const float* GetWaterColor() const { return m_WaterColor; }
    const float* GetClothMapColor() const { return m_ClothMapColor; }
    float GetClothMapColorWeight() const { return m_ClothMapColorWeight; }
    const std::string& GetDisplayNameShort() const { return m_DisplayNameShort; }
    const std::string& GetCliffModelTexture() const { return m_CliffModelTexture; }
    const std::string& GetChasmEdgeModelTexture() const { return m_ChasmEdgeModelTexture; }
    const std::string& GetRockMaterialTexture() const { return m_RockMaterialTexture; }
    const std::string& GetLifeShardType() const { return m_LifeShardType; }
    int32_t GetLifeShardTypeHash() const { return m_LifeShardTypeHash; }
    const std::string& GetEnvironmentChangeEffect() const { return m_EnvironmentChangeEffect; }
    const float* GetAmbientColor() const { return m_AmbientColor; }
    const float* GetDiffuseColor() const { return m_DiffuseColor; }
    const float* GetRimLightColor0() const { return m_RimLightColor0; }
    const float* GetRimLightColor1() const { return m_RimLightColor1; }
    // The cost for index 0, 0 for any other index.
    int32_t GetJobCostBuildRoad(int32_t index) const { return index == 0 ? m_JobCostBuildRoad : 0; }

private:
    void ReleaseChildren();
    // The children of one list from the image; 0 when the stream fails.
    template <class T>
    static int LoadChildren(CSaveArchive* archive, std::vector<T*>& children);

    int32_t m_EnvironmentCode = 0;
    std::string m_DisplayName;
    std::string m_DisplayNameShort;
    std::string m_MountainRange;
    std::string m_Forest;
    std::string m_CliffModelTexture;
    std::string m_ChasmEdgeModelTexture;
    std::string m_RockMaterialTexture;
    std::string m_LifeShardType;
    std::string m_EnvironmentChangeEffect;
    int32_t m_LifeShardTypeHash = 0;
    float m_SnowLevel = 0.0f;
    float m_WaterColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_ClothMapColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_ClothMapColorWeight = 0.08f;
    std::string m_SnowcapTexture;
    float m_AmbientColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_DiffuseColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_RimLightColor0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_RimLightColor1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_JobCostBuildRoad = 0;
    std::vector<CEnvironmentDecalType*> m_DecalTypes;   // one reference each
    std::vector<CEnvironmentCloudType*> m_CloudTypes;   // one reference each
};

// The code of an environment name: "BarrenEnvironment" 0, "DeadEnvironment"
// 1, "GrasslandEnvironment" 2 (letter case ignored); any other name 0.
int32_t GetEnvironmentCode(const char* name);
// "DeadEnvironment" for 1, "GrasslandEnvironment" for 2, else
// "BarrenEnvironment".
const char* GetEnvironmentCodeName(int32_t code);
// The change effect of the first environment type with that code; empty
// when none has it.
std::string GetEnvironmentChangeEffect(int32_t code);

// The list of environment types; one reference held on each. Functions
// returning a type add a reference for the caller. Threads: every function
// locks.

// Exact internal-name compare; null when unknown.
CEnvironmentType* FindEnvironmentType(const char* name);
CEnvironmentType* FindOrCreateEnvironmentType(const char* name);
// The first type in list order whose code equals code, or null.
CEnvironmentType* FindEnvironmentTypeByCode(int32_t code);
CEnvironmentType* GetEnvironmentTypeByIndex(int32_t index);
int32_t GetEnvironmentTypeCount();
void SaveAllEnvironmentTypes(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's types dropped again.
int LoadAllEnvironmentTypes(CSaveArchive* archive);
void ResetEnvironmentTypes();
void DeleteAllEnvironmentTypes();
// OnEndLoadData on every type.
void FinishEnvironmentTypes();

// A forwarder to the list, for the definition registry, which drives it (tag "EnvironmentType").
std::unique_ptr<IDataDefTypeList> CreateEnvironmentTypeDefList();
