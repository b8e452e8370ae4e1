/*
 * Keeps the installed animation pack source in an atomic pointer it does not own. While that is
 * null, a built-in object that knows no packs answers, so callers always get a usable reference.
 */
#include "game/Defs/UnitTypeQuerySeams.h"

#include <atomic>

namespace
{
IUnitAnimationPacks g_DefaultUnitAnimationPacks;
std::atomic<IUnitAnimationPacks*> g_UnitAnimationPacks{nullptr};
} // namespace

bool IUnitAnimationPacks::FindAnimationPack(const char* /*name*/, SUnitAnimationPackInfo& /*out*/) const
{
    return false;
}

void SetUnitAnimationPacks(IUnitAnimationPacks* packs)
{
    g_UnitAnimationPacks = packs;
}

const IUnitAnimationPacks& GetUnitAnimationPacks()
{
    IUnitAnimationPacks* packs = g_UnitAnimationPacks.load();
    return packs != nullptr ? *packs : g_DefaultUnitAnimationPacks;
}
