#include "game/World/IGameContext.h"

namespace
{
IGameContext g_DefaultContext;
IGameContext* g_Context = &g_DefaultContext;
}

void SetGameContext(IGameContext* context)
{
    g_Context = context != nullptr ? context : &g_DefaultContext;
}

IGameContext& GetGameContext()
{
    return *g_Context;
}
