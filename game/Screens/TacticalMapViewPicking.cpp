// The tactical map view's picking and hover: the ground and the object
// under a screen point, what the mouse shows there (cursor, hover
// highlight, tooltip, the battle screen's preview and turn-strip mark), and
// keeping an object on screen.

#include "game/Screens/TacticalMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/TacticalUnit.h"
#include "game/GameInterfaceIds.h"
#include "game/SceneNodes/ITerrainGraphic.h"
#include "game/SceneNodes/SelectableNodePicking.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/TacticalWnd.h"
#include "game/World/World.h"

#include <algorithm>
#include <vector>

namespace
{
// The cursors come in pairs, one for an action the rules allow and an "_Invalid" one for the same
// action refused. UpdateHoverCursor asks the selected unit and picks one of the pair.
constexpr const char* TACTICAL_CURSOR_WAND = "Wand_Cursor.png";
constexpr const char* TACTICAL_CURSOR_WAND_INVALID = "Wand_Cursor_Invalid.png";
constexpr const char* TACTICAL_CURSOR_MOVE = "MoveTo.png";
constexpr const char* TACTICAL_CURSOR_MOVE_INVALID = "MoveTo_Invalid.png";
constexpr const char* TACTICAL_CURSOR_RANGED = "RangedAttack.png";
constexpr const char* TACTICAL_CURSOR_RANGED_INVALID = "RangedAttack_Invalid.png";
constexpr const char* TACTICAL_CURSOR_SWORDS = "Swords_Red.png";
constexpr const char* TACTICAL_CURSOR_SWORDS_INVALID = "Swords_Invalid.png";
// An object inside this share of the screen from each edge is on screen.
constexpr float TACTICAL_ON_SCREEN_MARGIN = 0.1f;

// A terrain the ray may hit, with where the ray enters its box.
struct STacticalTerrainCandidate
{
    // Distance from the ray's origin to the first point where it meets the box. It is measured
    // like the hit distance in PickTerrainPoint, so the two can be compared directly.
    float entry = 0.0f;
    CSceneNode* node = nullptr;   // borrowed from the view's grid
};
} // namespace

// The flat point is only a first guess. The ray handed back with it is what PickTerrainPoint and
// PickObjectAt use for their finer tests against terrain meshes and object graphics.
void CTacticalMapViewWindow::ScreenToGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin,
                                            GFXVector3* rayDirection)
{
    PickFlatGround(out, x, y, rayOrigin, rayDirection);
}

