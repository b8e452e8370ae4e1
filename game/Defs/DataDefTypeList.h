#pragma once

#include "engine/Core/RecursiveLock.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/IDataDefTypeList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CDataDefObject;

using DataDefCreateFn = CDataDefObject* (*)();
using DataDefClearListsFn = void (*)(CDataDefObject* definition);

// The list of one top-level definition type, with the find-or-create rule of
// its kind (DataDefTypeTable.h). It makes its definitions through a creator,
// a generic definition until the type's own class is registered, and holds
// one reference on each. A definition that a newer one of its name replaces
// in a name-keyed list leaves the look-ups and the stream but is kept until
// the destroy pass, because a loading walk may still hold it.
//
// Binary block: an int32 count, then each definition's own form in list
// order; reading makes each definition with the creator and checks that it
// carries this list's tag and type id.
//
// Threads: Obtain from several loading threads, which make a new definition
// outside m_Lock and list it under it; the rest on one thread while no
// loading thread runs (IDataDefTypeList).
class CDataDefTypeList : public IDataDefTypeList
{
public:
    // The row is borrowed from the fixed table. clearLists may be null for
    // kinds other than DATADEF_KIND_EMPTY_LISTS_FOUND.
    CDataDefTypeList(const SDataDefTypeRow& row, DataDefCreateFn create, DataDefClearListsFn clearLists);
    // Deletes every definition still held.
    ~CDataDefTypeList() override;

    CDataDefTypeList(const CDataDefTypeList&) = delete;
    CDataDefTypeList& operator=(const CDataDefTypeList&) = delete;

    CDataDefObject* Obtain(const char* name) override;
    int SaveAll(CSaveArchive& archive) override;
    int LoadAll(CSaveArchive& archive) override;
    void ClearPass() override;
    void DestroyPass() override;
    // Calls OnEndLoadData on every definition in the main pass; the other
    // passes belong to the types' own classes.
    int FinishLoading(EDataDefFinishPass pass) override;
    void BeginReplace() override;
    void CommitReplace() override;
    void RollbackReplace() override;
    size_t GetCount() const override;
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override;

    // The listed definition of that internal name (name hash), or null;
    // borrowed.
    CDataDefObject* FindByName(const char* name) const;

    const SDataDefTypeRow& GetRow() const { return m_Row; }

private:
    struct SContents
    {
        std::vector<CDataDefObject*> definitions;     // list order, one reference each
        std::vector<CDataDefObject*> retired;         // replaced by name, one reference each
        std::unordered_map<int32_t, CDataDefObject*> byNameHash;   // the definition a name finds
    };

    // The listed definition of that name, cleared as the kind asks, with a
    // reference for the caller; or null. Under m_Lock.
    CDataDefObject* TakeFound(const char* name);
    // A new definition of that name (none for an empty name), not listed and
    // without a reference; or null, logged.
    CDataDefObject* CreateNamed(const char* name) const;
    void Append(CDataDefObject* definition);
    void ClearDefinition(CDataDefObject* definition) const;
    static void DestroyContents(SContents& contents);

    const SDataDefTypeRow& m_Row;
    DataDefCreateFn m_Create;
    DataDefClearListsFn m_ClearLists;
    mutable CRecursiveLock m_Lock;
    SContents m_Contents;
    SContents m_SetAside;   // the contents a replacement set aside
    bool m_Replacing = false;
};
