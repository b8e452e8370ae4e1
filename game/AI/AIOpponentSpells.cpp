#include "game/AI/AIOpponent.h"

// Strategic casting by budget is being written; until then the sovereign
// casts only what the turn's strategic casts already choose.
void CAIOpponent::CastSpells(CUnit* /*caster*/) {}
