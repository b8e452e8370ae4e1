#pragma once

#include <cstdint>
#include <vector>

class CSceneNode;

// One piece of a city's wall ring: the quarter tile it stands on, the
// footprint quarter it faces, its piece type and the scene nodes drawn for
// it.
//
// Piece types: 0-3 straights (footprint to the south, north, east, west),
// 4-7 inner corners, 8-11 outer corners (footprint to the south-west,
// south-east, north-west, north-east), 12-19 the gate's two cells in each
// straight direction, 20 a filler.
//
// Ownership: the city holds one reference on each node (through the scene
// sink) until it clears its wall graphics; a copy of a segment only borrows
// them.
struct SCityWallSegment
{
    int32_t tileX = 0;
    int32_t tileY = 0;
    int32_t facingTileX = 0;
    int32_t facingTileY = 0;
    int32_t subTileBit = 0;   // 8, 4, 1 or 2: the quarter of tileX, tileY
    int32_t pieceType = 0;
    CSceneNode* wallIcon = nullptr;        // the strategic view's icon
    CSceneNode* selectionIcon = nullptr;   // the flat selection decal
    CSceneNode* fireWallIcon = nullptr;    // the wall of fire's icon
    CSceneNode* wallModel = nullptr;
    CSceneNode* fireWallModel = nullptr;
    std::vector<CSceneNode*> effects;      // the effects the pieces' designs carry
};
