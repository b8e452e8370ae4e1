#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IScene;
class ISceneNodeBatch;
struct SClothMapIcon;

// The flat painted icons of the cloth (parchment) map, one per texture and
// tile, and the tile-yield billboards, one per tile: icons are recorded by
// the set and remove calls and reach their instanced batches only through
// the rebuild calls, so that a caller can change many icons and pay for
// one refill. Each texture has a set with one batch: a quad batch for whole
// pictures, a forest-icon batch (ForestIconBatch.h) for pictures cut from a
// 4 x 4 atlas, a billboard batch for the tile yields. A refilled batch is
// persistent: it draws the same icons every frame until the next refill.
//
// Active between InitializeClothMapIcons and ShutdownClothMapIcons, for the
// one scene given there; every call that needs the module active fails
// with E_FAIL, changing nothing, while it is not or while the tactical
// battle screen is shown. Results are HRESULT-style: 0, E_FAIL, E_INVALIDARG.
//
// Threads: the game thread sets, removes and asks for rebuilds; the device
// restore task rebuilds on the graphics thread. The module's tables are
// guarded by one re-entrant lock, held while the batches are made and
// filled (no batch call comes back into the module). A batch is filled on
// the graphics thread only: a rebuild asked on another thread while a
// graphics thread runs queues a draw task that refills the set there from
// its icons as they then stand.

constexpr int32_t ICON_BATCH_QUAD = 0;
constexpr int32_t ICON_BATCH_FOREST = 1;
constexpr int32_t ICON_BATCH_BILLBOARD = 2;
// The cloth map lies at this world height.
constexpr float CLOTH_MAP_ICON_HEIGHT = 30.0f;
// The tile-yield billboards' batch id and sort key, and their effect.
constexpr uint32_t TILE_YIELD_BATCH_ID = 19;
constexpr uint32_t TILE_YIELD_SORT_KEY = 1;
constexpr const char* TILE_YIELD_EFFECT = "billboard_batch.fxo";

struct SClothMapIconRecord
{
    int32_t column = 0;
    int32_t row = 0;
    float width = 0.0f;    // world units
    float height = 0.0f;
    int32_t atlasColumn = 0;   // -1: the whole texture
    int32_t atlasRow = 0;
    float offsetX = 0.0f;      // from the tile centre, world units
    float offsetZ = 0.0f;
    float groundHeight = 0.0f; // tile yields off the cloth map; 0 for cloth-map icons
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A copy of one set as it stands, for the tools and tests.
struct SClothMapIconSetState
{
    int32_t kind = ICON_BATCH_QUAD;
    int32_t dirty = 0;
    ISceneNodeBatch* batch = nullptr;   // borrowed: the set holds it; null when none could be made
    std::vector<SClothMapIconRecord> icons;   // in tile-key order, row by row
};

int32_t InitializeClothMapIcons(IScene* scene, const char* quadEffectName, const char* forestIconEffectName,
                                int32_t mapWidth, int32_t mapHeight);
int32_t ShutdownClothMapIcons();

// colour is four floats (RGBA), null for opaque white. A texture without a
// set gets one first: a forest-icon set when both atlas values differ from
// -1, else a quad set, drawn at drawOrder; later icons of the texture use
// the set's kind whatever their cell. A set that cannot be made gives its
// failure.
int32_t SetClothMapIcon(const char* textureName, int32_t column, int32_t row, float width, float height,
                        const float* colour, int32_t atlasColumn, int32_t atlasRow, float offsetX, float offsetZ,
                        uint32_t drawOrder);
// The map objects' icons (forests, huts, mountains, hoards, rivers) all
// draw at this order.
constexpr uint32_t CLOTH_MAP_OBJECT_DRAW_ORDER = 17;
// The scene sink's icon: its colour packed red in the top byte down to
// alpha in the lowest, its frame the atlas cell, its y offset along world z.
int32_t SetClothMapIcon(const SClothMapIcon& icon, uint32_t drawOrder);
// E_FAIL for a texture without a set; a tile without an icon still marks
// the set dirty.
int32_t RemoveClothMapIcon(const char* textureName, int32_t column, int32_t row);
// Every icon of the texture goes (its set stays, marked dirty, until the
// next rebuild empties its batch). E_FAIL for a texture without a set.
int32_t ClearClothMapIconTexture(const char* textureName);
// At most one tile-yield icon a tile: the icons of other textures there go.
// An icon of the texture already there stays as it was. The size is
// width x (width / aspect), or 40 x 20 scaled by the aspect for size 0; a
// texture of height 0 has no aspect and gives no icon (the others at the
// tile still go).
int32_t SetTileYieldIcon(const char* textureName, int32_t column, int32_t row, float textureWidth,
                         float textureHeight, const float* colour, float groundHeight, float size);
// The first set, in texture order, holding an icon at the tile loses it;
// E_FAIL when none does. Works while inactive.
int32_t RemoveTileYieldIcon(int32_t column, int32_t row);

// dirtyOnly non-zero: only the sets changed since their last refill.
int32_t RebuildClothMapIconBatches(int32_t dirtyOnly);
int32_t RebuildTileYieldIconBatches(int32_t dirtyOnly);
int32_t RebuildClothMapIconTexture(const char* textureName);

// A value equal to the stored one does nothing (0); otherwise it is stored
// and the tile-yield sets are refilled.
int32_t SetShowTileYieldIcons(int32_t show);
int32_t SetForceTileYieldIcons(int32_t force);
// Non-zero while either switch shows the tile-yield icons.
int32_t AreTileYieldIconsShown();
int32_t SetClothMapShown(int32_t shown);

// The city-site overlay option: while it is on (as it is at start) the
// sector mapper keeps a tile-yield marker on the explored tiles where the
// local player may found a city (OrvaneSectorMapperYields.cpp); while it is
// off the markers are left as they stand. Whether they draw is the show
// and force switches' concern: the force switch shows the markers while
// the "ShowTileYields" option hides them, so the markers must not follow
// that option. Kept across InitializeClothMapIcons.
void SetCitySiteOverlayOption(int32_t on);
int32_t GetCitySiteOverlayOption();

int32_t CreateClothMapIconSet(const char* textureName, int32_t forestKind, uint32_t drawOrder);
int32_t CreateTileYieldIconSet(const char* textureName);
// Sets without icons are released with their batches. Works while inactive.
void PruneClothMapIconSets();
// Every set of both collections released. Works while inactive.
void ClearClothMapIcons();

// What the tools and tests read. tileYield chooses the collection; 1 when a
// set for the texture exists (out filled), else 0.
int32_t GetClothMapIconSetState(const char* textureName, int32_t tileYield, SClothMapIconSetState& out);
uint32_t GetClothMapIconSetCount(int32_t tileYield);
// The collection's texture names in walk order.
std::vector<std::string> GetClothMapIconSetNames(int32_t tileYield);
