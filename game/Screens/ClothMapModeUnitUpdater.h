#pragma once

#include "engine/BasicGameObjectFunctor.h"

// A change between the world map's terrain and its cloth map gives every
// unit its other look: the unit's graphic is built again (a figure on the
// terrain, a game piece on the cloth). Other objects are passed over.
//
// Threads: the game thread, outside the mapper's object lock (the
// requests only mark the units).
class CClothMapModeUnitUpdater : public IBasicGameObjectBaseFunctor
{
public:
    CClothMapModeUnitUpdater();
    void Visit(CBasicGameObject* object) override;
};
