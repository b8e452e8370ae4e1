#pragma once

#include <string>

// The game gamedraw's badges and pedestrians belong to: the install's
// definitions (its tile designs among them) and a headless game on a
// sample map whose first player is the local human, so the pedestrians
// wear a local player's faction colours and the HUD finds its cities,
// players and units. False, with an "ERROR: " line, when either fails.
bool StartGameDrawWorld(const std::string& installFolder);
// The game ended and the definitions unloaded.
void StopGameDrawWorld();
