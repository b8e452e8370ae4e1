#pragma once

#include <cstdint>
#include <string>

class CCity;
class CSpellDef;
class CWorld;
class CUnit;

// The stage of one cast in a headless game: a casting unit of the watched
// player, a friendly unit beside it, two enemy units of the wild creatures (else of the
// next major player) a little further on (the second within one tile of the first, for
// the radius spells), a city of the caster's player and an empty land tile.
// Every object holds one reference, released by the destructor.
//
// Threads: the game thread.
struct SSpellCastScene
{
    SSpellCastScene() = default;
    ~SSpellCastScene();
    SSpellCastScene(const SSpellCastScene&) = delete;
    SSpellCastScene& operator=(const SSpellCastScene&) = delete;

    int32_t casterPlayer = -1;
    int32_t enemyPlayer = -1;
    CUnit* caster = nullptr;
    CUnit* friendUnit = nullptr;
    CUnit* enemy = nullptr;
    CUnit* secondEnemy = nullptr;
    CCity* city = nullptr;
    int32_t emptyX = -1;
    int32_t emptyY = -1;
};

// Builds the scene on the world's map. 0 with an "ERROR: " line when the map
// has no room for it or a unit type or city cannot be made.
int BuildSpellCastScene(CWorld& world, SSpellCastScene& scene);

// Whether the spell is cast on the world map at one target: a unit, a city
// or a tile (not a tactical spell, not one aimed at every unit of a side,
// not a ranged attack or special ability of equipment).
bool IsSpellCastOnWorldMapTarget(const CSpellDef& spell);

// The tile the spell is cast at for its target type: the friendly unit's,
// the enemy's, the city's or the empty tile. False for a target type the
// world map does not cast (the tactical ones).
bool ChooseSpellCastTarget(const CSpellDef& spell, const SSpellCastScene& scene, int32_t& x, int32_t& y,
                           std::string& description);
