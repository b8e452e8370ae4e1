#pragma once

// While the city details screen or the outpost upgrade window shows the
// world map in its close-up, the characters standing on the map (flagged
// to hide behind screens) would show through the screen's panels: the
// character graphic asks these and draws nothing while either is true.
// A portrait rendered into an info-card texture meanwhile wants its
// character drawn: the shell sets the portrait-rendering override of both
// screens for as long as it renders one.
//
// Threads: the game thread sets them; the character graphics read them
// while they draw.

// True while the city details screen is shown and its override is clear.
bool IsCityDetailsHidingCharacters();
void SetCityDetailsPortraitRendering(bool rendering);

// True while the outpost upgrade window is shown and its override is
// clear.
bool IsOutpostUpgradeHidingCharacters();
void SetOutpostUpgradePortraitRendering(bool rendering);
