#pragma once

class COrvaneGameModifierInstance;
class CUnit;

// A spell's on-kill modifiers ("ApplyIfSpellTargetKilled"), run when the
// damage of one of its modifiers killed the target's battle unit: each
// becomes an instance of the caster's battle unit on the dead unit and acts
// at the dead unit's tile of the battle map; with tileEntriesStay, those
// flagged "ApplyToTile" are placed on the tile instead. Nothing outside a
// battle, without the caster's battle unit or the spell, or while the
// target's battle unit has hit points left. The caller runs it only for the
// strike that brought the unit down, so a follow-up that strikes the fallen
// unit again starts no further round.
//
// Threads: game thread only.
void RunSpellKillFollowUps(COrvaneGameModifierInstance& instance, CUnit& target, bool tileEntriesStay);
