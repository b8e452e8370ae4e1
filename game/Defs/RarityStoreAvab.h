#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// Where items may be bought ("RarityStoreAvab", type id 22): a store type
// with its name, text and percent chance. Item types name it as text; the
// list (RarityTypeLists.h) keeps them.
//
// Threads: filled by one loading thread, then read only.
class CRarityStoreAvab : public CDataDefObject
{
public:
    static constexpr const char* TAG = "RarityStoreAvab";
    static constexpr int32_t TYPE_ID = 22;

    CRarityStoreAvab();
    ~CRarityStoreAvab() override;

    // Base form, DisplayName, Description, StoreType, PercentChance (int32).
    // 1 when read whole; on 0 (a null archive or a short stream) the fields
    // stay.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "DisplayName", "Description", "StoreType", "PercentChance" (its leading
    // integer), any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // Texts empty, PercentChance 0; the internal name stays.
    void ClearData() override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetStoreType() const { return m_StoreType; }
    int32_t GetPercentChance() const { return m_PercentChance; }

private:
    std::string m_DisplayName;
    std::string m_Description;
    std::string m_StoreType;
    int32_t m_PercentChance = 0;
};
