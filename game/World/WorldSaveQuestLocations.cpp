#include "game/World/WorldSaveSections.h"

int SaveQuestLocationSection(const CWorld&, CSaveArchive* archive)
{
    return SaveEmptyWorldSection(archive);
}

int LoadQuestLocationSection(CWorld&, CSaveArchive* archive, bool)
{
    return LoadEmptyWorldSection(archive, "quest location");
}
