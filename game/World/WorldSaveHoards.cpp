#include "game/World/WorldSaveSections.h"

int SaveShardSection(const CWorld&, CSaveArchive* archive)
{
    return SaveEmptyWorldSection(archive);
}

int LoadShardSection(CWorld&, CSaveArchive* archive, bool)
{
    return LoadEmptyWorldSection(archive, "shard");
}

int SaveResourceHoardSection(const CWorld&, CSaveArchive* archive)
{
    return SaveEmptyWorldSection(archive);
}

int LoadResourceHoardSection(CWorld&, CSaveArchive* archive, bool)
{
    return LoadEmptyWorldSection(archive, "resource hoard");
}
