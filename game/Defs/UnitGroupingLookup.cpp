#include "game/Defs/UnitGroupingLookup.h"

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/IDataDefTypeList.h"

#include <cstring>
#include <vector>

namespace
{
constexpr const char* GROUPING_LOOKUP_TAG = "UnitGroupingType";

template <class Test>
CDataDefObject* FindFirstGroupingType(Test test)
{
    IDataDefTypeList* list = GetDataDefTypeListByTag(GROUPING_LOOKUP_TAG);
    if (list == nullptr) {
        return nullptr;
    }
    std::vector<CDataDefObject*> definitions;
    list->CollectDefinitions(definitions);
    for (CDataDefObject* definition : definitions) {
        if (test(*definition)) {
            definition->AddRef();
            return definition;
        }
    }
    return nullptr;
}
} // namespace

CDataDefObject* FindUnitGroupingType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return FindFirstGroupingType(
        [name](const CDataDefObject& definition) { return std::strcmp(definition.GetInternalName(), name) == 0; });
}

CDataDefObject* FindUnitGroupingTypeByTroopCount(int32_t troopCount)
{
    return FindFirstGroupingType([troopCount](const CDataDefObject& definition) {
        const auto* generic = dynamic_cast<const CGenericDataDef*>(&definition);
        return generic != nullptr && ParseDefInt(generic->FindFieldValue("TroopCount")) == troopCount;
    });
}
