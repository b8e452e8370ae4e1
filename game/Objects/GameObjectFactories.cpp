#include "game/Objects/GameObjectFactories.h"

SGameObjectFactories& GetGameObjectFactories()
{
    // Made on first use, so a subsystem may fill its slots from its own
    // start-up code whatever the order of static initialisation.
    static SGameObjectFactories factories;
    return factories;
}

void ResetGameObjectFactories()
{
    GetGameObjectFactories() = SGameObjectFactories();
}
