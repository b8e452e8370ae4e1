#pragma once

#include <cstdint>

// A power rating span (PowerRatingHold.h) over the rounds of one battle
// resolved at once on the calling thread. The rounds read the fighters'
// combat ratings at every turn and every target pick, and most fighters
// have not changed since their last read. Unlike the decisions' span the
// battle changes its fighters as it goes: a read inside it keeps a rating
// only while the unit's print, widened to what a battle changes besides
// what marks the rating stale (the unit's grouping and its maximum hit
// points, the timed instances of the army units it takes modifiers from),
// is the one the rating was computed with, so every read returns and
// stores what a computation would. The thread's span before it comes back
// at its end.
//
// Threads: the thread that resolves the battle; no other thread changes
// the fighters meanwhile.
class CBattleRatingSpan
{
public:
    CBattleRatingSpan();
    ~CBattleRatingSpan();
    CBattleRatingSpan(const CBattleRatingSpan&) = delete;
    CBattleRatingSpan& operator=(const CBattleRatingSpan&) = delete;

private:
    uint32_t m_PreviousSpan = 0;
    bool m_PreviousInBattle = false;
};

namespace PowerRatingHold
{
// Whether the calling thread's span is a battle's (CBattleRatingSpan).
bool IsThreadSpanInBattle();
} // namespace PowerRatingHold
