#include "game/World/WorldMapImage.h"

// Cities and improvements.

void CWorldMapImage::CaptureCitiesAndImprovements(CMapSaver&) const {}
