#pragma once

class CPlayer;

// The steps of a new game's first turn that belong to other parts of the
// world: the units' sight and the players' own first-turn set-up. Those
// parts install their answers; the default does nothing.
//
// Threads: the game thread.
class ITurnZeroSteps
{
public:
    virtual ~ITurnZeroSteps() = default;

    // The world map data's set-up flag.
    virtual void SetMapSetUpFlag(bool on) { (void)on; }
    virtual void UpdateUnitSight() {}
    // The player's own first-turn step (the world gives the sovereign its
    // spouse right after it).
    virtual void RunPlayerTurnZero(CPlayer& player) { (void)player; }
};

// Borrowed; null puts the default back. Never null.
void SetTurnZeroSteps(ITurnZeroSteps* steps);
ITurnZeroSteps& GetTurnZeroSteps();
