/*
 * Keeps one borrowed screens pointer; the getter falls back to a static do-nothing object while it
 * is null.
 */
#include "game/Shell/IGameStartScreens.h"

namespace
{
IGameStartScreens g_DefaultScreens;
IGameStartScreens* g_Screens = nullptr;
} // namespace

void SetGameStartScreens(IGameStartScreens* screens)
{
    g_Screens = screens;
}

IGameStartScreens& GetGameStartScreens()
{
    return g_Screens != nullptr ? *g_Screens : g_DefaultScreens;
}
