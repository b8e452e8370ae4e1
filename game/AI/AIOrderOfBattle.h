#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// How a computer player protects its sovereign under one military
// condition (XML element "AIOrderOfBattle", type id 159), held by the
// military policy under the condition's name.
//
// Threads: filled by one loading thread, then read only.
class CAIOrderOfBattle : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIOrderOfBattle";
    static constexpr int32_t TYPE_ID = 159;

    // After the base: "MilitaryCondition", "AISovereignProtection". Load
    // empties both first; 1 when read whole, 0 for a null archive or a
    // short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "InternalName", "MilitaryCondition", "AISovereignProtection", any
    // letter case.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override;

    const std::string& GetMilitaryCondition() const { return m_MilitaryCondition; }
    const std::string& GetSovereignProtection() const { return m_SovereignProtection; }

private:
    std::string m_MilitaryCondition;
    std::string m_SovereignProtection;
};
