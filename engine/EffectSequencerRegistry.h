#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <vector>

class CEffectSequencerBlueprint;
class CSaveArchive;

// The process-wide registry of effect sequencers, keyed by the HashName of
// their names. Every look-up verifies the name too (letter case ignored, as
// the hash ignores it), so two names that share a hash never answer for each
// other. The registry holds one reference on each sequencer.
//
// Threads: any thread. One mutex guards the map; it is never held while a
// sequencer's own loading or writing runs, and FindEffectSequencer hands out
// its reference under it, so a sequencer it returns outlives a concurrent
// unregistering.

// The sequencer of that name with a reference for the caller; null for a
// null name or none.
CEffectSequencerBlueprint* FindEffectSequencer(const char* name);
bool EffectSequencerExists(const char* name);
// Null is ignored. A sequencer already registered under the same name is
// released and removed first; this one gains a reference.
void RegisterEffectSequencer(CEffectSequencerBlueprint* sequencer);
// 1 when a sequencer of that name was released and removed, else 0.
int UnregisterEffectSequencer(const char* name);
// The definition factory's step for "EffectSequencer": the registered one of
// that name, cleared, or a new registered one; one reference for the caller.
// Null for a null or empty name.
CEffectSequencerBlueprint* GetOrCreateEffectSequencer(const char* name);
// The registered sequencer of that name as it is, else a new empty one of
// that name (registry name and internal name) registered; one reference for
// the caller. Null for a null or empty name.
CEffectSequencerBlueprint* FindOrCreateEffectSequencer(const char* name);
// A registered copy of the source under the new name (name, internal name
// and display name), its children renamed when asked, with a reference for
// the caller. Null when the new name exists or the source does not.
CEffectSequencerBlueprint* CloneEffectSequencer(const char* sourceName, const char* newName,
                                                int renameChildren);

// Appends every registered name in key order.
void ListEffectSequencerNames(std::vector<std::string>& names);
// Appends them and sorts the list in ascending byte order.
void ListEffectSequencerNamesSorted(std::list<std::string>& names);
// Appends every registered sequencer in key order, with a reference each
// for the caller.
void CollectEffectSequencers(std::vector<CEffectSequencerBlueprint*>& sequencers);
size_t GetEffectSequencerCount();

// What the registry holds, for the definition builder's report.
struct SEffectClassCounts
{
    size_t sequencers = 0;
    size_t emitters = 0;
    size_t beams = 0;
};
SEffectClassCounts CountEffectClasses();

// The registry's block of the definition stream: the count, then each
// sequencer's own form in key order. 1 when written; 0 for a null archive.
int SaveAllEffectSequencers(CSaveArchive* archive);
// Reads that block. Every sequencer is read before any is registered, then
// each goes through RegisterEffectSequencer. 1 when read whole; 0 with an
// "ERROR: " line for a null archive or a short or hostile stream, and
// nothing of the block is registered.
int LoadAllEffectSequencers(CSaveArchive* archive);
// Releases the registry's references and empties it; a sequencer someone
// else still holds lives on until its last release.
void ClearEffectSequencers();

// The definition image's replacing of the whole registry: Begin sets the
// registered sequencers aside (look-ups then find none of them), Commit
// releases those set aside, Rollback releases what was registered since and
// puts them back. Begin while a replacement is open commits the open one.
void BeginReplaceEffectSequencers();
void CommitReplaceEffectSequencers();
void RollbackReplaceEffectSequencers();
