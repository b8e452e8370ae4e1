/*
 * Draws one river tile of the map and picks its piece from how the river crosses the tile's four
 * sides. BuildGraphic asks ChooseRiverPiece for a design, which classifies the side codes through
 * the row tables and also sets the facing and the icon name. The icon name is then shared state:
 * the cloth map icon is set and removed by the path made from it. Hiding follows exploration,
 * while fog and ambient effects are refreshed with the graphic.
 */
#include "game/Objects/RiverObject.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/Defs/GameObjectKind.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Defs/RiverData.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/TerrainObjectGraphics.h"
#include "game/OrvaneShell.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <new>

namespace
{
constexpr const char* RIVER_THREAD_SOURCE = "Objects/RiverObject";
constexpr int32_t VARIANT_RANGE = 10000;

// One row of the piece table: the side the river leaves by (code 2) and
// the side it comes in by (code 1), -1 where the row needs none.
struct SPieceRow
{
    int32_t outSide;
    int32_t inSide;
    const char* icon;       // without the number and ".png"
    bool numbered;          // the icon takes the number 1..4
    // Follows the direction of flow in steps of 2: 0 when the river comes in from the north, 2
    // from the east, 4 from the south, 6 from the west. A source has no way in, so it takes the
    // value of the side opposite its way out: a pond leaving south has 0.
    int32_t facing;
    CRiverObject::ERiverPieceList list;
};

constexpr int32_t S = CRiverObject::SIDE_SOUTH;
constexpr int32_t W = CRiverObject::SIDE_WEST;
constexpr int32_t N = CRiverObject::SIDE_NORTH;
constexpr int32_t E = CRiverObject::SIDE_EAST;

// One way in and one way out: straight pieces and the two kinds of bend.
constexpr SPieceRow THROUGH_ROWS[] = {
    {S, N, "Straight_NS", true, 0, CRiverObject::PIECE_STRAIGHT},
    {N, S, "Straight_NS", true, 4, CRiverObject::PIECE_STRAIGHT},
    {E, W, "Straight_EW", true, 6, CRiverObject::PIECE_STRAIGHT},
    {W, E, "Straight_EW", true, 2, CRiverObject::PIECE_STRAIGHT},
    {E, N, "Bend_NE", true, 0, CRiverObject::PIECE_LEFT_TURN},
    {S, E, "Bend_SE", true, 2, CRiverObject::PIECE_LEFT_TURN},
    {W, S, "Bend_SW", true, 4, CRiverObject::PIECE_LEFT_TURN},
    {N, W, "Bend_NW", true, 6, CRiverObject::PIECE_LEFT_TURN},
    {W, N, "Bend_NW", true, 0, CRiverObject::PIECE_RIGHT_TURN},
    {N, E, "Bend_NE", true, 2, CRiverObject::PIECE_RIGHT_TURN},
    {E, S, "Bend_SE", true, 4, CRiverObject::PIECE_RIGHT_TURN},
    {S, W, "Bend_SW", true, 6, CRiverObject::PIECE_RIGHT_TURN},
};
// Only a way out: the river rises here.
constexpr SPieceRow SOURCE_ROWS[] = {
    {S, -1, "Pond_S", false, 0, CRiverObject::PIECE_SOURCE},
    {W, -1, "Pond_W", false, 2, CRiverObject::PIECE_SOURCE},
    {N, -1, "Pond_N", false, 4, CRiverObject::PIECE_SOURCE},
    {E, -1, "Pond_E", false, 6, CRiverObject::PIECE_SOURCE},
};
// A way in and not exactly one way out: the river falls off a cliff, named
// after the side opposite its way in.
constexpr SPieceRow CLIFF_ROWS[] = {
    {-1, N, "CliffWaterfall_S", false, 0, CRiverObject::PIECE_CLIFF_END},
    {-1, E, "CliffWaterfall_W", false, 2, CRiverObject::PIECE_CLIFF_END},
    {-1, S, "CliffWaterfall_N", false, 4, CRiverObject::PIECE_CLIFF_END},
    {-1, W, "CliffWaterfall_E", false, 6, CRiverObject::PIECE_CLIFF_END},
};

// Returns the first row whose named sides carry the right codes, or null. The test for -1 comes
// first in each condition, so a side the row doesn't need is never used as an index. Further
// rivers on other sides are not noticed here; ClassifyRiverSides counts the sides before it picks
// a table.
template <size_t COUNT>
const SPieceRow* FindRow(const SPieceRow (&rows)[COUNT], const int32_t sides[4])
{
    for (const SPieceRow& row : rows) {
        const bool outMatches = row.outSide < 0 || sides[row.outSide] == CRiverObject::SIDE_OUT;
        const bool inMatches = row.inSide < 0 || sides[row.inSide] == CRiverObject::SIDE_IN;
        if (outMatches && inMatches) {
            return &row;
        }
    }
    return nullptr;
}

// Gives null when memory runs out, since the allocation doesn't throw.
CBasicGameObject* ConstructRiver()
{
    return new (std::nothrow) CRiverObject();
}
} // namespace