// Finds the ground in two steps: the flat point first, then the nearest hit of the same ray on the
// terrain meshes. The result is in map axes, with the height in out[2].
void CTacticalMapViewWindow::PickTerrainPoint(int32_t x, int32_t y, float* out)
{
    GFXVector3 origin{0.0f, 0.0f, 0.0f};
    GFXVector3 direction{0.0f, 0.0f, 0.0f};
    float flat[3] = {0.0f, 0.0f, 0.0f};
    ScreenToGround(flat, int16_t(x), int16_t(y), &origin, &direction);
    // The flat point is written before anything can fail, so a missing scene, a missing grid or a
    // ray that hits no terrain still leaves the caller a usable point, at height 0.
    out[0] = flat[0];
    out[1] = flat[1];
    out[2] = 0.0f;
    CScene* scene = GetScene();
    if (scene == nullptr || m_TerrainGraphics == nullptr) {
        return;
    }
    // The boxes below are culled against this frustum, so it is brought up to date first; a stale
    // one could drop a terrain that has just come into view.
    scene->UpdateFrustum();
    const CFrustum* frustum = scene->GetFrustum();
    // The terrains whose box in view the ray crosses, nearest entry first:
    // once a hit lies nearer than the next box's entry, no farther terrain
    // can beat it.
    std::vector<STacticalTerrainCandidate> candidates;
    for (int32_t column = 0; column < m_SectorsAcross; ++column) {
        for (int32_t row = 0; row < m_SectorsDown; ++row) {
            CSceneNode* node = GetGridEntry(m_TerrainGraphics, column, row);
            CBoundingBox box;
            // An empty grid slot, or a node without a usable box, is passed over, so picking also
            // works while the grids are still being filled.
            if (node == nullptr || node->GetLocalBoundingBox(&box) == nullptr || box.IsEmpty()) {
                continue;
            }
            GFXMatrix world;
            // The node's box is local, while the ray and the frustum are in the scene's space, so
            // the box is moved there before either test.
            node->GetWorldMatrix(&world);
            box.Transform(&world);
            if (frustum != nullptr && frustum->IsBoundingBoxOutsideFrustum(box)) {
                continue;
            }
            std::vector<GFXVector3> points;
            if (!box.GetRayIntersections(origin, direction, points)) {
                continue;
            }
            candidates.push_back({GFXVec3Length(GFXVec3Subtract(points.front(), origin)), node});
        }
    }
    // The loop below may stop early only because the entries ascend. The stable sort keeps boxes
    // of equal entry in column and row order, so ties come out the same each time.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const STacticalTerrainCandidate& a, const STacticalTerrainCandidate& b) { return a.entry < b.entry; });
    const float rayOrigin[3] = {origin.x, origin.y, origin.z};
    const float rayDirection[3] = {direction.x, direction.y, direction.z};
    // Starting at the pick limit rather than at infinity means that a terrain hit at or beyond
    // that distance is ignored and the flat point stays.
    float best = SELECTABLE_PICK_MAX_DISTANCE;
    for (const STacticalTerrainCandidate& candidate : candidates) {
        // With entries 10, 14 and 30, a hit at 18 in the first box does not end the search, as 14
        // is nearer than 18. If the second terrain is hit at 16, that wins, and the box at 30 ends
        // the loop.
        if (candidate.entry >= best) {
            break;
        }
        void* face = nullptr;
        if (!candidate.node->QueryInterface(IID_TERRAIN_GRAPHIC, &face) || face == nullptr) {
            continue;
        }
        const auto* terrain = static_cast<ITerrainGraphic*>(face);
        float hit[3] = {0.0f, 0.0f, 0.0f};
        const int32_t found = terrain->IntersectRay(rayOrigin, rayDirection, hit);
        // Gives back the reference QueryInterface took. It is done before the result is looked at,
        // so that a miss releases it too.
        candidate.node->Release();
        if (found == 0) {
            continue;
        }
        const float distance = GFXVec3Length(GFXVec3Subtract(GFXVector3{hit[0], hit[1], hit[2]}, origin));
        if (distance < best) {
            best = distance;
            // The scene's height is its second axis; the map's third.
            out[0] = hit[0];
            // A scene hit of (12, 3, 40) thus comes out as map x 12, map y 40 and height 3.
            out[1] = hit[2];
            out[2] = hit[1];
        }
    }
}

