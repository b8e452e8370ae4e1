#pragma once

#include <cstdint>

class CResourceHoard;
class CSaveArchive;
class CWorld;

// The record of one hoard or shard, in saved games and in the spawn event's
// archive: string resource type name, int32 tile x, int32 tile y, int32 the
// object's id, int32 an amount (always 0), then the hoard's own record.
// Shards and hoards share the writer and differ in their reading.
//
// Threads: the game thread.

// 1 when written; 0 for a null archive or hoard or a failed write.
int SaveResourceHoardRecord(CSaveArchive* archive, CResourceHoard* hoard);

// Reads one record. With apply false the record is only read and checked
// (its tile on the world map, its own record through a scratch hoard) and
// nothing changes; with apply true the world makes the shard (shard true)
// or hoard of the named type and it takes its record. An unknown type is
// skipped with a "WARNING: " line, its record read past. 0 (with an
// "ERROR: " line and the archive's error set) for a damaged record; 1
// otherwise. *out, when given, receives the object made with a reference
// (null when none was made).
int LoadResourceHoardRecord(CWorld& world, CSaveArchive* archive, bool shard, bool apply, CResourceHoard** out);
