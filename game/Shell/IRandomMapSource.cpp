/*
 * Picks the map source on each call: the installed pointer, or a static file-finder source while
 * that is null.
 */
#include "game/Shell/IRandomMapSource.h"

#include "game/Shell/MapFileFinderSource.h"

namespace
{
IRandomMapSource* g_Source = nullptr;
CMapFileFinderSource g_FinderSource;
} // namespace

void SetRandomMapSource(IRandomMapSource* source)
{
    g_Source = source;
}

IRandomMapSource* GetRandomMapSource()
{
    return g_Source != nullptr ? g_Source : &g_FinderSource;
}
