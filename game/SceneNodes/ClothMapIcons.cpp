/*
 * Holds map icons as plain records, one per tile in a set for each texture, and turns each set
 * into an engine batch that draws it. Changing an icon alters its record and marks the set dirty;
 * a later rebuild call empties the batch and fills it again from the records. The refill runs at
 * once or as a task on the graphics thread, which finds the set again by name. Cloth map icons and
 * tile yields live in two separate collections that share one lock, one module state and the same
 * refill path. Initialization must come first, because creating, setting and rebuilding fail while
 * the module is inactive, and also while the tactical screen is up.
 */
#include "game/SceneNodes/ClothMapIcons.h"

#include "engine/Batching/IBillboardBatch.h"
#include "engine/Batching/IPersistentSceneNodeBatch.h"
#include "engine/Batching/IQuadBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/ISceneSink.h"
#include "game/GameInterfaceIds.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/ForestIconBatch.h"
#include "game/SceneNodes/SceneNodeUtil.h"
#include "game/Shell/IGamePresentation.h"

#include <map>
#include <mutex>
#include <new>
#include <string>

namespace
{
// The struct has no destructor, so dropping a set does not give back its batch reference. Whoever
// erases a set has to call ReleaseClothMapIconSet first. It also means that a set can be moved
// into a map without the emptied local releasing the batch.
struct SClothMapIconSet
{
    std::string textureName;
    ISceneNodeBatch* batch = nullptr;   // one reference
    int32_t kind = ICON_BATCH_QUAD;
    // Set when the records differ from what was last handed over for a refill. The rebuild callers
    // clear it as soon as the refill is done or queued, so it can be 0 while refillQueued is still
    // true.
    int32_t dirty = 0;
    // A refill task for the set waits for the graphics thread.
    bool refillQueued = false;
    // Ordered by key, so a refill adds the icons row by row, and by column within a row.
    std::map<int32_t, SClothMapIconRecord> icons;   // by tile key
};

// std::less<std::string> compares byte by byte: the walks visit the sets in
// that order.
using ClothMapIconSets = std::map<std::string, SClothMapIconSet>;

struct SClothMapIconModule
{
    // Re-entrant: a set call creates the set and goes on under the same
    // hold, and without a graphics thread a queued refill runs at once.
    std::recursive_mutex lock;
    bool active = false;
    IScene* scene = nullptr;   // borrowed
    // Part of every tile key, so it may change only together with a clearing of the sets, as
    // InitializeClothMapIcons does.
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    std::string quadEffectName;
    std::string forestIconEffectName;
    ClothMapIconSets clothMapSets;
    ClothMapIconSets tileYieldSets;
    // Tile yields are drawn if either this or forceTileYields is nonzero.
    int32_t showTileYields = 0;
    int32_t forceTileYields = 0;
    // Decides the height at which tile-yield billboards stand: the cloth map's height when
    // nonzero, otherwise the ground height kept in each record.
    int32_t clothMapShown = 0;
    int32_t citySiteOverlay = 1;
};

SClothMapIconModule& ClothMapIconModule()
{
    // Built on the first call, which C++ makes thread-safe, so the lock exists before anyone can
    // take it.
    static SClothMapIconModule module;
    return module;
}

using ClothMapIconHold = std::lock_guard<std::recursive_mutex>;

const float CLOTH_MAP_ICON_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// A tile-yield icon of size 0 is this tall.
constexpr float TILE_YIELD_DEFAULT_HEIGHT = 20.0f;
constexpr float CLOTH_MAP_DEFAULT_TILE_SIZE = 100.0f;

// The gate for calls that create, set or rebuild. The refill itself tests module.active alone, so
// a task queued before the tactical screen came up still does its work.
bool IsClothMapIconModuleActive(const SClothMapIconModule& module)
{
    return module.active && !GetGamePresentation().IsTacticalScreenShown();
}

int32_t ClothMapTileKey(const SClothMapIconModule& module, int32_t column, int32_t row)
{
    // With a map 80 tiles wide, column 5 of row 2 gives 5 + 2 * 80 = 165. Keys are unique only for
    // columns from 0 to mapWidth - 1: column 80 of row 0 would share key 80 with column 0 of row
    // 1.
    return column + row * module.mapWidth;
}

void ReleaseClothMapIconSet(SClothMapIconSet& set)
{
    if (set.batch != nullptr) {
        set.batch->Release();
        // Nulling the pointer makes a second release of the same set do nothing.
        set.batch = nullptr;
    }
}

void ReleaseClothMapIconSets(ClothMapIconSets& sets)
{
    // The batches are released before clear(), which would otherwise drop the pointers with their
    // references still held.
    for (auto& entry : sets) {
        ReleaseClothMapIconSet(entry.second);
    }
    sets.clear();
}

// The world's tile size, read as the sector mapper's unsigned values.
void GetClothMapTileSize(float& width, float& height)
{
    // These defaults stand when there is no sector mapper, so icons can still be placed without a
    // world.
    width = CLOTH_MAP_DEFAULT_TILE_SIZE;
    height = CLOTH_MAP_DEFAULT_TILE_SIZE;
    if (const COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        width = float(uint32_t(mapper->GetTileWidth()));
        height = float(uint32_t(mapper->GetTileHeight()));
    }
}

// The unit quad lies flat: a quarter turn about x takes its y onto world z.
// Made once for the program's life.
const float* ClothMapIconRotation()
{
    // Row 0 leaves x alone and row 1 sends y to z. Vectors multiply from the left, so the
    // translation sits in elements 12 to 14.
    static const float rotation[16] = {
        1.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        0.0f, -1.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f,
    };
    return rotation;
}

// scaling (width, height, 1) x the rotation, translated to the icon's place
// on the cloth map.
void MakeClothMapIconMatrix(float out[16], const SClothMapIconRecord& icon, float tileWidth, float tileHeight)
{
    const float* rotation = ClothMapIconRotation();
    const float scale[3] = {icon.width, icon.height, 1.0f};
    // Each row of the rotation is scaled as a whole: the width stretches the quad along world x
    // and the height along world z.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            out[row * 4 + column] = scale[row] * rotation[row * 4 + column];
        }
    }
    // Half a tile is added to reach the tile's centre. With tiles 100 wide, column 3 and an offset
    // of 10, x is 3.5 * 100 + 10 = 360.
    out[12] = (float(icon.column) + 0.5f) * tileWidth + icon.offsetX;
    out[13] = CLOTH_MAP_ICON_HEIGHT;
    out[14] = (float(icon.row) + 0.5f) * tileHeight + icon.offsetZ;
    out[15] = 1.0f;
}

