#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaveArchive;
class IDataDefTypeList;

// The mountains a mountain range is built from (XML element
// "MountainRangeType", type id 27): primary, secondary and tertiary mountain
// names and the range's ambient sounds. Environment types name their range.
//
// The range keeps its name in a field of its own ("InternalName" sets it);
// look-ups compare that field, not the definition's internal name.
//
// Threads: filled by one loading thread, then read only.
class CMountainRangeType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "MountainRangeType";
    static constexpr int32_t TYPE_ID = 27;

    CMountainRangeType();
    ~CMountainRangeType() override;

    // After the base: name (text); primary, secondary, tertiary and ambient
    // sound lists. 1 when read whole; on 0 the fields are unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // Tags compared without letter case; the lists take each name once. 0
    // for a tag not listed.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }
    // The four lists emptied; the name stays.
    void ClearData() override;

    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    const std::vector<std::string>& GetPrimaryMountains() const { return m_Primary; }
    const std::vector<std::string>& GetSecondaryMountains() const { return m_Secondary; }
    const std::vector<std::string>& GetTertiaryMountains() const { return m_Tertiary; }
    const std::vector<std::string>& GetAmbientSFX() const { return m_AmbientSFX; }

private:
    std::string m_Name;
    std::vector<std::string> m_Primary;
    std::vector<std::string> m_Secondary;
    std::vector<std::string> m_Tertiary;
    std::vector<std::string> m_AmbientSFX;
};

// The list of mountain range types; one reference held on each. Threads:
// every function locks.

// Exact compare on the range's own name; null when unknown. Borrowed: no
// reference is added, the list keeps the range until it is deleted.
CMountainRangeType* FindMountainRangeType(const char* name);
// The range of that own name as it is, or a new one appended with that name
// (as own and internal name); a reference for the caller either way.
CMountainRangeType* FindOrCreateMountainRangeType(const char* name);
// With a reference; null outside the list.
CMountainRangeType* GetMountainRangeTypeByIndex(int32_t index);
int32_t GetMountainRangeTypeCount();
void SaveAllMountainRangeTypes(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's types dropped again.
int LoadAllMountainRangeTypes(CSaveArchive* archive);
// ClearData on every type.
void ResetMountainRangeTypes();
void DeleteAllMountainRangeTypes();

// A forwarder to the list, for the definition registry, which drives it (tag "MountainRangeType").
std::unique_ptr<IDataDefTypeList> CreateMountainRangeTypeDefList();
