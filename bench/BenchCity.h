#pragma once

#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/World/World.h"

// A city of player 0 with a hub without a type, added to the world (the
// world keeps the city). outHub gets the hub with one reference the caller
// releases.
inline CCity* AddBenchCity(CWorld& world, CImprovement*& outHub)
{
    outHub = new CImprovement(nullptr);
    outHub->SetKeepAlive(0);
    outHub->AddRef();
    outHub->SetOwner(0);
    CCity* city = new CCity(1);
    city->SetCityHub(outHub);
    world.AddCity(city);
    return city;
}
