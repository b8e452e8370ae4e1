#pragma once

class CWorld;

// Starting a campaign scenario and carrying the player from one scenario
// into the next.
//
// Threads: the game thread only.

// The shell's campaign start: the game context becomes a campaign game and
// is reset (Reset(0, 0)); the named scenario (exact name; the tutorial's in
// any letter case) becomes its campaign; the current map settings take its
// map (looked up among the campaign maps), a world name and a seed from the
// time; the current game settings' human player takes its faction and
// sovereign and the computer players become copies of its computer players.
// With startNow set, the loading popup is queued and the world-creation
// process started. 1 when set up; 0 with an "ERROR: " line for an unknown
// scenario or missing current map or game settings.
int BeginCampaignProcess(const char* campaignName, int startNow);

// A scenario that is not a starting one gives the world's local player what
// the last scenario carried (CWorld::LoadCampaignProgression), once: the
// game context's progression archive is dropped then, and by a starting
// scenario. 1 when read whole; 0 without a campaign, an archive or a local
// player (the archive then stays for a later call), or for an archive that
// could not be read.
int ApplyCampaignProgression(CWorld& world);
