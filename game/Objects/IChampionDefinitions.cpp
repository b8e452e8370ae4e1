/*
 * Answers a champion's questions about AI traits and military strategies from the loaded
 * definition lists, unless another provider is installed. The list queries share one helper that
 * adds a reference to each definition it hands out, and the search by name builds on it, giving
 * back the references it doesn't return. GetChampionDefinitions picks the provider on each call.
 */
#include "game/Objects/IChampionDefinitions.h"

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/UnitType.h"

#include <cstring>

namespace
{
// Appends the tag's definitions with a reference each.
void CollectListed(const char* tag, std::vector<CDataDefObject*>& out)
{
    IDataDefTypeList* list = GetDataDefTypeListByTag(tag);
    // A tag without a list adds nothing and leaves the caller's entries in place.
    if (list == nullptr) {
        return;
    }
    std::vector<CDataDefObject*> listed;
    list->CollectDefinitions(listed);
    for (CDataDefObject* definition : listed) {
        // Null entries are skipped, so callers can use what is appended without a check.
        if (definition != nullptr) {
            definition->AddRef();
            out.push_back(definition);
        }
    }
}

// Returns the first exact, case-sensitive match with its reference kept for the caller. The other
// collected definitions, later duplicates included, are released in the loop, so it must not end
// early at the match.
CDataDefObject* FindListed(const char* tag, const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    std::vector<CDataDefObject*> listed;
    CollectListed(tag, listed);
    CDataDefObject* found = nullptr;
    for (CDataDefObject* definition : listed) {
        if (found == nullptr && std::strcmp(definition->GetInternalName(), name) == 0) {
            found = definition;
        } else {
            definition->Release();
        }
    }
    return found;
}

// Overrides nothing, because the base class's own methods already give the default answers.
class CLoadedChampionDefinitions : public IChampionDefinitions
{
};

CLoadedChampionDefinitions g_LoadedDefinitions;
IChampionDefinitions* g_Definitions = nullptr;
} // namespace

void IChampionDefinitions::CollectAITraits(std::vector<CDataDefObject*>& traits) const
{
    CollectListed("AITraitType", traits);
}

void IChampionDefinitions::CollectPossibleAITraits(const CUnitType* type,
                                                   std::vector<CDataDefObject*>& traits) const
{
    if (type == nullptr) {
        return;
    }
    type->CopyPossibleAITraits(traits);
}

void IChampionDefinitions::CollectMilitaryStrategies(std::vector<CDataDefObject*>& strategies) const
{
    CollectListed("AIMilitaryStrategyType", strategies);
}

CDataDefObject* IChampionDefinitions::FindMilitaryStrategy(const char* name) const
{
    return FindListed("AIMilitaryStrategyType", name);
}

const char* IChampionDefinitions::GetUnitTypeMilitaryStrategyName(const CUnitType* type) const
{
    return type != nullptr ? type->GetAIMilitaryStrategy().c_str() : "";
}

void SetChampionDefinitions(IChampionDefinitions* definitions)
{
    // Only the pointer is stored, with no lock and no ownership.
    g_Definitions = definitions;
}

const IChampionDefinitions& GetChampionDefinitions()
{
    return g_Definitions != nullptr ? *g_Definitions : g_LoadedDefinitions;
}
