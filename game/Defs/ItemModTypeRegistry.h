#pragma once

#include <cstdint>
#include <memory>

class CDataDefObject;
class CItemModType;
class CItemModTypeEntry;
class CSaveArchive;
class IDataDefTypeList;

// The item modifier types by exact name (letter case counts), one reference
// held on each. A type created under a name already taken replaces the
// earlier one, whose reference is dropped: it is freed once nobody else
// holds it. Functions returning a type or entry add a reference for the
// caller.
//
// Threads: every function takes the registry's lock, so loading threads may
// create types and entries at once.

// The factory's step for "ItemModifierType": a new type of that name in the
// place of any earlier one; null for a null or empty name.
CItemModType* CreateItemModType(const char* name);
// The factory's step for "ItemModEntry": a new entry appended to the type
// registered under the parent's internal name; null when the parent is null,
// unnamed or not registered.
CItemModTypeEntry* CreateItemModEntry(CDataDefObject* parent, const char* name);
// Null when none has that exact name.
CItemModType* FindItemModType(const char* name);
int32_t GetItemModTypeCount();

// The block of the definition image: an int32 count, then per type in name
// order its name and its record.
void SaveItemModTypes(CSaveArchive* archive);
// 1 when the block was read whole, its types then registered under their
// stored names; otherwise an "ERROR: " line, 0, and the registry unchanged.
// A null archive reads nothing (0).
int LoadItemModTypes(CSaveArchive* archive);
// Every type's entries released; the types stay.
void ResetItemModTypes();
// Drops every type; one still held elsewhere is logged and left to its holder.
void DestroyItemModTypes();

// The registry's driver of the types (tag "ItemModifierType").
std::unique_ptr<IDataDefTypeList> CreateItemModTypeDefList();
