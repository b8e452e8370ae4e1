#pragma once

#include "game/AI/AIFaction.h"

// A full computer opponent: a major faction that the computer plays.
class CAIOpponent : public CAIFaction
{
public:
    CAIOpponent();
};
