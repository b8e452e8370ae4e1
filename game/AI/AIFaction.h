#pragma once

#include "game/AI/AISkeleton.h"

// A computer player with a faction to run: the base of the full opponent,
// the minor factions and the creatures. Never created on its own; its
// personality is "AI_General".
class CAIFaction : public CAISkeleton
{
protected:
    CAIFaction();
};
