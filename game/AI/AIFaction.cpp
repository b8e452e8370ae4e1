#include "game/AI/AIFaction.h"

CAIFaction::CAIFaction()
    : CAISkeleton("AI_General")
{
}
