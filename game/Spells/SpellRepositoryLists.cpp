/*
 * Presents the spell repository's two definition lists through the IDataDefTypeList interface. One
 * class template does the forwarding; what differs between the lists sits in a table of function
 * pointers, plus a small function that picks the typed list. No definitions are held here: each
 * call looks the global repository up again, so an adapter may be created before the repository
 * exists. Saving, loading and clearing go through the table, while the replace steps, counting and
 * collecting act on the CRefDefList directly.
 */
#include "game/Spells/SpellRepositoryLists.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Spells/SpellbookDef.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"

#include <mutex>

namespace
{
// The steps that differ between the two lists.
struct SSpellRepositoryListSteps
{
    const char* tag;
    CDataDefObject* (*obtain)(CSpellRepository&, const char*);
    int (*saveAll)(CSpellRepository&, CSaveArchive&);
    int (*loadAll)(CSpellRepository&, CSaveArchive&);
    void (*clearPass)(CSpellRepository&);
    void (*destroyPass)(CSpellRepository&);
    // Null for a list whose fix-ups the other one runs.
    int (*finish)(CSpellRepository&);
};

template <class T>
class CSpellRepositoryTypeList : public IDataDefTypeList
{
public:
    using ListFn = CRefDefList<T>& (*)(CSpellRepository&);

    CSpellRepositoryTypeList(const SSpellRepositoryListSteps& steps, ListFn list) : m_Steps(steps), m_List(list) {}

    CDataDefObject* Obtain(const char* name) override
    {
        CSpellRepository* repository = GetSpellRepository();
        if (repository == nullptr) {
            EchoDebugMessage("ERROR: %s '%s' not kept: there is no spell repository", m_Steps.tag,
                             name != nullptr ? name : "");
            return nullptr;
        }
        // A null name is swapped for an empty text only in the message above; the repository
        // receives it as it came.
        return m_Steps.obtain(*repository, name);
    }

    int SaveAll(CSaveArchive& archive) override
    {
        CSpellRepository* repository = GetSpellRepository();
        if (repository == nullptr) {
            // A lone zero count stands for an empty block, which LoadAll accepts even when there
            // is still no repository.
            archive.WriteInt32(0);
            return 1;
        }
        return m_Steps.saveAll(*repository, archive);
    }

    int LoadAll(CSaveArchive& archive) override
    {
        CSpellRepository* repository = GetSpellRepository();
        if (repository != nullptr) {
            return m_Steps.loadAll(*repository, archive);
        }
        const uint32_t count = archive.ReadCount(MIN_DEF_CHILD_RECORD_BYTES);
        // A count of 3 means that three records follow which cannot be stored here, so the archive
        // is put into error rather than leaving the next reader to start in the middle of them. A
        // count of 0 leaves nothing behind and succeeds.
        if (count != 0 || archive.HasError()) {
            EchoDebugMessage("ERROR: the %s block cannot be read: there is no spell repository", m_Steps.tag);
            archive.SetError("no spell repository");
            return 0;
        }
        return 1;
    }

    void ClearPass() override
    {
        if (CSpellRepository* repository = GetSpellRepository()) {
            m_Steps.clearPass(*repository);
        }
    }

    void DestroyPass() override
    {
        if (CSpellRepository* repository = GetSpellRepository()) {
            m_Steps.destroyPass(*repository);
        }
    }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        CSpellRepository* repository = GetSpellRepository();
        // Another pass, no repository and a null finish step all count as success with nothing
        // done.
        if (pass != DATADEF_FINISH_MAIN || repository == nullptr || m_Steps.finish == nullptr) {
            return 1;
        }
        return m_Steps.finish(*repository);
    }

    // The three replace steps each fetch the repository anew, so it has to stay the same one from
    // here to the commit or rollback; otherwise the closing step would reach a list that never
    // began a replace.
    void BeginReplace() override
    {
        if (CSpellRepository* repository = GetSpellRepository()) {
            m_List(*repository).BeginReplace();
        }
    }

