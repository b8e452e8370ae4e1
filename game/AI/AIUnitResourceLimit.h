#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// The most of one resource that a unit design of a rule's category may use
// (XML element "AIUnitResourceLimit", type id 155), held by a unit design
// rule under its resource name.
//
// Threads: filled by one loading thread, then read only.
class CAIUnitResourceLimit : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIUnitResourceLimit";
    static constexpr int32_t TYPE_ID = 155;

    // After the base: "ResourceName", "LimitValue". Load starts from the
    // initial values; 1 when read whole, 0 for a null archive or a short
    // stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    int AddChild(CDataDefObject*) override { return 0; }
    // "InternalName", "LimitValue" (atol), "ResourceName", any letter case.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override;

    int32_t GetLimitValue() const { return m_LimitValue; }
    const std::string& GetResourceName() const { return m_ResourceName; }

private:
    int32_t m_LimitValue = 0;
    std::string m_ResourceName;
};
