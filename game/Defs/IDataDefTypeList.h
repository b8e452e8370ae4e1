#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CDataDefObject;
class CSaveArchive;

// The end-of-load steps a type can be asked for; most types know only the
// main one.
enum EDataDefFinishPass
{
    DATADEF_FINISH_MAIN,
    DATADEF_FINISH_SECOND,
    DATADEF_FINISH_THIRD,
    // The technology bonuses that a definition's prerequisites grant.
    DATADEF_FINISH_TECH_BONUS,
    // A further pass after the technology bonuses.
    DATADEF_FINISH_FURTHER,
};

// The whole-list operations of one top-level definition type: the list that
// keeps its definitions, the factory's way into it, its block of the
// all-definitions stream and its passes. The registry owns one per listed tag.
//
// Replacing the contents is a transaction: BeginReplace sets the current
// definitions aside and leaves the list empty for a load; CommitReplace then
// destroys those set aside, RollbackReplace destroys what the load made and
// puts them back. The list is thus never half-loaded once a load has ended.
//
// Threads: Obtain may run on several loading threads at once and guards the
// list itself; every other operation runs on one thread while no loading
// thread runs. A list never calls the factory while it holds its lock.
class IDataDefTypeList
{
public:
    virtual ~IDataDefTypeList() = default;

    // The factory's step for the type: find or create the definition of that
    // internal name (null or empty allowed) by the type's rule. One reference
    // for the caller, or null.
    virtual CDataDefObject* Obtain(const char* name) = 0;
    // The factory's step for a type whose elements are listed under their
    // parent (tile design objects, paths, waypoints): the element of that
    // name under the parent, found or made, with one reference; null for a
    // parent the type does not take. The type's own list decides the
    // listed name; the generic lists stage nothing.
    virtual CDataDefObject* ObtainChild(CDataDefObject* /*parent*/, const char* /*name*/) { return nullptr; }

    // The type's block of the all-definitions stream. 1 when written.
    virtual int SaveAll(CSaveArchive& archive) = 0;
    // Reads the block written by SaveAll and adds what it holds. 1 when the
    // whole block was read; 0 after an "ERROR: " line, and what was read so
    // far stays in the list for the caller's RollbackReplace.
    virtual int LoadAll(CSaveArchive& archive) = 0;

    // Every definition back to its cleared state.
    virtual void ClearPass() = 0;
    // Deletes every definition and empties the list.
    virtual void DestroyPass() = 0;
    // One end-of-load step. 1 when every definition reported success.
    virtual int FinishLoading(EDataDefFinishPass pass) = 0;

    virtual void BeginReplace() = 0;
    virtual void CommitReplace() = 0;
    virtual void RollbackReplace() = 0;

    virtual size_t GetCount() const = 0;
    // Appends the listed definitions in list order, borrowed: valid until the
    // list next changes.
    virtual void CollectDefinitions(std::vector<CDataDefObject*>& out) const = 0;
};
