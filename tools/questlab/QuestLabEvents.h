#pragma once

#include <string>
#include <vector>

class CPlayer;
class CWorld;

// The script steps that post the game's own events for the first player:
// each asks through the operation the game uses for it (a unit's request,
// the world's post), so the event goes through the game event centre to
// the listeners that tell the quests and the map's triggers.
//
// UNIT is "sovereign", a unit's id or a unit type (the first unit of it):
//   units                  lists the player's units, improvements, cities, huts
//   enter UNIT X Y         the unit steps onto the tile
//   move UNIT X Y          the unit is sent to the tile and walks there
//   item UNIT ITEM         the unit is given an item of that type
//   level UNIT             the unit gains the experience of its next level
//   enter-city UNIT capital|ID, found UNIT, cast UNIT SPELL, recruit UNIT
//   hut UNIT X Y|NAME      the goodie hut there (or the player's of that
//                          name) is cleared by the unit
//   visit UNIT X Y         the unit visits the quest location on the tile
//   build TYPE             the player's capital builds an improvement of that
//                          type on a free plot; it completes at once
//   battle IDENTIFIER victory|defeat|draw   player 0's battle against the
//                          group of that battle identifier ends so
//   kill-player N          player N is eliminated
// 1 when the words were an event step that was posted; 0 with an "ERROR: "
// line when they named one that could not be posted; -1 when the verb is
// no event step.
int RunQuestLabEventStep(CWorld& world, CPlayer& player, const std::vector<std::string>& words);
