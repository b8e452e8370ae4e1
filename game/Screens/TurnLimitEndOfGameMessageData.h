#pragma once

#include "game/Screens/MessageBoxData.h"

#include <cstdint>

// The question the game asks when its turn limit is reached: play on or
// end the game now. A box of popup kind 61 with two buttons of its own
// table "TurnLimitEndOfGameMessageBox": the first, "NoButton" (also Esc),
// plays on past the limit with every victory condition off
// (CWorld::ContinueAfterTurnLimit); the second, "YesButton" (also Enter),
// ends the game, won when the local player is the strongest
// (CWorld::EndGameAtTurnLimit). The world ends no turn until it is answered.
// Nothing without a world.
//
// Ownership: reference-counted as every message record (made with new; the
// popup queue and the box window hold it).
//
// Threads: the main thread.
class CTurnLimitEndOfGameMessageData : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "TurnLimitEndOfGameMessageBox";

    CTurnLimitEndOfGameMessageData();

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
};
