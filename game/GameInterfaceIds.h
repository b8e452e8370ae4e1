#pragma once

#include <cstdint>

// The interface ids by which the game's draw-manager nodes tell the items
// of a view's scene apart (QueryInterface of the scene node or batch), for
// the graphics that keep no id beside their class. The rest
// stand beside their classes: the character graphic's 15, the tile-design
// instance's 29, the merged tile design's 31, the multi-character group's
// 45, the HUD quad's 54, the background node's 59 and the engine batches'
// 107 and 108.

// Scene batches.
constexpr uint32_t IID_ANIMATED_LEAF_BATCH = 1;
constexpr uint32_t IID_FOREST_ICON_BATCH = 2;
constexpr uint32_t IID_ORVANE_MODEL_BATCH = 3;

// Map graphics.
constexpr uint32_t IID_TERRAIN_GRAPHIC = 5;
constexpr uint32_t IID_WATER_GRAPHIC = 7;
// Border graphics: the base list draws them only in render modes 0 and 1.
constexpr uint32_t IID_BORDER_GRAPHIC = 9;
constexpr uint32_t IID_CLIFF_GRAPHIC = 10;
constexpr uint32_t IID_CHASM_EDGE_GRAPHIC = 11;
constexpr uint32_t IID_ZOC_GRAPHIC = 12;
constexpr uint32_t IID_EDITOR_TILE_GRAPHIC = 18;
constexpr uint32_t IID_TACTICAL_ICON_GRAPHIC = 32;
// Ground cover: answers with an IGroundCoverGraphic.
constexpr uint32_t IID_GROUND_COVER_GRAPHIC = 34;
constexpr uint32_t IID_UNIT_MARKER_GRAPHIC = 35;
// The tactical view's underlay graphics (the battlefield's ground details
// drawn before its terrain), a list of their own in the tactical node.
constexpr uint32_t IID_TACTICAL_UNDERLAY_GRAPHIC = 38;
constexpr uint32_t IID_CLOUD_GRAPHIC = 39;
