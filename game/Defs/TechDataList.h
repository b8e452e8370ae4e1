#pragma once

#include <cstdint>
#include <memory>

class CSaveArchive;
class CTechData;
class IDataDefTypeList;

// The global list of technologies, in creation order, holding one reference
// on each, and the link step that rebuilds every technology's bonus list.
// Functions returning a technology add a reference for the caller, who
// releases it, unless they say otherwise.
//
// Threads: the list changes only while definitions load (under its lock);
// look-ups take the same lock.

// By name hash (any letter case); null for a null name or none.
CTechData* FindTechData(const char* name);
CTechData* GetTechDataByIndex(int32_t index);
int32_t GetTechDataCount();
// A new technology of that name, listed; a second one of a listed name is
// listed too (the first is the one found). Null only when memory runs out
// ("NewTechData FAILED - out of memory").
CTechData* NewTechData(const char* name);
// The DisplayName of the named technology, borrowed from it; null when
// none.
const char* GetTechDisplayName(const char* name);

// An int32 count, then each technology's record. 1 when written.
int SaveAllTechData(CSaveArchive& archive);
// Appends the technologies of the block. 1 when read whole; 0 after an
// "ERROR: " line, the technologies read before the fault left listed for
// the caller's rollback.
int LoadAllTechData(CSaveArchive& archive);
// Every technology reset; they stay listed.
void ResetTechData();
// Releases every technology and empties the list; one still held by
// someone else is logged as leaked with a "WARNING: " line.
void DeleteAllTechData();
// Every technology's fix-up (bonus list by level, AI hints).
void EndLoadAllTechData();

// The link step, in this order: every technology releases its bonus list;
// then every technology T gives each technology R it requires (any
// prerequisite whose Attribute names a technology) a "TechPrereq" bonus
// naming T, in list order.
void ClearAllTechBonuses();
void CreateTechUnlockBonuses();

// The registry's driver of the list: its main pass is EndLoadAllTechData,
// the second ClearAllTechBonuses, the third CreateTechUnlockBonuses.
std::unique_ptr<IDataDefTypeList> CreateTechDataDefList();
