#pragma once

#include "game/Defs/IDataDefTypeList.h"

#include <vector>

class COrvaneDefs;

// The type list of "OrvaneDefs": the one global constants record
// (GlobalDefs.h) seen as a list of at most one definition. An element read
// from XML replaces the record with a fresh one; the stream block is the
// record's own binary form. The record has neither clear nor destroy pass:
// it lives until it is replaced or released at shut-down.
//
// A stream must always hold the block: when no record exists, the block of
// a record with every default is written, so that the reader (which always
// reads one) stays in step.
//
// A replacement sets the record aside, so a load makes a fresh one; rolled
// back, the record held before is the global record again. Nothing changes a
// record once it is no longer the global one, so the one set aside comes
// back as it was, end-of-load step included.
//
// Threads: Obtain on the loading threads (the global record serialises its
// creation); the rest on one thread while no loading thread runs.
class COrvaneDefsTypeList : public IDataDefTypeList
{
public:
    COrvaneDefsTypeList() = default;
    ~COrvaneDefsTypeList() override;

    CDataDefObject* Obtain(const char* name) override;
    int SaveAll(CSaveArchive& archive) override;
    int LoadAll(CSaveArchive& archive) override;
    void ClearPass() override {}
    void DestroyPass() override {}
    // The record's OnEndLoadData in the main pass; 1 when there is no record.
    int FinishLoading(EDataDefFinishPass pass) override;
    void BeginReplace() override;
    void CommitReplace() override;
    void RollbackReplace() override;
    size_t GetCount() const override;
    void CollectDefinitions(std::vector<CDataDefObject*>& out) const override;

private:
    COrvaneDefs* m_SetAside = nullptr;      // one reference while a replacement runs
    bool m_Replacing = false;
};
