// The goodie hut's look: its tile design, the HUD marker over it and its
// icon on the cloth map, all through the scene sink; and its visibility.
#include "game/Objects/GoodieHut.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/GoodieHutType.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* DEFAULT_CLOTH_ICON = "gfx/TacticalIcons/Artifact_ToppledCastle.dds";
constexpr float HUD_LIFT = 75.0f;   // world units above the hut
// ShowGraphic gives the cloth-map icon this colour; the other paths here use m_IconColour.
const float SHOWN_ICON_COLOUR[4] = {87.0f / 255.0f, 69.0f / 255.0f, 33.0f / 255.0f, 1.0f};

// Packs four 0..1 channels into one number with the first channel in the top byte. Values outside
// the range are clamped first, so none spills into its neighbour, and adding 0.5 rounds to the
// nearest step: SHOWN_ICON_COLOUR becomes 87, 69, 33, 255, that is 0x574521FF.
uint32_t PackColour(const float* rgba)
{
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        float channel = rgba[i] < 0.0f ? 0.0f : (rgba[i] > 1.0f ? 1.0f : rgba[i]);
        packed = (packed << 8) | uint32_t(channel * 255.0f + 0.5f);
    }
    return packed;
}
} // namespace

// A macro rather than a function, so that __LINE__ is the line of the method that uses it.
#define GOODIE_HUT_GAME_THREAD_ONLY() CheckGameThread("Objects/GoodieHut", __LINE__)

// Being explored decides whether the hut is on the map at all; being in sight, asked below,
// decides its fog and its effects. Without a mapper or grid both answer false, which leaves the
// hut hidden and fogged.
bool CGoodieHut::IsTileExploredByLocalPlayer() const
{
    const CSectorMapper* mapper = GetSectorMapper();
    const CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    if (grid == nullptr) {
        return false;
    }
    return grid->IsTileExplored(GetTileX(), GetTileY(), GetGameObjectPlayerQueries().GetLocalPlayerIndex());
}

bool CGoodieHut::IsTileInSightOfLocalPlayer() const
{
    const CSectorMapper* mapper = GetSectorMapper();
    const CTileVisibilityGrid* grid = mapper != nullptr ? mapper->GetVisibilityGrid() : nullptr;
    if (grid == nullptr) {
        return false;
    }
    return grid->IsTileVisible(GetTileX(), GetTileY(), GetGameObjectPlayerQueries().GetLocalPlayerIndex());
}

void CGoodieHut::SetHidden(bool /*hidden*/)
{
    // Once explored a hut stays on the map; only its fog look tells whether
    // it is in sight.
    if (IsTileExploredByLocalPlayer()) {
        WriteFlag(FLAG_HIDDEN, false);
        RequestShow(true);
        RequestLookUpdate(true);
    } else {
        WriteFlag(FLAG_HIDDEN, true);
        RequestHide(true);
    }
    // The marker is a node of its own and does not follow the hut's graphic. This step comes last
    // because it reads the hidden flag written above.
    if (m_HUDGraphic != nullptr) {
        GetSceneSink().ShowNode(m_HUDGraphic, IsHUDKindShown() && !IsHidden());
    }
}

bool CGoodieHut::AreDesignEffectsShown() const
{
    if (IsDestroyed() || m_DesignEffectsStopped || !IsTileInSightOfLocalPlayer()) {
        return false;
    }
    // A looted hut keeps its effects unless its type stops them on a take. The
    // m_DesignEffectsStopped test above also covers huts that were taken but not looted.
    return m_Looted == 0 || m_Type == nullptr || m_Type->StopsParticlesOnTaken() == 0;
}

// Only writes the flag and requests no graphic change. Without a visibility grid the flag of a hut
// that is not the local player's keeps its value, whereas SetHidden hides the hut in that case.
bool CGoodieHut::UpdateHidden()
{
    if (GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner())) {
        WriteFlag(FLAG_HIDDEN, false);
    } else if (GetSectorMapper() != nullptr && GetSectorMapper()->GetVisibilityGrid() != nullptr) {
        WriteFlag(FLAG_HIDDEN, !IsTileExploredByLocalPlayer());
    }
    return IsHidden();
}

