#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationNode;
class CScene;
class CTileDesignGraphicInstance;

// gamedraw's map: a scene as a world map view would hand its draw node,
// made of issue 60's nodes and the animated models, each answering the
// interface id of the graphic it stands for (terrain, water, cliffs,
// other items), so the game's draw-manager nodes file them as they file
// the map's own graphics, and the sample tile designs placed with their
// pedestrians. Three rows of five tiles, 100 units each. The designs come
// from the loaded definitions (StartGameDrawWorld).
struct SGameDrawScene
{
    std::unique_ptr<CScene> scene;
    std::vector<SmartPtr<CAnimationNode>> models;   // the tiles and props
    std::vector<SmartPtr<CTileDesignGraphicInstance>> designs;   // with their pedestrians
    uint32_t tagged[4] = {0, 0, 0, 0};              // terrain, water, cliffs, other items
};

// The tiles across and down, and a tile's edge in world units.
constexpr int32_t GAME_DRAW_TILES_ACROSS = 5;
constexpr int32_t GAME_DRAW_TILES_DOWN = 3;
constexpr float GAME_DRAW_TILE_SIZE = 100.0f;

// The map's scene with its camera looking down on it as the world map view
// does, for a back buffer of width x height. False, with an "ERROR: " line,
// when the scene cannot be made.
bool BuildGameDrawScene(int32_t width, int32_t height, SGameDrawScene& built);

// The centre of tile (x, y) in world units (y: the row, along +z).
void GetGameDrawTileCentre(int32_t x, int32_t y, float& worldX, float& worldZ);

void ReleaseGameDrawScene(SGameDrawScene& built);
