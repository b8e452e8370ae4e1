// The graphic half of CWorldProp: its tile-design node on the scene sink,
// the terrain match of its design, and its fog look.
#include "game/Objects/WorldProp.h"

#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/Objects/TerrainObjectGraphics.h"
#include "game/OrvaneShell.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The warning names this source the way the game's logs always have.
#define WORLD_PROP_GAME_THREAD_ONLY() CheckGameThread("Objects/WorldProp", __LINE__)

// The "Shadows" display option.
constexpr int32_t OPTION_SHADOWS = 13;

// Without an options table shadows count as off.
bool AreShadowsOn()
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options != nullptr && options->GetBoolOption(OPTION_SHADOWS) != 0;
}
} // namespace

// Touches no node itself: it writes the flag and leaves requests. Without a grid the flag keeps
// its last value.
void CWorldProp::SetHidden(bool)
{
    CSectorMapper* mapper = GetSectorMapper();
    const CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    const int32_t player = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
    if (grid->IsTileExplored(GetTileX(), GetTileY(), player)) {
        WriteFlag(FLAG_HIDDEN, false);
        RequestShow(true);
        // The fog and the effects depend on the hidden flag, so they have to be set again by
        // UpdateGraphicLook once the prop appears.
        RequestLookUpdate(true);
    } else {
        WriteFlag(FLAG_HIDDEN, true);
        RequestHide(true);
    }
}

void CWorldProp::UpdateGraphicLook()
{
    WORLD_PROP_GAME_THREAD_ONLY();
    // GetGraphic hands over a reference, so each path with a non-null node must end in Release.
    // The same holds in SetGraphicPosition, HideGraphic and ShowGraphic.
    CSceneNode* graphic = GetGraphic();
    if (graphic == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    sink.SetNodeFog(graphic, IsHidden() ? SCENE_FOG_FOGGED : SCENE_FOG_CLEAR);
    sink.SetNodeShadows(graphic, AreShadowsOn());
    sink.SetNodeEffectsShown(graphic, !IsHidden());
    graphic->Release();
}

void CWorldProp::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    WORLD_PROP_GAME_THREAD_ONLY();
    // Comes before the node test, so the base placement happens even for a prop without a graphic,
    // and it gets the position without the half-tile shift.
    CSelectableObject::SetGraphicPosition(position, rotation);
    CSceneNode* graphic = GetGraphic();
    if (graphic == nullptr) {
        return;
    }
    float x = position.x;
    float y = position.y;
    const CSectorMapper* mapper = GetSectorMapper();
    // With tiles 64 wide, an x of 320 becomes 288. Without a mapper the tile size is unknown and
    // the position is used as it is.
    if (m_Centred == 0 && mapper != nullptr) {
        x -= float(mapper->GetTileWidth()) * 0.5f;
        y -= float(mapper->GetTileHeight()) * 0.5f;
    }
    float matrix[16];
    // The position goes in as x, z, y: a prop at 10, 20, 5 is passed as 10, 5, 20.
    BuildMapObjectMatrix(matrix, rotation.z, rotation.x, rotation.y, x, position.z, y);
    ISceneSink& sink = GetSceneSink();
    sink.PlaceNode(graphic, matrix);
    // Without a terrain node to hang under, the node hangs under the scene.
    if (graphic->GetParent() == nullptr) {
        sink.AttachNode(nullptr, graphic);
    }
    graphic->Release();
}

// The base method is not called, so only the attached effects go and the node itself remains.
void CWorldProp::HideGraphic()
{
    WORLD_PROP_GAME_THREAD_ONLY();
    CSceneNode* graphic = GetGraphic();
    if (graphic != nullptr) {
        GetSceneSink().SetNodeEffectsShown(graphic, false);
        graphic->Release();
    }
}

void CWorldProp::ShowGraphic()
{
    CSelectableObject::ShowGraphic();
    CSceneNode* graphic = GetGraphic();
    if (graphic != nullptr) {
        // Being shown is not enough: a prop whose tile is still unexplored keeps its effects off.
        GetSceneSink().SetNodeEffectsShown(graphic, !IsHidden());
        graphic->Release();
    }
}

void CWorldProp::ShowSelectionLook()
{
    WORLD_PROP_GAME_THREAD_ONLY();
}

// Normally settles after one change: the pick comes from the terrain's own list, so the next call
// finds the name there and returns 0.
int32_t CWorldProp::MatchTerrain()
{
    const CWorld* world = GetWorld();
    if (m_MatchTerrainProps == 0 || m_OnTacticalMap != 0 || world == nullptr || world->MapData == nullptr) {
        return 0;
    }
    const int32_t x = GetTileX();
    const int32_t y = GetTileY();
    // The signs are tested before the casts, as -1 would turn into tile 4294967295.
    if (x < 0 || y < 0 || world->MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return 0;
    }
    // The terrain comes with a reference that is let go at the end, so an early return added below
    // this point would have to release it too.
    CTerrainType* terrain = world->MapData->GetTileTerrainType(uint32_t(x), uint32_t(y));
    if (terrain == nullptr) {
        return 0;
    }
    const int32_t environment = world->MapData->GetTileEnvironment(uint32_t(x), uint32_t(y));
    int32_t changed = 0;
    // An environment without props keeps the name: emptying it would leave
    // the prop without a graphic for good.
    if (terrain->GetEnvironmentPropCount(environment) > 0 &&
        !terrain->HasPropForEnvironment(environment, m_TileDesignName.c_str())) {
        const char* pick = terrain->PickEnvironmentProp(environment);
        // A null or empty pick keeps the present name. SetTileDesign copies the text, so the pick
        // need not outlive the terrain's reference.
        if (pick != nullptr && pick[0] != '\0') {
            // The design follows the name, so the graphic shows what is saved.
            SetTileDesign(pick);
            changed = 1;
        }
    }
    terrain->Release();
    return changed;
}

void CWorldProp::BuildGraphic(CDrawContext* drawContext)
{
    WORLD_PROP_GAME_THREAD_ONLY();
    if (m_TileDesignName.empty()) {
        return;
    }
    const CWorld* world = GetWorld();
    if (!IsBasicMode() && world != nullptr) {
        // Has to run before the design test and the node's creation, because it may replace both
        // the name and the design they use.
        MatchTerrain();
        if (HasTileDesign()) {
            // The object id keeps the names apart: prop 42 gets "WorldPropNode42".
            const std::string name = "WorldPropNode" + std::to_string(GetObjectID());
            ISceneSink& sink = GetSceneSink();
            CSceneNode* node = CreateTileDesignNode(*this, name.c_str(), m_TileDesignName.c_str(), m_Scale);
            // A failed creation skips this set-up, yet its null still reaches SetGraphic below.
            if (node != nullptr) {
                if (UpdateHidden()) {
                    sink.ShowNode(node, false);
                } else {
                    sink.SetNodeFade(node, 1.0f, SCENE_FOG_FOGGED);
                }
            }
            // The object keeps its own reference; the creation's goes.
            SetGraphic(node);
            if (node != nullptr) {
                node->Release();
            }
        }
    }
    // Runs last, so the base behaviour finds the new node already in place.
    CSelectableObject::BuildGraphic(drawContext);
}
