/*
 * Keeps the definitions of one type in list order beside a name-hash index, and applies the kind's
 * rule when a loading thread asks for a name. Obtain looks the name up, creates outside the lock
 * and looks again before Append lists the new object; LoadAll lists through the same Append.
 * BeginReplace moves the contents aside so that a load fills an empty list, then CommitReplace
 * destroys the old contents or RollbackReplace brings them back. Every listed, retired or
 * set-aside pointer owns one reference, which DestroyContents gives up.
 */
#include "game/Defs/DataDefTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"

#include <algorithm>
#include <cstring>

namespace
{
// The smallest base form of a definition: four empty texts and three int32.
constexpr size_t MIN_DEFINITION_BYTES = 4 * 4 + 3 * 4;

// Kinds for which a listed name is answered with the existing definition. DATADEF_KIND_NAME_MAP is
// left out because there the newer definition takes the older one's place.
bool IsFindingKind(EDataDefKind kind)
{
    return kind == DATADEF_KIND_CLEAR_FOUND || kind == DATADEF_KIND_EMPTY_LISTS_FOUND ||
           kind == DATADEF_KIND_REUSE_FOUND || kind == DATADEF_KIND_PARENT_CHILD_LISTED;
}
} // namespace

CDataDefTypeList::CDataDefTypeList(const SDataDefTypeRow& row, DataDefCreateFn create,
                                   DataDefClearListsFn clearLists)
    : m_Row(row), m_Create(create), m_ClearLists(clearLists)
{
}

CDataDefTypeList::~CDataDefTypeList()
{
    // Can hold definitions only when a replacement was begun but neither committed nor rolled
    // back.
    DestroyContents(m_SetAside);
    DestroyContents(m_Contents);
}

CDataDefObject* CDataDefTypeList::Obtain(const char* name)
{
    const bool named = name != nullptr && name[0] != '\0';
    // A name map cannot key a nameless definition, so it refuses the request; the other kinds go
    // on and list one without an index entry.
    if (m_Row.kind == DATADEF_KIND_NAME_MAP && !named) {
        return nullptr;
    }
    const bool finding = IsFindingKind(m_Row.kind) && named;
    if (finding) {
        CRecursiveLockGuard hold(m_Lock);
        if (CDataDefObject* found = TakeFound(name)) {
            return found;
        }
    }
    // Made outside the lock: construction and its allocations under it kept
    // every other loading thread of this type waiting.
    CDataDefObject* definition = CreateNamed(name);
    if (definition == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_Lock);
    if (finding) {
        // Another thread listed the name meanwhile: the first listed wins, as
        // if this call had come after it, and the new object was never seen.
        if (CDataDefObject* found = TakeFound(name)) {
            // No reference was ever taken on it: nothing but this call knows it.
            delete definition;
            return found;
        }
    }
    // Asking twice for "A" lists A1, then moves A1 to retired and lists A2: one definition listed,
    // one retired, and the name finds A2. A1's reference moves with its pointer, so no count
    // changes.
    if (m_Row.kind == DATADEF_KIND_NAME_MAP) {
        const auto earlier = m_Contents.byNameHash.find(definition->GetNameHash());
        if (earlier != m_Contents.byNameHash.end()) {
            std::vector<CDataDefObject*>& list = m_Contents.definitions;
            list.erase(std::remove(list.begin(), list.end(), earlier->second), list.end());
            m_Contents.retired.push_back(earlier->second);
            // Must go before Append, whose emplace leaves an existing key alone; otherwise the
            // name would still find the retired definition.
            m_Contents.byNameHash.erase(earlier);
        }
    }
    // This reference belongs to the list, the one after Append to the caller.
    definition->AddRef();
    Append(definition);
    definition->AddRef();
    return definition;
}

int CDataDefTypeList::SaveAll(CSaveArchive& archive)
{
    CRecursiveLockGuard hold(m_Lock);
    archive.WriteInt32(int32_t(m_Contents.definitions.size()));
    for (CDataDefObject* definition : m_Contents.definitions) {
        if (definition->Save(&archive) == 0) {
            EchoDebugMessage("ERROR: CDataDefTypeList::SaveAll: '%s' of tag '%s' could not be written",
                             definition->GetInternalName(), m_Row.tag);
            // By now the archive already holds the count and the definitions before this one, so a
            // failed block is incomplete.
            return 0;
        }
    }
    return archive.HasError() ? 0 : 1;
}

