#pragma once

#include "game/Terrain/TerrainElementMesh.h"

#include <cstdint>

class CAnimationHKBFileData;

// Copies the sections of a piece model loaded by the animation core (with
// its kit data kept) whose material ID is elementId (-1: every section with
// a material; 16 "CLIFFTOP", 17 "CLIFFSIDE") into the record, which is
// emptied first: position, normal and first texture coordinate of every
// vertex, the indices raised by the vertices held before the section, the
// triangle count, the bounds and the diffuse texture of the last section
// copied. A section is left out whole, with a "WARNING: " line, when it has
// no kit data or position, names a vertex outside its buffer, or would take
// the record past TERRAIN_ELEMENT_MAX_VERTICES. Positions are the file's
// own: node transforms are not applied. 1 when a section was copied; 0 for
// a null file or record or when none was.
int ExtractTerrainElementMeshData(CAnimationHKBFileData* file, TerrainElementMeshData* data, int32_t elementId);
