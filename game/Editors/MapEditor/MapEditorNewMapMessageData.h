#pragma once

#include "engine/GUI/MessageData.h"

// What opens the new-map dialog (popup kind 25); it carries nothing but
// the request itself.
//
// Ownership: reference-counted (made with new; the popup queue and the
// dialog hold it only while they use it).
//
// Threads: main thread.
class CMapEditorNewMapMessageData : public CMessageData
{
public:
    CMapEditorNewMapMessageData() = default;
};