// The batch emptied and filled again from the set's icons, then made
// persistent. Graphics thread (or the one drawing thread), under the lock.
void RefillClothMapIconSet(SClothMapIconModule& module, SClothMapIconSet& set)
{
    if (!module.active || set.batch == nullptr) {
        return;
    }
    ISceneNodeBatch* batch = set.batch;
    SmartPtr<IPersistentSceneNodeBatch> persistent;
    void* out = nullptr;
    // QueryInterface is tested as a plain truth value here, not as an HRESULT. A batch without
    // this interface is refilled all the same and skips both persistence steps.
    if (batch->QueryInterface(IID_PERSISTENT_SCENE_NODE_BATCH, &out) && out != nullptr) {
        persistent.Attach(static_cast<IPersistentSceneNodeBatch*>(out));
        // Persistence is switched off before the contents change and on again after UpdateBuffers,
        // so that it covers the finished buffers.
        persistent->SetPersistent(0);
    }
    // The engine's frame: EndFrame reopens, ClearInstances empties,
    // UpdateBuffers closes and writes the buffers.
    batch->EndFrame();
    batch->ClearInstances();
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    GetClothMapTileSize(tileWidth, tileHeight);
    float matrix[16];
    // Reset because it still holds the pointer from the persistence query, which would pass the
    // null tests below.
    out = nullptr;
    // The kind fixed at creation selects the interface through which the icons are added. If the
    // batch does not offer it, nothing is added and the batch ends up empty.
    if (set.kind == ICON_BATCH_QUAD) {
        if (batch->QueryInterface(IID_QUAD_BATCH, &out) && out != nullptr) {
            SmartPtr<IQuadBatch> quads;
            quads.Attach(static_cast<IQuadBatch*>(out));
            for (const auto& entry : set.icons) {
                MakeClothMapIconMatrix(matrix, entry.second, tileWidth, tileHeight);
                quads->AddQuad(matrix, entry.second.colour, 0.0f);
            }
        }
    } else if (set.kind == ICON_BATCH_FOREST) {
        if (batch->QueryInterface(IID_FOREST_ICON_BATCH, &out) && out != nullptr) {
            SmartPtr<IForestIconBatch> icons;
            icons.Attach(static_cast<IForestIconBatch*>(out));
            for (const auto& entry : set.icons) {
                const SClothMapIconRecord& icon = entry.second;
                MakeClothMapIconMatrix(matrix, icon, tileWidth, tileHeight);
                // The batch fades by the fourth component alone.
                const float alpha = icon.colour[3];
                icons->AddIcon(matrix, &alpha, &icon.atlasColumn, &icon.atlasRow);
            }
        }
    } else if (module.showTileYields != 0 || module.forceTileYields != 0) {
        // Both switches off: refilled empty, which hides the tile yields.
        if (batch->QueryInterface(IID_BILLBOARD_BATCH, &out) && out != nullptr) {
            SmartPtr<IBillboardBatch> billboards;
            billboards.Attach(static_cast<IBillboardBatch*>(out));
            const float one = 1.0f;
            // The height is worked out here, at refill time, and goes into the batch with the
            // position. A change of clothMapShown therefore shows up only after another refill.
            for (const auto& entry : set.icons) {
                const SClothMapIconRecord& icon = entry.second;
                // Offsets are not applied to billboards.
                const float position[3] = {
                    (float(icon.column) + 0.5f) * tileWidth,
                    module.clothMapShown != 0 ? CLOTH_MAP_ICON_HEIGHT : icon.groundHeight,
                    (float(icon.row) + 0.5f) * tileHeight,
                };
                billboards->AddBillboard(&icon.width, &icon.height, &one, &one, position);
            }
        }
    }
    // Reached on every branch, also when no icon was added; that is how cleared sets and
    // switched-off tile yields vanish from the screen.
    batch->UpdateBuffers();
    if (persistent) {
        persistent->SetPersistent(1);
    }
}

