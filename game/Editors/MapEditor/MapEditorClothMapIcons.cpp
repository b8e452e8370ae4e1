/*
 * Puts mountain icons and one compass on the map editor's cloth map. BuildClothMapIcons walks the
 * world's mountain tiles, measures the block of mountain at each, makes one icon for the block and
 * marks the tiles it covers so that the walk skips them later. An icon is hung under the scene
 * node of its tile's sector and then placed by a world matrix. The compass comes last, on the
 * first stretch of water wide enough for it. The tile marks are state of the world, not of this
 * code, so they are cleared both before and after the walk.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "engine/SectorMapper.h"
#include "game/GameInterfaceIds.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/ITacticalIconGraphic.h"
#include "game/SceneNodes/TacticalIconGraphic.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
constexpr const char* MAP_EDITOR_CLOTH_ICON_EFFECT = "gfx/fx/fxo/tactical_icon_batch.fxo";
constexpr const char* MAP_EDITOR_CLOTH_FOREST_ICON_EFFECT = "gfx/fx/fxo/forest_icon_batch.fxo";
// The %d of the three mountain patterns is filled with a drawing number from 1 to 4, so a picture
// must exist for each of the four at each size.
constexpr const char* MAP_EDITOR_CLOTH_SMALL_MOUNTAIN_ICON = "gfx/TacticalIcons/WorldMap_Mountains_Small_%d.png";
constexpr const char* MAP_EDITOR_CLOTH_MEDIUM_MOUNTAIN_ICON = "gfx/TacticalIcons/WorldMap_Mountains_Med_%d.png";
constexpr const char* MAP_EDITOR_CLOTH_LARGE_MOUNTAIN_ICON = "gfx/TacticalIcons/WorldMap_Mountains_Large_%d.png";
constexpr const char* MAP_EDITOR_CLOTH_COMPASS_ICON = "gfx/tacticalicons/compass01.png";
constexpr const char* MAP_EDITOR_CLOTH_MOUNTAIN_ICON_NAME = "MountainIcon";
constexpr const char* MAP_EDITOR_CLOTH_MOUNTAIN_CAPTION = "M  o  u  n  t  a  i  n";
constexpr int32_t MAP_EDITOR_CLOTH_CATEGORY_WATER = 1;
constexpr int32_t MAP_EDITOR_CLOTH_CATEGORY_MOUNTAIN = 2;
// A mountain icon covers at most 3 x 3 tiles; the compass needs 16 x 16
// tiles of open water.
constexpr int32_t MAP_EDITOR_CLOTH_MOUNTAIN_ICON_SIDE = 3;
// Used twice: as the least width and height of the open water, and as the side of the compass
// picture in tiles.
constexpr int32_t MAP_EDITOR_CLOTH_COMPASS_SIDE = 16;
constexpr int32_t MAP_EDITOR_CLOTH_ICON_LOD_INDEX = 0;
constexpr int32_t MAP_EDITOR_CLOTH_ICON_LABEL_SIZE = 72;
constexpr float MAP_EDITOR_CLOTH_ICON_TEXT_HEIGHT = 1.0f;
// The cloth map lies at this height.
constexpr float MAP_EDITOR_CLOTH_ICON_HEIGHT = 30.0f;
constexpr float MAP_EDITOR_CLOTH_CAPTION_SCALE = 100.0f;
constexpr float MAP_EDITOR_CLOTH_CAPTION_OFFSET_X = -2.0f;
constexpr float MAP_EDITOR_CLOTH_TWO_PI = 6.2831855f;
constexpr float MAP_EDITOR_CLOTH_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The icon's place in the world: a translation, whatever the sector
// node's own matrix is.
void PlaceMapEditorClothIcon(CSceneNode& icon, float x, float z)
{
    // Only the translation elements are written; the others stay as GFXMatrix's constructor leaves
    // them.
    GFXMatrix place;
    place.m[12] = x;
    place.m[13] = MAP_EDITOR_CLOTH_ICON_HEIGHT;
    place.m[14] = z;
    icon.SetWorldMatrix(place.m);
}

// Under the sector node that holds the terrain of the tile's sector, so
// it comes and goes with the map's graphics; true when it got there
// (without the node the icon is left out of the scene).
bool HangMapEditorClothIcon(const CSectorMapper& mapper, CSceneNode& icon, int32_t column, int32_t row, float x,
                            float z)
{
    SmartPtr<CSceneNode> sector;
    // The sector is found from one tile, so an icon several tiles wide hangs whole under the
    // sector of its first tile, even where it reaches into the next.
    sector.Attach(mapper.GetSectorNode(mapper.GetSectorX(column), mapper.GetSectorY(row)));
    if (!sector) {
        return false;
    }
    // Hung first, placed second: the world matrix is set once the icon has its parent, so the
    // place given here is the last one written.
    sector->AddChild(&icon);
    PlaceMapEditorClothIcon(icon, x, z);
    return true;
}

// The caption's turn: towards the first mountain neighbour's column, as a
// range's spawn tile finds it.
void CaptionMapEditorClothMountain(CScene& scene, const CWorld& world, CTacticalIconGraphic& icon,
                                   int32_t column, int32_t row)
{
    void* face = nullptr;
    // An icon without the text interface stays in the scene, just without a caption.
    if (!icon.QueryInterface(IID_TACTICAL_ICON_GRAPHIC, &face) || face == nullptr) {
        return;
    }
    auto* label = static_cast<ITacticalIconGraphic*>(face);
    int32_t neighbourColumn = -1;
    int32_t neighbourRow = -1;
    world.FindAdjacentTileOfCategory(column, row, MAP_EDITOR_CLOTH_CATEGORY_MOUNTAIN, neighbourColumn, neighbourRow,
                                     true);
    label->SetTextScale(MAP_EDITOR_CLOTH_CAPTION_SCALE);
    label->SetLabelText(&scene, MAP_EDITOR_CLOTH_ICON_LABEL_SIZE, MAP_EDITOR_CLOTH_MOUNTAIN_CAPTION, 0, 0);
    label->SetTextPosition(MAP_EDITOR_CLOTH_CAPTION_OFFSET_X, 0.0f, 0.0f);
    // The angle is the column difference itself plus a full turn. A neighbour one column to the
    // right gives 1 + 6.2831855 = 7.2831855, one in the same column 6.2831855.
    label->SetTextRotation(float(neighbourColumn - column) + MAP_EDITOR_CLOTH_TWO_PI, 0.0f, 0.0f);
    // Gives back the reference QueryInterface added; the icon itself is still held by the caller.
    label->Release();
}

// The first water tile whose square of open water reaches the compass's
// side, else the map's corner; false without water.
bool FindMapEditorClothCompassTile(const CWorld& world, int32_t& column, int32_t& row)
{
    const int32_t count = world.GetNumWaterTiles();
    if (count <= 0) {
        return false;
    }
    // The corner is set before the search, so it is what remains when the loop ends without a
    // match.
    column = 0;
    row = 0;
    for (int32_t index = 0; index < count; ++index) {
        const CGridPoint& tile = world.GetWaterTileAt(index);
        int32_t width = 0;
        int32_t height = 0;
        float spawnDistance = 0.0f;
        world.MeasureTerrainBlock(tile.m_X, tile.m_Y, MAP_EDITOR_CLOTH_COMPASS_SIDE,
                                  MAP_EDITOR_CLOTH_CATEGORY_WATER, width, height, spawnDistance, true);
        // Both sides must reach 16: a stretch of 16 x 15 is passed over. The first match in the
        // order of the water list wins, not the largest.
        if (width >= MAP_EDITOR_CLOTH_COMPASS_SIDE && height >= MAP_EDITOR_CLOTH_COMPASS_SIDE) {
            column = tile.m_X;
            row = tile.m_Y;
            break;
        }
    }
    // True for the corner as well, so a map with nothing but narrow water still gets its compass,
    // at tile 0, 0.
    return true;
}
} // namespace

// Makes the icons in one pass and answers 0 on every path, whether or not anything was drawn, so
// the result can't be used to tell the cases apart.
int32_t CMapEditorViewWindow::BuildClothMapIcons()
{
    CScene* scene = GetScene();
    const CSectorMapper* mapper = GetSectorMapper();
    if (scene == nullptr) {
        return 0;
    }
    // Runs as soon as there is a scene, even without a mapper or a world; without a mapper the map
    // size is passed as 0 x 0.
    InitializeClothMapIcons(scene, MAP_EDITOR_CLOTH_ICON_EFFECT, MAP_EDITOR_CLOTH_FOREST_ICON_EFFECT,
                            mapper != nullptr ? mapper->GetMapWidth() : 0,
                            mapper != nullptr ? mapper->GetMapHeight() : 0);
    CWorld* world = GetWorld();
    if (world == nullptr || mapper == nullptr) {
        return 0;
    }
    const float tileWidth = float(mapper->GetTileWidth());
    const float tileDepth = float(mapper->GetTileHeight());

    // The tile marks say which mountain tiles an icon covers already.
    world->ClearTileMarks(nullptr);
    const int32_t mountainCount = world->GetNumMountainTiles(0);
    std::vector<int32_t> captionedRegions;
    for (int32_t index = 0; index < mountainCount; ++index) {
        const CGridPoint& tile = world->GetMountainTileAt(index);
        const int32_t x = tile.m_X;
        const int32_t y = tile.m_Y;
        // Covered by the icon of an earlier tile. Without this test a 3 x 3 block would get up to
        // nine overlapping icons instead of one.
        if (world->IsTileMarked(x, y)) {
            continue;
        }
        int32_t w = 0;
        int32_t h = 0;
        float spawnDistance = 0.0f;
        // The block is measured from this tile on, at most 3 tiles each way; w and h come back in
        // tiles.
        world->MeasureTerrainBlock(x, y, MAP_EDITOR_CLOTH_MOUNTAIN_ICON_SIDE, MAP_EDITOR_CLOTH_CATEGORY_MOUNTAIN,
                                   w, h, spawnDistance, true);
        // A tile listed as a mountain that is one no longer (the map's lists
        // are made once) measures 0: no mountain to draw there.
        if (w <= 0 || h <= 0) {
            continue;
        }
        const float footprintWidth = tileWidth * float(w);
        const float footprintDepth = tileDepth * float(h);
        // The icon is placed by its middle, half a footprint past the tile's world position: with
        // tiles 10 wide and w = 3 the footprint is 30 and the centre lies 15 further on.
        const float centreX = float(mapper->TileXToWorld(x, false)) + footprintWidth * 0.5f;
        const float centreZ = float(mapper->TileYToWorld(y, false)) + footprintDepth * 0.5f;
        // The width alone picks the picture: a block of 1 x 3 takes the small drawing, one of 3 x
        // 1 the large.
        const char* pattern = w == 1   ? MAP_EDITOR_CLOTH_SMALL_MOUNTAIN_ICON
                              : w == 2 ? MAP_EDITOR_CLOTH_MEDIUM_MOUNTAIN_ICON
                                       : MAP_EDITOR_CLOTH_LARGE_MOUNTAIN_ICON;
        // Six remainders over four drawings: 1, 2, 3, 4, 1, 2.
        const int32_t variant = ((platform::CrtRand() % 6) & 3) + 1;
        char texture[128];
        std::snprintf(texture, sizeof(texture), pattern, variant);
        // The picture is larger than the block by a margin on both sides, 10 to 20 plus 10 for
        // each tile of the side. For w = 1 that is 20 to 30 a side, so 40 to 60 in all; for w = 3
        // it is 40 to 50 a side, 80 to 100 in all. Width and depth roll separately, so a square
        // block seldom gets a square icon.
        const float iconWidth = footprintWidth + 2.0f * (RandomFloatInRange(10.0f, 20.0f) + 10.0f * float(w));
        const float iconDepth = footprintDepth + 2.0f * (RandomFloatInRange(10.0f, 20.0f) + 10.0f * float(h));
        SmartPtr<CTacticalIconGraphic> icon;
        icon.Attach(CreateTacticalIconGraphic(scene, texture, MAP_EDITOR_CLOTH_ICON_EFFECT, iconWidth, iconDepth,
                                              MAP_EDITOR_CLOTH_ICON_LOD_INDEX, nullptr,
                                              MAP_EDITOR_CLOTH_ICON_LABEL_SIZE, 0, 0, MAP_EDITOR_CLOTH_WHITE,
                                              MAP_EDITOR_CLOTH_ICON_TEXT_HEIGHT));
        // A failed icon doesn't end the walk: its region is still entered below and its tiles are
        // still marked, so the tiles beside it don't try again for the same block.
        if (icon) {
            icon->SetName(MAP_EDITOR_CLOTH_MOUNTAIN_ICON_NAME);
            HangMapEditorClothIcon(*mapper, *icon, x, y, centreX, centreZ);
        }
        // One caption a region, on its spawn tile when that is the first of
        // its tiles met; either way the region is decided.
        const int32_t region = world->GetTileGeographicalID(x, y);
        if (std::find(captionedRegions.begin(), captionedRegions.end(), region) == captionedRegions.end()) {
            if (icon && world->GetTileDistanceFromSpawnPoint(x, y) == 0.0f) {
                CaptionMapEditorClothMountain(*scene, *world, *icon, x, y);
            }
            captionedRegions.push_back(region);
        }
        // The same block that was measured: from x = 5, y = 7 with w = 2 and h = 3 this marks
        // columns 5 and 6, rows 7 to 9.
        for (int32_t i = 0; i < w; ++i) {
            for (int32_t j = 0; j < h; ++j) {
                world->MarkTile(x + i, y + j);
            }
        }
    }
    // Leaves no marks behind for the next user of the world's tile marks.
    world->ClearTileMarks(nullptr);

    int32_t compassColumn = 0;
    int32_t compassRow = 0;
    // Without water the mountains stand and only the compass is left out.
    if (!FindMapEditorClothCompassTile(*world, compassColumn, compassRow)) {
        return 0;
    }
    // The compass has no margin: it fills exactly 16 x 16 tiles, so its centre lies 8 tiles from
    // the chosen tile each way.
    const float compassWidth = tileWidth * float(MAP_EDITOR_CLOTH_COMPASS_SIDE);
    const float compassDepth = tileDepth * float(MAP_EDITOR_CLOTH_COMPASS_SIDE);
    SmartPtr<CTacticalIconGraphic> compass;
    compass.Attach(CreateTacticalIconGraphic(scene, MAP_EDITOR_CLOTH_COMPASS_ICON, MAP_EDITOR_CLOTH_ICON_EFFECT,
                                             compassWidth, compassDepth, MAP_EDITOR_CLOTH_ICON_LOD_INDEX, nullptr,
                                             MAP_EDITOR_CLOTH_ICON_LABEL_SIZE, 0, 0, MAP_EDITOR_CLOTH_WHITE,
                                             MAP_EDITOR_CLOTH_ICON_TEXT_HEIGHT));
    if (compass) {
        HangMapEditorClothIcon(*mapper, *compass, compassColumn, compassRow,
                               float(mapper->TileXToWorld(compassColumn, false)) + compassWidth * 0.5f,
                               float(mapper->TileYToWorld(compassRow, false)) + compassDepth * 0.5f);
    }
    return 0;
}
