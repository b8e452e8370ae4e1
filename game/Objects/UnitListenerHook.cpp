/*
 * Holds one unit listener maker for the whole program, null until set.
 */
#include "game/Objects/UnitListenerHook.h"

namespace
{
UnitListenerMaker g_Maker = nullptr;
} // namespace

void SetUnitListenerMaker(UnitListenerMaker maker)
{
    g_Maker = maker;
}

UnitListenerMaker GetUnitListenerMaker()
{
    return g_Maker;
}
