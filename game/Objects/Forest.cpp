/*
 * Gives a forest tile its tree graphic, its facing, its cloth map icon and its ambient effects.
 * The forest type supplies the tree, and the tile class decides between a corner tree and a
 * full-tile tree. Setters do not touch the graphic themselves but request a rebuild, which
 * BuildGraphic carries out. Icon and effects follow the graphic through ShowGraphic, HideGraphic
 * and RemoveGraphic, and a change of the tile's environment can swap the forest type. The class
 * owns one reference each on its forest type and its picked tree.
 */
#include "game/Objects/Forest.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/Defs/GameObjectKind.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/Terrain/TreeType.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/TerrainObjectGraphics.h"
#include "game/OrvaneShell.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* FOREST_THREAD_SOURCE = "Objects/Forest";

// The facing a corner code turns the forest to; -1 for the codes that take
// a random quarter turn.
int32_t FacingOfTileClass(int32_t tileClass)
{
    // The corner codes follow (code + 1) % 8: 1 gives 2, and 7 wraps round to 0.
    switch (tileClass) {
    case 1: return 2;
    case 3: return 4;
    case 5: return 6;
    case 7: return 0;
    default: return -1;
    }
}

// A random quarter turn: draws 0..3 give 4, 0, 6, 2.
int32_t RandomQuarterFacing()
{
    static constexpr int32_t FACINGS[4] = {4, 0, 6, 2};
    int32_t draw = platform::CrtRand() % 4;
    // The remainder takes the sign of the draw, so a negative one would index before the table: -3
    // becomes 1 here.
    if (draw < 0) {
        draw += 4;
    }
    return FACINGS[draw];
}

CTerrainClothMapObject* ConstructForest()
{
    return new (std::nothrow) CForest();
}
} // namespace

CForest::CForest()
{
    SetKind(GAME_OBJECT_KIND_FOREST);
    SetTerrainTypeId(FOREST_TERRAIN_ID);
    SetKeepAlive(1);
}

CForest::~CForest()
{
    StopSound();
    if (m_ForestType != nullptr) {
        m_ForestType->Release();
    }
    if (m_TreeType != nullptr) {
        m_TreeType->Release();
    }
}

// Names the CBasicGameObject version outright, so no override from a class in between runs.
// NotifyMapperMoved does the same.
void CForest::SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight)
{
    CBasicGameObject::SetTilePosition(tileX, tileY, offsetX, offsetY, refreshSight);
}

void CForest::NotifyMapperMoved()
{
    CBasicGameObject::NotifyMapperMoved();
}

// The argument is ignored: whether a forest is hidden depends on exploration, not on the caller.
void CForest::SetHidden(bool)
{
    SetHiddenUntilExplored();
}

bool CForest::UpdateHidden()
{
    return UpdateHiddenUntilExplored();
}

// A class that is no corner draws a new facing on each call, so setting the same class again can
// turn the forest and advances the generator.
void CForest::SetTileClass(int32_t tileClass)
{
    CTerrainClothMapObject::SetTileClass(tileClass);
    const int32_t facing = FacingOfTileClass(tileClass);
    SetFacing(facing >= 0 ? facing : RandomQuarterFacing());
}

void CForest::UpdateGraphicLook()
{
    CheckGameThread(FOREST_THREAD_SOURCE, __LINE__);
    CSceneNode* graphic = PeekGraphic();
    if (graphic != nullptr) {
        GetSceneSink().SetNodeFog(graphic, GetLocalFogState(*this));
    }
    ShowAttachedEffects();
}

void CForest::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    CheckGameThread(FOREST_THREAD_SOURCE, __LINE__);
    PlaceTerrainObjectGraphic(*this, PeekGraphic(), position, rotation);
}

void CForest::RemoveGraphic()
{
    CheckGameThread(FOREST_THREAD_SOURCE, __LINE__);
    RemoveClothMapIcon();
    CSelectableObject::RemoveGraphic();
    RestartAmbientEffects(false, 1.0f);
}

// Takes the icon off and stops the effects, but does not go through RemoveGraphic. ShowGraphic is
// the counterpart.
void CForest::HideGraphic()
{
    CheckGameThread(FOREST_THREAD_SOURCE, __LINE__);
    HideGraphicForFog();
    RemoveClothMapIcon();
    SetAmbientEffectsActive(false, 1.0f);
}

// The icon is set even when there is no node, as in basic mode, where BuildGraphic creates none.
void CForest::ShowGraphic()
{
    CheckGameThread(FOREST_THREAD_SOURCE, __LINE__);
    SetClothMapIcon();
    CSceneNode* graphic = PeekGraphic();
    if (graphic != nullptr) {
        GetSceneSink().SetNodeEffectsShown(graphic, true);
        GetSceneSink().ShowNode(graphic, true);
    }
    ShowAttachedEffects();
}

// Changes nothing on screen; it only writes the forest's name and tile class to the debug log.
void CForest::ShowSelectionLook()
{
    CheckGameThread(FOREST_THREAD_SOURCE, __LINE__);
    DebugMessage("Forest: %s | Tile Direction: %ld", GetName().c_str(), static_cast<long>(GetTileClass()));
}

