#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CSaveArchive;
class IDataDefTypeList;

// A named, described and pictured character trait of a sovereign or
// champion (XML element "AITraitType", type id 176); unit types name the
// traits their champions may draw.
//
// Threads: filled by one loading thread, then read only.
class CAITraitType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AITraitType";
    static constexpr int32_t TYPE_ID = 176;
    // Streams after this version hold the icon.
    static constexpr int32_t VERSION_ICON = 221;

    // After the base: "DisplayName", "Description", "Icon". 1 when read
    // whole, 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // The element names exactly, with their letter case
    // (InitAITraitTypeFieldNames); 0 for a null or empty name or text and
    // for any other name.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Never written back to XML.
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetIcon() const { return m_Icon; }

private:
    std::string m_DisplayName;
    std::string m_Description;
    std::string m_Icon;
};

// Fills the element-name map once; the registry runs it before loading.
void InitAITraitTypeFieldNames();

// The list of traits, in the order they were made. Functions returning a
// trait add a reference for the caller, who releases it. Names are found by
// name hash, so letter case does not matter.
// Threads: every function locks the list.

CAITraitType* FindAITraitTypeByName(const char* name);
// The first listed trait whose name is exactly that name (letter case
// counts), with a reference for the caller; null for none.
CAITraitType* FindAITraitTypeByExactName(std::string_view name);
CAITraitType* FindOrCreateAITraitType(const char* name);
int SaveAITraitTypes(CSaveArchive* archive);
// 1 when read whole; 0 after an "ERROR: " line, nothing added.
int LoadAITraitTypes(CSaveArchive* archive);
// Every trait's end-of-load step; how many reported a failure.
int32_t FinishLoadingAITraitTypes();
void ResetAITraitTypes();
void ClearAITraitTypes();
// Appends every trait, a reference each, in list order.
void AppendAITraitTypes(std::vector<CDataDefObject*>& out);

std::unique_ptr<IDataDefTypeList> CreateAITraitTypeDefList();
