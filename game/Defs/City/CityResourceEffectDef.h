#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class CResourceType;
class CSaveArchive;
class IDataDefTypeList;

// The effect kinds; any other "EffectType" text gives RESOURCE_EFFECT_NONE.
enum ECityResourceEffectType : int32_t
{
    RESOURCE_EFFECT_NONE = -1,
    RESOURCE_EFFECT_HARVEST = 0,
    RESOURCE_EFFECT_TOTAL_PENALTY_AS_PERCENTAGE,
    RESOURCE_EFFECT_TOTAL_TAKE_AWAY_HARVEST_AS_PERCENTAGE,
};

// "Harvest", "TotalPenaltyAsPercentage", "TotalTakeAwayHarvestAsPercentage"
// in any letter case.
int32_t ParseCityResourceEffectType(const char* text);

// A rule of a city's economy (XML element "CityResourceEffectDef", type id
// 180): an input resource, optionally a resource that multiplies it, turned
// into an output resource by an effect type. Cities walk the list; the city
// screens ask whether a resource is a multiplier input.
//
// Threads: filled by one loading thread, then read only.
class CCityResourceEffectDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CityResourceEffectDef";
    static constexpr int32_t TYPE_ID = 180;

    CCityResourceEffectDef();
    ~CCityResourceEffectDef() override;

    // After the base: InputResource, OutputResource,
    // ResourceForMultiplierOnInput (strings), EffectType (int32). 1 when read
    // whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Exact tags of the table (BuildCityResourceEffectDefTagMap); 0 for a
    // null or empty tag or text and for a tag outside it. An unknown
    // "EffectType" warns and stores -1, and still answers 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Texts emptied, EffectType -1.
    void ClearData() override;

    const std::string& GetInputResource() const { return m_InputResource; }
    const std::string& GetOutputResource() const { return m_OutputResource; }
    const std::string& GetResourceForMultiplierOnInput() const { return m_ResourceForMultiplierOnInput; }
    int32_t GetEffectType() const { return m_EffectType; }

private:
    std::string m_InputResource;
    std::string m_OutputResource;
    std::string m_ResourceForMultiplierOnInput;
    int32_t m_EffectType = RESOURCE_EFFECT_NONE;
};

// Fills the tag map once; the registry runs it before loading.
void BuildCityResourceEffectDefTagMap();

// The list of resource effects; one reference held on each. Functions
// returning a definition add a reference for the caller. Threads: every
// function locks.

// Exact, case-sensitive compare; null when none.
CCityResourceEffectDef* FindCityResourceEffectDef(const char* name);
// The definition of that name as it is, or a new one appended.
CCityResourceEffectDef* FindOrCreateCityResourceEffectDef(const char* name);
// Null out of range.
CCityResourceEffectDef* GetCityResourceEffectDefByIndex(int32_t index);
int32_t GetCityResourceEffectDefCount();
void SaveAllCityResourceEffectDefs(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's definitions dropped again.
int LoadAllCityResourceEffectDefs(CSaveArchive* archive);
void ResetCityResourceEffectDefs();
void DeleteAllCityResourceEffectDefs();

// Whether some definition multiplies its input by this resource (exact name).
bool IsMultiplierInputResource(const char* name);
// Whether the resource type (by its "Type" text) is the input or the
// multiplier of a definition whose output resource, found by internal name,
// is global. False for null.
bool FeedsGlobalResourceEffect(const CResourceType* resourceType);
// Inserts every definition's output resource name.
void CollectCityResourceEffectOutputs(std::set<std::string>& outputs);

// A forwarder to the list for the definition registry (tag "CityResourceEffectDef").
std::unique_ptr<IDataDefTypeList> CreateCityResourceEffectDefList();
