#pragma once

#include <cstddef>
#include <cstdint>

// The fixed table of definition tags: every XML element name that can become
// a definition, its type id and how the factory obtains a definition for it.
// The ids are stored in every definition's binary form, so they never change.
// Ids run from 1 to 182; 14 and 15 are unused; 0 means "no type".

// How the factory obtains a definition of a tag.
enum EDataDefKind : uint8_t
{
    // Listed by internal name; a definition found again is cleared (ClearData) and returned.
    DATADEF_KIND_CLEAR_FOUND,
    // Listed by internal name; a definition found again keeps its fields but has
    // the lists it owns released and emptied.
    DATADEF_KIND_EMPTY_LISTS_FOUND,
    // Listed by internal name; a definition found again is returned unchanged, so
    // a second element of that name adds to the first.
    DATADEF_KIND_REUSE_FOUND,
    // Listed; a new definition every time, so two elements of one name give two.
    DATADEF_KIND_ALWAYS_NEW_NAMED,
    // Listed in a map by internal name; a new definition takes the place of an
    // earlier one of its name. Null for an empty name.
    DATADEF_KIND_NAME_MAP,
    // Listed; the type creates without a name, a new definition every time.
    DATADEF_KIND_ALWAYS_NEW,
    // Needs a parent, which creates the definition for (tag, name).
    DATADEF_KIND_NAMED_PARENT_CREATES,
    // Needs a parent: its child of that name, else the definition found or
    // created in the type's list under the parent's name followed by the name.
    DATADEF_KIND_PARENT_CHILD_LISTED,
    // The parent's child of that name, else a new object held by no list.
    DATADEF_KIND_PARENT_CHILD_OR_NEW,
    // Needs a parent: its child of that name, else a new one.
    DATADEF_KIND_PARENT_CHILD,
    // Needs an environment-type parent: the part of that name it holds.
    DATADEF_KIND_PARENT_NAMED_PART,
    // A new object every time, held by no list.
    DATADEF_KIND_UNLISTED_NEW,
    // Never a definition.
    DATADEF_KIND_IGNORED,
    // Created by the parent's CreateChild; null without a parent.
    DATADEF_KIND_CHILD_OF_PARENT,
};

// Flags of a row.
enum : uint32_t
{
    // The type writes a block of its own into the all-definitions stream.
    DATADEF_TYPE_BLOCK = 1u << 0,
    // The type has a clear pass (every definition back to its cleared state).
    DATADEF_CLEAR_PASS = 1u << 1,
    // The type has a destroy pass (every definition deleted, the list emptied).
    DATADEF_DESTROY_PASS = 1u << 2,
    // The list belongs to a manager object (name generator, flavour texts,
    // multiplayer maps, music groups).
    DATADEF_MANAGED = 1u << 3,
    // Only under a parent that has an internal name.
    DATADEF_NEEDS_NAMED_PARENT = 1u << 4,
    // Only under a parent.
    DATADEF_NEEDS_PARENT = 1u << 5,
};

struct SDataDefTypeRow
{
    const char* tag;
    int32_t typeID;
    EDataDefKind kind;
    uint32_t flags;
};

constexpr size_t DATADEF_TAG_COUNT = 182;
// One past the largest type id: the size of tables indexed by type id.
constexpr int32_t DATADEF_TYPE_ID_LIMIT = 185;

// The rows in registry order: ascending byte order of the tag.
const SDataDefTypeRow* GetDataDefTypeRows();

// Exact, case-sensitive look-up; null for an unknown or null tag.
const SDataDefTypeRow* FindDataDefTypeRow(const char* tag);
// Null for an id no tag has.
const SDataDefTypeRow* FindDataDefTypeRowByID(int32_t typeID);

// Whether the factory keeps definitions of this kind in a list of the type.
bool IsListedDataDefKind(EDataDefKind kind);