// Adds to whatever is already listed. On failure the definitions read so far stay listed; after a
// BeginReplace, RollbackReplace drops them.
int CDataDefTypeList::LoadAll(CSaveArchive& archive)
{
    const uint32_t count = archive.ReadCount(MIN_DEFINITION_BYTES);
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: CDataDefTypeList::LoadAll: bad definition count for tag '%s'", m_Row.tag);
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        CDataDefObject* definition = m_Create != nullptr ? m_Create() : nullptr;
        if (definition == nullptr) {
            EchoDebugMessage("ERROR: CDataDefTypeList::LoadAll: could not create a definition of tag '%s'",
                             m_Row.tag);
            archive.SetError("CDataDefTypeList::LoadAll: no definition");
            return 0;
        }
        // Becomes the list's reference once appended; taken before Load so that the failure path
        // below has one to release.
        definition->AddRef();
        const int loaded = definition->Load(&archive);
        // A definition that names another type would be listed in the wrong
        // list and saved under the wrong tag: the stream is not ours to trust.
        if (loaded == 0 || std::strcmp(definition->GetTagName(), m_Row.tag) != 0 ||
            definition->GetTypeID() != m_Row.typeID) {
            EchoDebugMessage("ERROR: CDataDefTypeList::LoadAll: definition %u of %u of tag '%s' is unreadable "
                             "(read tag '%s', type id %d)",
                             i + 1, count, m_Row.tag, definition->GetTagName(), definition->GetTypeID());
            ReleaseOwnedDataDef(definition);
            archive.SetError("CDataDefTypeList::LoadAll: bad definition");
            return 0;
        }
        RaiseDataDefCreationCounterPast(m_Row.typeID, definition->GetSequenceNumber());
        // Held only while listing, so Load runs outside the lock.
        CRecursiveLockGuard hold(m_Lock);
        // A name that occurs twice in the stream ends as in Obtain: the later definition is
        // listed, the earlier one retired.
        if (m_Row.kind == DATADEF_KIND_NAME_MAP) {
            const auto earlier = m_Contents.byNameHash.find(definition->GetNameHash());
            if (earlier != m_Contents.byNameHash.end()) {
                std::vector<CDataDefObject*>& list = m_Contents.definitions;
                list.erase(std::remove(list.begin(), list.end(), earlier->second), list.end());
                m_Contents.retired.push_back(earlier->second);
                m_Contents.byNameHash.erase(earlier);
            }
        }
        Append(definition);
    }
    return 1;
}

// Empties the definitions but releases none of the list's references; retired ones are included
// because the list still owns them.
void CDataDefTypeList::ClearPass()
{
    CRecursiveLockGuard hold(m_Lock);
    for (CDataDefObject* definition : m_Contents.definitions) {
        ClearDefinition(definition);
    }
    for (CDataDefObject* definition : m_Contents.retired) {
        ClearDefinition(definition);
    }
}

void CDataDefTypeList::DestroyPass()
{
    CRecursiveLockGuard hold(m_Lock);
    DestroyContents(m_Contents);
}

int CDataDefTypeList::FinishLoading(EDataDefFinishPass pass)
{
    if (pass != DATADEF_FINISH_MAIN) {
        return 1;
    }
    // Works on a copy so that m_Lock is not held during the calls, and a definition listed by one
    // of them cannot invalidate the iteration. The copy takes no references.
    std::vector<CDataDefObject*> definitions;
    CollectDefinitions(definitions);
    return CallOnEndLoadDataForEach(definitions.begin(), definitions.end()) == 0 ? 1 : 0;
}

// With 3 definitions listed, this leaves 0 listed and 3 set aside. If a load then adds 2, commit
// keeps those 2 and rollback returns to the 3.
void CDataDefTypeList::BeginReplace()
{
    CRecursiveLockGuard hold(m_Lock);
    if (m_Replacing) {
        // A replacement already under way keeps what it set aside first.
        return;
    }
    m_SetAside = std::move(m_Contents);
    // A moved-from container has no guaranteed contents, so the empty state is assigned
    // explicitly.
    m_Contents = SContents();
    m_Replacing = true;
}

void CDataDefTypeList::CommitReplace()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Replacing) {
        return;
    }
    if ((m_Row.flags & DATADEF_CLEAR_PASS) != 0) {
        for (CDataDefObject* definition : m_SetAside.definitions) {
            ClearDefinition(definition);
        }
        for (CDataDefObject* definition : m_SetAside.retired) {
            ClearDefinition(definition);
        }
    }
    DestroyContents(m_SetAside);
    m_Replacing = false;
}

