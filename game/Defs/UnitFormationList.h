#pragma once

#include <cstdint>
#include <memory>

class CSaveArchive;
class CUnitFormation;
class IDataDefTypeList;

// The list of unit formations in creation order, one reference held on
// each. Names may repeat: a new element always makes a new formation.
//
// Threads: every function takes the list's lock.

// The factory's step for "UnitFormation": a new formation appended, named
// (unless the name is null), one reference for the caller. Null when memory
// runs out ("NewUnitFormation FAILED - out of memory").
CUnitFormation* CreateUnitFormation(const char* name);
int32_t GetUnitFormationCount();
// Null past the end.
CUnitFormation* GetUnitFormationByIndex(int32_t index);
// The first formation whose internal name equals the name exactly (letter
// case counts), with a reference; null for null or none.
CUnitFormation* FindUnitFormation(const char* name);
// A formation for that troop count, with a reference; null when none.
// Without random picking the first in list order; with it each match in
// turn is taken with an even draw of the game's seeded generator
// (platform::CrtRand, the same on every machine for the same seed), the last
// match when no draw takes one.
CUnitFormation* FindUnitFormationForTroopCount(int32_t troopCount, int32_t pickRandomly);

// The block of the definition image: an int32 count, then each record.
void SaveUnitFormations(CSaveArchive* archive);
// Appends the block's formations. 1 when read whole; otherwise an "ERROR: "
// line, 0, and nothing of the block stays listed.
int LoadUnitFormations(CSaveArchive* archive);
// Every formation drops its positions and keeps its troop count.
void ResetUnitFormations();
// Drops every formation; one still held elsewhere is logged and left to its
// holder.
void ReleaseUnitFormations();
// The post-load step: every formation orders its positions.
void FinishUnitFormations();

// The registry's driver of the list.
std::unique_ptr<IDataDefTypeList> CreateUnitFormationDefList();
