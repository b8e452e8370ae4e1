/*
 * Holds the installed world in one atomic pointer, null at first; installing another simply
 * replaces it.
 */
#include "game/Spells/ISpellCastWorld.h"

#include <atomic>

namespace
{
std::atomic<ISpellCastWorld*> g_SpellCastWorld{nullptr};
} // namespace

void SetSpellCastWorld(ISpellCastWorld* world)
{
    g_SpellCastWorld.store(world);
}

ISpellCastWorld* GetSpellCastWorld()
{
    return g_SpellCastWorld.load();
}
