#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CForestType;
class CSaveArchive;
class IDataDefTypeList;

// What one environment looks like and costs (XML element "EnvironmentType",
// type id 28): barren (code 0), dead (1) or grassland (2), known by the
// internal names "BarrenEnvironment", "DeadEnvironment" and
// "GrasslandEnvironment". Among its fields the forest its forest tiles show,
// which the map grid reads.
//
// Ground decals and cloud kinds (child elements "EnvironmentDecal" and
// "EnvironmentCloud") are not kept yet: their records in a definition image
// are read past, and none are written.
//
// Threads: filled by one loading thread, then read only.
class CEnvironmentType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EnvironmentType";
    static constexpr int32_t TYPE_ID = 28;
    static constexpr int32_t VERSION_CHANGE_EFFECT = 144;

    CEnvironmentType();
    ~CEnvironmentType() override;

    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Tags compared without letter case; 0 for a tag not listed.
    int SetField(const char* name, const char* value) override;
    // The environment code from the internal name.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset: the short display name, snowcap texture, life shard type (and
    // hash) and change effect emptied, the road job cost 0.
    void ClearData() override;

    int32_t GetEnvironmentCode() const { return m_EnvironmentCode; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetForestName() const { return m_Forest; }
    const std::string& GetMountainRangeName() const { return m_MountainRange; }
    // FindForestType of the forest name: a reference for the caller, or null.
    CForestType* GetForestType() const;
    float GetSnowLevel() const { return m_SnowLevel; }
    const float* GetAmbientColor() const { return m_AmbientColor; }
    const float* GetDiffuseColor() const { return m_DiffuseColor; }
    const float* GetRimLightColor0() const { return m_RimLightColor0; }
    const float* GetRimLightColor1() const { return m_RimLightColor1; }
    // The cost for index 0, 0 for any other index.
    int32_t GetJobCostBuildRoad(int32_t index) const { return index == 0 ? m_JobCostBuildRoad : 0; }

private:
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
};

// The code of an environment name: "BarrenEnvironment" 0, "DeadEnvironment"
// 1, "GrasslandEnvironment" 2 (letter case ignored); any other name 0.
int32_t GetEnvironmentCode(const char* name);
// "DeadEnvironment" for 1, "GrasslandEnvironment" for 2, else
// "BarrenEnvironment".
const char* GetEnvironmentCodeName(int32_t code);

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
