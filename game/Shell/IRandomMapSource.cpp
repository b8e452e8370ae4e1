#include "game/Shell/IRandomMapSource.h"

namespace
{
IRandomMapSource* g_Source = nullptr;
} // namespace

void SetRandomMapSource(IRandomMapSource* source)
{
    g_Source = source;
}

IRandomMapSource* GetRandomMapSource()
{
    return g_Source;
}