// The name must not be null, since a std::string is built from it for the lookup. The returned
// pointer stays good while other sets come and go, because map nodes do not move, but only until
// this set is erased, so use it under the lock.
SClothMapIconSet* FindClothMapIconSet(ClothMapIconSets& sets, const char* textureName)
{
    const auto found = sets.find(textureName);
    return found != sets.end() ? &found->second : nullptr;
}

// Refills one set of a collection on the graphics thread, from its icons
// as they stand when the task runs; a set gone meanwhile is nothing.
class CClothMapIconRefillTask : public CDrawManagerTask
{
public:
    // The task keeps a copy of the name instead of a pointer to the set, which may be pruned or
    // cleared before the task runs. The flag is needed because the same texture name can appear in
    // both collections.
    CClothMapIconRefillTask(const std::string& textureName, bool tileYield)
        : m_TextureName(textureName), m_TileYield(tileYield)
    {
    }

    const char* GetTaskName() const override { return "ClothMapIconRefillTask"; }

    bool PerformTask() override
    {
        SClothMapIconModule& module = ClothMapIconModule();
        // The task takes the lock itself, as it usually runs on a different thread from the one
        // that queued it.
        ClothMapIconHold hold(module.lock);
        ClothMapIconSets& sets = m_TileYield ? module.tileYieldSets : module.clothMapSets;
        if (SClothMapIconSet* set = FindClothMapIconSet(sets, m_TextureName.c_str())) {
            // From here on, a further rebuild queues a new task. Until then, changes to the
            // records are picked up by this one.
            set->refillQueued = false;
            RefillClothMapIconSet(module, *set);
        }
        return true;
    }

private:
    std::string m_TextureName;
    bool m_TileYield;
};

