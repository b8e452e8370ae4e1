#pragma once

#include <memory>

class CRarityStoreAvab;
class CRarityType;
class CSaveArchive;
class IDataDefTypeList;

// The list of rarity types and the list of store availabilities, each in
// creation order, holding one reference on each entry. Names are compared
// exactly (letter case counts). Functions returning an entry add a
// reference for the caller.
//
// Threads: every function takes the list's lock, so loading threads may find
// and create at once.

// Null for a null name or none of that exact name.
CRarityType* FindRarityType(const char* name);
CRarityStoreAvab* FindRarityStoreAvab(const char* name);

// The factory's steps: the entry of that exact name as it stands (a later
// element amends it), else a new one named and appended. Null only when
// memory runs out (logged).
CRarityType* CreateRarityType(const char* name);
CRarityStoreAvab* CreateRarityStoreAvab(const char* name);

// The blocks of the definition image: an int32 count, then each record.
void SaveRarityTypes(CSaveArchive* archive);
void SaveRarityStoreAvabs(CSaveArchive* archive);
// Appends the block's entries. 1 when read whole; otherwise an "ERROR: "
// line, 0, and nothing of the block stays listed. A null archive reads
// nothing (0).
int LoadRarityTypes(CSaveArchive* archive);
int LoadRarityStoreAvabs(CSaveArchive* archive);
// Every entry's texts emptied and chance 0; names and entries stay.
void ResetRarityTypes();
void ResetRarityStoreAvabs();
// Drops every entry; one still held elsewhere is logged and left to its holder.
void DestroyRarityTypes();
void DestroyRarityStoreAvabs();

// The registry's drivers of the two lists.
std::unique_ptr<IDataDefTypeList> CreateRarityTypeDefList();
std::unique_ptr<IDataDefTypeList> CreateRarityStoreAvabDefList();
