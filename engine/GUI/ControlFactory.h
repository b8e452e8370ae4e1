#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class MWin;
class MemManager;
struct SLayoutRecord;

// Makes a user type's control under the parent with the given id; null when
// it cannot.
using EFUserCreateFn = MWin* (*)(MWin* parent, MemManager* pool, uint16_t id);

// A control class the game registers by its layout tag name ("MainMapViewWindow",
// "ColorPalette", ...) for layout records whose type the library does not
// know. Its type id is 48 plus the number of types registered before it.
struct EFUserType
{
    int32_t typeId = 0;
    std::string name;
    EFUserCreateFn create = nullptr;

    // Null, logged, without a create function.
    MWin* Create(MWin* owner, MemManager* pool, uint16_t id) const;
};

// Threads: the registry is filled on the main thread at start-up and read
// while screens are built, on the main thread.

// E_FAIL for a null or empty name or one already registered (the first
// registration stays); else S_OK.
HRESULT RegisterEFUserType(const char* name, EFUserCreateFn create);
// Borrowed until ClearEFUserTypes; null for a null, empty or unknown name
// (names compare exactly).
const EFUserType* FindEFUserType(const char* name);
void ClearEFUserTypes();

// The control of one layout record, made under owner: the class picked by
// the record's control type, named, typed, placed and sized after the
// record. Records that configure their owner instead (list entries, slider
// thumbs, fonts) and failures give null. nested: the record's coordinates
// are the top window's unless the record says they are relative, and are
// turned into the owner's. The record is only read: the cached layout is
// shared by every window made from it. Main thread.
MWin* CreateControlFromLayout(MWin* owner, MemManager* pool, const SLayoutRecord& record, int nested);

// True when the name resolves through the layout file index (else it is
// taken as it is) and the resource cache holds every texture of that pack.
bool IsTextureResourceLoaded(const char* name);
