#include "game/Player/PlayerDefinitionLookups.h"

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TaxRateDef.h"

#include <cstring>
#include <vector>

CResourceType* FindPlayerResourceType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    if (CResourceType* type = FindResourceTypeTimed(name)) {
        return type;
    }
    return FindResourceType(name);
}

CTaxRateDef* FindDefaultTaxRateDef()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? FindTaxRateDefByName(defs->DefaultTaxRateDef.c_str()) : nullptr;
}

CDataDefObject* FindFactionLogoType(const CFactionConfig& faction)
{
    // Crests have no class of their own yet: they stand in the registry's
    // generic list of their tag.
    const std::string& name = faction.GetPreferredLogoType();
    IDataDefTypeList* list = name.empty() ? nullptr : GetDataDefTypeListByTag("LogoType");
    if (list == nullptr) {
        return nullptr;
    }
    std::vector<CDataDefObject*> crests;
    list->CollectDefinitions(crests);
    for (CDataDefObject* crest : crests) {
        if (std::strcmp(crest->GetInternalName(), name.c_str()) == 0) {
            crest->AddRef();
            return crest;
        }
    }
    return nullptr;
}
