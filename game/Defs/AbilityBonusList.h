#pragma once

#include <cstdint>
#include <memory>

class CAbilityBonus;
class CAbilityBonusOption;
class CSaveArchive;
class IDataDefTypeList;

// The ability-bonus list, in creation order, holding one reference on each
// bonus. Functions returning a bonus or an option add a reference for the
// caller, who releases it.
//
// Threads: the list changes only while definitions load (under its lock);
// look-ups take the same lock.

// Exact, case-sensitive compare of the internal name; null when none.
CAbilityBonus* FindAbilityBonus(const char* name);
// The bonus of that name as it stands (a later element adds to it), else a
// new one listed. Null only when memory runs out.
CAbilityBonus* FindOrCreateAbilityBonus(const char* name);
int32_t GetAbilityBonusCount();
CAbilityBonus* GetAbilityBonusByIndex(int32_t index);
// The first option of that name (any letter case) over the bonuses in list
// order; null when none.
CAbilityBonusOption* FindAbilityBonusOption(const char* name);
CAbilityBonusOption* FindAbilityBonusOptionByHash(int32_t nameHash);
// A bonus's options were added, dropped or reordered: the table the option
// look-ups above use is built again at the next look-up.
void NoteAbilityBonusOptionsChanged();

// An int32 count, then each bonus's record. 1 when written.
int SaveAllAbilityBonuses(CSaveArchive& archive);
// Empties the list, then reads the block. 1 when read whole; 0 after an
// "ERROR: " line, the bonuses read so far left listed for the caller's
// rollback.
int LoadAllAbilityBonuses(CSaveArchive& archive);
// Every bonus's fix-up (options sorted by Cost).
void EndLoadAbilityBonuses();
// Clears every bonus; the bonuses stay listed.
void ResetAbilityBonuses();
// Releases every bonus and empties the list; a bonus still held by someone
// else is logged as leaked with a "WARNING: " line.
void DeleteAllAbilityBonuses();

// The registry's driver of the list.
std::unique_ptr<IDataDefTypeList> CreateAbilityBonusDefList();