    void CommitReplace() override
    {
        if (CSpellRepository* repository = GetSpellRepository()) {
            m_List(*repository).CommitReplace();
        }
    }

    void RollbackReplace() override
    {
        if (CSpellRepository* repository = GetSpellRepository()) {
            m_List(*repository).RollbackReplace();
        }
    }

    size_t GetCount() const override
    {
        CSpellRepository* repository = GetSpellRepository();
        return repository != nullptr ? m_List(*repository).GetCount() : 0;
    }

    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override
    {
        CSpellRepository* repository = GetSpellRepository();
        if (repository == nullptr) {
            return;
        }
        CRefDefList<T>& list = m_List(*repository);
        // Held over the whole copy so that both iterators belong to the same state of the list.
        // The result is appended to out as plain pointers, which do not keep the definitions alive
        // after the lock is released.
        std::lock_guard hold(list.GetLock());
        out.insert(out.end(), list.Items().begin(), list.Items().end());
    }

private:
    // A reference, not a copy: the table must outlive the adapter, as the two constants below do.
    const SSpellRepositoryListSteps& m_Steps;
    ListFn m_List;
};

// Entries are matched to the struct by position. saveAll and loadAll have the same type, as do
// clearPass and destroyPass, so swapping a pair would still compile. The last entry turns the
// repository's result round: 0 from the fix-ups becomes 1 for success, and anything else becomes
// 0.
const SSpellRepositoryListSteps SPELL_LIST_STEPS = {
    CSpellDef::TAG,
    [](CSpellRepository& repository, const char* name) -> CDataDefObject* {
        return repository.FindOrCreateSpellDef(name);
    },
    [](CSpellRepository& repository, CSaveArchive& archive) { return repository.SaveAllSpells(archive); },
    [](CSpellRepository& repository, CSaveArchive& archive) { return repository.LoadAllSpells(archive); },
    [](CSpellRepository& repository) { repository.ResetSpells(); },
    [](CSpellRepository& repository) { repository.DeleteAllSpells(); },
    // The repository's fix-up step covers the books too.
    [](CSpellRepository& repository) { return repository.RunPostLoadFixups() == 0 ? 1 : 0; },
};

// Finishing this list alone returns 1 without running any fix-ups, so the books depend on the
// spell list being finished too.
const SSpellRepositoryListSteps SPELLBOOK_LIST_STEPS = {
    CSpellbookDef::TAG,
    [](CSpellRepository& repository, const char* name) -> CDataDefObject* {
        return repository.FindOrCreateSpellbookDef(name);
    },
    [](CSpellRepository& repository, CSaveArchive& archive) { return repository.SaveAllSpellbooks(archive); },
    [](CSpellRepository& repository, CSaveArchive& archive) { return repository.LoadAllSpellbooks(archive); },
    [](CSpellRepository& repository) { repository.ResetSpellbooks(); },
    [](CSpellRepository& repository) { repository.DeleteAllSpellbooks(); },
    nullptr,
};
} // namespace

// The compiler checks the list function against the template type but not the step table, so the
// matching table has to be chosen by hand.
std::unique_ptr<IDataDefTypeList> CreateSpellDefTypeList()
{
    return std::make_unique<CSpellRepositoryTypeList<CSpellDef>>(
        SPELL_LIST_STEPS, [](CSpellRepository& repository) -> CRefDefList<CSpellDef>& {
            return repository.GetSpellList();
        });
}

std::unique_ptr<IDataDefTypeList> CreateSpellbookDefTypeList()
{
    return std::make_unique<CSpellRepositoryTypeList<CSpellbookDef>>(
        SPELLBOOK_LIST_STEPS, [](CSpellRepository& repository) -> CRefDefList<CSpellbookDef>& {
            return repository.GetSpellbookList();
        });
}
