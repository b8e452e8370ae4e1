/*
 * Gives the definition type registry a factory function for map images and map types and a
 * ready-made list for map stamps, and builds the tag indexes for these three kinds of element.
 */
#include "game/Map/MapDataDefClasses.h"

#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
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
    RegisterDataDefTypeList(CMapStamp::TAG, CreateMapStampDefList());
}

void BuildMapDataDefTables()
{
    BuildMapFileTagIndex();
    BuildMapTypeTagIndex();
    BuildMapStampTagIndex();
}
