#pragma once

class CCity;

// The player's references on its cities, kept apart so that the player's
// header needs only the city's forward declaration. The city must not be null.
void AddCityRef(CCity* city);
void ReleaseCityRef(CCity* city);
