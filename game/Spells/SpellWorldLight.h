#pragma once

class CSpellDef;

// The world light of a spell's cast: when the spell's "WorldLightOverrideTime"
// is above a thousandth of a second, the presentation overrides the light for
// that time with the spell's override colours (only those it sets).
//
// Threads: game thread.
void OverrideWorldLightForCast(const CSpellDef& spell);
