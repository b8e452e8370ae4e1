#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CGameItemType;
class CSaveArchive;
class IDataDefTypeList;

// The one list of item types, in the order they were created or loaded,
// holding one reference on each. Every function returning a type adds a
// reference for the caller. Name look-ups compare the name hash, then the
// name itself (any letter case), so two names that share a hash never find
// each other.
//
// Counting look-ups (countFlag nonzero) hand out instances against the
// type's LimitInWorld: a type at its limit gives null; otherwise its
// CountInWorld grows by one. The count only grows (it counts what was ever
// handed out) and is saved with the type.
//
// Threads: the loading threads and the game thread both come here; every
// function takes the list's recursive lock for its whole run, so one may
// call another on the same thread.

// The definition factory's step for "GameItemType": the listed type of that
// name reset to its defaults (a later file, such as a user item file,
// replaces it), else a new type listed. Null for a null or empty name.
CGameItemType* CreateGameItemType(const char* name);
// Null for a null or empty name, none listed, or a type at its limit.
CGameItemType* FindGameItemType(const char* name, int32_t countFlag);
// Null outside the list or for a type at its limit.
CGameItemType* GetGameItemTypeByIndex(int32_t index, int32_t countFlag);
int32_t GetGameItemTypeCount();
// By the serial number (creation sequence number) the loader gave the type.
CGameItemType* FindGameItemTypeBySerial(int32_t serial, int32_t countFlag);
// A type drawn with the game's seeded generator, weighted by Likelihood;
// with a non-empty rarity only types of that RarityDisplay (any letter
// case) take part. Null when the weights of the candidates total 0 or less.
CGameItemType* PickRandomGameItemType(const char* rarity);

// These append with a reference each.
// The types whose first slot is slot (ITEM_SLOT_NONE: the types without slots).
void GetGameItemTypesForSlot(int32_t slot, std::vector<CGameItemType*>& out);
// The types whose slots are exactly the given ones, in any order.
void GetGameItemTypesWithSlotTypes(const std::vector<int32_t>& slots, std::vector<CGameItemType*>& out);
void GetAccessoryGameItemTypes(std::vector<CGameItemType*>& out);
// The types with a gold value other than 0 and -1.
void GetSellableGameItemTypes(std::vector<CGameItemType*>& out);

// The list's block of the definition image: an int32 count, then each
// type's record. Load appends (the list is expected empty); 1 when read
// whole, else 0 (logged) and the block's types dropped.
void SaveGameItemTypes(CSaveArchive* archive);
int LoadGameItemTypes(CSaveArchive* archive);
// OnEndLoadData of every type (art defs resolved, AI hints filed).
void FinishGameItemTypes();
// Every type back to its defaults (the objects stay listed).
void ResetGameItemTypes();
// Drops the list's reference on every type and empties the list; a type
// still held elsewhere lives on for its holder and is logged.
void DestroyGameItemTypes();
// Gives every technology a Tech prerequisite names an item-unlock bonus for
// the item; a technology that already shows the item's unlock gets none, so
// running it again adds nothing.
void RegisterItemTechUnlocks();

// The list's driver of the definition framework (tag "GameItemType"): the
// technology-bonus pass registers the item unlocks, the main pass finishes
// the types.
std::unique_ptr<IDataDefTypeList> CreateGameItemTypeDefList();
