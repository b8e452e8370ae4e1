#pragma once

#include "game/Objects/MobileObject.h"

// The base of every object standing on a tactical map. It is a mobile
// object whose heights and tile look-ups come from the tactical map rather
// than the world map; the graphic operations keep the game-thread checks of
// the selectable object.
//
// Threads: game thread only.
class CTacticalObject : public CMobileGameObject
{
public:
    CTacticalObject();
};
