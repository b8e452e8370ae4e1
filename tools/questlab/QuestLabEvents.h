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
// 1 when the words were an event step that was posted; 0 with an "ERROR: "
// line when they named one that could not be posted; -1 when the verb is
// no event step.
int RunQuestLabEventStep(CWorld& world, CPlayer& player, const std::vector<std::string>& words);
