#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/AI/AIKeyedDefs.h"
#include "game/AI/AIUnitResourceLimit.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// For one AI unit category, the limits on the resources that a unit
// design of that category may use (XML element "AIUnitDesignRule", type id
// 154), held by a personality under its category. Its limits are children
// "AIUnitResourceLimit", filed by resource name (any letter case) when
// loading ends; one without a resource name is dropped.
//
// Threads: filled by one loading thread, then read only.
class CAIUnitDesignRule : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIUnitDesignRule";
    static constexpr int32_t TYPE_ID = 154;

    // After the base: "AIUnitCategory", then the limits (count, resource
    // name and record each). Load clears first; 1 when read whole, 0 for a
    // null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A resource limit waits until loading ends: 1. Anything else: 0.
    int AddChild(CDataDefObject* child) override;
    // A new resource limit for its tag (one reference for the caller); null
    // for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName", "AIUnitCategory", any letter case.
    int SetField(const char* name, const char* value) override;
    // Files the waiting limits. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // The category emptied, every limit released.
    void Clear();

    const std::string& GetUnitCategory() const { return m_UnitCategory; }
    // Borrowed; null when the rule has no limit for the resource.
    CAIUnitResourceLimit* FindLimit(const char* resourceName) const { return m_Limits.Find(resourceName); }
    const CAIKeyedDefs<CAIUnitResourceLimit>& GetLimits() const { return m_Limits; }

private:
    std::string m_UnitCategory;
    CAIKeyedDefs<CAIUnitResourceLimit> m_Limits;
};
