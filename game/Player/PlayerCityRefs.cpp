/*
 * Forwards both calls to the city here, where CCity is a complete type.
 */
#include "game/Player/PlayerCityRefs.h"

#include "game/City/City.h"

void AddCityRef(CCity* city)
{
    city->AddRef();
}

void ReleaseCityRef(CCity* city)
{
    city->Release();
}
