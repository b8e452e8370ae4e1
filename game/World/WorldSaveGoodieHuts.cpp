#include "game/World/WorldSaveSections.h"

int SaveGoodieHutSection(const CWorld&, CSaveArchive* archive)
{
    return SaveEmptyWorldSection(archive);
}

int LoadGoodieHutSection(CWorld&, CSaveArchive* archive, bool)
{
    return LoadEmptyWorldSection(archive, "goodie hut");
}

int SaveDungeonSection(const CWorld&, CSaveArchive* archive)
{
    return SaveEmptyWorldSection(archive);
}

int LoadDungeonSection(CWorld&, CSaveArchive* archive, bool)
{
    return LoadEmptyWorldSection(archive, "dungeon");
}
