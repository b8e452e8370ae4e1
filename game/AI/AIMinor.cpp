/*
 * Sets the minor-faction controller kind once the base constructor has run.
 */
#include "game/AI/AIMinor.h"

CAIMinor::CAIMinor()
{
    SetControllerKind(CONTROLLER_MINOR_FACTION);
}
