#pragma once

#include <functional>

class CSaveArchive;

// The definitions as one body of data: the all-definitions stream that saved
// games and the definition image carry, the ordered end-of-load steps, and
// clearing, destroying and unloading every type list.
//
// The stream: an int32 count of tags, then per tag (in registry order, the
// ascending byte order of the tags) the tag as a text followed by its type's
// block, for the tags whose type keeps a list; the other tags carry nothing
// after their name.
//
// Threads: every function here runs on one thread while no loading thread
// runs (before they start, or after all of them have finished).

// 1 when written; 0 for a null archive or a block that could not be written.
int SaveAllDefinitions(CSaveArchive* archive);

// Replaces every listed definition with those of the stream. The blocks of
// "AITraitType", "AIMilitaryStrategyType" and "HistoricalFigure" are read
// only from stream versions 49, 51 and 55 on. Unless skipEndOfLoad is set,
// FinishLoadingAllDefinitions follows.
//
// 1 when the stream was read (and the end-of-load steps, when run, reported
// success). 0 for a null archive, and 0 with an "ERROR: " line when the
// stream holds a tag no type registers (its block could not be passed over),
// a block that cannot be read, or ends early: every list then holds exactly
// what it held before, the creation counters included. Unknown definitions
// are not part of the stream and stay as they are.
int LoadAllDefinitions(CSaveArchive* archive, int skipEndOfLoad);
// As LoadAllDefinitions without the end-of-load steps, for a stream whose
// bytes are still being checked while it is read: once it has been read
// whole, confirm decides whether it is taken. When confirm answers false
// every list goes back to what it held, as after a failed read; confirm
// logs why. confirm is not called when the read itself fails.
int LoadAllDefinitionsConfirmed(CSaveArchive* archive, const std::function<bool()>& confirm);

// The end-of-load steps in their fixed order (multiplayer maps, name
// generator, technology, environments, terrain, ... campaigns, the global
// constants record last). The record's OnEndLoadData result (1 success),
// or without a record the last step's.
int FinishLoadingAllDefinitions();

// Tile designs' end-of-load step, the unknown definitions', then map
// stamps'; run when a world, the map editor or the tile editor starts.
// 1 when every step reported success.
int FinishLoadingMapDefinitions();

// The clear pass of every type that has one, in registry order.
void ClearAllDefinitions();
// ClearAllDefinitions, then the destroy pass of every type that has one.
void DestroyAllDefinitions();
// DestroyAllDefinitions, then the unknown definitions are released and
// their list emptied.
void UnloadAllDefinitions();
