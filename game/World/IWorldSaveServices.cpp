#include "game/World/IWorldSaveServices.h"

namespace
{
IWorldSaveServices g_DefaultWorldSaveServices;
IWorldSaveServices* g_WorldSaveServices = &g_DefaultWorldSaveServices;
}

void SetWorldSaveServices(IWorldSaveServices* services)
{
    g_WorldSaveServices = services != nullptr ? services : &g_DefaultWorldSaveServices;
}

IWorldSaveServices& GetWorldSaveServices()
{
    return *g_WorldSaveServices;
}
