#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// The orders a player gives to its units and cities in an autoplay script,
// one a line as "<turn> <order> <player> <args>" beside the older actions
// (ScriptRunner.h); player is the index of the player who gives it. The
// script then drives that player (the first player always): its computer
// player gives none of its own orders, which would stand over the script's:
//
//   found-kingdom P UNIT [NAME]   the sovereign UNIT founds the kingdom (NAME
//                                 is checked but unused: the request names
//                                 the city from its faction's list)
//   move P UNIT X Y               UNIT walks to tile (X, Y)
//   join P UNIT OTHER             UNIT joins the army of OTHER
//   queue P CITY TYPE X Y         CITY queues improvement TYPE at (X, Y)
//   train P CITY DESIGN [GROUPING]
//                                 CITY trains DESIGN in the grouping of
//                                 GROUPING troops (its own when left out)
//   rush P CITY                   CITY rushes its current production
//   cancel-training P CITY INDEX  CITY drops training-queue entry INDEX
//   eject P CITY                  CITY's stationed units leave it
//   raze P CITY                   CITY is razed
//   attack-city P UNIT CITY       UNIT attacks the foreign CITY next to it:
//                                 fights its garrison or takes it
//   upgrade P UNIT KIND           UNIT upgrades its weapons (KIND 23) or
//                                 armour (24); the owner pays
//   equip P UNIT TYPE             the champion UNIT puts on its item TYPE
//   unequip P UNIT SLOT           the champion UNIT empties SLOT (0..11)
//   use-item P UNIT TYPE          UNIT uses its item TYPE (a potion)
//   buy P UNIT TYPE               UNIT buys an item TYPE where it may shop
//   sell P UNIT TYPE              UNIT sells its item TYPE where it may shop
//   hand-over P UNIT OTHER TYPE [COUNT]
//                                 UNIT gives COUNT (1) items TYPE to OTHER
//   build-town P UNIT             UNIT founds a town on its tile (action 1)
//   found-outpost P UNIT          UNIT builds the improvement its build
//                                 action names, an outpost (action 12)
//   fortify P UNIT                UNIT fortifies, or leaves its
//                                 fortification (action 16)
//   disband P UNIT                UNIT is disbanded (action 27, its
//                                 confirmation answered yes)
//   perk P UNIT [NAME]            UNIT takes perk NAME of its level-up offer
//                                 (the offer's first when left out)
//   cast P UNIT SPELL X Y         UNIT casts SPELL at tile (X, Y)
//   recruit P CHAMPION            the wandering CHAMPION joins P for its price
//                                 (P must have a unit or city next to it)
//   trade P UNIT CITY             the caravan UNIT sets out for CITY (any
//                                 owner's) to trade with it
//
// Each goes through the request its screen would make, as an event the
// deciding machine judges; one the game refuses now prints its reason. The
// unit actions go through the unit's action operation, as the action bar.
//
// Threads: the game thread.

// The word names one of the orders above.
bool IsScriptOrder(const std::string& word);
// 1 when the order's arguments are well formed: the player and ids are
// whole numbers in range, names are given. On 0 form gets the order's
// expected form ("raze P CITY").
int IsScriptOrderValid(const std::vector<std::string>& words, std::string& form);

enum EScriptOrderResult : int32_t
{
    SCRIPT_ORDER_NOT_POSTED = 0,
    SCRIPT_ORDER_POSTED = 1,
    // The game refuses the order now (not the giver's, not allowed yet);
    // the reason says why.
    SCRIPT_ORDER_REFUSED = 3,
};

// Posts a valid order through its request; reason is set on a refusal.
EScriptOrderResult PostScriptOrder(CWorld& world, const std::vector<std::string>& words, std::string& reason);
