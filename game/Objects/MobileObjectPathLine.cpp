// What the local player sees of a selected object's move: the dotted line
// along its planned path and the marker on its destination tile.
#include "game/Objects/MobileObject.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/SceneNodes/PathLineBatch.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
constexpr const char* PATH_LINE_THREAD_SOURCE = "Objects\\MobileObject";
// The ground under the line over the cloth map, and its least height
// elsewhere.
constexpr float CLOTH_GROUND_HEIGHT = 0.5f;
constexpr float MIN_GROUND_HEIGHT = 30.0f;
// The marker of a water object floats at the height of its ring.
constexpr float MARKER_LIFT = CSelectableObject::WATER_CURSOR_HEIGHT;
// Without a camera the line keeps its own vertical size.
constexpr float PATH_LINE_VERTICAL_SCALE = 1.0f;
// A marker of an object without owner: dark red.
constexpr float NO_OWNER_RED = 154.0f / 255.0f;
constexpr uint32_t WHITE_RGBA = 0xFFFFFFFFu;

// Moves alpha from the top byte to the lowest: 0xFF102030 becomes 0x102030FF.
uint32_t ArgbToRgba(uint32_t argb)
{
    return (argb << 8) | (argb >> 24);
}

// The line's tint: the local player's colour.
uint32_t LocalPlayerLineColour()
{
    const int32_t local = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
    const CWorld* world = GetWorld();
    uint32_t argb = 0;
    // White stands in when there is no local player, no world or no colour for the player.
    if (local < 0 || world == nullptr || !world->GetPlayerDisplayColor(local, argb)) {
        return WHITE_RGBA;
    }
    return ArgbToRgba(argb);
}

// Clears the caller's pointer before the node is released, so the pointer never refers to a
// released node and a second call does nothing.
void ReleaseSceneNode(CSceneNode*& node)
{
    if (node != nullptr) {
        CSceneNode* released = node;
        node = nullptr;
        GetSceneSink().ReleaseNode(released);
    }
}
} // namespace

// Away from the cloth map the line never sinks below the least height: terrain at 12 gives 30,
// terrain at 45 gives 45.
float CMobileGameObject::GetPathLineHeight(float x, float y) const
{
    if (IsClothMapShown()) {
        return CLOTH_GROUND_HEIGHT;
    }
    return std::max(MIN_GROUND_HEIGHT, GetTerrainHeight(x, y));
}

// Builds the dots anew from m_Path on each call, while the scene node is made once and kept. If
// the node cannot be created, the next call tries again.
void CMobileGameObject::UpdatePathLine()
{
    ISceneSink& sink = GetSceneSink();
    if (m_PathLine == nullptr) {
        char name[256];
        std::snprintf(name, sizeof(name), "PathLine_%s", GetName().c_str());
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_PATH_LINE;
        request.name = name;
        request.resource = PATH_LINE_TEXTURE;
        request.effect = PATH_LINE_EFFECT;
        m_PathLine = sink.CreateNode(request);
        if (m_PathLine == nullptr) {
            return;
        }
        sink.AttachNode(nullptr, m_PathLine);
    }
    CSectorMapper* mapper = GetSectorMapper();
    // With nothing to draw, the node stays but loses its dots. m_PathLineRefresh keeps its value
    // on this way out.
    if (m_Path.empty() || mapper == nullptr) {
        ClearPathLine();
        return;
    }

    // The tile centres along the path; an unexplored tile breaks the line.
    const CTileVisibilityGrid* grid = mapper->GetVisibilityGrid();
    std::vector<SVector3> points;
    const auto addTile = [&](int32_t x, int32_t y) {
        // The mark takes the tile's place in the list instead of leaving it out. For A, B, C with
        // B unexplored, both A-B and B-C are skipped; without the mark, a line would run straight
        // from A to C.
        if (grid != nullptr && !grid->IsTileExplored(x, y, GetOwner())) {
            points.push_back(SVector3{PATH_LINE_UNEXPLORED, 0.0f, 0.0f});
            return;
        }
        // Here y is the map's second axis and z stays 0; the height is worked out for each dot
        // below.
        points.push_back(SVector3{float(mapper->TileXToWorld(x, true)), float(mapper->TileYToWorld(y, true)), 0.0f});
    };
    // With the refresh flag set, the line starts at the first path tile instead of the object's
    // own. A path of one tile then gives no dots. The flag holds for one drawn line and is reset
    // at the end.
    if (!m_PathLineRefresh) {
        addTile(GetTileX(), GetTileY());
    }
    for (const CGridPoint& tile : m_Path) {
        addTile(tile.m_X, tile.m_Y);
    }

    // The node is hidden while its dots are replaced and shown again after SetPathLine.
    SetPathLineVisible(false);
    // Dots as the sink takes them: x, height, y each.
    std::vector<float> dots;
    const bool cloth = IsClothMapShown();
    for (size_t i = 1; i < points.size(); ++i) {
        const SVector3& from = points[i - 1];
        const SVector3& to = points[i];
        if (from.x == PATH_LINE_UNEXPLORED || to.x == PATH_LINE_UNEXPLORED) {
            continue;
        }
        // Counting from 1 leaves out the start of each step, so a tile centre shared by two steps
        // gets one dot, not two. With four dots per step, t runs 0.25, 0.5, 0.75, 1, and the last
        // dot lies on the centre of the next tile.
        for (int32_t dot = 1; dot <= PATH_LINE_DOTS_PER_STEP; ++dot) {
            const float t = float(dot) / float(PATH_LINE_DOTS_PER_STEP);
            const float x = from.x + (to.x - from.x) * t;
            const float y = from.y + (to.y - from.y) * t;
            dots.push_back(x);
            // The height goes in the middle, between the two ground axes. Over terrain it is taken
            // at each dot, so the line follows the ground between tile centres.
            dots.push_back(cloth ? PATH_LINE_CLOTH_HEIGHT : GetPathLineHeight(x, y) + PATH_LINE_LIFT);
            dots.push_back(y);
        }
    }
    // Three floats make one dot, hence the division. The tint is the local player's colour,
    // whereas the marker takes its owner's.
    sink.SetPathLine(m_PathLine, dots.data(), int32_t(dots.size() / 3), LocalPlayerLineColour(),
                     PATH_LINE_VERTICAL_SCALE);
    SetPathLineVisible(true);
    m_PathLineRefresh = false;
}

