#include "IWorldStartServices.h"

namespace
{
IWorldStartServices g_DefaultServices;
IWorldStartServices* g_Services = nullptr;
} // namespace

void SetWorldStartServices(IWorldStartServices* services)
{
    g_Services = services;
}

IWorldStartServices& GetWorldStartServices()
{
    return g_Services != nullptr ? *g_Services : g_DefaultServices;
}
