#include "game/Defs/DataDefClassRegistrations.h"

#include "engine/Data/ValueCalculator.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneDefsTypeList.h"
#include "game/Map/MapDataDefClasses.h"

#include <memory>

namespace
{
// The registry's creators hand out objects without a reference.
CDataDefObject* NewGameObjectCreationParams()
{
    return new CGameObjectCreationParams();
}
} // namespace

void RegisterBuiltDataDefClasses()
{
    RegisterDataDefTypeList(COrvaneDefs::TAG, std::make_unique<COrvaneDefsTypeList>());
    RegisterDataDefClass(CGameObjectCreationParams::TAG, &NewGameObjectCreationParams);
    RegisterMapDataDefClasses();
}

void BuildDataDefClassTables()
{
    BuildDefsTagTable();
    BuildCreationParamsTagTable();
    CValueCalculator::RegisterFieldNames();
    BuildMapDataDefTables();
}
