#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// The kinds of citizen; any other "Type" text gives CITIZEN_KIND_NONE.
enum ECityCitizenKind : int32_t
{
    CITIZEN_KIND_NONE = -1,
    CITIZEN_KIND_REBEL = 0,
    CITIZEN_KIND_FARMER,
    CITIZEN_KIND_WORKER,
    CITIZEN_KIND_CRAFTSMAN,
};

// "Rebel", "Farmer", "Worker", "Craftsman" in any letter case.
int32_t ParseCityCitizenKind(const char* text);

// A kind of citizen of a city (XML element "CityCitizenType", type id 173):
// its display name, icon, tax rate and what it produces of each resource.
// Only the definition machinery reaches the list so far.
//
// Threads: filled by one loading thread, then read only.
class CCityCitizenType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CityCitizenType";
    static constexpr int32_t TYPE_ID = 173;

    CCityCitizenType();
    ~CCityCitizenType() override;

    // After the base: Type (int32), DisplayName, Icon, TaxRate (float32),
    // then the production as an int32 count and (name, float32) pairs in key
    // order. Load puts each pair into the map. 1 when read whole; 0 for a
    // null archive or a short stream (the production read is then dropped).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Exact tags of the table (BuildCityCitizenTypeTagMap); 0 for a null or
    // empty tag or text and for a tag outside it. An unknown "Type" warns
    // and stores -1, and still answers 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Type -1, texts emptied, TaxRate 1.0, production emptied.
    void ClearData() override;

    // "name, amount": exactly two tokens (split at commas and blanks) set
    // that resource's amount; any other text changes nothing.
    void SetResourceProduction(const char* text);

    int32_t GetKind() const { return m_Kind; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetIcon() const { return m_Icon; }
    float GetTaxRate() const { return m_TaxRate; }
    const std::map<std::string, float>& GetResourceProduction() const { return m_ResourceProduction; }

private:
    int32_t m_Kind = CITIZEN_KIND_NONE;
    std::string m_DisplayName;
    std::string m_Icon;
    float m_TaxRate = 1.0f;
    std::map<std::string, float> m_ResourceProduction;   // byte order of the names
};

// Fills the tag map once; the registry runs it before loading.
void BuildCityCitizenTypeTagMap();

// The list of citizen types; one reference held on each. Functions
// returning a type add a reference for the caller. Threads: every function
// locks.

// Exact, case-sensitive compare; null when none.
CCityCitizenType* FindCityCitizenType(const char* name);
// The type of that name as it is, or a new one appended.
CCityCitizenType* FindOrCreateCityCitizenType(const char* name);
void SaveAllCityCitizenTypes(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's types dropped again.
int LoadAllCityCitizenTypes(CSaveArchive* archive);
void ResetCityCitizenTypes();
void DeleteAllCityCitizenTypes();

// A forwarder to the list for the definition registry (tag "CityCitizenType").
std::unique_ptr<IDataDefTypeList> CreateCityCitizenTypeDefList();
