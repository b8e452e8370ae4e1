/*
 * Starts the player off with the wild creatures' controller kind.
 */
#include "game/AI/AICreature.h"

CAICreature::CAICreature()
{
    SetControllerKind(CONTROLLER_WILD_CREATURES);
}