// Empties the line but keeps the node and leaves it shown, so UpdatePathLine can fill it again
// without creating another.
void CMobileGameObject::ClearPathLine()
{
    if (m_PathLine == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    sink.ShowNode(m_PathLine, false);
    sink.SetPathLine(m_PathLine, nullptr, 0, LocalPlayerLineColour(), PATH_LINE_VERTICAL_SCALE);
    sink.ShowNode(m_PathLine, true);
}

void CMobileGameObject::SetPathLineVisible(bool on)
{
    if (m_PathLine != nullptr) {
        GetSceneSink().ShowNode(m_PathLine, on);
    }
}

// Without global definitions all three names come back empty.
void CMobileGameObject::GetDestinationCursorTextures(std::string& texture, std::string& tintable,
                                                     std::string& animated) const
{
    const COrvaneDefs* defs = GetGlobalDefs();
    texture = defs != nullptr ? defs->DestinationCursorTexture : std::string();
    tintable = defs != nullptr ? defs->DestinationCursorTextureTintable : std::string();
    animated = defs != nullptr ? defs->DestinationCursorTextureAnimated : std::string();
}

// Moves the existing marker to the centre of the destination tile and under that tile's sector
// node. Does nothing without a marker, a mapper or a destination, so it may follow a failed
// CreateNode.
void CMobileGameObject::PlaceDestinationMarker()
{
    CSectorMapper* mapper = GetSectorMapper();
    if (m_DestinationMarker == nullptr || mapper == nullptr || !HasDestination()) {
        return;
    }
    // Only the marker of a water object is raised, and not over the cloth map.
    const float height = IsWaterObject() && !IsClothMapShown() ? MARKER_LIFT : 0.0f;
    // Row vectors: the translation is the last row, in render order.
    const float matrix[16] = {
        1.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 1.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        float(mapper->TileXToWorld(m_Destination.m_X, true)), height,
        float(mapper->TileYToWorld(m_Destination.m_Y, true)), 1.0f,
    };
    ISceneSink& sink = GetSceneSink();
    sink.PlaceNode(m_DestinationMarker, matrix);
    // Drawn and culled with the destination's sector.
    CSceneNode* sectorNode = mapper->GetSectorNodeByIndex(mapper->GetSectorIndex(m_Destination.m_X, m_Destination.m_Y));
    if (sectorNode != nullptr) {
        // The marker changes parent only when the destination lies in another sector. It leaves
        // the old parent before it is attached to the new one.
        if (m_DestinationMarker->GetParent() != sectorNode) {
            if (CSceneNode* parent = m_DestinationMarker->GetParent()) {
                parent->RemoveChild(m_DestinationMarker);
            }
            sink.AttachNode(sectorNode, m_DestinationMarker);
        }
        // The sector node fetched above is given back here, whether or not the marker was moved to
        // it.
        sectorNode->Release();
    } else if (m_DestinationMarker->GetParent() == nullptr) {
        sink.AttachNode(nullptr, m_DestinationMarker);
    }
}

// The marker appears only for an object of the local player that is still on its way. The line too
// is drawn only for the local player's objects; for others it is cleared.
void CMobileGameObject::ShowSelectionLook()
{
    CheckGameThread(PATH_LINE_THREAD_SOURCE, __LINE__);
    ISceneSink& sink = GetSceneSink();
    const bool local = IsOwnedByLocalPlayer();
    if (local && HasDestination() && !IsAtDestination()) {
        if (m_DestinationMarker == nullptr) {
            // The request holds bare pointers into these strings and the name buffer, so they must
            // live until CreateNode returns.
            std::string texture;
            std::string tintable;
            std::string animated;
            GetDestinationCursorTextures(texture, tintable, animated);
            const COrvaneDefs* defs = GetGlobalDefs();
            const CSectorMapper* mapper = GetSectorMapper();
            const float tileWidth = mapper != nullptr ? float(mapper->GetTileWidth()) : DEFAULT_TILE_SIZE;
            char name[256];
            std::snprintf(name, sizeof(name), "DestinationCursor_%s", GetName().c_str());
            SSceneNodeRequest request;
            request.kind = SCENE_NODE_GROUND_MARKER;
            request.name = name;
            request.resource = texture.c_str();
            request.effect = tintable.c_str();
            request.overlay = animated.c_str();
            // The scale is given in tiles: a factor of 1.5 with tiles 64 wide makes 96. Without
            // definitions the marker is one tile wide.
            request.scale = (defs != nullptr ? defs->DestinationCursorScale : 1.0f) * tileWidth;
            m_DestinationMarker = sink.CreateNode(request);
            // A new marker has neither colour nor place yet. Both calls return early on a null
            // marker, so a failed creation needs no test here.
            TintSelectionCursor();
            PlaceDestinationMarker();
        } else {
            PlaceDestinationMarker();
            // The marker is reused between selections, and HideSelectionLook or SetGraphicPosition
            // may have hidden it, so it is placed first and then shown.
            sink.ShowNode(m_DestinationMarker, true);
        }
    } else {
        if (m_DestinationMarker != nullptr) {
            sink.ShowNode(m_DestinationMarker, false);
        }
        ClearPathLine();
    }
    if (local) {
        // The line shown is this object's until another shows its own.
        SetPathLineOwner(GetObjectID());
        UpdatePathLine();
    }
    CSelectableObject::ShowSelectionLook();
}

void CMobileGameObject::HideSelectionLook()
{
    CheckGameThread(PATH_LINE_THREAD_SOURCE, __LINE__);
    // The marker is only hidden, so the next selection can show the same node again; RemoveGraphic
    // is what releases it.
    if (m_DestinationMarker != nullptr) {
        GetSceneSink().ShowNode(m_DestinationMarker, false);
    }
    // The line is this object's own node: it goes whoever shows a line
    // now, but the owner is given up only while it is still this object.
    ClearPathLine();
    if (GetPathLineOwner() == GetObjectID()) {
        SetPathLineOwner(-1);
    }
    CSelectableObject::HideSelectionLook();
}

// Hides the marker of a selected object once it has arrived or lost its destination. It never
// shows the marker again; that is left to ShowSelectionLook.
void CMobileGameObject::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    CheckGameThread(PATH_LINE_THREAD_SOURCE, __LINE__);
    if (IsSelected() && m_DestinationMarker != nullptr && (!HasDestination() || IsAtDestination())) {
        GetSceneSink().ShowNode(m_DestinationMarker, false);
    }
    CSelectableObject::SetGraphicPosition(position, rotation);
}

