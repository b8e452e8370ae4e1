/*
 * Finds an environment by its code, else by its list position; a negative code gives null.
 */
#include "game/MapGen/MapGenerator.h"

#include "game/Defs/Terrain/EnvironmentType.h"

CEnvironmentType* CMapGenerator::FindEnvironmentForCode(int32_t code)
{
    if (code < 0) {
        return nullptr;
    }
    if (CEnvironmentType* type = FindEnvironmentTypeByCode(code)) {
        return type;
    }
    return GetEnvironmentTypeByIndex(code);
}
