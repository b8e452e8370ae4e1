/*
 * Holds the stamp through a SmartPtr, so it lives as long as the record.
 */
#include "game/Editors/MapEditor/MapEditorSaveStampMessageData.h"

#include "game/Map/MapStamp.h"

CMapEditorSaveStampMessageData::CMapEditorSaveStampMessageData(CMapStamp* stamp) : m_Stamp(stamp)
{
}

CMapEditorSaveStampMessageData::~CMapEditorSaveStampMessageData() = default;
