#include "game/Defs/DataDefClassRegistrations.h"

#include "engine/Data/ValueCalculator.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneDefsTypeList.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapTileInfo.h"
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
    RegisterCutSceneDefClasses();
    RegisterDataDefTypeList(CTerrainType::TAG, CreateTerrainTypeDefList());
    RegisterDataDefTypeList(CEnvironmentType::TAG, CreateEnvironmentTypeDefList());
    RegisterDataDefTypeList(CForestType::TAG, CreateForestTypeDefList());
    RegisterDataDefClass(CMapTileInfo::TAG, &CreateMapTileInfoDef);
    RegisterDataDefTypeList(CFactionConfig::TAG, CreateFactionConfigDefList());
    RegisterDataDefTypeList(CUnitType::TAG, CreateUnitTypeDefList());
    RegisterDataDefTypeList(CImprovementType::TAG, CreateImprovementTypeDefList());
    RegisterDataDefTypeList(CResourceType::TAG, CreateResourceTypeDefList());
    RegisterDataDefTypeList(CResourceType::SHARD_TAG, CreateResourceShardTypeDefList());
}

void BuildDataDefClassTables()
{
    BuildDefsTagTable();
    BuildCreationParamsTagTable();
    CValueCalculator::RegisterFieldNames();
    BuildMapDataDefTables();
    InitAllegianceNameHashes();
}
