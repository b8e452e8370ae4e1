#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>

// What opens the trigger details (popup kind 29): the trigger's id and
// kind, -1 each when unknown (a kind of -1 lets every kind be searched).
//
// Ownership: reference-counted (made with new; the popup queue and the
// window hold it only while they use it).
//
// Threads: main thread.
class CMapEditorTriggerDetailsMessageData : public CMessageData
{
public:
    CMapEditorTriggerDetailsMessageData(int32_t triggerId, int32_t triggerKind)
        : m_TriggerId(triggerId), m_TriggerKind(triggerKind)
    {
    }

    int32_t GetTriggerId() const { return m_TriggerId; }
    int32_t GetTriggerKind() const { return m_TriggerKind; }

private:
    int32_t m_TriggerId = -1;
    int32_t m_TriggerKind = -1;
};
