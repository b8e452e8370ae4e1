#include "game/Map/MapDataDefClasses.h"

#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapType.h"

namespace
{
CDataDefObject* CreateMapSaverDef()
{
    return new CMapSaver();
}

CDataDefObject* CreateMapTypeDef()
{
    return new CMapType();
}
} // namespace

void RegisterMapDataDefClasses()
{
    RegisterDataDefClass("OrvaneMap", &CreateMapSaverDef);
    RegisterDataDefClass("MapType", &CreateMapTypeDef);
}

void BuildMapDataDefTables()
{
    BuildMapFileTagIndex();
    BuildMapTypeTagIndex();
}
