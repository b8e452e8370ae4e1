#include "game/World/WorldSaveSections.h"

int SaveRiverSection(const CWorld&, CSaveArchive* archive)
{
    return SaveEmptyWorldSection(archive);
}

int LoadRiverSection(CWorld&, CSaveArchive* archive, bool)
{
    return LoadEmptyWorldSection(archive, "river object");
}
