#pragma once

#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"

#include <initializer_list>
#include <string>

// The definition text of resource types of these internal names (each its
// own "Type"), with the further fields given (a stored, not global type
// without any).
inline std::string MakeResourceTypesXml(std::initializer_list<const char*> names, const char* fields = "")
{
    std::string text = "<ResourceTypes>";
    for (const char* name : names) {
        text += std::string("<ResourceType InternalName=\"") + name + "\"><Type>" + name + "</Type>" + fields +
                "</ResourceType>";
    }
    return text + "</ResourceTypes>";
}

// Loads such resource types for one scope, for a test that loads no other
// definitions, and unloads every definition again afterwards.
class CScopedResourceTypes
{
public:
    CScopedResourceTypes(std::initializer_list<const char*> names)
    {
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        const std::string text = MakeResourceTypesXml(names);
        GenericLoadXMLBuffer(text.data(), text.size(), "resource types", nullptr, nullptr, 0);
        FinishLoadingAllDefinitions();
    }
    ~CScopedResourceTypes()
    {
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
    }
    CScopedResourceTypes(const CScopedResourceTypes&) = delete;
    CScopedResourceTypes& operator=(const CScopedResourceTypes&) = delete;

private:
    DataDefFactoryFn m_PreviousFactory = nullptr;
};
