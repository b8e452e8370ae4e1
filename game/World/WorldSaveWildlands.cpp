#include "game/World/WorldSaveSections.h"

int SaveWildlandsSection(const CWorld&, CSaveArchive* archive)
{
    return SaveEmptyWorldSection(archive);
}

int LoadWildlandsSection(CWorld&, CSaveArchive* archive, bool)
{
    return LoadEmptyWorldSection(archive, "wildlands");
}