void CGoodieHut::BuildGraphic(CDrawContext* drawContext)
{
    GOODIE_HUT_GAME_THREAD_ONLY();
    if (m_Type == nullptr) {
        CSelectableObject::BuildGraphic(drawContext);
        return;
    }
    ISceneSink& sink = GetSceneSink();
    char name[48];
    // The id is printed as unsigned, so an id of -1 gives "GoodieHutNode4294967295"; at 24
    // characters the longest name fits the buffer.
    std::snprintf(name, sizeof(name), "GoodieHutNode%lu", static_cast<unsigned long>(uint32_t(GetObjectID())));
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_TILE_DESIGN;
    request.name = name;
    request.resource = m_Type->GetTileDesign().c_str();
    request.effect = SCENE_TILE_DESIGN_EFFECT;
    request.objectKind = GetKind();
    request.objectId = GetObjectID();
    CSceneNode* node = sink.CreateNode(request);
    if (node != nullptr) {
        SetGraphic(node);
        // Gives back the reference that came with CreateNode. The uses of node below rely on the
        // one the hut's graphic holds since SetGraphic.
        node->Release();
        sink.SetNodeFade(node, 0.0f, IsTileInSightOfLocalPlayer() ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
    }
    SetClothIcon(m_IconColour);
    sink.SetNodeEffectsShown(node, m_Looted == 0 && IsTileInSightOfLocalPlayer());
    // The graphic dropped before this build ended the design's effects
    // with it: they start again here, once.
    SetAmbientEffectsActive(AreDesignEffectsShown(), 1.0f);
    RefreshHUDGraphic();
    CSelectableObject::BuildGraphic(drawContext);
}

void CGoodieHut::UpdateGraphicLook()
{
    GOODIE_HUT_GAME_THREAD_ONLY();
    ISceneSink& sink = GetSceneSink();
    CSceneNode* node = PeekGraphic();
    const bool inSight = IsTileInSightOfLocalPlayer();
    const bool explored = IsTileExploredByLocalPlayer();
    sink.SetNodeFog(node, inSight ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
    sink.SetNodeEffectsShown(node, inSight);
    SetAmbientEffectsActive(AreDesignEffectsShown(), 1.0f);
    // The shared display flag is read but not cleared here, so one hut's update does not use it up
    // for the others. RefreshHUDGraphic clears only the hut's own request.
    if (m_HUDRefreshNeeded != 0 || s_DisplayOptionChanged != 0) {
        RefreshHUDGraphic();
    }
    if (m_HUDGraphic != nullptr) {
        sink.ShowNode(m_HUDGraphic, explored && IsHUDKindShown());
    }
    // The icon is taken off and set anew so that a changed colour or texture shows; an unexplored
    // hut ends up without one.
    RemoveClothIcon();
    if (explored) {
        SetClothIcon(m_IconColour);
    }
}

void CGoodieHut::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    GOODIE_HUT_GAME_THREAD_ONLY();
    CSelectableObject::SetGraphicPosition(position, rotation);
    // PlaceHUDGraphic takes the position and rotation from the hut itself, not from these
    // arguments.
    PlaceHUDGraphic();
}

void CGoodieHut::HideGraphic()
{
    GOODIE_HUT_GAME_THREAD_ONLY();
    CSelectableObject::HideGraphic();
    GetSceneSink().SetNodeEffectsShown(PeekGraphic(), false);
    SetAmbientEffectsActive(false, 1.0f);
    RemoveClothIcon();
    GetSceneSink().ShowNode(m_HUDGraphic, false);
}

void CGoodieHut::ShowGraphic()
{
    GOODIE_HUT_GAME_THREAD_ONLY();
    CSelectableObject::ShowGraphic();
    SetClothIcon(SHOWN_ICON_COLOUR);
    GetSceneSink().ShowNode(m_HUDGraphic, IsHUDKindShown());
    GetSceneSink().SetNodeEffectsShown(PeekGraphic(), IsTileInSightOfLocalPlayer());
    SetAmbientEffectsActive(AreDesignEffectsShown(), 1.0f);
}

const std::vector<CEffectTriggerDef*>* CGoodieHut::GetAmbientEffects() const
{
    if (m_Type == nullptr) {
        return nullptr;
    }
    SmartPtr<CTileDesign> design;
    // FindTileDesign's reference ends with this method. An unknown design and one without triggers
    // both give null, so callers never get an empty list.
    design.Attach(FindTileDesign(m_Type->GetTileDesign().c_str()));
    // Borrowed from the design, which the registry keeps.
    return design.Get() != nullptr && !design->GetEffectTriggers().empty() ? &design->GetEffectTriggers() : nullptr;
}

void CGoodieHut::RemoveGraphic()
{
    GOODIE_HUT_GAME_THREAD_ONLY();
    // The cloth-map icon and the HUD marker are held apart from the tile-design node, so each is
    // removed by its own call before the base class drops the graphic.
    RemoveClothIcon();
    ReleaseHUDGraphic();
    CSelectableObject::RemoveGraphic();
}

void CGoodieHut::SetClothIcon(const float* colour)
{
    if (m_Type == nullptr) {
        return;
    }
    // The texture name is kept in a member because the icon is later removed by texture and tile,
    // and the type's icon could differ by then.
    m_ClothIconTexture = m_Type->GetDrawnIcon().empty() ? DEFAULT_CLOTH_ICON : m_Type->GetDrawnIcon();
    SClothMapIcon icon;
    icon.texture = m_ClothIconTexture.c_str();
    icon.tileX = GetTileX();
    icon.tileY = GetTileY();
    icon.width = float(m_Type->GetIconSize());
    icon.height = float(m_Type->GetIconSize());
    icon.colour = PackColour(colour);
    GetSceneSink().SetClothMapIcon(icon);
}

void CGoodieHut::RemoveClothIcon()
{
    if (!m_ClothIconTexture.empty()) {
        // The tile must still be the one the icon was set on. If the hut moved from (10, 4) to
        // (11, 4) first, this would ask for an icon at (11, 4) and leave the old one on the map.
        GetSceneSink().RemoveClothMapIcon(m_ClothIconTexture.c_str(), GetTileX(), GetTileY());
        m_ClothIconTexture.clear();
    }
}

// Brings the marker in line with the current status. Going from HUD_LOCKED to HUD_LAIR swaps the
// texture of the existing node; a status without an icon keeps the node and its old texture, and
// the ShowNode call at the end decides whether it is seen.
void CGoodieHut::RefreshHUDGraphic()
{
    m_HUDRefreshNeeded = 0;
    const int32_t shown = ComputeHUDStatus();
    const char* icon = GetHUDIcon(shown);
    ISceneSink& sink = GetSceneSink();
    // The null test lets a marker whose creation failed be tried again on the next refresh, even
    // though the status has not changed.
    if (shown != m_HUDStatusShown || m_HUDGraphic == nullptr) {
        m_HUDStatusShown = shown;
        if (icon != nullptr && m_HUDGraphic != nullptr) {
            sink.SetNodeTexture(m_HUDGraphic, icon);
        } else if (icon != nullptr) {
            char name[48];
            std::snprintf(name, sizeof(name), "GoodieHutHUD%lu", static_cast<unsigned long>(uint32_t(GetObjectID())));
            SSceneNodeRequest request;
            request.kind = SCENE_NODE_HUD_MARKER;
            request.name = name;
            request.resource = icon;
            request.hud = SCENE_HUD_OBJECT_MARKER;
            m_HUDGraphic = sink.CreateNode(request);
            if (m_HUDGraphic != nullptr) {
                sink.AttachNode(nullptr, m_HUDGraphic);
                PlaceHUDGraphic();
            }
        }
    }
    if (m_HUDGraphic != nullptr) {
        sink.ShowNode(m_HUDGraphic, IsHUDKindShown() && !IsHidden());
    }
}

void CGoodieHut::PlaceHUDGraphic()
{
    if (m_HUDGraphic == nullptr) {
        return;
    }
    const SVector3& position = GetPosition();
    const SVector3& rotation = GetRotation();
    float x = position.x;
    float y = position.y;
    const CSectorMapper* mapper = GetSectorMapper();
    // Unless the placement is absolute, the marker moves back by half a tile on both axes: with
    // tiles 64 wide, x = 640 becomes 608.
    if (!GetAbsoluteGraphicPlacement() && mapper != nullptr) {
        x -= float(mapper->GetTileWidth()) * 0.5f;
        y -= float(mapper->GetTileHeight()) * 0.5f;
    }
    float matrix[16];
    // The matrix takes the height as its second coordinate, so the map's z and y change places.
    // With 64 by 64 tiles, a hut at (640, 320, 10) gets its marker at (608, 85, 288), where 85 is
    // 10 plus HUD_LIFT.
    BuildMapObjectMatrix(matrix, rotation.z, rotation.x, rotation.y, x, position.z + HUD_LIFT, y);
    GetSceneSink().PlaceNode(m_HUDGraphic, matrix);
}

void CGoodieHut::ReleaseHUDGraphic()
{
    if (m_HUDGraphic != nullptr) {
        GetSceneSink().ReleaseNode(m_HUDGraphic);
        m_HUDGraphic = nullptr;
    }
    // Back to HUD_NONE along with the node, so the remembered status does not outlive the marker
    // it described.
    m_HUDStatusShown = 0;
}
