#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// One tax level a player can set (XML element "TaxRateDef", type id 174):
// its display name, rate and the unrest it causes. Players read their
// level's rate by internal name; the screens list the rates by index.
//
// Threads: filled by one loading thread, then read only.
class CTaxRateDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TaxRateDef";
    static constexpr int32_t TYPE_ID = 174;

    CTaxRateDef();
    ~CTaxRateDef() override;

    // After the base: DisplayName, TaxRate, Unrest (float32). 1 when read
    // whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "DisplayName", "TaxRate", "Unrest", exact letter case
    // (BuildTaxRateDefTagMap); 0 for a null or empty tag or text and for any
    // other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // DisplayName emptied, TaxRate and Unrest 0.
    void ClearData() override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    float GetTaxRate() const { return m_TaxRate; }
    float GetUnrest() const { return m_Unrest; }

private:
    std::string m_DisplayName;
    float m_TaxRate = 0.0f;
    float m_Unrest = 0.0f;
};

// Fills the tag map once; the registry runs it before loading.
void BuildTaxRateDefTagMap();

// The list of tax rates; one reference held on each. Functions returning a
// rate add a reference for the caller. Threads: every function locks.

// Exact, case-sensitive internal name; null when none.
CTaxRateDef* FindTaxRateDefByName(const char* name);
// Null out of range.
CTaxRateDef* GetTaxRateDefByIndex(int32_t index);
int32_t GetTaxRateDefCount();
// The rate of that exact name as it is (a second element updates the
// first), or a new one appended.
CTaxRateDef* FindOrCreateTaxRateDef(const char* name);
void SaveAllTaxRateDefs(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's rates dropped again.
int LoadAllTaxRateDefs(CSaveArchive* archive);
void ResetTaxRateDefs();
void DeleteAllTaxRateDefs();

// A forwarder to the list for the definition registry (tag "TaxRateDef").
std::unique_ptr<IDataDefTypeList> CreateTaxRateDefList();