// Under the lock. The set's dirty flag is the caller's to clear.
void RebuildClothMapIconSet(SClothMapIconModule& module, SClothMapIconSet& set, bool tileYield)
{
    if (!module.active || set.batch == nullptr) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || IsGraphicsThread() || !drawManager->IsGraphicsThreadRunning()) {
        RefillClothMapIconSet(module, set);
        return;
    }
    // The waiting task reads the records when it runs, so it will include the newest changes and a
    // second task would only repeat the work.
    if (set.refillQueued) {
        return;
    }
    SmartPtr<CClothMapIconRefillTask> task(new (std::nothrow) CClothMapIconRefillTask(set.textureName, tileYield));
    if (task) {
        // Must be set before AddTask. If the task runs inside that call, it clears the flag;
        // setting it afterwards would leave it true with nothing waiting, and later rebuilds would
        // be skipped.
        set.refillQueued = true;
        drawManager->AddTask(task.Get());
    }
}

// With dirtyOnly 0 every set is rebuilt, which is needed when something outside the records has
// changed, such as a switch.
void RebuildClothMapIconSets(SClothMapIconModule& module, ClothMapIconSets& sets, bool tileYield,
                             int32_t dirtyOnly)
{
    for (auto& entry : sets) {
        SClothMapIconSet& set = entry.second;
        if (dirtyOnly == 0 || set.dirty != 0) {
            RebuildClothMapIconSet(module, set, tileYield);
            set.dirty = 0;
        }
    }
}

// Shared by the switches that affect how tile yields are drawn; the caller names the field by a
// member pointer. An unchanged value returns early and costs no refill.
int32_t SetTileYieldSwitch(int32_t SClothMapIconModule::*field, int32_t value)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (module.*field == value) {
        return S_OK;
    }
    // Stored before the rebuild, because the refill reads the switches. The rebuild passes 0 since
    // a switch changes no record and so marks no set dirty.
    module.*field = value;
    return RebuildTileYieldIconBatches(0);
}
} // namespace

// Can be called again for a new map. The scene is borrowed and has to outlive its use here. Null
// effect names become empty strings. Of the switches only showTileYields is reset; the others keep
// their values from before.
int32_t InitializeClothMapIcons(IScene* scene, const char* quadEffectName, const char* forestIconEffectName,
                                int32_t mapWidth, int32_t mapHeight)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    module.scene = scene;
    module.mapWidth = mapWidth;
    module.mapHeight = mapHeight;
    module.quadEffectName = quadEffectName != nullptr ? quadEffectName : "";
    module.forestIconEffectName = forestIconEffectName != nullptr ? forestIconEffectName : "";
    // Sets of an earlier map go away here, since their keys were computed with the old width and
    // their batches were made with the old scene and effects.
    ClearClothMapIcons();
    module.showTileYields = 0;
    module.active = true;
    return S_OK;
}

// Drops the sets and then closes the gate, both under one hold, so no other thread can add a set
// in between. A refill task still waiting finds no set and does nothing.
int32_t ShutdownClothMapIcons()
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    ClearClothMapIcons();
    module.active = false;
    return S_OK;
}

// The kind, batch and draw order are fixed here for the life of the set. A name already in the
// collection gives E_FAIL and leaves the existing set as it is.
int32_t CreateClothMapIconSet(const char* textureName, int32_t forestKind, uint32_t drawOrder)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module)) {
        return E_FAIL;
    }
    if (textureName == nullptr) {
        return E_INVALIDARG;
    }
    if (FindClothMapIconSet(module.clothMapSets, textureName) != nullptr) {
        return E_FAIL;
    }
    SClothMapIconSet set;
    set.textureName = textureName;
    if (forestKind != 0) {
        set.kind = ICON_BATCH_FOREST;
        set.batch = FindOrCreateForestIconBatch(module.scene, 0, drawOrder, textureName,
                                                module.forestIconEffectName.c_str());
    } else {
        set.kind = ICON_BATCH_QUAD;
        set.batch =
            FindOrCreateQuadBatch(module.scene, 0, drawOrder, textureName, module.quadEffectName.c_str(), 0);
    }
    // A set without a batch (out of memory) keeps its icons and never draws.
    module.clothMapSets.emplace(set.textureName, std::move(set));
    return S_OK;
}

