#pragma once

#include "game/Defs/DataDefTypeList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDataDefObject;
class IDataDefTypeList;

// The definition type registry and factory: it maps each of the 180 tags of
// DataDefTypeTable.h to its type id, keeps the list of every top-level type,
// and turns (tag, internal name, parent) into a definition: found or created
// in its type's list, asked of the parent, or an unknown definition for a
// tag no type registers. Every definition it hands out is stamped with its
// tag, type id, internal name and the type's next sequence number.
//
// A tag that has no class of its own gets generic definitions
// (CGenericDataDef). A subsystem that builds the class registers it once
// with RegisterDataDefClass (or a whole list of its own with
// RegisterDataDefTypeList) before RegisterDataDefTypes runs the loading.
//
// Threads: RegisterDataDefTypes and the Register* calls on one thread before
// any loading thread starts. CreateDataDefByTag may run on several loading
// threads at once: the look-up in the type list, the unknown list or the
// parent runs under the lists' own locks; then the type's counter is taken
// and advanced in one atomic step, so sequence numbers are unique. Stamping
// takes no lock: a definition is filled by the one thread that reads its
// element, and the lists name what they publish before other threads can
// find it (the unknown list tags it too). The counter functions below run
// while no loading thread runs.

// Enters the tags (once), makes the type lists, builds the name tables of the
// classes that keep them and installs CreateDataDefByTag as the engine's
// definition factory. Before any definition is loaded.
void RegisterDataDefTypes();
bool AreDataDefTypesRegistered();

// 0 for an unregistered tag (letter case counts) and before RegisterDataDefTypes.
int32_t GetDataDefTypeIDByTag(const char* tag);
// Null for an id no tag has.
const char* GetDataDefTagByTypeID(int32_t typeID);

// The definition with one reference for the caller, or null: for a null or
// empty tag, an unregistered tag without a name, an ignored tag, a tag that
// needs a parent it was not given, or a parent that refuses it. The name and
// the parent may be null. A definition without a name is named after the tag
// and its sequence number ("Room 2"). With a parent the definition is offered
// to its AddChild. An object that is held by no list and that no parent
// adopted is freed at its last release.
CDataDefObject* CreateDataDefByTag(const char* tag, const char* name, CDataDefObject* parent);

// A new definition of the tag's registered class (a generic one while the
// tag has none), stamped with tag and type id and named (null leaves it
// unnamed), held by no list and freed at its last release; one reference
// for the caller. Null for an unregistered tag. For holders that make their
// own children, so that a class registered later reaches them without a
// change of theirs.
CDataDefObject* CreateUnlistedDataDef(const char* tag, const char* name);

// Makes the definitions of a tag objects of the given class from now on: the
// creator makes a new one (count 0, kept alive). clearLists is the clearing
// of the types whose found definitions keep their fields (those kinds only).
// Before RegisterDataDefTypes makes the lists, or the list in place is made
// anew (empty). Unknown tags and null creators are refused with "ERROR: ".
void RegisterDataDefClass(const char* tag, DataDefCreateFn create, DataDefClearListsFn clearLists = nullptr);
// Gives a listed tag a list implementation of its own in place of the
// generic one (the registry owns it).
void RegisterDataDefTypeList(const char* tag, std::unique_ptr<IDataDefTypeList> list);
// true while the tag's definitions are generic ones.
bool IsGenericDataDefTag(const char* tag);

// The list of a tag that keeps one (those with a block in the stream), else
// null; borrowed from the registry, which keeps it for the whole run.
IDataDefTypeList* GetDataDefTypeList(int32_t typeID);
IDataDefTypeList* GetDataDefTypeListByTag(const char* tag);

// The creation counters, indexed by type id (0 serves unknown definitions):
// the next sequence number of each type.
std::vector<int32_t> GetDataDefCreationCounters();
void SetDataDefCreationCounters(const std::vector<int32_t>& counters);
// Raises the type's counter to next when it is lower: definitions read from
// a stream keep their numbers, and later ones must not repeat them.
void RaiseDataDefCreationCounter(int32_t typeID, int32_t next);
// Raises the counter past a number read from a stream, so later
// definitions never repeat it; the largest number keeps the counter there.
inline void RaiseDataDefCreationCounterPast(int32_t typeID, int32_t number)
{
    RaiseDataDefCreationCounter(typeID, number < INT32_MAX ? number + 1 : INT32_MAX);
}
