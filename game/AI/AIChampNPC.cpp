#include "game/AI/AIChampNPC.h"

CAIChampNPC::CAIChampNPC()
    : CAISkeleton("AI_General")
{
    SetControllerKind(CONTROLLER_CHAMP_NPC);
}
