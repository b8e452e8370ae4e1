/*
 * Accepts an object when its kind is in a set filled at construction or later; a city tile must
 * also have an occupied sub-tile.
 */
#include "game/World/DoesObjectMakeTileNonEmptyFunctor.h"

#include "engine/BasicGameObject.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/GameObjectKind.h"

CDoesObjectMakeTileNonEmptyFunctor::CDoesObjectMakeTileNonEmptyFunctor(std::initializer_list<int32_t> kinds)
    : m_Kinds(kinds)
{
    m_RegisteredOnly = true;
    m_SkipDestroyed = true;
}

bool CDoesObjectMakeTileNonEmptyFunctor::Test(CBasicGameObject* object)
{
    // Null is tested first because GetKind needs an object. With an empty set nothing passes.
    if (object == nullptr || m_Kinds.count(object->GetKind()) == 0) {
        return false;
    }
    if (object->GetKind() != GAME_OBJECT_KIND_CITY_TILE) {
        return true;
    }
    const CCityTileObject* cityTile = dynamic_cast<const CCityTileObject*>(object);
    return cityTile != nullptr && cityTile->IsAnySubTileOccupied(nullptr, false, false);
}