void CDataDefTypeList::RollbackReplace()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Replacing) {
        return;
    }
    // Cleared first, as on commit: a definition whose children hold it
    // (tile designs) is freed only once it has let them go.
    if ((m_Row.flags & DATADEF_CLEAR_PASS) != 0) {
        for (CDataDefObject* definition : m_Contents.definitions) {
            ClearDefinition(definition);
        }
        for (CDataDefObject* definition : m_Contents.retired) {
            ClearDefinition(definition);
        }
    }
    DestroyContents(m_Contents);
    // The old pointers return with the references they had, so pointers others hold to these
    // definitions stay valid.
    m_Contents = std::move(m_SetAside);
    m_SetAside = SContents();
    m_Replacing = false;
}

// Counts listed definitions only; retired and set-aside ones are left out.
size_t CDataDefTypeList::GetCount() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_Contents.definitions.size();
}

// Appends to out without emptying it first. The pointers carry no reference and are borrowed from
// the list.
void CDataDefTypeList::CollectDefinitions(std::vector<CDataDefObject*>& out) const
{
    CRecursiveLockGuard hold(m_Lock);
    out.insert(out.end(), m_Contents.definitions.begin(), m_Contents.definitions.end());
}

CDataDefObject* CDataDefTypeList::FindByName(const char* name) const
{
    const int32_t key = HashDefName(name);
    CRecursiveLockGuard hold(m_Lock);
    const auto found = m_Contents.byNameHash.find(key);
    if (found != m_Contents.byNameHash.end()) {
        return found->second;
    }
    // Definitions created without a name were named by the factory after
    // they were listed.
    const auto& list = m_Contents.definitions;
    const auto match = FindDefByNameHash(list.begin(), list.end(), key);
    return match != list.end() ? *match : nullptr;
}

// Asks only the index, so a definition named after it was listed is not found here, though
// FindByName would find it.
CDataDefObject* CDataDefTypeList::TakeFound(const char* name)
{
    const auto found = m_Contents.byNameHash.find(HashDefName(name));
    if (found == m_Contents.byNameHash.end()) {
        return nullptr;
    }
    CDataDefObject* definition = found->second;
    // For these kinds a repeated name starts again from a cleared definition; the other finding
    // kinds return it with its contents as they are.
    if (m_Row.kind == DATADEF_KIND_CLEAR_FOUND || m_Row.kind == DATADEF_KIND_EMPTY_LISTS_FOUND) {
        ClearDefinition(definition);
    }
    definition->AddRef();
    return definition;
}

CDataDefObject* CDataDefTypeList::CreateNamed(const char* name) const
{
    CDataDefObject* definition = m_Create != nullptr ? m_Create() : nullptr;
    if (definition == nullptr) {
        EchoDebugMessage("ERROR: CDataDefTypeList: could not create a definition of tag '%s'", m_Row.tag);
        return nullptr;
    }
    if (name != nullptr && name[0] != '\0') {
        // Named before listing, because Append indexes only a definition that already has a name.
        definition->SetInternalName(name, 0);
    }
    return definition;
}

// Takes over a reference the caller has already added. If two listed definitions share a name
// hash, both stay in the list but the index keeps the first.
void CDataDefTypeList::Append(CDataDefObject* definition)
{
    m_Contents.definitions.push_back(definition);
    if (definition->HasInternalName()) {
        m_Contents.byNameHash.emplace(definition->GetNameHash(), definition);
    }
}

void CDataDefTypeList::ClearDefinition(CDataDefObject* definition) const
{
    // This kind never reaches ClearData, even in the clear pass; without a clearLists function
    // nothing is cleared.
    if (m_Row.kind == DATADEF_KIND_EMPTY_LISTS_FOUND) {
        if (m_ClearLists != nullptr) {
            m_ClearLists(definition);
        }
        return;
    }
    definition->ClearData();
}

void CDataDefTypeList::DestroyContents(SContents& contents)
{
    for (CDataDefObject* definition : contents.definitions) {
        ReleaseOwnedDataDef(definition);
    }
    for (CDataDefObject* definition : contents.retired) {
        ReleaseOwnedDataDef(definition);
    }
    // Leaves no released pointers behind, so destroying the same contents again, as the destructor
    // does after DestroyPass, finds nothing to release.
    contents = SContents();
}