// The counterpart for tile yields: the kind is the billboard one, and batch id, sort key and
// effect are shared constants, so sets differ by texture alone.
int32_t CreateTileYieldIconSet(const char* textureName)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module)) {
        return E_FAIL;
    }
    if (textureName == nullptr) {
        return E_INVALIDARG;
    }
    if (FindClothMapIconSet(module.tileYieldSets, textureName) != nullptr) {
        return E_FAIL;
    }
    SClothMapIconSet set;
    set.textureName = textureName;
    set.kind = ICON_BATCH_BILLBOARD;
    set.batch = FindOrCreateBillboardBatch(module.scene, TILE_YIELD_BATCH_ID, TILE_YIELD_SORT_KEY, textureName,
                                           TILE_YIELD_EFFECT, 1);
    module.tileYieldSets.emplace(set.textureName, std::move(set));
    return S_OK;
}

// Adds the icon or replaces the one on that tile. Nothing changes on screen until a rebuild call.
// The draw order counts only when this call creates the set; for an existing set it is ignored.
int32_t SetClothMapIcon(const char* textureName, int32_t column, int32_t row, float width, float height,
                        const float* colour, int32_t atlasColumn, int32_t atlasRow, float offsetX, float offsetZ,
                        uint32_t drawOrder)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module) || textureName == nullptr) {
        return E_FAIL;
    }
    SClothMapIconSet* set = FindClothMapIconSet(module.clothMapSets, textureName);
    if (set == nullptr) {
        // The first icon decides the kind of the whole set. Atlas cell (2, 1) makes a forest set,
        // while -1 in either place makes a quad set; later icons of the texture go into that set
        // whatever their atlas values.
        const int32_t forest = atlasColumn != -1 && atlasRow != -1 ? 1 : 0;
        const int32_t created = CreateClothMapIconSet(textureName, forest, drawOrder);
        if (created < 0) {
            return created;
        }
        set = FindClothMapIconSet(module.clothMapSets, textureName);
        if (set == nullptr) {
            return E_FAIL;
        }
    }
    SClothMapIconRecord& icon = set->icons[ClothMapTileKey(module, column, row)];
    // The record may be an old one for this tile, so it is reset before being filled.
    icon = SClothMapIconRecord();
    icon.column = column;
    icon.row = row;
    icon.width = width;
    icon.height = height;
    // A null colour means opaque white; otherwise four floats are read.
    const float* tint = colour != nullptr ? colour : CLOTH_MAP_ICON_WHITE;
    for (int channel = 0; channel < 4; ++channel) {
        icon.colour[channel] = tint[channel];
    }
    icon.atlasColumn = atlasColumn;
    icon.atlasRow = atlasRow;
    icon.offsetX = offsetX;
    icon.offsetZ = offsetZ;
    icon.groundHeight = 0.0f;
    set->dirty = 1;
    return S_OK;
}

// Unpacks the colour and passes everything on to the overload above.
int32_t SetClothMapIcon(const SClothMapIcon& icon, uint32_t drawOrder)
{
    float colour[4];
    for (int channel = 0; channel < 4; ++channel) {
        // The first channel comes from the top byte and the fourth, the alpha, from the lowest.
        // 0xFF8000C0 gives 1.0, 128 / 255 = 0.502, 0.0 and 192 / 255 = 0.753.
        colour[channel] = float((icon.colour >> (24 - 8 * channel)) & 0xFFu) / 255.0f;
    }
    return SetClothMapIcon(icon.texture, icon.tileX, icon.tileY, icon.width, icon.height, colour, icon.frameColumn,
                           icon.frameRow, icon.offsetX, icon.offsetY, drawOrder);
}

int32_t RemoveClothMapIcon(const char* textureName, int32_t column, int32_t row)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module) || textureName == nullptr) {
        return E_FAIL;
    }
    SClothMapIconSet* set = FindClothMapIconSet(module.clothMapSets, textureName);
    if (set == nullptr) {
        return E_FAIL;
    }
    // A tile without an icon is no error: erase does nothing, the set is still marked dirty and
    // the call returns S_OK.
    set->icons.erase(ClothMapTileKey(module, column, row));
    set->dirty = 1;
    return S_OK;
}

