#pragma once

#include "engine/Core/CoreRefCount.h"
#include "game/Defs/RefDefList.h"

#include <cstdint>
#include <vector>

class CSaveArchive;
class CSpellbookDef;
class CSpellDef;

// The one holder of every spell and spell-book definition for the whole run:
// the registry fills it through its list operations (SpellRepositoryLists.h)
// while definitions load, and players, units, cities, screens and computer
// players find spells and books here by name. It is created before the
// definitions load (CreateSpellRepository) and destroyed at shutdown.
//
// Threads: the find-or-create steps run on the loading threads under the
// lists' locks; everything else on one thread while no loading thread runs,
// then on the game thread.
class CSpellRepository : public CCoreRefCount
{
public:
    CSpellRepository();
    // Releases every spell and book.
    ~CSpellRepository() override;
    CSpellRepository(const CSpellRepository&) = delete;
    CSpellRepository& operator=(const CSpellRepository&) = delete;

    // ---- Look-ups (each answer with a reference for the caller; null
    // when none) ----
    // The first spell whose name hash is that of the name (any case).
    CSpellDef* FindSpell(const char* name) const;
    CSpellDef* FindSpellByNameHash(int32_t nameHash) const;
    CSpellbookDef* FindSpellbook(const char* name) const;
    // Null at or beyond the count.
    CSpellDef* GetSpellByIndex(int32_t index) const;
    CSpellbookDef* GetSpellbookByIndex(int32_t index) const;
    int32_t GetSpellCount() const;
    int32_t GetSpellbookCount() const;
    // Empties the list, then appends every spell with a reference each.
    void CollectAllSpells(std::vector<CSpellDef*>& out) const;

    // ---- The registry's list operations ----
    // The spell of that name, its child lists emptied for the element read
    // next (ClearChildLists); else a new spell of that name, listed. One
    // reference for the caller; null only when memory runs out.
    CSpellDef* FindOrCreateSpellDef(const char* name);
    // The same for books, whose nodes are released.
    CSpellbookDef* FindOrCreateSpellbookDef(const char* name);
    // Every definition's reset.
    void ResetSpells();
    void ResetSpellbooks();
    // An int32 count, then each record in list order. 1 when written.
    int SaveAllSpells(CSaveArchive& archive);
    int SaveAllSpellbooks(CSaveArchive& archive);
    // Empties the list, then reads the block written by the Save step. 1
    // when read whole; 0 after an "ERROR: " line, the definitions read so
    // far left listed for the caller's rollback.
    int LoadAllSpells(CSaveArchive& archive);
    int LoadAllSpellbooks(CSaveArchive& archive);
    // Releases every definition and empties the list; one still held by
    // someone else is logged as leaked with a "WARNING: " line.
    void DeleteAllSpells();
    void DeleteAllSpellbooks();
    // Every spell's fix-up, then every book's. The number of books whose
    // fix-up failed.
    int32_t RunPostLoadFixups();

    // The lists themselves, for the registry's replace transaction.
    CRefDefList<CSpellDef>& GetSpellList() { return m_Spells; }
    CRefDefList<CSpellbookDef>& GetSpellbookList() { return m_Spellbooks; }

private:
    CRefDefList<CSpellDef> m_Spells;
    CRefDefList<CSpellbookDef> m_Spellbooks;
};

// Releases the repository there is and makes a new, empty one the global
// one. 1 when made. Before definitions load (the game and DataZip).
int CreateSpellRepository();
// Releases the global repository; null afterwards.
void DestroySpellRepository();
// Borrowed; null before creation and after destruction.
CSpellRepository* GetSpellRepository();
