#pragma once

class CPlayer;

// The steps of a new game's first turn that belong to other parts of the
// world: the map-start placements, the units' sight, the
// players' and the map objects' own first-turn set-up, and the grid of tile
// owners. Those parts install their answers; the default does nothing, so a
// first turn without them only sets the starting relations and starts the
// game.
//
// Threads: the game thread.
class ITurnZeroSteps
{
public:
    virtual ~ITurnZeroSteps() = default;

    // Map-start improvements, pending NPCs, NPC camps, quests, creatures;
    // with initialQuestLocations also the random starting quest locations
    // (unless the world's set-up marked them as not wanted); then the goodie
    // huts and monster lairs of the starting points.
    virtual void PlaceMapStartObjects(bool initialQuestLocations) { (void)initialQuestLocations; }
    // The world map data's set-up flag.
    virtual void SetMapSetUpFlag(bool on) { (void)on; }
    virtual void UpdateUnitSight() {}
    // The player's own first-turn step, with the dynasty spouse rule.
    virtual void RunPlayerTurnZero(CPlayer& player) { (void)player; }
    virtual void RefreshTileOwners() {}
};

// Borrowed; null puts the default back. Never null.
void SetTurnZeroSteps(ITurnZeroSteps* steps);
ITurnZeroSteps& GetTurnZeroSteps();
