/*
 * Hands out the installed start services, or a static object with the header's default answers
 * while none is installed.
 */
#include "IWorldStartServices.h"

namespace
{
IWorldStartServices g_DefaultWorldStartServices;
IWorldStartServices* g_WorldStartServices = nullptr;
} // namespace

void SetWorldStartServices(IWorldStartServices* services)
{
    g_WorldStartServices = services;
}

IWorldStartServices& GetWorldStartServices()
{
    return g_WorldStartServices != nullptr ? *g_WorldStartServices : g_DefaultWorldStartServices;
}