void CForest::BuildGraphic(CDrawContext* drawContext)
{
    CheckGameThread(FOREST_THREAD_SOURCE, __LINE__);
    if (m_ForestType == nullptr) {
        CSelectableObject::BuildGraphic(drawContext);
        return;
    }
    // Has to come before the tree is picked, because the class read below decides which kind of
    // tree that is.
    UpdateTileClass();
    if (!IsBasicMode()) {
        const int32_t tileClass = GetTileClass();
        const bool corner = tileClass == 1 || tileClass == 3 || tileClass == 5 || tileClass == 7;
        CTreeType* tree = corner ? m_ForestType->PickCornerTree() : m_ForestType->PickFullTileTree();
        if (m_TreeType != nullptr) {
            m_TreeType->Release();
        }
        m_TreeType = tree;   // the pick's reference
        // A tree whose design is not registered gets no node, and the graphic set so far stays in
        // place.
        if (tree != nullptr && IsTileDesignRegistered(tree->GetTileDesign().c_str())) {
            char name[48];
            std::snprintf(name, sizeof(name), "ForestNode%lu", static_cast<unsigned long>(GetObjectID()));
            ISceneSink& sink = GetSceneSink();
            CSceneNode* node = CreateTileDesignNode(*this, name, tree->GetTileDesign().c_str());
            // The effects of the earlier graphic are stopped before the new one replaces it.
            RestartAmbientEffects(false, 1.0f);
            SetGraphic(node);
            if (node != nullptr) {
                sink.SetNodeFog(node, GetLocalFogState(*this));
                node->Release();   // the object holds its own reference now
            }
        }
    }
    SetClothMapIcon();
    CSelectableObject::BuildGraphic(drawContext);
    // A forest hidden from the local player is built but not shown here.
    if (!IsHiddenFromLocalPlayer()) {
        ShowGraphic();
    }
}

void CForest::SetForestType(CForestType* type)
{
    // Leaving early for the same type also keeps the tree count, which would otherwise be drawn
    // again.
    if (type == m_ForestType) {
        return;
    }
    if (m_ForestType != nullptr) {
        m_ForestType->Release();
    }
    m_ForestType = type;
    if (type != nullptr) {
        type->AddRef();
        // The conversion cuts off the fraction: for a range of 3 to 6, a draw of 5.8 gives 5, and
        // 6 needs a draw of exactly 6. A null type leaves the old count.
        m_TreeCount = int32_t(RandomFloatInRange(float(type->GetMinTreesPerTile()), float(type->GetMaxTreesPerTile())));
    }
    RequestRebuild(true);
}

void CForest::SetCreationCounter(int32_t counter)
{
    RequestRebuild(true);
    m_CreationCounter = counter;
}

void CForest::SetScale(float scale)
{
    RequestRebuild(true);
    m_Scale = scale;
}

bool CForest::IsSwamp() const
{
    return GetKind() == GAME_OBJECT_KIND_SWAMP;
}

void CForest::OnTileEnvironmentChanged()
{
    // A swamp keeps its forest type whatever the environment of its tile becomes.
    if (IsSwamp()) {
        return;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr) {
        return;
    }
    CEnvironmentType* environment =
        FindEnvironmentTypeByCode(world->MapData->GetTileEnvironment(uint32_t(GetTileX()), uint32_t(GetTileY())));
    CForestType* type = environment != nullptr ? environment->GetForestType() : nullptr;
    // The environment can go now, because the forest type came with its own reference, released at
    // the end of this method.
    if (environment != nullptr) {
        environment->Release();
    }
    if (type == nullptr) {
        return;
    }
    // With the type unchanged the trees stay as they are, and a forest in view only needs its look
    // refreshed.
    if (type == m_ForestType) {
        if (!IsHiddenFromLocalPlayer()) {
            RequestLookUpdate(true);
        }
    } else {
        RemoveClothMapIcon();
        SetForestType(type);
        if (IsGraphicBuilt() && IsRegistered() && !IsDestroyed()) {
            RequestRebuild(true);
        }
    }
    type->Release();
}

std::string CForest::GetClothMapIconTexture() const
{
    // The terrain id is the terrain object kind (5 forest, 7 swamp): the
    // first terrain type that makes objects of it names the picture.
    std::string texture;
    const int32_t count = GetTerrainTypeCount();
    // The search ends at the first name that is not empty. A matching terrain type without a
    // picture is passed over, so a later match can still supply one. The result is empty when none
    // does.
    for (int32_t position = 0; position < count && texture.empty(); ++position) {
        CTerrainType* terrain = GetTerrainTypeByIndex(position);
        if (terrain == nullptr) {
            continue;
        }
        if (terrain->GetTerrainObjectKind() == GetTerrainTypeId()) {
            texture = terrain->GetTerrainObjectGraphic();
        }
        terrain->Release();
    }
    return texture;
}

void CForest::RemoveClothMapIcon()
{
    // The icon is found by texture and tile, so this has to run while the forest still stands on
    // the tile where the icon was set.
    const std::string texture = GetClothMapIconTexture();
    GetSceneSink().RemoveClothMapIcon(texture.c_str(), GetTileX(), GetTileY());
}

void CForest::SetClothMapIcon()
{
    // The icon holds only a pointer into this string, which therefore has to live until the sink
    // call below is done.
    const std::string texture = GetClothMapIconTexture();
    SClothMapIcon icon;
    icon.texture = texture.c_str();
    icon.tileX = GetTileX();
    icon.tileY = GetTileY();
    icon.width = CLOTH_ICON_SIZE;
    icon.height = CLOTH_ICON_SIZE;
    GetIconFrames(icon.frameColumn, icon.frameRow);
    GetSceneSink().SetClothMapIcon(icon);
}

void CForest::ShowAttachedEffects()
{
    // Being explored is not enough: the effects run only while the local player also has the tile
    // in sight.
    const bool shown = !IsHidden() && IsTileInLocalSight(*this, GetTileX(), GetTileY());
    SetAmbientEffectsActive(shown, 1.0f);
}

void RegisterForestFactory()
{
    GetGameObjectFactories().constructForest = &ConstructForest;
}
