#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorld;

// The timed actions of "autoplay --script FILE": one a line,
// "<turn> <command> <args>", or "<turn> <order> <player> <args>" for the
// players' orders (ScriptOrders.h), blank lines and lines starting with '#'
// skipped. Each action is posted as the game would post it, when its turn
// has started and before the turn is played:
//
//   kill P                      player P is killed (as the lose cheat)
//   cheat reveal                reveal the whole map, or hide it again
//   cheat waive|win|lose [P]    for player P, by default the local player
//   cheat teleport X Y ID...    units by object id to tile (X, Y)
//   spawnrating KIND [P]        raise a spawn rating: a number, or NPC,
//                               CREATURE, QUEST, GOODIEHUT
//   explore ID                  unit ID explores until nothing is left
//   roam ID R                   unit ID roams the square of radius R
//                               around its tile
//   route ID X Y [X Y]...       unit ID follows the route through the tiles
//   report P                    prints player P's state: whether it is a
//                               minor faction, alive or dead, its cities,
//                               units and champions (the sovereign among
//                               them) on the map, its improvements (city
//                               hubs among them), the tiles it has
//                               explored, the capital's tile and the
//                               goodie huts (lairs among them) within the
//                               square of 20 tiles around it, where a
//                               rising hut rating places them, of all the
//                               world's huts
//   meet A B, war A B, offer A B ITEM... [for ITEM...]
//                               first contact, a declaration of war, an
//                               accepted deal (DiplomacyActions.h)
//   modifier NAME X Y, modifier NAME unit ID
//                               a game modifier through the world's
//                               dispatch at the tile or on the unit, and a
//                               line per change around it (ModifierAction.h)
//   setting surrender N         the new game's setting of how readily the
//                               computer opponents give up (0 never, 2 by
//                               default, 0 to 1000): from 5 to 9 a player
//                               whose sovereign lies beaten may surrender
//                               after turn 150, as the set-up screens
//                               cannot ask for
//   defeat ID [P]               the champion ID loses a fight (to player P):
//                               it retreats into its owner's nearest city,
//                               immobilised, as a lost battle leaves it
//                               (CChampion::Retreat); a unit that is no
//                               champion, or one with no city to retreat
//                               to, cannot be defeated
//   population CITY N           the city CITY (by id) grows or shrinks to
//                               N people (0 to 10000; a fraction of one it
//                               had stays) as growth and losses change it
//                               (CCity::AdjustPopulation): its level and
//                               starving follow, and a taker weighs the
//                               new size
//   restart                     the game starts again as a fresh start
//                               would (RestartHeadlessGame); the lines
//                               above it belong to the first game, those
//                               below it to the restarted one
//
// The local player's units with such an order walk it at the start of each
// turn: their moves restored, then updated until they stop; a line says
// where each stands, and when its order ended.
//
// Threads: the game thread.
class CScriptRunner
{
public:
    // 1 when every line was understood; 0, with an "ERROR: " line naming the
    // line, for a file that cannot be read or a line that is not an action.
    int Load(const std::string& path);

    // Posts the actions of the turn, in file order, and prints one line for
    // each. The caller asks for each turn the game starts, so a game
    // continued from a save never posts the actions of its earlier turns.
    // 0 when an action could not be posted (no cheat listener or event
    // centre, no world map for a teleport); RESTART_REQUESTED when a restart
    // line was reached: the caller restarts the game (the world object is
    // then a new one) and asks again for the new game's turns.
    int RunTurn(CWorld& world, int32_t turn);
    static constexpr int RESTART_REQUESTED = 2;

    size_t GetActionCount() const { return m_Actions.size(); }
    // True when an order of the script (ScriptOrders.h) is given by the
    // player: the script drives that player's units and cities, so its
    // computer player must leave them alone.
    bool OrdersPlayer(int32_t player) const;

private:
    struct SAction
    {
        int32_t turn = 0;
        int32_t line = 0;
        std::vector<std::string> words;   // the command and its arguments
    };

    static bool IsActionValid(const std::vector<std::string>& words);
    // changes gets the lines of what a modifier changed.
    static int Post(CWorld& world, const SAction& action, std::vector<std::string>& changes);
    // 0 without such a unit or for a route that gives no order.
    static int GiveOrder(CWorld& world, const std::vector<std::string>& words);
    // 0, with an "ERROR: " line, without the game's settings.
    static int ApplySetting(CWorld& world, const std::vector<std::string>& words);
    // 0, with an "ERROR: " line, for no such champion or one with no city
    // to retreat to.
    static int DefeatChampion(CWorld& world, const std::vector<std::string>& words);
    // 0, with an "ERROR: " line, for no such city.
    static int SetCityPopulation(CWorld& world, const std::vector<std::string>& words);
    static void PrintPlayerReport(const CWorld& world, int32_t turn, int32_t player);
    static void DriveAutomatedUnits(CWorld& world, int32_t turn);

    std::vector<SAction> m_Actions;
    size_t m_FirstActive = 0;   // actions before it were done before a restart
};