void CMobileGameObject::RemoveGraphic()
{
    CheckGameThread(PATH_LINE_THREAD_SOURCE, __LINE__);
    // The marker and the line are this class's own nodes and are released before the base class
    // removes its graphic.
    ReleasePathLineNodes();
    CSelectableObject::RemoveGraphic();
}

// Both pointers are null afterwards, which makes ShowSelectionLook and UpdatePathLine create new
// nodes when they are next needed.
void CMobileGameObject::ReleasePathLineNodes()
{
    ReleaseSceneNode(m_DestinationMarker);
    ReleaseSceneNode(m_PathLine);
}

void CMobileGameObject::TintSelectionCursor()
{
    CheckGameThread(PATH_LINE_THREAD_SOURCE, __LINE__);
    CSelectableObject::TintSelectionCursor();
    if (m_DestinationMarker == nullptr) {
        return;
    }
    // The dark red stays when there is no world or the owner has no display colour.
    float colour[4] = {NO_OWNER_RED, 0.0f, 0.0f, 1.0f};
    const CWorld* world = GetWorld();
    uint32_t argb = 0;
    if (world != nullptr && world->GetPlayerDisplayColor(GetOwner(), argb)) {
        // The colour arrives as ARGB and is spread to red, green, blue, alpha from 0 to 1:
        // 0xFF336699 gives 0.2, 0.4, 0.6, 1.
        colour[0] = float((argb >> 16) & 0xFFu) / 255.0f;
        colour[1] = float((argb >> 8) & 0xFFu) / 255.0f;
        colour[2] = float(argb & 0xFFu) / 255.0f;
        colour[3] = float((argb >> 24) & 0xFFu) / 255.0f;
    }
    GetSceneSink().SetNodeColours(m_DestinationMarker, colour, 1);
}
