/*
 * Resolves the definitions a player refers to by name: resource type, default tax rate, faction
 * logo and trader unit. The functions are independent and keep no state; each gives null when its
 * source is missing.
 */
#include "game/Player/PlayerDefinitionLookups.h"

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"

#include <cstring>
#include <vector>

CResourceType* FindPlayerResourceType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    // The timed lookup goes first and wins when both know the name; the plain one is asked only
    // after it finds nothing.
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

CLogoType* FindFactionLogoType(const CFactionConfig& faction)
{
    const std::string& name = faction.GetPreferredLogoType();
    return name.empty() ? nullptr : FindLogoTypeByName(name.c_str());
}

CUnitType* FindPlayerTraderUnitType(const CPlayer* player)
{
    const char* name = player != nullptr ? player->GetTraderUnitType() : nullptr;
    // A null player, a null name and an empty name all end here as null, without a registry
    // search.
    return name != nullptr && name[0] != '\0' ? FindUnitTypeByName(name) : nullptr;
}
