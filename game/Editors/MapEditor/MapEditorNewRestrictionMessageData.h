#pragma once

#include "engine/GUI/MessageData.h"

// What opens the new-restriction dialog (popup kind 28): nothing of its
// own, the request only needs a record.
//
// Ownership: reference-counted (made with new; the popup queue holds it
// while it waits).
//
// Threads: main thread.
class CMapEditorNewRestrictionMessageData : public CMessageData
{
public:
    CMapEditorNewRestrictionMessageData() = default;
};
