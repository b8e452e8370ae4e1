#include "game/Defs/GameDefinitionSeams.h"

#include "game/Defs/ImprovementTypeArtDef.h"

void InstallGameDefinitionSeams()
{
    InstallImprovementTypeArtSeam();
}

void UninstallGameDefinitionSeams()
{
    UninstallImprovementTypeArtSeam();
}
