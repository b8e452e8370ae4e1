#pragma once

#include "engine/GUI/MessageData.h"

class CGameTrigger;

// What opens the new-result dialog (popup kind 27): the trigger the new
// result is added to.
//
// Ownership: reference-counted (made with new); it holds one reference to
// its trigger, released by its destructor.
//
// Threads: main thread.
class CMapEditorNewResultMessageData : public CMessageData
{
public:
    // trigger may be null; a reference is added.
    explicit CMapEditorNewResultMessageData(CGameTrigger* trigger);
    ~CMapEditorNewResultMessageData() override;

    CMapEditorNewResultMessageData(const CMapEditorNewResultMessageData&) = delete;
    CMapEditorNewResultMessageData& operator=(const CMapEditorNewResultMessageData&) = delete;

    // Borrowed: the record keeps it alive.
    CGameTrigger* GetTrigger() const { return m_Trigger; }

private:
    CGameTrigger* m_Trigger = nullptr;   // one reference
};
