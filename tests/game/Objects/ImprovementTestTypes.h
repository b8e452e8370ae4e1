#pragma once

#include "game/Objects/IImprovementTypes.h"

#include <cstdint>
#include <map>
#include <string>

// Improvement types for a test, installed for the object's lifetime: each
// has its quarter mask and numeric fields; every other field answers the
// caller's default.
class CTestImprovementTypes : public IImprovementTypes
{
public:
    struct SType
    {
        uint32_t quarters = 15;
        std::map<std::string, double> values;
    };

    CTestImprovementTypes() { SetImprovementTypes(this); }
    ~CTestImprovementTypes() override { SetImprovementTypes(nullptr); }
    CTestImprovementTypes(const CTestImprovementTypes&) = delete;
    CTestImprovementTypes& operator=(const CTestImprovementTypes&) = delete;

    void Add(const std::string& name, uint32_t quarters, std::map<std::string, double> values = {})
    {
        m_Types[name] = SType{quarters, std::move(values)};
    }

    bool HasType(const char* name) const override { return Find(name) != nullptr; }
    const char* GetTypeText(const char* name, const char* field) const override
    {
        return Find(name) != nullptr && std::string(field) == "DisplayName" ? name : nullptr;
    }
    double GetTypeValue(const char* name, const char* field, double defaultValue) const override
    {
        const SType* type = Find(name);
        if (type == nullptr) {
            return defaultValue;
        }
        const auto found = type->values.find(field);
        return found != type->values.end() ? found->second : defaultValue;
    }
    uint32_t GetTileDesignQuarters(const char* name) const override
    {
        const SType* type = Find(name);
        return type != nullptr ? type->quarters : 0;
    }

private:
    const SType* Find(const char* name) const
    {
        if (name == nullptr) {
            return nullptr;
        }
        const auto found = m_Types.find(name);
        return found != m_Types.end() ? &found->second : nullptr;
    }

    std::map<std::string, SType> m_Types;
};