// Empties the set but keeps it and its batch, so the texture can be filled again without creating
// either. The old icons stay in the batch until the next rebuild; PruneClothMapIconSets removes
// the set if it is still empty.
int32_t ClearClothMapIconTexture(const char* textureName)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module) || textureName == nullptr) {
        return E_FAIL;
    }
    SClothMapIconSet* set = FindClothMapIconSet(module.clothMapSets, textureName);
    if (set == nullptr) {
        return E_FAIL;
    }
    set->icons.clear();
    set->dirty = 1;
    return S_OK;
}

// Gives a tile its yield icon and takes the tile away from the other textures, so that at most one
// set holds it. Unlike SetClothMapIcon, it leaves an icon this texture already has on the tile
// unchanged, even if size, colour or ground height differ.
int32_t SetTileYieldIcon(const char* textureName, int32_t column, int32_t row, float textureWidth,
                         float textureHeight, const float* colour, float groundHeight, float size)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module) || textureName == nullptr) {
        return E_FAIL;
    }
    SClothMapIconSet* set = FindClothMapIconSet(module.tileYieldSets, textureName);
    if (set == nullptr) {
        const int32_t created = CreateTileYieldIconSet(textureName);
        if (created < 0) {
            return created;
        }
        set = FindClothMapIconSet(module.tileYieldSets, textureName);
        if (set == nullptr) {
            return E_FAIL;
        }
    }
    const int32_t key = ClothMapTileKey(module, column, row);
    // A texture without height has no aspect to size the icon by.
    if (textureHeight > 0.0f && set->icons.find(key) == set->icons.end()) {
        const float aspect = textureWidth / textureHeight;
        SClothMapIconRecord icon;
        icon.column = column;
        icon.row = row;
        // A nonzero size is the width, and the height follows from the texture's shape. A 64 x 32
        // texture has aspect 2: size 30 gives 30 x 15, and size 0 gives 40 x 20.
        if (size == 0.0f) {
            icon.width = aspect * TILE_YIELD_DEFAULT_HEIGHT;
            icon.height = TILE_YIELD_DEFAULT_HEIGHT;
        } else {
            icon.width = size;
            // A texture of width 0 has aspect 0, which must not become a divisor.
            icon.height = aspect != 0.0f ? size / aspect : 0.0f;
        }
        icon.atlasColumn = -1;
        icon.atlasRow = -1;
        icon.groundHeight = groundHeight;
        const float* tint = colour != nullptr ? colour : CLOTH_MAP_ICON_WHITE;
        for (int channel = 0; channel < 4; ++channel) {
            icon.colour[channel] = tint[channel];
        }
        set->icons.emplace(key, icon);
        set->dirty = 1;
    }
    // Runs even if no record was added above. Only sets that really lose an icon are marked dirty,
    // which spares the rest a refill.
    for (auto& entry : module.tileYieldSets) {
        SClothMapIconSet& other = entry.second;
        if (&other != set && other.icons.erase(key) != 0) {
            other.dirty = 1;
        }
    }
    return S_OK;
}

// Does not ask whether the module is active. It can stop at the first hit because SetTileYieldIcon
// leaves a tile in one set at most; E_FAIL means the tile had no yield icon.
int32_t RemoveTileYieldIcon(int32_t column, int32_t row)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    const int32_t key = ClothMapTileKey(module, column, row);
    for (auto& entry : module.tileYieldSets) {
        if (entry.second.icons.erase(key) != 0) {
            entry.second.dirty = 1;
            return S_OK;
        }
    }
    return E_FAIL;
}

// Covers both collections. With dirtyOnly nonzero, sets whose records have not changed since their
// last rebuild are passed over.
int32_t RebuildClothMapIconBatches(int32_t dirtyOnly)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module)) {
        return E_FAIL;
    }
    RebuildClothMapIconSets(module, module.clothMapSets, false, dirtyOnly);
    RebuildClothMapIconSets(module, module.tileYieldSets, true, dirtyOnly);
    return S_OK;
}

// Leaves the cloth map sets alone, which suits the tile-yield switches, as those have no effect on
// quad or forest sets.
int32_t RebuildTileYieldIconBatches(int32_t dirtyOnly)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module)) {
        return E_FAIL;
    }
    RebuildClothMapIconSets(module, module.tileYieldSets, true, dirtyOnly);
    return S_OK;
}

