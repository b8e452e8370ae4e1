#pragma once

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefOwnership.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CDataDefObject;

// The child definitions a definition owns, kept in a vector with one
// reference each: made through the registry by tag when their classes
// belong to other subsystems, dropped through ReleaseOwnedDataDef, and
// carried in the owner's binary form as an int32 count followed by each
// child's own form.

// The smallest binary form of any definition: four empty texts, three int32.
constexpr size_t MIN_DEF_CHILD_RECORD_BYTES = 4 * 4 + 3 * 4;

// Empties the vector, then drops the reference each entry held.
template <class T>
void ReleaseDefChildren(std::vector<T*>& children)
{
    std::vector<T*> held;
    held.swap(children);
    for (T* child : held) {
        ReleaseOwnedDataDef(child);
    }
}

// Checks a child that was just read: its form was whole and it carries the
// expected type id. false after setting the archive's error (logged); the
// caller then drops the child.
bool AcceptReadDefChild(CSaveArchive* archive, CDataDefObject* child, int loaded, int32_t typeID);

// Appends the children of a count-prefixed block, each made by make() (a
// new object with one reference, which the vector takes) and read with its
// own Load. false, with the
// archive's error set, at a hostile count or at the first child that is
// short or of another type; the children read before it stay appended.
template <class T, class Make>
bool AppendDefChildren(CSaveArchive* archive, int32_t typeID, std::vector<T*>& children, Make make)
{
    const uint32_t count = archive->ReadCount(MIN_DEF_CHILD_RECORD_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        T* child = make();
        if (child == nullptr) {
            archive->SetError("a child definition could not be made");
            return false;
        }
        const int loaded = child->Load(archive);
        if (!AcceptReadDefChild(archive, child, loaded, typeID)) {
            ReleaseOwnedDataDef(child);
            return false;
        }
        children.push_back(child);
    }
    return !archive->HasError();
}

// Appends the children of a count-prefixed block made by tag through the
// registry (CreateUnlistedDataDef). Fails like AppendDefChildren.
bool AppendTaggedDefChildren(CSaveArchive* archive, const char* tag, std::vector<CDataDefObject*>& children);

// The count, then each child's form. 0 when a child could not be written.
template <class T>
int WriteDefChildren(CSaveArchive* archive, const std::vector<T*>& children)
{
    archive->WriteInt32(int32_t(children.size()));
    for (T* child : children) {
        if (child->Save(archive) == 0) {
            return 0;
        }
    }
    return 1;
}
