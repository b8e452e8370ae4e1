#include "game/Editors/MapEditor/PlacedObjectRecord.h"

#include "engine/SceneNode.h"
#include "game/Objects/SelectableObject.h"

// Skeleton: filled by its slice.

CPlacedObjectRecord::CPlacedObjectRecord() = default;

CPlacedObjectRecord::~CPlacedObjectRecord()
{
    Release();
}

void CPlacedObjectRecord::Release()
{
}