CRiverObject::CRiverObject()
{
    // Drawn once, 0 to 9999, and kept in the object, so that building the graphic again picks the
    // same variant instead of a new random one.
    m_PieceVariant = platform::CrtRand() % VARIANT_RANGE;
    SetKeepAlive(1);
    SetKind(GAME_OBJECT_KIND_RIVER);
}

CRiverObject::~CRiverObject() = default;

// The requested value is ignored: a river can't be hidden or shown at will, its state comes from
// exploration alone.
void CRiverObject::SetHidden(bool)
{
    SetHiddenUntilExplored();
}

bool CRiverObject::UpdateHidden()
{
    return UpdateHiddenUntilExplored();
}

void CRiverObject::UpdateGraphicLook()
{
    CheckGameThread(RIVER_THREAD_SOURCE, __LINE__);
    CSceneNode* graphic = PeekGraphic();
    // Without a visibility grid there is no local fog state to apply, so the node keeps the fog it
    // has. The ambient effects below are updated either way.
    if (graphic != nullptr && HasVisibilityGrid(*this)) {
        GetSceneSink().SetNodeFog(graphic, GetLocalFogState(*this));
    }
    SetAmbientEffectsActive(!IsHidden(), 1.0f);
}

void CRiverObject::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    CheckGameThread(RIVER_THREAD_SOURCE, __LINE__);
    PlaceTerrainObjectGraphic(*this, PeekGraphic(), position, rotation);
}

void CRiverObject::RemoveGraphic()
{
    CheckGameThread(RIVER_THREAD_SOURCE, __LINE__);
    // The icon is named by path and tile, so this needs m_IconName as it was when the icon was
    // set.
    GetSceneSink().RemoveClothMapIcon(GetIconPath().c_str(), GetTileX(), GetTileY());
    CSelectableObject::RemoveGraphic();
}

void CRiverObject::HideGraphic()
{
    CheckGameThread(RIVER_THREAD_SOURCE, __LINE__);
    HideGraphicForFog();
    ISceneSink& sink = GetSceneSink();
    sink.RemoveClothMapIcon(GetIconPath().c_str(), GetTileX(), GetTileY());
    SetAmbientEffectsActive(false, 1.0f);
}

// Undoes HideGraphic: the icon returns even when no node was built, but ambient effects restart
// only if the river isn't hidden.
void CRiverObject::ShowGraphic()
{
    CheckGameThread(RIVER_THREAD_SOURCE, __LINE__);
    SetClothMapIcon();
    CSceneNode* graphic = PeekGraphic();
    if (graphic != nullptr) {
        GetSceneSink().SetNodeEffectsShown(graphic, true);
        GetSceneSink().ShowNode(graphic, true);
    }
    if (!IsHidden()) {
        SetAmbientEffectsActive(true, 1.0f);
    }
}

void CRiverObject::ShowSelectionLook()
{
    CheckGameThread(RIVER_THREAD_SOURCE, __LINE__);
    DebugMessage("River: %s", GetName().c_str());
}

