// Units that have gone unpaid for some turns may walk away.
#include "game/Objects/Unit.h"

#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "platform/os/CrtRandom.h"

namespace
{
// Without a constants record the game's default.
constexpr int32_t DEFAULT_MIN_TURNS_BEFORE_DESERTION = 3;
} // namespace

int32_t CUnit::IsDesertionDraw(int32_t turns, int32_t minTurns, int32_t draw)
{
    // A constant of 0 (or less) from the data would divide by zero below.
    const int32_t least = minTurns >= 1 ? minTurns : 1;
    if (turns < least) {
        return 0;
    }
    const int32_t r = (draw >= 0 ? draw : -draw) % turns;
    return r != 0 && r % least == 0 ? 1 : 0;
}

int32_t CUnit::CheckDesertion(int32_t turns)
{
    if (IsDestroyed() || IsTransport()) {
        return 0;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t minTurns = defs != nullptr ? defs->MinTurnsBeforeUnitsDesert : DEFAULT_MIN_TURNS_BEFORE_DESERTION;
    if (turns < (minTurns >= 1 ? minTurns : 1)) {
        return 0;
    }
    // The game's seeded sequence, drawn on the deciding machine only: the
    // other machines learn the outcome from the disband event.
    if (IsDesertionDraw(turns, minTurns, platform::CrtRand()) == 0) {
        return 0;
    }
    RequestDisband(1, IsOwnedByLocalPlayer() ? 1 : 0);
    return 1;
}
