#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// The orders a player gives to its units and cities in an autoplay script,
// one a line as "<turn> <order> <player> <args>" beside the older actions
// (ScriptRunner.h); player is the index of the player who gives it:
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
//   trade P UNIT CITY             the caravan UNIT sets out for CITY (any
//                                 owner's) to trade with it
//
// Each goes through the request its screen would make, as an event the
// deciding machine judges; one the game refuses now prints its reason.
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
