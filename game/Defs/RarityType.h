#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

// One rarity grade of items ("RarityType", type id 21): its name, text and
// percent chance. Item types name their grade as text; the list
// (RarityTypeLists.h) keeps the grades.
//
// Threads: filled by one loading thread, then read only.
class CRarityType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "RarityType";
    static constexpr int32_t TYPE_ID = 21;

    CRarityType();
    ~CRarityType() override;

    // Base form, DisplayName, Description, PercentChance (int32). 1 when
    // read whole; on 0 (a null archive or a short stream) the fields stay.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "DisplayName", "Description", "PercentChance" (its leading integer),
    // any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // Texts empty, PercentChance 0; the internal name stays.
    void ClearData() override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    int32_t GetPercentChance() const { return m_PercentChance; }

private:
    std::string m_DisplayName;
    std::string m_Description;
    int32_t m_PercentChance = 0;
};
