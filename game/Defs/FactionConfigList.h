#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFactionConfig;
class CSaveArchive;
class IDataDefTypeList;

// The faction list: every faction definition in creation order (a faction's
// position is its list index), and the major (kind 0), minor (kind 1) and
// creature (kind 2) lists, filled by FinishLoadingFactions. Each list holds
// one reference on each of its factions. Every function returning a faction
// adds a reference for the caller, who releases it.
//
// Threads: the lists change while definitions are loaded, reset or unloaded
// (one thread at a time, under the list lock) and by the set-up screens;
// lookups take the same lock.

// Null for a null or empty name; exact comparison (letter case counts).
CFactionConfig* FindFactionByName(const char* name);
// Null outside the list; with preferCustom, the faction's customised version
// ("CustomFaction_" + its short name, naming it as its original) when one exists.
CFactionConfig* GetFactionByIndex(int32_t index, int32_t preferCustom);
// The first faction of that "EntityID", or null.
CFactionConfig* FindFactionByEntityID(int32_t entityID);
int32_t GetFactionCount();
int32_t GetMajorFactionCount();
CFactionConfig* GetMajorFactionByIndex(int32_t index);
int32_t GetMinorFactionCount();
CFactionConfig* GetMinorFactionByIndex(int32_t index);
int32_t GetCreatureFactionCount();
// Null without major factions; otherwise one picked with platform::CrtRand.
CFactionConfig* GetRandomMajorFaction();
// Appends up to count minor factions in list order, a reference each.
void CollectMinorFactions(std::vector<CFactionConfig*>& list, int32_t count);
// Empties names, then lists the internal names of the major factions (their
// customised versions preferred), leaving out excludeName (ignoring case; no
// exclusion for null) and names already listed (ignoring case).
void ListMajorFactionNames(std::vector<std::string>& names, const char* excludeName);
// The first visible major faction whose sovereign unit type is that name
// (ignoring case), else the first visible major faction, else null.
CFactionConfig* ChooseFactionForSovereign(const char* unitTypeName);

// The definition factory's step for "RaceConfig": the faction of that name
// after its PrepareForReload, or a new one appended to the faction list.
// Null only when memory runs out.
CFactionConfig* CreateOrGetFaction(const char* name);
// The faction of that name if listed, else a copy of source under that name
// appended to the faction list and to its kind list. Null for a null source.
CFactionConfig* CreateFactionCopy(const char* name, const CFactionConfig* source);
// Adds a faction built outside the factory, replacing a listed faction of
// the same internal name in its place. Nothing for null.
void RegisterFaction(CFactionConfig* faction);
// Out of the faction list and its kind list; the factions after it move up
// one place. The faction is deleted when its last holder lets go. Nothing
// for a faction not listed.
void RemoveFaction(CFactionConfig* faction);

// Every faction's OnEndLoadData, then the kind lists filled.
void FinishLoadingFactions();
// ResetToDefaults on every faction; the kind lists emptied.
void ResetAllFactions();
// Deletes every faction (outstanding references are not waited for) and
// empties every list.
void ClearFactionList();

// The faction block of the definition image: an int32 count, then each
// faction's binary form. Load appends; 1 when read whole, else 0 (logged)
// and the block's factions are dropped again.
void SaveAllFactions(CSaveArchive* archive);
int LoadAllFactions(CSaveArchive* archive);

// The registry's driver of the faction list (tag "RaceConfig").
std::unique_ptr<IDataDefTypeList> CreateFactionConfigDefList();
