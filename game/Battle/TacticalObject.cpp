/*
 * Puts a tactical object on the tactical map layer at construction.
 */
#include "game/Battle/TacticalObject.h"

CTacticalObject::CTacticalObject()
{
    SetMapLayer(MAP_LAYER_TACTICAL);
}
