#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CWorld;

// What "autoplay --report cities" prints after each turn: one line a city,
// by city id, of what the city answers today:
//
//   city 3: turn 4: owner 0, population 2.0, level 1, food 1.5, production
//   2.0, gold 1.0 a turn, gold stored 10.0, queue 0, training 1 (Militia
//   3.0/12.5), stationed 1
//
// and after each city one line per trade route of it, by partner id ("no
// road", "no caravan" for what the route lacks):
//
//   route 3 -> 5: turn 4: road 12 tiles level 0, caravan 40 at 7,12 to city
//   5, gold x1.50
//
// The queues give their lengths; the training queue's head follows with
// its production put in and its cost, when there is one.
std::vector<std::string> FormatCityLines(const CWorld& world, int32_t turn);

// One line a city, by city id, of its production order front to back (the
// first entry is the one production works on): each construction by its
// type and tile, each training as "train DESIGN" with its production put
// in and its cost; "empty" for none:
//
//   queue 1: turn 6: Croft 7,12, Shrine 6,11, train Archer 0.0/4.0
std::vector<std::string> FormatQueueLines(const CWorld& world, int32_t turn);

// What shellplay's "report cities" adds after those lines, for what the
// city screens act on. One line a city, by city id: the sources of its own
// game modifiers other than spells (a level-up bonus names its perk, a
// trophy "Trophy"; "none"), its enchantments with their turns left, its
// pending level-up and the perks kept on offer for it:
//
//   bonuses 1: turn 7: CityPerk_Harvest, Trophy; enchantments
//   Spell_BountifulFields 5; level-up pending 0, offer none
//
// then one line a city with units in training, each design with its
// grouping and troops, its production put in and its cost:
//
//   training 1: turn 7: Archer Grouping_Squad x4 0.0/12.0
//
// and one line per standalone outpost of a player, by object id: its
// owner, tile and served city, and each upgrade attached to it with its
// construction ("built" or its labour put in and its cost; "none"):
//
//   outpost 57: turn 7: owner 0 at 4,14, serves city 1, upgrades Lookout
//   0.0/10.0
std::vector<std::string> FormatCityScreenLines(const CWorld& world, int32_t turn);

// What shellplay's "report cities" gives last: one line a city, by city id,
// of what its shop offers (CCity::GetAvailableItemTypes, in that order),
// each item type with the price a unit pays there ("none" for an empty
// shop):
//
//   shop 1: turn 3: Item_HealingDraught 15, Item_AshSpear 60
std::vector<std::string> FormatShopLines(const CWorld& world, int32_t turn);

// The world's cities by id, each with a reference the caller releases: a
// loaded game lists them player by player, a running one as they were made.
// Taken under the world's city lock and read outside it.
std::vector<CCity*> HoldCitiesById(const CWorld& world);

// The city's saved state as the turn digest takes it: a game continued from
// a save must carry every word of it.
void CollectCityStateWords(CCity& city, std::vector<int32_t>& words);
