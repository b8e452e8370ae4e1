#include "game/World/IWorldSaveServices.h"

namespace
{
IWorldSaveServices g_DefaultServices;
IWorldSaveServices* g_Services = &g_DefaultServices;
}

void SetWorldSaveServices(IWorldSaveServices* services)
{
    g_Services = services != nullptr ? services : &g_DefaultServices;
}

IWorldSaveServices& GetWorldSaveServices()
{
    return *g_Services;
}
