/*
 * Answers spawn questions from an installed object or, when none is installed, from a default one.
 */
#include "game/Events/ISpawnDefinitions.h"

namespace
{
ISpawnDefinitions g_NoSpawnDefinitions;
ISpawnDefinitions* g_SpawnDefinitions = nullptr;
}   // namespace

void ISpawnDefinitions::GetUnitTypeSpawnRange(const CUnitType* /*type*/, float& minSpawn, float& maxSpawn) const
{
    minSpawn = 0.0f;
    maxSpawn = 0.0f;
}

int32_t ISpawnDefinitions::IsLimitedUnitType(const CUnitType* /*type*/) const
{
    return 0;
}

void SetSpawnDefinitions(ISpawnDefinitions* definitions)
{
    g_SpawnDefinitions = definitions;
}

const ISpawnDefinitions& GetSpawnDefinitions()
{
    // The fallback is a plain instance of the base class, whose answers are zeros, so callers need
    // no null check.
    return g_SpawnDefinitions != nullptr ? *g_SpawnDefinitions : g_NoSpawnDefinitions;
}
