#pragma once

#include "game/Defs/GameModifierLists.h"

#include <cstdint>

class CSaveArchive;

// The instance and modifier lists that players, units, cities, tiles and
// the world keep and save with themselves: reading and writing them, their
// turn step, and giving them back.
//
// Threads: the caller's, holding whatever lock guards the list.

// Instances or modifiers beyond these in one saved list are taken for a
// hostile record.
constexpr uint32_t MAX_SAVED_MODIFIER_INSTANCES = 4096;
constexpr uint32_t MAX_SAVED_MODIFIERS = 4096;

// int32 count, then per entry a present flag (1, or 0 for a null entry) and,
// when 1, the instance's record. 1 when written.
int SaveModifierInstanceList(CSaveArchive* archive, const GameModifierInstanceList& instances);
// Reads such a list and appends it to instances. The whole list is read
// before any instance joins: on 0 (a count above the cap or beyond the bytes
// left, a flag other than 0 or 1, a refused record; the archive's error is
// set and the failure logged) instances is unchanged. ownerText names the
// holder in the log ("unit Scout").
int LoadModifierInstanceList(CSaveArchive* archive, GameModifierInstanceList& instances, const char* ownerText);

// int32 count, then each modifier's record (no present flags).
int SaveModifierList(CSaveArchive* archive, const GameModifierList& modifiers);
// As LoadModifierInstanceList, for such a list of modifiers.
int LoadModifierList(CSaveArchive* archive, GameModifierList& modifiers, const char* ownerText);

// The turn step of a holder: every instance counts a turn; expired ones are
// released and removed, and so are null entries, each logged once with
// "WARNING: " and ownerText. Returns the number removed.
int32_t AgeModifierInstances(GameModifierInstanceList& instances, const char* ownerText);

// Empties the list first, then releases every instance it held.
void ReleaseModifierInstances(GameModifierInstanceList& instances);
void ReleaseModifiers(GameModifierList& modifiers);