// Looks first for a graphic under the ray, then for what the sector mapper has at the ground
// point. The pointer returned is borrowed: the reference held here ends with the method, so a
// caller that keeps the object must take its own.
CBasicGameObject* CTacticalMapViewWindow::PickObjectAt(int32_t x, int32_t y)
{
    CScene* scene = GetScene();
    const CWorld* world = GetWorld();
    if (scene == nullptr || world == nullptr) {
        return nullptr;
    }
    GFXVector3 origin{0.0f, 0.0f, 0.0f};
    GFXVector3 direction{0.0f, 0.0f, 0.0f};
    float flat[3] = {0.0f, 0.0f, 0.0f};
    ScreenToGround(flat, int16_t(x), int16_t(y), &origin, &direction);
    SmartPtr<CBasicGameObject> object;
    SSelectableNodePick pick;
    if (PickSelectableNode(*scene, origin, direction, pick)) {
        // Only the kind and the ID of the pick are needed from here on, so the node's reference is
        // given back at once.
        pick.node->Release();
        object.Attach(world->GetObjectByKindAndID(pick.objectKind, pick.objectId));
        // A graphic can belong to an object that is destroyed, unregistered or hidden from this
        // player. Such a hit is dropped, and the search goes on with the ground below instead of
        // ending with nothing.
        if (object && (object->IsDestroyed() || !object->IsRegistered() || object->IsHiddenFromLocalPlayer())) {
            object.Reset();
        }
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (!object && mapper != nullptr) {
        float ground[3] = {0.0f, 0.0f, 0.0f};
        // The terrain point is used, not the flat one: on raised ground the ray meets the slope
        // before the flat plane, and the flat point could lie on a tile farther back.
        PickTerrainPoint(x, y, ground);
        object.Attach(mapper->GetObjectAtPosition(SMapPosition{ground[0], ground[1], 0.0f}));
    }
    // The battle and the world's lists keep the objects of the battle map.
    return object.Get();
}

// Gathers the ground point, the object, the unit and the tile that the hover code works from.
// Without a sector mapper the tile keeps the default values of STacticalPick, unless a unit was
// hit directly.
STacticalPick CTacticalMapViewWindow::PickAt(int32_t x, int32_t y)
{
    STacticalPick pick;
    PickTerrainPoint(x, y, pick.ground);
    pick.object = PickObjectAt(x, y);
    if (auto* unit = dynamic_cast<CTacticalUnit*>(pick.object)) {
        pick.unit = unit;
        // A unit hit directly gives its own tile, not the one under the ground point. Pointing at
        // the upper part of a tall figure sends the ray past it to ground behind, which would aim
        // at the wrong tile.
        pick.tileX = unit->GetTileX();
        pick.tileY = unit->GetTileY();
        return pick;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    const CWorld* world = GetWorld();
    if (mapper == nullptr) {
        return pick;
    }
    pick.tileX = mapper->PositionToTileX(pick.ground[0]);
    pick.tileY = mapper->PositionToTileY(pick.ground[1]);
    // This can find a unit although the ray hit none, so pick.unit may be set while pick.object is
    // null. The tile stays the one pointed at and need not be the unit's own.
    pick.unit = world != nullptr ? world->FindTacticalObjectNear(pick.tileX, pick.tileY, 1) : nullptr;
    return pick;
}

int CTacticalMapViewWindow::OnMouseMove(int32_t /*code*/, MWin* /*source*/, int32_t x, int32_t y)
{
    const STacticalPick pick = PickAt(x, y);
    std::string reason;
    UpdateHoverCursor(pick, reason);
    CBasicGameObject* hovered = pick.unit != nullptr ? pick.unit : pick.object;
    // Stored before the tooltip is updated, since UpdateHoverToolTip places the tooltip from these
    // fields. RefreshHoverToolTip relies on them too, as it runs without a mouse position.
    m_TooltipX = int16_t(x);
    m_TooltipY = int16_t(y);
    const bool changed = m_ForceHoverRefresh != 0 ||
                         (hovered != nullptr && (hovered->GetKind() != m_HoveredKind ||
                                                 hovered->GetObjectID() != m_HoveredID));
    const bool shown = UpdateHoverToolTip(hovered, changed);
    CTacticalWnd* screen = GetTacticalScreen();
    // The check of the kind is what makes the static_cast below valid; a hovered object of another
    // kind clears the marks like empty ground does.
    if (screen != nullptr && hovered != nullptr && hovered->GetKind() == CTacticalUnit::OBJECT_KIND_TACTICAL_UNIT) {
        screen->HighlightTurnUnit(static_cast<CTacticalUnit*>(hovered));
    } else {
        if (screen != nullptr) {
            screen->ClearTurnHighlight();
        }
        ShowUnitIndicator(nullptr);
    }
    m_ForceHoverRefresh = 0;
    return shown ? 1 : 0;
}

// The cases are tried in a fixed order: no unit of the player's selected, spell targeting, a unit
// under the mouse, attack mode, order mode, then a plain move. Returns true when a rule check left
// its refusal text in reason.
bool CTacticalMapViewWindow::UpdateHoverCursor(const STacticalPick& pick, std::string& reason)
{
    CTacticalUnit* selected = GetSelectedUnit();
    if (selected == nullptr || !IsLocalPlayersObject(selected)) {
        SetCursor(DEFAULT_CURSOR, 0);
        return false;
    }
    const int32_t x = pick.tileX;
    const int32_t y = pick.tileY;
    // The highlight is rebuilt only when the tile changes, say from (4, 7) to (4, 8), not on each
    // mouse move inside one tile. The move to a new tile also sets the colour back to neutral; the
    // cases below may then recolour it.
    if (m_HoverHighlight && (x != m_LastHoverHighlightX || y != m_LastHoverHighlightY)) {
        m_LastHoverHighlightX = x;
        m_LastHoverHighlightY = y;
        // A negative tile is off the map. It is still remembered above, so coming back to the tile
        // left before counts as a change and shows the highlight again.
        if (x < 0 || y < 0) {
            m_HoverHighlight->SetShown(0);
        } else {
            m_HoverHighlight->SetCenter(x, y);
            m_HoverHighlight->SetColor(HOVER_NEUTRAL);
            m_HoverHighlight->SetShown(IsMapOptionOn(MAP_OPTION_HIGHLIGHT_CURSOR, true) ? 1 : 0);
            m_HoverHighlight->RefreshHighlight(0.0f, 0);
        }
    }
    // A spell is aimed at a tile, with or without a unit on it, so this case must come before the
    // one for units.
    if (IsSpellTargetMode()) {
        if (selected->CanCastSpellAt(x, y, m_Spell, &reason, 0) != 0) {
            SetCursor(TACTICAL_CURSOR_WAND, 0);
        } else {
            SetCursor(TACTICAL_CURSOR_WAND_INVALID, 0);
            SetHoverHighlightColor(HOVER_INVALID_TARGET);
        }
    } else if (CTacticalUnit* unit = pick.unit) {
        if (IsLocalPlayersObject(unit)) {
            if (unit != selected) {
                SetCursor(DEFAULT_CURSOR, 0);
            } else {
                // Over the selected unit itself the answer comes from the highlighted tiles;
                // without a tile highlight the cursor shows the move as invalid.
                const bool inArea = m_TileHighlight && m_TileHighlight->IsTileHighlighted(x, y);
                SetCursor(inArea ? TACTICAL_CURSOR_MOVE : TACTICAL_CURSOR_MOVE_INVALID, 0);
            }
        } else if (selected->HasRangedWeapon() != 0) {
            const bool possible = selected->CanCastSelectedSpellAt(x, y, &reason, 0) != 0;
            SetCursor(possible ? TACTICAL_CURSOR_RANGED : TACTICAL_CURSOR_RANGED_INVALID, 0);
            SetHoverHighlightColor(possible ? HOVER_POSSIBLE : HOVER_IMPOSSIBLE);
        } else {
            // Reach is not asked for: the right click attacks or closes in.
            const bool possible = selected->CanMeleeAttack(unit, 1, 0) != 0;
            SetCursor(possible ? TACTICAL_CURSOR_SWORDS : TACTICAL_CURSOR_SWORDS_INVALID, 0);
            SetHoverHighlightColor(possible ? HOVER_POSSIBLE : HOVER_IMPOSSIBLE);
        }
    } else if (m_InputMode == MODE_ATTACK) {
        SetCursor(TACTICAL_CURSOR_RANGED_INVALID, 0);
        SetHoverHighlightColor(HOVER_INVALID_TARGET);
    } else if (IsOrderMode()) {
        SetCursor(TACTICAL_CURSOR_SWORDS_INVALID, 0);
        SetHoverHighlightColor(HOVER_INVALID_TARGET);
    } else {
        SetCursor(selected->CanEnterTile(x, y) != 0 ? TACTICAL_CURSOR_MOVE : TACTICAL_CURSOR_MOVE_INVALID, 0);
    }
    return !reason.empty();
}

// Clears the hovered object's identity first and sets it again only in the last case, so a refusal
// text or a destroyed object leaves -1 in both fields. Returns whether the view has tooltip data
// at the end.
bool CTacticalMapViewWindow::UpdateHoverToolTip(CBasicGameObject* object, bool /*changed*/)
{
    m_HoveredKind = -1;
    m_HoveredID = -1;
    SmartPtr<CToolTipData> current;
    current.Attach(GetToolTipData());
    // Whether the refusal text is already up is told by comparing texts. It keeps the same tooltip
    // from being made anew on each mouse move.
    const bool showingReason =
        current && !m_InvalidTargetText.empty() && current->GetText() == m_InvalidTargetText;
    SmartPtr<CToolTipData> prepared;
    if (IsSpellTargetMode() && !m_InvalidTargetText.empty() && !showingReason) {
        prepared = SmartPtr<CToolTipData>(CToolTipData::CToolTipDataWithText(m_InvalidTargetText.c_str(), 0));
    }
    CTacticalWnd* screen = GetTacticalScreen();
    if (prepared) {
        SetToolTipData(prepared.Get());
        if (screen != nullptr) {
            screen->ClearContextCard();
        }
    } else if (object == nullptr || object->IsDestroyed()) {
        // A refusal text stays up while the mouse is over nothing; other tooltip data is cleared.
        if (!showingReason) {
            SetToolTipData(nullptr);
        }
        if (screen != nullptr) {
            screen->ClearContextCard();
        }
    } else if (showingReason) {
        if (screen != nullptr) {
            screen->ClearContextCard();
        }
    } else {
        m_HoveredKind = object->GetKind();
        m_HoveredID = object->GetObjectID();
        SetToolTipData(nullptr);
        auto* unit = dynamic_cast<CTacticalUnit*>(object);
        CTacticalUnit* selected = GetSelectedUnit();
        if (screen != nullptr) {
            if (unit != nullptr && selected != nullptr && IsLocalPlayersObject(selected)) {
                // The preview needs both sides: a selected unit of the local player's and a
                // hovered unit. The spell goes along only while one is being aimed, otherwise null
                // is passed.
                screen->ShowAttackPreview(selected, unit, IsSpellTargetMode() ? m_Spell : nullptr);
            } else {
                screen->ClearContextCard();
            }
        }
    }
    SmartPtr<CToolTipData> shown;
    shown.Attach(GetToolTipData());
    if (CToolTipManager* toolTips = GetToolTipManager()) {
        if (shown) {
            int32_t screenX = m_TooltipX;
            int32_t screenY = m_TooltipY;
            // The copies are converted in place, so the stored position stays relative to the
            // window. The tooltip manager is given both forms.
            LocalToScreen(screenX, screenY);
            const platform::RECT owner = GetLayoutRect();
            toolTips->ShowToolTip(m_TooltipX, m_TooltipY, screenX, screenY, &owner, shown.Get());
        } else {
            toolTips->HideToolTip();
        }
    }
    return bool(shown);
}

// Finds the object again by kind and ID instead of keeping a pointer, since it may be gone since
// the last mouse move. If nothing is found, the null object takes the path for empty ground.
void CTacticalMapViewWindow::RefreshHoverToolTip()
{
    const CWorld* world = GetWorld();
    SmartPtr<CBasicGameObject> object;
    if (world != nullptr) {
        object.Attach(world->GetObjectByKindAndID(m_HoveredKind, m_HoveredID));
    }
    UpdateHoverToolTip(object.Get(), true);
}

int CTacticalMapViewWindow::RefreshHover()
{
    // Raised before the base class runs; it stays up until the next OnMouseMove lowers it.
    m_ForceHoverRefresh = 1;
    return CMapViewWindow::RefreshHover();
}

// Moves the camera only when the object lies in the outer tenth of the screen or beyond. On a 1000
// by 800 display the inner area is x 100 to 900 and y 80 to 720, so an object at x 950 moves it
// and one at x 880 does not.
void CTacticalMapViewWindow::EnsureObjectOnScreen(const CBasicGameObject* object)
{
    ICamera* camera = GetCamera();
    if (object == nullptr || camera == nullptr) {
        return;
    }
    const SMapPosition& position = object->GetPosition();
    float screenX = 0.0f;
    float screenY = 0.0f;
    // Map height is the third value of the position but the second axis of the scene, hence the
    // swap. MoveTargetTo below takes the map's x and y as they are.
    WorldToScreen(GFXVector3{position.x, position.z, position.y}, &screenX, &screenY);
    const CBasicGameShell* shell = GetBasicGameShell();
    const float width = float(shell != nullptr ? shell->GetDisplayWidth() : GetWidth());
    const float height = float(shell != nullptr ? shell->GetDisplayHeight() : GetHeight());
    const bool inside = screenX >= width * TACTICAL_ON_SCREEN_MARGIN && screenX <= width * (1.0f - TACTICAL_ON_SCREEN_MARGIN) &&
                        screenY >= height * TACTICAL_ON_SCREEN_MARGIN && screenY <= height * (1.0f - TACTICAL_ON_SCREEN_MARGIN);
    if (!inside) {
        camera->MoveTargetTo(position.x, position.y, false);
    }
}

// A null object or a missing world counts as not the player's, so callers need no checks of their
// own.
bool CTacticalMapViewWindow::IsLocalPlayersObject(const CBasicGameObject* object)
{
    const CWorld* world = GetWorld();
    return object != nullptr && world != nullptr && object->GetOwner() == world->LocalPlayerIndex;
}
