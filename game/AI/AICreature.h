#pragma once

#include "game/AI/AIFaction.h"

// The computer player of the wild creatures, and of the wildlands; the
// world sets which through the controller kind.
class CAICreature : public CAIFaction
{
public:
    CAICreature();
};
