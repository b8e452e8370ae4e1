#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMapStamp;
class CSaveArchive;
class IDataDefTypeList;

// The one list of map stamps ("StampType"), in creation order, holding one
// reference on each; the tallies of stamps per frequency and per style that
// CountMapStamps rebuilds after loading; and the two stamp folders. Every
// function returning a stamp adds a reference for the caller. Name lookups
// compare name hashes, so letter case does not matter.
//
// Threads: loading threads reach the list through the definition registry;
// everything else runs on the game thread. Every function takes the list's
// recursive lock.

// The definition factory's step for "StampType": the stamp of that name
// found (a second element adds to it) or made and listed; either way its
// reserved word becomes 1.
CMapStamp* ObtainMapStampDefinition(const char* name);
// A new stamp numbered by the stamp type's creation counter, appended even
// when another has the name. Null for a null or empty internal name.
CMapStamp* CreateMapStamp(const char* internalName, const char* displayName);
// Null for a null or empty name and for a name no stamp has.
CMapStamp* FindMapStampByName(const char* name);
// FindMapStampByName, else CreateMapStamp with the display name "New Stamp".
CMapStamp* FindOrCreateMapStamp(const char* name);
// Lists the stamp in place of the stamp of its name (whose list reference is
// given back); a stamp already listed stays where it is. Nothing for null.
void AddOrReplaceMapStamp(CMapStamp* stamp);
size_t GetNumMapStamps();
// Null out of range.
CMapStamp* GetMapStampByIndex(size_t index);
// All stamps in list order, each with a reference.
void GetAllMapStamps(std::vector<SmartPtr<CMapStamp>>& out);
// Every stamp's Clear; the stamps stay listed.
void ClearAllMapStamps();
// Clears and deletes every stamp and empties the list.
void DeleteAllMapStamps();
// Every stamp's placed count back to 0 (between two generated maps).
void ResetMapStampPlacementCounts();
// Runs every stamp's end-of-load step and rebuilds both tallies: a stamp
// counts for its frequency (one outside 0 .. 5 for none) and for each of
// its styles. Returns the number of stamps.
size_t CountMapStamps();
// 0 outside 0 .. 5.
int32_t GetStampCountByFrequency(int32_t frequency);
// 0 outside 0 .. 8.
int32_t GetStampCountByStyle(int32_t style);

// The list's block of the definition image: the int32 count, then each
// stamp's form. Load appends; 1 when read whole, else 0 (logged) with the
// block's stamps dropped.
int SaveAllMapStamps(CSaveArchive& archive);
int LoadAllMapStamps(CSaveArchive& archive);

// The folder of the stamps that come with the game and of the user's own,
// given by the shell when it sets its folders.
void SetCoreStampFolder(const std::string& folder);
void SetUserStampFolder(const std::string& folder);
std::string GetCoreStampFolder();
std::string GetUserStampFolder();
// Writes the stamp to "<folder><internal name>.xml", the core folder for a
// core stamp and the user's otherwise, and records that path as its source
// file. With rename the stamp first takes a name made from its display
// name. overwrite as CMapStamp::WriteXML. True when written.
bool SaveMapStampToFile(CMapStamp* stamp, int overwrite, bool rename);

// The stamp list's driver of the definition framework.
std::unique_ptr<IDataDefTypeList> CreateMapStampDefList();
