#pragma once

#include "game/AI/AIFaction.h"

// The computer player of a minor faction.
class CAIMinor : public CAIFaction
{
public:
    CAIMinor();
};
