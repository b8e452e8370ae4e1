#pragma once

#include <cstdint>
#include <memory>

class CSaveArchive;
class CTutorialDef;
class IDataDefTypeList;

// The tutorial list: every CTutorialDef in creation order, one reference
// held on each. Functions returning a def add a reference for the caller.
//
// Threads: the list has a recursive lock; every operation takes it.

// A new def of that name, given its list position, appended; an existing
// def of the same name is not looked for, so two may share a name. Null,
// logged "NewTutorialDef FAILED - out of memory", when it cannot be made.
CTutorialDef* NewTutorialDef(const char* name);

// An int32 count, then each def's record. 1 when written.
int SaveTutorialDefs(CSaveArchive& archive);
// Appends the block's defs; 0 after an "ERROR: " line, the block's defs
// dropped again.
int LoadTutorialDefs(CSaveArchive& archive);
// ClearTexts on every def.
void ResetTutorialDefs();
// Destroys every def and empties the list.
void UnloadTutorialDefs();

// Null out of range.
CTutorialDef* GetTutorialDefByIndex(int32_t index);
int32_t GetTutorialDefCount();
// The first def whose internal name matches in any letter case (name hash);
// null for a null name or no match.
CTutorialDef* FindTutorialDef(const char* name);
// The first def whose "TutorialTrigger" equals the text exactly (letter case
// counts); null when none.
CTutorialDef* FindTutorialByTrigger(const char* trigger);

// The registry's driver of the list (tag "Tutorial").
std::unique_ptr<IDataDefTypeList> CreateTutorialDefList();
