#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/AI/AIKeyedDefs.h"
#include "game/AI/AIPriority.h"

#include <cstdint>
#include <string>
#include <vector>

class CSaveArchive;

// What a computer player of a personality builds in cities of one level
// (XML element "AIConstructionPriority", type id 153), held by the
// personality under its "CityLevel": priorities ("AIPriority" children)
// filed by internal name, any letter case, when loading ends.
//
// Threads: filled by one loading thread, then read only.
class CAIConstructionPriority : public CDataDefObject
{
public:
    static constexpr const char* TAG = "AIConstructionPriority";
    static constexpr int32_t TYPE_ID = 153;

    // After the base: "CityLevel", then the priorities (count, name and
    // record each). Load clears first, so it replaces what was held; 1
    // when read whole, 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A priority waits until loading ends: 1. Anything else: 0.
    int AddChild(CDataDefObject* child) override;
    // A new priority for its tag (one reference for the caller); else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName", "CityLevel", any letter case.
    int SetField(const char* name, const char* value) override;
    // Files the waiting priorities that have a name. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // The city level emptied, every priority released.
    void Clear();

    // The sum of the "PriorityValue" of the names that have a priority;
    // 1.0 when the list is empty or none of them has one.
    float GetPriorityMultiplier(const std::vector<std::string>& names) const;

    const std::string& GetCityLevel() const { return m_CityLevel; }
    // Borrowed; null for a name without a priority.
    CAIPriority* FindPriority(const char* name) const { return m_Priorities.Find(name); }
    const CAIKeyedDefs<CAIPriority>& GetPriorities() const { return m_Priorities; }

private:
    std::string m_CityLevel;
    CAIKeyedDefs<CAIPriority> m_Priorities;
};
