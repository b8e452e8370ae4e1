#include "game/World/ITurnFlowServices.h"

#include <atomic>

namespace
{
ITurnFlowServices g_DefaultServices;
// Read by the computer-player thread too.
std::atomic<ITurnFlowServices*> g_Services{&g_DefaultServices};
}

void SetTurnFlowServices(ITurnFlowServices* services)
{
    g_Services = services != nullptr ? services : &g_DefaultServices;
}

ITurnFlowServices& GetTurnFlowServices()
{
    return *g_Services.load();
}
