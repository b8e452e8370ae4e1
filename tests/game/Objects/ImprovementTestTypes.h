#pragma once

#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"

#include <cstdint>
#include <map>
#include <string>

// Improvement types for a test, registered for the object's lifetime: each
// is a real registered type with the given numeric fields, set as their XML
// tags would set them, and an art that answers its quarter mask. The
// registry is emptied again at the end.
class CTestImprovementTypes : public IImprovementTypeArt
{
public:
    CTestImprovementTypes() { SetImprovementTypeArt(this); }
    ~CTestImprovementTypes() override
    {
        SetImprovementTypeArt(nullptr);
        DestroyImprovementTypes();
    }
    CTestImprovementTypes(const CTestImprovementTypes&) = delete;
    CTestImprovementTypes& operator=(const CTestImprovementTypes&) = delete;

    void Add(const std::string& name, uint32_t quarters, std::map<std::string, double> values = {})
    {
        CImprovementType* type = FindOrCreateImprovementType(name.c_str());
        if (type == nullptr) {
            return;
        }
        type->SetField("DisplayName", name.c_str());
        for (const auto& value : values) {
            type->SetField(value.first.c_str(), std::to_string(value.second).c_str());
        }
        type->Release();
        m_Quarters[name] = quarters;
    }

    uint32_t GetTileDesignQuarters(const CImprovementType& type) const override
    {
        const auto found = m_Quarters.find(type.GetInternalName());
        return found != m_Quarters.end() ? found->second : 0;
    }

private:
    std::map<std::string, uint32_t> m_Quarters;
};
