/*
 * Pairs one AddRef at construction with one Release at destruction, skipping both for a null
 * trigger, so counts stay balanced.
 */
#include "game/Editors/MapEditor/MapEditorNewResultMessageData.h"

#include "game/Triggers/GameTrigger.h"

CMapEditorNewResultMessageData::CMapEditorNewResultMessageData(CGameTrigger* trigger) : m_Trigger(trigger)
{
    if (m_Trigger != nullptr) {
        m_Trigger->AddRef();
    }
}

CMapEditorNewResultMessageData::~CMapEditorNewResultMessageData()
{
    if (m_Trigger != nullptr) {
        m_Trigger->Release();
    }
}
