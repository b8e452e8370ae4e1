/*
 * Keeps the spell and spellbook definitions in two locked, reference-counted lists and publishes
 * one repository through a global pointer. Lookups go by the hash of a name. The FindOrCreate
 * methods fill the lists or clear an entry for a second reading, the save and load methods move a
 * whole list through an archive, and RunPostLoadFixups then lets the definitions finish
 * themselves. Spells and spellbooks share the template helpers below.
 */
#include "game/Spells/SpellRepository.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefChildList.h"
#include "game/Spells/SpellbookDef.h"
#include "game/Spells/SpellDef.h"

#include <atomic>
#include <new>

namespace
{
// Owns the one reference taken in CreateSpellRepository; null before that call and after
// DestroySpellRepository.
std::atomic<CSpellRepository*> g_SpellRepository{nullptr};

// A name hash found through the name-hash statistics.
int32_t HashSpellLookupName(const char* name)
{
    StartNameHashTimer();
    CountNameHashLookup();
    const int32_t hash = HashDefName(name);
    StopNameHashTimer();
    return hash;
}

template <class T>
T* FindOrCreateInSpellList(CRefDefList<T>& list, const char* name)
{
    std::lock_guard hold(list.GetLock());
    // A null or empty name is never looked up, so each such call adds a new entry.
    if (name != nullptr && name[0] != '\0') {
        if (T* found = list.FindByNameHash(HashDefName(name))) {
            return found;
        }
    }
    T* created = new (std::nothrow) T();
    if (created == nullptr) {
        EchoDebugMessage("ERROR: the spell repository is out of memory for '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    created->SetInternalName(name, 0);
    list.Append(created);
    // This reference is for the caller and comes on top of the list's own.
    created->AddRef();
    return created;
}

template <class T>
int SaveAllInSpellList(const CRefDefList<T>& list, CSaveArchive& archive)
{
    std::lock_guard hold(list.GetLock());
    return WriteDefChildren(&archive, list.Items()) != 0 && !archive.HasError() ? 1 : 0;
}

template <class T>
int LoadAllInSpellList(CRefDefList<T>& list, CSaveArchive& archive, const char* step)
{
    // Loading a second image must not list every definition twice.
    list.DestroyAll();
    std::vector<T*> read;
    // Each definition is created with one reference, which keeps it alive in the vector until the
    // list has taken it over.
    const bool whole = AppendDefChildren(&archive, T::TYPE_ID, read, [] {
        T* definition = new (std::nothrow) T();
        if (definition != nullptr) {
            definition->AddRef();
        }
        return definition;
    });
    // Whatever was read before a failure is listed too, so after a 0 the list may hold part of the
    // block. The release gives up the reference from the creation step, leaving the list's.
    for (T* definition : read) {
        list.Append(definition);
        definition->Release();
    }
    if (!whole) {
        EchoDebugMessage("ERROR: %s: the definition block could not be read", step);
        return 0;
    }
    return 1;
}
} // namespace

CSpellRepository::CSpellRepository() : m_Spells("DeleteAllSpells"), m_Spellbooks("DeleteAllSpellbooks") {}

CSpellRepository::~CSpellRepository()
{
    DeleteAllSpells();
    DeleteAllSpellbooks();
}

CSpellDef* CSpellRepository::FindSpell(const char* name) const
{
    // Only a null name is turned away here. The hash goes through the lookup statistics, which a
    // direct call of FindSpellByNameHash does not touch.
    return name != nullptr ? FindSpellByNameHash(HashSpellLookupName(name)) : nullptr;
}

CSpellDef* CSpellRepository::FindSpellByNameHash(int32_t nameHash) const
{
    return m_Spells.FindByNameHash(nameHash);
}

CSpellbookDef* CSpellRepository::FindSpellbook(const char* name) const
{
    return name != nullptr ? m_Spellbooks.FindByNameHash(HashSpellLookupName(name)) : nullptr;
}

CSpellDef* CSpellRepository::GetSpellByIndex(int32_t index) const
{
    return m_Spells.GetAt(index);
}

CSpellbookDef* CSpellRepository::GetSpellbookByIndex(int32_t index) const
{
    return m_Spellbooks.GetAt(index);
}

int32_t CSpellRepository::GetSpellCount() const
{
    return int32_t(m_Spells.GetCount());
}

int32_t CSpellRepository::GetSpellbookCount() const
{
    return int32_t(m_Spellbooks.GetCount());
}

void CSpellRepository::CollectAllSpells(std::vector<CSpellDef*>& out) const
{
    // Clearing drops old pointers without releasing them, so the caller must have done that before
    // passing the vector in again.
    out.clear();
    std::lock_guard hold(m_Spells.GetLock());
    for (CSpellDef* spell : m_Spells.Items()) {
        // Each spell is handed out with its own reference, taken under the lock, so it outlives a
        // later DeleteAllSpells. The caller must release it.
        spell->AddRef();
        out.push_back(spell);
    }
}

void CSpellRepository::CollectSpellsRequiring(const CDataDefObject* definition, std::vector<CSpellDef*>& out) const
{
    if (definition == nullptr) {
        return;
    }
    // Matches are added behind what the vector already holds, unlike in CollectAllSpells; each
    // carries a reference for the caller to release.
    std::lock_guard hold(m_Spells.GetLock());
    for (CSpellDef* spell : m_Spells.Items()) {
        if (spell->HasPrerequisiteNaming(definition) != 0) {
            spell->AddRef();
            out.push_back(spell);
        }
    }
}

CSpellDef* CSpellRepository::FindOrCreateSpellDef(const char* name)
{
    // Held across both counts and the call between them, so no other thread's addition can be
    // mistaken for this one. The helper takes the same lock again, which needs a lock that one
    // thread may take twice.
    std::lock_guard hold(m_Spells.GetLock());
    const size_t before = m_Spells.GetCount();
    CSpellDef* spell = FindOrCreateInSpellList(m_Spells, name);
    // An unchanged count means the spell was found: 12 before and 12 after is a second reading, 13
    // after is a new spell.
    if (spell != nullptr && m_Spells.GetCount() == before) {
        // Read again: what the element adds must replace, not join, what
        // the first reading added.
        spell->ClearChildLists();
    }
    return spell;
}

CSpellbookDef* CSpellRepository::FindOrCreateSpellbookDef(const char* name)
{
    std::lock_guard hold(m_Spellbooks.GetLock());
    const size_t before = m_Spellbooks.GetCount();
    CSpellbookDef* book = FindOrCreateInSpellList(m_Spellbooks, name);
    if (book != nullptr && m_Spellbooks.GetCount() == before) {
        // A spellbook that was already listed is reset as a whole, where a spell has only its
        // child lists cleared.
        book->Reset();
    }
    return book;
}

void CSpellRepository::ResetSpells()
{
    std::lock_guard hold(m_Spells.GetLock());
    // The entries stay listed, so pointers to them remain valid; only their contents are reset.
    for (CSpellDef* spell : m_Spells.Items()) {
        spell->Reset();
    }
}

void CSpellRepository::ResetSpellbooks()
{
    std::lock_guard hold(m_Spellbooks.GetLock());
    for (CSpellbookDef* book : m_Spellbooks.Items()) {
        book->Reset();
    }
}

int CSpellRepository::SaveAllSpells(CSaveArchive& archive)
{
    return SaveAllInSpellList(m_Spells, archive);
}

int CSpellRepository::SaveAllSpellbooks(CSaveArchive& archive)
{
    return SaveAllInSpellList(m_Spellbooks, archive);
}

int CSpellRepository::LoadAllSpells(CSaveArchive& archive)
{
    return LoadAllInSpellList(m_Spells, archive, "CSpellRepository::LoadAllSpells");
}

int CSpellRepository::LoadAllSpellbooks(CSaveArchive& archive)
{
    return LoadAllInSpellList(m_Spellbooks, archive, "CSpellRepository::LoadAllSpellbooks");
}

void CSpellRepository::DeleteAllSpells()
{
    m_Spells.DestroyAll();
}

void CSpellRepository::DeleteAllSpellbooks()
{
    m_Spellbooks.DestroyAll();
}

int32_t CSpellRepository::RunPostLoadFixups()
{
    {
        // The inner block lets go of the spell lock before the spellbook lock is taken, so this
        // method does not hold both. All spells are fixed up before the first spellbook.
        std::lock_guard hold(m_Spells.GetLock());
        for (CSpellDef* spell : m_Spells.Items()) {
            spell->OnEndLoadData();
        }
    }
    // Counts spellbooks only; what a spell's fixup returns is not looked at.
    int32_t failures = 0;
    std::lock_guard hold(m_Spellbooks.GetLock());
    for (CSpellbookDef* book : m_Spellbooks.Items()) {
        if (book->OnEndLoadData() == 0) {
            ++failures;
        }
    }
    return failures;
}

int CreateSpellRepository()
{
    CSpellRepository* repository = new (std::nothrow) CSpellRepository();
    if (repository == nullptr) {
        EchoDebugMessage("ERROR: CreateSpellRepository: out of memory");
        return 0;
    }
    repository->AddRef();
    // The new repository is in place before the old one is released, so a reader gets one or the
    // other and never null during the change.
    CSpellRepository* previous = g_SpellRepository.exchange(repository);
    if (previous != nullptr) {
        previous->Release();
    }
    return 1;
}

void DestroySpellRepository()
{
    // The global is emptied first, so code that runs during the release finds no repository. A
    // second call gets null back and does nothing.
    CSpellRepository* previous = g_SpellRepository.exchange(nullptr);
    if (previous != nullptr) {
        previous->Release();
    }
}

CSpellRepository* GetSpellRepository()
{
    // No reference is added, so the pointer is good only while the global or another holder keeps
    // the repository alive.
    return g_SpellRepository.load();
}
