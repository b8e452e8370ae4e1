/*
 * Puts a marker record back to its member defaults, so a reused record keeps nothing from earlier
 * use.
 */
#include "game/Editors/MapEditor/MapEditorMarkers.h"

void InitMarkerRecord(SMapEditorMarkerRecord& record)
{
    record = SMapEditorMarkerRecord();
}
