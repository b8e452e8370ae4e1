/*
 * Switches the improvement art seam and the unit animation-pack seam as a pair, art first both
 * ways.
 */
#include "game/Defs/GameDefinitionSeams.h"

#include "game/Defs/DefinedUnitAnimationPacks.h"
#include "game/Defs/ImprovementTypeArtDef.h"

void InstallGameDefinitionSeams()
{
    InstallImprovementTypeArtSeam();
    InstallUnitAnimationPackSeam();
}

void UninstallGameDefinitionSeams()
{
    UninstallImprovementTypeArtSeam();
    UninstallUnitAnimationPackSeam();
}
