#pragma once

#include "game/AI/AISkeleton.h"

// The computer player that holds the champion NPCs of one allegiance. Its
// controller kind is set by the class.
class CAIChampNPC : public CAISkeleton
{
public:
    CAIChampNPC();
};
