#pragma once

class CUnit;

// The choice of a slain unit's spirit for the caster of "StealSpirit": the
// perks the caster may take from the target (CUnit::
// CollectStealableAbilityOptions) offered in the multiple-choice popup
// (kind 49, right after the popup showing), with the spell's icon and the
// "GenericMultiChoiceListWnd" table's StealSpirit texts. Nothing without a
// caster, a target, a popup manager or a perk to take.
//
// Threads: the game thread.
void OpenStealSpiritChoice(CUnit* caster, CUnit* target);