// Rebuilds the texture's set whether or not it is dirty, in both collections if the name is in
// both. An unknown name is not an error and returns S_OK.
int32_t RebuildClothMapIconTexture(const char* textureName)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (!IsClothMapIconModuleActive(module) || textureName == nullptr) {
        return E_FAIL;
    }
    if (SClothMapIconSet* set = FindClothMapIconSet(module.clothMapSets, textureName)) {
        RebuildClothMapIconSet(module, *set, false);
        set->dirty = 0;
    }
    if (SClothMapIconSet* set = FindClothMapIconSet(module.tileYieldSets, textureName)) {
        RebuildClothMapIconSet(module, *set, true);
        set->dirty = 0;
    }
    return S_OK;
}

int32_t SetShowTileYieldIcons(int32_t show)
{
    return SetTileYieldSwitch(&SClothMapIconModule::showTileYields, show);
}

int32_t SetForceTileYieldIcons(int32_t force)
{
    return SetTileYieldSwitch(&SClothMapIconModule::forceTileYields, force);
}

// Reports the switches alone: it can return 1 while there are no icons or the module is inactive.
int32_t AreTileYieldIconsShown()
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    return module.showTileYields != 0 || module.forceTileYields != 0 ? 1 : 0;
}

// Goes through the same path as the visibility switches because the billboards' heights are part
// of the batch and have to be written again.
int32_t SetClothMapShown(int32_t shown)
{
    return SetTileYieldSwitch(&SClothMapIconModule::clothMapShown, shown);
}

void SetCitySiteOverlayOption(int32_t on)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    // Reduced to 0 or 1 and stored without any rebuild, since no refill reads it.
    module.citySiteOverlay = on != 0 ? 1 : 0;
}

int32_t GetCitySiteOverlayOption()
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    return module.citySiteOverlay;
}

// Drops sets that have no icons left, together with their batches. Setting an icon for such a
// texture later creates the set anew, with the kind and draw order given then.
void PruneClothMapIconSets()
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    for (ClothMapIconSets* sets : {&module.clothMapSets, &module.tileYieldSets}) {
        for (auto it = sets->begin(); it != sets->end();) {
            if (it->second.icons.empty()) {
                ReleaseClothMapIconSet(it->second);
                // erase returns the next entry, as the iterator to the erased one is no longer
                // valid. The batch was released just before, while the set still existed.
                it = sets->erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Takes the lock itself, yet is also called by initialization and shutdown while they hold it, so
// the lock has to stay recursive.
void ClearClothMapIcons()
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    ReleaseClothMapIconSets(module.clothMapSets);
    ReleaseClothMapIconSets(module.tileYieldSets);
}

// Returns 1 and fills out if the set exists; otherwise returns 0 and leaves out untouched. It
// works in any module state, and the icons are copied in tile-key order.
int32_t GetClothMapIconSetState(const char* textureName, int32_t tileYield, SClothMapIconSetState& out)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    if (textureName == nullptr) {
        return 0;
    }
    const SClothMapIconSet* set =
        FindClothMapIconSet(tileYield != 0 ? module.tileYieldSets : module.clothMapSets, textureName);
    if (set == nullptr) {
        return 0;
    }
    out.kind = set->kind;
    out.dirty = set->dirty;
    out.batch = set->batch;
    out.icons.clear();
    for (const auto& entry : set->icons) {
        out.icons.push_back(entry.second);
    }
    return 1;
}

// Empty sets count too, until they are pruned or cleared.
uint32_t GetClothMapIconSetCount(int32_t tileYield)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    return uint32_t(tileYield != 0 ? module.tileYieldSets.size() : module.clothMapSets.size());
}

std::vector<std::string> GetClothMapIconSetNames(int32_t tileYield)
{
    SClothMapIconModule& module = ClothMapIconModule();
    ClothMapIconHold hold(module.lock);
    std::vector<std::string> names;
    // Both choices are lvalues of the same type, so the loop walks the real collection and not a
    // copy. The names are copied out and stay usable after the lock is released.
    for (const auto& entry : tileYield != 0 ? module.tileYieldSets : module.clothMapSets) {
        names.push_back(entry.first);
    }
    return names;
}
