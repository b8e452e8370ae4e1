/*
 * Publishes the installed turn-flow services through an atomic pointer, with a do-nothing default
 * behind null.
 */
#include "game/World/ITurnFlowServices.h"

#include <atomic>

namespace
{
ITurnFlowServices g_DefaultTurnFlowServices;
// Read by the computer-player thread too.
std::atomic<ITurnFlowServices*> g_InstalledTurnFlowServices{&g_DefaultTurnFlowServices};
}

void SetTurnFlowServices(ITurnFlowServices* services)
{
    g_InstalledTurnFlowServices = services != nullptr ? services : &g_DefaultTurnFlowServices;
}

ITurnFlowServices& GetTurnFlowServices()
{
    // The atomic covers the pointer only; the object must outlive every use of the returned
    // reference.
    return *g_InstalledTurnFlowServices.load();
}
