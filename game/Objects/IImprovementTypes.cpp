/*
 * Supplies the answers used while no improvement types are installed, and holds the pointer that
 * replaces them; the base methods are themselves the defaults, so an installed class that leaves
 * one out gets the "no type" answer for it.
 */
#include "game/Objects/IImprovementTypes.h"

namespace
{
// Knows no improvement type: every improvement is without one.
class CNoImprovementTypes : public IImprovementTypes
{
};

CNoImprovementTypes g_NoTypes;
IImprovementTypes* g_Types = nullptr;
} // namespace

bool IImprovementTypes::HasType(const char*) const
{
    return false;
}

const char* IImprovementTypes::GetTypeText(const char*, const char*) const
{
    return nullptr;
}

double IImprovementTypes::GetTypeValue(const char*, const char*, double defaultValue) const
{
    return defaultValue;
}

uint32_t IImprovementTypes::GetTileDesignQuarters(const char*) const
{
    return 0;
}

bool IImprovementTypes::ClaimsNoTiles(const char*) const
{
    return false;
}

bool IImprovementTypes::WantsPlantingEffect(const char*) const
{
    return false;
}

void SetImprovementTypes(IImprovementTypes* types)
{
    g_Types = types;
}

// Chosen anew on each call, so a reference kept by a caller doesn't follow a later install.
const IImprovementTypes& GetImprovementTypes()
{
    return g_Types != nullptr ? *g_Types : g_NoTypes;
}
