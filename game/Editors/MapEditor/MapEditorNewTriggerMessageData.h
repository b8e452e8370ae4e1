#pragma once

#include "engine/GUI/MessageData.h"

// What opens the new-trigger dialog (popup kind 26): nothing of its own,
// the request only needs a record.
//
// Ownership: reference-counted (made with new; the popup queue holds it
// while it waits).
//
// Threads: main thread.
class CMapEditorNewTriggerMessageData : public CMessageData
{
public:
    CMapEditorNewTriggerMessageData() = default;
};
