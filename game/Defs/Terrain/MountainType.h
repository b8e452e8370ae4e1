#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// One mountain model (XML element "MountainType", type id 26). Mountain
// ranges list the mountains they are built from by these names.
//
// The mountain keeps its name in a field of its own ("InternalName" sets
// it); look-ups compare that field, not the definition's internal name.
//
// Threads: filled by one loading thread, then read only.
class CMountainType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "MountainType";
    static constexpr int32_t TYPE_ID = 26;
    static constexpr int32_t MAX_FREQUENCY = 100;

    CMountainType();
    ~CMountainType() override;

    // After the base: name, model (texts); frequency, is waterfall (int32).
    // 1 when read whole; on 0 the fields are unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // Tags compared without letter case; 0 for a tag not listed.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }
    // Model emptied and the waterfall flag cleared; name and frequency stay.
    void ClearData() override;

    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    const std::string& GetModel() const { return m_Model; }
    // 1..100.
    int32_t GetFrequency() const { return m_Frequency; }
    int32_t IsWaterfall() const { return m_IsWaterfall; }

private:
    std::string m_Name;
    std::string m_Model;
    int32_t m_Frequency = MAX_FREQUENCY;
    int32_t m_IsWaterfall = 0;
};

// The list of mountain types; one reference held on each. Functions
// returning a type add a reference for the caller. Threads: every function
// locks.

// Exact compare on the mountain's own name; null when unknown.
CMountainType* FindMountainType(const char* name);
// The mountain of that own name as it is, or a new one appended with that
// name (as own and internal name).
CMountainType* FindOrCreateMountainType(const char* name);
int32_t GetMountainTypeCount();
void SaveAllMountainTypes(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's types dropped again.
int LoadAllMountainTypes(CSaveArchive* archive);
// ClearData on every type.
void ResetMountainTypes();
void DeleteAllMountainTypes();

// A forwarder to the list, for the definition registry, which drives it (tag "MountainType").
std::unique_ptr<IDataDefTypeList> CreateMountainTypeDefList();