void CRiverObject::BuildGraphic(CDrawContext* drawContext)
{
    CheckGameThread(RIVER_THREAD_SOURCE, __LINE__);
    // The piece also sets the icon name and the facing, so it is chosen in
    // the basic mode too.
    const std::string design = ChooseRiverPiece();
    if (!IsBasicMode() && !design.empty() && IsTileDesignRegistered(design.c_str())) {
        // Sight of the tile decides the fog the new node starts with; UpdateGraphicLook replaces
        // it later as sight changes.
        const bool visible = IsTileInLocalSight(*this, GetTileX(), GetTileY());
        RestartAmbientEffects(!IsHidden() && !visible, 1.0f);
        char name[48];
        std::snprintf(name, sizeof(name), "RiverNode%lu", static_cast<unsigned long>(GetObjectID()));
        ISceneSink& sink = GetSceneSink();
        CSceneNode* node = CreateTileDesignNode(*this, name, design.c_str());
        SetGraphic(node);
        if (node != nullptr) {
            sink.SetNodeFade(node, 1.0f, SCENE_FOG_FOGGED);
            sink.SetNodeFog(node, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
            node->Release();   // the object holds its own reference now
        }
    }
    SetClothMapIcon();
    CSelectableObject::BuildGraphic(drawContext);
}

// Works on the side codes alone, without the world. One way in and one out gives a straight or a
// bend, a lone way out a source, and one way in with no way out or several a cliff end. Other
// mixes, such as two ways in, match no table. Example: in from the north, out to the east, variant
// 4711 gives a left turn with facing 0 and "Bend_NE4.png", as 4711 & 3 is 3 and the icon numbers
// start at 1.
CRiverObject::SRiverPiece CRiverObject::ClassifyRiverSides(const int32_t sides[4], uint32_t variant)
{
    int32_t outCount = 0;
    int32_t inCount = 0;
    for (int32_t side = 0; side < 4; ++side) {
        outCount += sides[side] == SIDE_OUT ? 1 : 0;
        inCount += sides[side] == SIDE_IN ? 1 : 0;
    }
    const SPieceRow* row = nullptr;
    if (outCount == 1 && inCount == 1) {
        // The table has a row for each of the twelve ordered pairs of different sides, so this
        // search always finds one.
        row = FindRow(THROUGH_ROWS, sides);
    } else if (outCount == 1 && inCount == 0) {
        row = FindRow(SOURCE_ROWS, sides);
    } else if (outCount != 1 && inCount == 1) {
        row = FindRow(CLIFF_ROWS, sides);
    }
    SRiverPiece piece;
    if (row == nullptr) {
        return piece;
    }
    piece.list = row->list;
    piece.facing = row->facing;
    piece.icon = row->icon;
    if (row->numbered) {
        piece.icon += std::to_string((variant & 3u) + 1u);
    }
    piece.icon += ".png";
    return piece;
}

// Asks the river set for the design of the given list and variant. The name is returned as a copy,
// so it stays valid after the caller releases the set. A null set, PIECE_NONE or a missing design
// gives an empty string, which makes BuildGraphic skip the node.
std::string CRiverObject::GetPieceDesign(const CRiverData* riverSet, ERiverPieceList list, uint32_t variant)
{
    if (riverSet == nullptr) {
        return std::string();
    }
    const char* design = nullptr;
    switch (list) {
    case PIECE_STRAIGHT: design = riverSet->GetStraightTile(variant); break;
    case PIECE_LEFT_TURN: design = riverSet->GetLeftTurnTile(variant); break;
    case PIECE_RIGHT_TURN: design = riverSet->GetRightTurnTile(variant); break;
    case PIECE_SOURCE: design = riverSet->GetSourceTile(variant); break;
    case PIECE_CLIFF_END: design = riverSet->GetCliffEndTile(variant); break;
    case PIECE_NONE: break;
    }
    return design != nullptr ? std::string(design) : std::string();
}

std::string CRiverObject::ChooseRiverPiece()
{
    // Cleared first so that a tile without a river or a fitting piece doesn't keep the icon name
    // of an earlier choice.
    m_IconName.clear();
    const CWorld* world = GetWorld();
    const int32_t x = GetTileX();
    const int32_t y = GetTileY();
    // Negative coordinates must be refused before the casts, which would turn -1 into a huge
    // unsigned tile index.
    if (world == nullptr || world->MapData == nullptr || x < 0 || y < 0 ||
        world->MapData->TileHasRiver(uint32_t(x), uint32_t(y)) == 0) {
        return std::string();
    }
    CRiverData* riverSet = FindRiverData(RIVER_SET_NAME);
    if (riverSet == nullptr) {
        return std::string();
    }
    int32_t sides[4];
    for (int32_t side = 0; side < 4; ++side) {
        sides[side] = world->GetTileRiverSideCode(x, y, side);
    }
    // One variant serves both the icon number and the design lookup, so the two stay paired from
    // build to build.
    const uint32_t variant = uint32_t(m_PieceVariant);
    const SRiverPiece piece = ClassifyRiverSides(sides, variant);
    std::string design;
    if (piece.list != PIECE_NONE) {
        SetFacing(piece.facing);
        m_IconName = piece.icon;
        design = GetPieceDesign(riverSet, piece.list, variant);
    }
    // Gives back the reference from FindRiverData; a return added between the two would have to
    // release it as well.
    riverSet->Release();
    return design;
}

std::string CRiverObject::GetIconPath() const
{
    return std::string(ICON_FOLDER) + m_IconName;
}

void CRiverObject::SetClothMapIcon()
{
    const std::string texture = GetIconPath();
    SClothMapIcon icon;
    // The icon borrows the characters of the local string, which must therefore live until the
    // sink call below has returned.
    icon.texture = texture.c_str();
    icon.tileX = GetTileX();
    icon.tileY = GetTileY();
    icon.width = CLOTH_ICON_SIZE;
    icon.height = CLOTH_ICON_SIZE;
    GetSceneSink().SetClothMapIcon(icon);
}

// Must run before rivers are made through the factories; running it again just stores the same
// function.
void RegisterRiverObjectFactory()
{
    GetGameObjectFactories().constructRiver = &ConstructRiver;
}
