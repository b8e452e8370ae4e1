/*
 * Holds the current stamp placer in one atomic pointer, so a later install replaces the earlier.
 */
#include "game/Spells/ISpellStampPlacer.h"

#include <atomic>

namespace
{
std::atomic<ISpellStampPlacer*> g_SpellStampPlacer{nullptr};
} // namespace

void SetSpellStampPlacer(ISpellStampPlacer* placer)
{
    g_SpellStampPlacer.store(placer);
}

ISpellStampPlacer* GetSpellStampPlacer()
{
    return g_SpellStampPlacer.load();
}
