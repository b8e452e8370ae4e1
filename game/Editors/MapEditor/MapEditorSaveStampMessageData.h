#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CMapStamp;

// What opens the save-stamp dialog (popup kind 24): the stamp to show
// (null for none).
//
// Ownership: reference-counted (made with new); holds one reference on its
// stamp until it is destroyed.
//
// Threads: main thread.
class CMapEditorSaveStampMessageData : public CMessageData
{
public:
    explicit CMapEditorSaveStampMessageData(CMapStamp* stamp);
    ~CMapEditorSaveStampMessageData() override;

    // Borrowed; the record holds it.
    CMapStamp* GetStamp() const { return m_Stamp.Get(); }

private:
    SmartPtr<CMapStamp> m_Stamp;
};
