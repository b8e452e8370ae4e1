/*
 * Answers tile-design questions through one replaceable object; the pointer starts at a built-in
 * default and returns to it on null, so GetTileDesigns needs no check.
 */
#include "game/Defs/ITileDesigns.h"

namespace
{
ITileDesigns g_DefaultTileDesigns;
ITileDesigns* g_TileDesigns = &g_DefaultTileDesigns;
} // namespace

bool ITileDesigns::Exists(const char* name) const
{
    return name != nullptr && name[0] != '\0';
}

const std::vector<std::string>* ITileDesigns::GetAttachedEffects(const char*) const
{
    return nullptr;
}

void SetTileDesigns(ITileDesigns* designs)
{
    g_TileDesigns = designs != nullptr ? designs : &g_DefaultTileDesigns;
}

const ITileDesigns& GetTileDesigns()
{
    return *g_TileDesigns;
}
