// How an improvement is drawn: the merged tile design of its state, an icon
// above it (a city banner for a hub), its look in the fog of war, the
// cloth-map icon of a hub and an outpost's dotted line to its city. Every
// node goes through the scene sink, which may make none: each step copes
// with a null node.
#include "game/Objects/Improvement.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// A macro rather than a function, so that __LINE__ gives the line of the method making the check.
#define IMPROVEMENT_GAME_THREAD_ONLY() CheckGameThread("Objects/Improvement", __LINE__)

// The relation colour without an owner: dark green, opaque (RGBA).
constexpr uint32_t IMPROVEMENT_NO_OWNER_COLOUR = 0x003300FFu;
// Passed only when the link line is emptied; a drawn line takes the relation colour of the city's
// owner.
constexpr uint32_t IMPROVEMENT_LINE_TINT = 0xFFFFFFFFu;
// The "Shadows" option of the display preferences.
constexpr int32_t IMPROVEMENT_SHADOWS_OPTION = 13;
// An icon carries its merged graphic this far below it.
constexpr float IMPROVEMENT_ICON_HEIGHT = 30.0f;
// A hub's banner hangs this far above its icon.
constexpr float IMPROVEMENT_BANNER_HEIGHT = 100.0f;
constexpr float IMPROVEMENT_CLOTH_ICON_SIZE = 37.5f;
// The fog alpha of a tile never explored.
constexpr float IMPROVEMENT_UNEXPLORED_FOG = 0.9999f;
// The outpost link line: dots per 100 world units, and their height.
constexpr float LINK_DOTS_PER_100 = 4.0f;
constexpr float LINK_DOT_HEIGHT = 50.0f;
constexpr float LINK_VERTICAL_SCALE = 1.0f;

struct SImprovementClothIcon
{
    const char* unlock;
    const char* texture;
};

// The order is the priority and must match the array in ChooseClothMapIcon, which is walked with
// the same index.
const SImprovementClothIcon IMPROVEMENT_CLOTH_ICONS[] = {
    {"UnlockConclave", "gfx/fx/ClothIcon_Conclave.dds"},
    {"UnlockFortress", "gfx/fx/ClothIcon_Shield.dds"},
    {"UnlockTradeGuild", "gfx/fx/ClothIcon_Town.dds"},
};

// 0xAARRGGBB to the sink's RGBA.
uint32_t ImprovementArgbToRgba(uint32_t argb)
{
    // Moves alpha from the top byte to the bottom one: 0xFF336699 becomes 0x336699FF.
    return (argb << 8) | (argb >> 24);
}

// The player's display colour in the sink's byte order. A negative owner, a missing world or a
// player without a colour gets the fixed one.
uint32_t ImprovementRelationColour(int32_t owner)
{
    const CWorld* world = GetWorld();
    uint32_t argb = 0;
    if (owner < 0 || world == nullptr || !world->GetPlayerDisplayColor(owner, argb)) {
        return IMPROVEMENT_NO_OWNER_COLOUR;
    }
    return ImprovementArgbToRgba(argb);
}

// The relation colour as the sink's one RGBA colour of four floats.
void TintImprovementIcon(CSceneNode* icon, int32_t owner)
{
    // Each byte is taken from the top down and scaled to the range 0 to 1, so 0x33, which is 51,
    // becomes 0.2.
    const uint32_t rgba = ImprovementRelationColour(owner);
    const float colour[4] = {float((rgba >> 24) & 0xFFu) / 255.0f, float((rgba >> 16) & 0xFFu) / 255.0f,
                             float((rgba >> 8) & 0xFFu) / 255.0f, float(rgba & 0xFFu) / 255.0f};
    GetSceneSink().SetNodeColours(icon, colour, 1);
}

// Shadows are shown when there are no preferences to ask.
bool ImprovementShadowsShown()
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options == nullptr || options->GetBoolOption(IMPROVEMENT_SHADOWS_OPTION) != 0;
}

// Takes the pointer by reference and clears it, so a second call finds null and does nothing.
void ReleaseImprovementNode(CSceneNode*& node)
{
    if (node != nullptr) {
        GetSceneSink().ReleaseNode(node);
        node = nullptr;
    }
}

// owner: the improvement a click on the design selects (an upgrade's
// design picks the improvement it stands on).
CSceneNode* MakeImprovementDesignNode(const char* name, const std::string& design, const CImprovement* owner)
{
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_TILE_DESIGN;
    request.name = name;
    request.resource = design.c_str();
    request.effect = CImprovement::TILE_DESIGN_EFFECT;
    request.objectKind = owner->GetKind();
    request.objectId = owner->GetObjectID();
    return GetSceneSink().CreateNode(request);
}
} // namespace

// Picks the first texture whose condition holds, so a city with both a fortress and a trade guild
// shows the fortress's shield. Null means the city gets no icon on the cloth map.
const char* CImprovement::ChooseClothMapIcon(bool conclave, bool fortress, bool tradeGuild)
{
    const bool has[] = {conclave, fortress, tradeGuild};
    for (size_t i = 0; i < std::size(IMPROVEMENT_CLOTH_ICONS); ++i) {
        if (has[i]) {
            return IMPROVEMENT_CLOTH_ICONS[i].texture;
        }
    }
    return nullptr;
}

// The design to draw now. An unfinished improvement whose construction design isn't registered
// already looks like the finished one. The result refers to a member, so it must not outlive the
// improvement.
const std::string& CImprovement::GetStateTileDesign() const
{
    if (m_ConstructionComplete != 0 || !IsTileDesignRegistered(m_ConstructionTileDesign.c_str())) {
        return m_TileDesign;
    }
    return m_ConstructionTileDesign;
}

// Null stands for no effects, whether the design wasn't found or its trigger list is empty.
const std::vector<CEffectTriggerDef*>* CImprovement::GetAmbientEffects() const
{
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(GetStateTileDesign().c_str()));
    // Borrowed from the design, which the registry keeps.
    return design.Get() != nullptr && !design->GetEffectTriggers().empty() ? &design->GetEffectTriggers() : nullptr;
}

// Returns 1 if a sound was played. The improvement's own sounds go first, and its city's hub
// speaks only when they gave none.
int CImprovement::PlaySelectionSound()
{
    if (CSelectableObject::PlaySelectionSound() != 0) {
        return 1;
    }
    // Without sounds of its own the improvement speaks with its city's hub.
    CCity* city = GetOwnerCity();
    CImprovement* hub = city != nullptr ? city->GetCityHub() : nullptr;
    if (city != nullptr) {
        city->Release();
    }
    if (hub == nullptr) {
        return 0;
    }
    CBasicGameObject* object = hub->GetGameObject();
    auto* selectable = dynamic_cast<CSelectableObject*>(object);
    // The hub's own sounds only: its fallback would be itself.
    const int played =
        selectable != nullptr && selectable != this ? selectable->CSelectableObject::PlaySelectionSound() : 0;
    object->Release();
    return played;
}

// Builds the name from object id and design, so it changes when the building is finished: id 42
// with a design called Farm gives ImprovementNode42_Farm. A name too long for the buffer is cut
// off by snprintf, not written past its end.
std::string CImprovement::GetGraphicNodeName() const
{
    const std::string& design = GetStateTileDesign();
    char name[256];
    if (design.empty()) {
        std::snprintf(name, sizeof(name), "ImprovementNode%lu", static_cast<unsigned long>(GetObjectID()));
    } else {
        std::snprintf(name, sizeof(name), "ImprovementNode%lu_%s", static_cast<unsigned long>(GetObjectID()),
                      design.c_str());
    }
    return name;
}

std::string CImprovement::GetIconNodeName() const
{
    char name[96];
    std::snprintf(name, sizeof(name), "ImprovementIconNode%lu%s", static_cast<unsigned long>(GetObjectID()),
                  m_IsCityHub != 0 ? "_cityhub" : "");
    return name;
}

// Without a local player (the map editor's world) the grid still answers:
// a map revealed to all shows its improvements, any other hides them.
bool CImprovement::IsTileVisibleToLocalPlayer() const
{
    const CSectorMapper* mapper = GetSectorMapper();
    const int32_t local = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
    if (mapper == nullptr || mapper->GetVisibilityGrid() == nullptr) {
        return false;
    }
    return mapper->GetVisibilityGrid()->IsTileVisible(GetTileX(), GetTileY(), local);
}

// Explored is asked separately from visible: an explored tile out of sight still shows its
// improvement, but fogged and without effects.
bool CImprovement::IsTileExploredByLocalPlayer() const
{
    const CSectorMapper* mapper = GetSectorMapper();
    const int32_t local = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
    if (mapper == nullptr || mapper->GetVisibilityGrid() == nullptr) {
        return false;
    }
    return mapper->GetVisibilityGrid()->IsTileExplored(GetTileX(), GetTileY(), local);
}

// The argument is ignored: the flag follows whether the local player has explored the tile.
// Without a visibility grid the state stays as it was.
void CImprovement::SetHidden(bool)
{
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr || mapper->GetVisibilityGrid() == nullptr) {
        return;
    }
    if (IsTileExploredByLocalPlayer()) {
        WriteFlag(FLAG_HIDDEN, false);
        RequestShow(true);
        RequestLookUpdate(true);
    } else {
        WriteFlag(FLAG_HIDDEN, true);
        RequestHide(true);
    }
}

// Works out the flag afresh and returns it. The local player's own improvements are never hidden;
// for others the fog of the tile decides, an alpha of 1.0 hiding them and 0.5 not. Without a
// mapper it returns true but leaves the flag alone.
bool CImprovement::UpdateHidden()
{
    const IGameObjectPlayerQueries& players = GetGameObjectPlayerQueries();
    if (players.IsLocalPlayer(GetOwner())) {
        WriteFlag(FLAG_HIDDEN, false);
        return false;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        EchoDebugMessage("ERROR: Improvement has no SectorMapper.");
        return true;
    }
    const bool hidden =
        mapper->GetTileFogAlpha(GetTileX(), GetTileY(), players.GetLocalPlayerIndex()) >= IMPROVEMENT_UNEXPLORED_FOG;
    WriteFlag(FLAG_HIDDEN, hidden);
    return hidden;
}

// Makes the scene nodes and links them. With an icon, the icon is the root graphic and carries the
// design and a hub's banner; without one, the design itself is the root. The parent matters to
// PlaceGraphicNodes, which places children relative to the icon. Look and visibility are settled
// at the end, once the base holds the graphic.
void CImprovement::BuildGraphic(CDrawContext* drawContext)
{
    IMPROVEMENT_GAME_THREAD_ONLY();
    ISceneSink& sink = GetSceneSink();
    // An unfinished improvement shows its construction icon for both the plain and the defended
    // state.
    m_CurrentIcon = m_ConstructionComplete != 0 ? m_DrawnIcon : m_DrawnIconConstruction;
    m_CurrentDefendedIcon = m_ConstructionComplete != 0 ? m_DrawnIconDefended : m_DrawnIconConstruction;
    const bool visible = IsTileVisibleToLocalPlayer();
    const bool explored = IsTileExploredByLocalPlayer();

    // The design's own size, or while unfinished without a construction
    // design of that name, the finished design's.
    const std::string& design = GetStateTileDesign();
    if (IsTileDesignRegistered(design.c_str())) {
        // The effects of the design drawn before go; those of this one start.
        RestartAmbientEffects(!IsHidden(), 1.0f);
    }
    const std::string nodeName = GetGraphicNodeName();
    CSceneNode* merged = MakeImprovementDesignNode(nodeName.c_str(), design, this);
    if (merged != nullptr) {
        // Finished upgrades are drawn as children of this design, so they move and hide with it.
        // Those still being built or destroyed are left out.
        for (CImprovement* upgrade : m_AttachedUpgrades) {
            if (upgrade == nullptr || upgrade->IsDestroyed() || upgrade->m_ConstructionComplete == 0) {
                continue;
            }
            const std::string childName = upgrade->GetGraphicNodeName();
            CSceneNode* child = MakeImprovementDesignNode(childName.c_str(), upgrade->m_TileDesign, this);
            sink.AttachNode(merged, child);
            if (child != nullptr) {
                child->Release();   // the parent keeps its own reference
            }
        }
        if (visible || explored) {
            sink.SetNodeFade(merged, 0.0f, SCENE_FOG_CLEAR);
        } else {
            sink.ShowNode(merged, false);
        }
        // Fog follows present sight alone, so an explored tile out of view is drawn fogged.
        sink.SetNodeFog(merged, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
        sink.SetNodeEffectsShown(merged, visible && !IsHidden());
    }

    CCity* city = m_IsCityHub != 0 ? GetOwnerCity() : nullptr;
    CSceneNode* icon = nullptr;
    // A hub needs only its city, not an icon name, because the city's banner hangs from this node.
    // Any other improvement gets the node only when it has an icon to show.
    if (m_IsCityHub != 0 ? city != nullptr : !m_CurrentIcon.empty()) {
        const std::string iconName = GetIconNodeName();
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_TACTICAL_ICON;
        request.name = iconName.c_str();
        request.resource = m_CurrentIcon.c_str();
        request.effect = TACTICAL_ICON_EFFECT;
        request.scale = m_DesignDepth;
        icon = sink.CreateNode(request);
        if (icon != nullptr) {
            sink.SetNodeFog(icon, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
            TintImprovementIcon(icon, GetOwner());
            // From here the design moves with the icon and is no longer placed in the world by
            // itself.
            sink.AttachNode(icon, merged);
            m_IconShown = 1;
        }
    }
    if (icon != nullptr && city != nullptr) {
        // The city's banner rides above the hub's icon.
        char bannerName[96];
        std::snprintf(bannerName, sizeof(bannerName), "CityHUDNode%ld", static_cast<long>(city->GetCityID()));
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_HUD_MARKER;
        request.name = bannerName;
        request.resource = city->GetName();
        request.hud = SCENE_HUD_CITY_BANNER;
        request.hud.cityId = city->GetCityID();
        m_BannerNode = sink.CreateNode(request);
        if (m_BannerNode != nullptr) {
            sink.AttachNode(icon, m_BannerNode);
            // The city is told which node is its banner; ReleaseGraphicNodes takes that back
            // before the node goes.
            city->SetHUDGraphic(m_BannerNode);
        }
    }
    if (city != nullptr) {
        city->Release();
    }

    if (icon != nullptr) {
        // The base holds the icon as the graphic; the design stays ours.
        m_IconNode = icon;
        m_DesignNode = merged;
        SetGraphic(icon);
        sink.ReleaseNode(icon);
    } else {
        // A null m_DesignNode tells the other methods that the graphic itself is the design, and
        // they fall back on it.
        m_DesignNode = nullptr;
        SetGraphic(merged);
        if (merged != nullptr) {
            sink.ReleaseNode(merged);   // the base holds the graphic now
        }
        merged = nullptr;
    }
    // A hub's banner icon keeps the size it was made with.
    if (m_IsCityHub == 0) {
        ApplyIconScale(m_IconHidden == 0 || m_IconShown == 1 ? 1 : 0);
    }
    // The line is made once per outpost and starts hidden. BuildCityLinkLine fills it with points
    // when the outpost is selected.
    if (m_IsOutpost != 0 && m_CityLinkLine == nullptr) {
        char lineName[96];
        std::snprintf(lineName, sizeof(lineName), "ImprovementLinkLine%lu", static_cast<unsigned long>(GetObjectID()));
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_PATH_LINE;
        request.name = lineName;
        request.resource = LINK_LINE_TEXTURE;
        request.effect = LINK_LINE_EFFECT;
        m_CityLinkLine = sink.CreateNode(request);
        if (m_CityLinkLine != nullptr) {
            sink.ShowNode(m_CityLinkLine, false);
        }
    }
    // SetGraphic has to come first, as UpdateGraphicLook returns at once when there is no graphic.
    CSelectableObject::BuildGraphic(drawContext);
    UpdateGraphicLook();
    // Comes last because the look update may have shown the graphic. On an explored tile
    // HideGraphic just stops the effects; on an unexplored one it takes the graphic away too.
    if (!visible) {
        HideGraphic();
    }
}

// Records whether the icon is shown, keeping the two flags opposite, and asks for a new look. An
// improvement without an owner city shows its icon whatever is passed, and without an icon node
// nothing changes.
void CImprovement::ApplyIconScale(int32_t show)
{
    if (m_IconNode == nullptr) {
        return;
    }
    if (show != 0 || m_OwnerCityID == -1) {
        GetSceneSink().SetNodeSize(m_IconNode, m_DesignDepth, m_DesignDepth);
        m_IconShown = 1;
        m_IconHidden = 0;
    } else {
        m_IconHidden = 1;
        m_IconShown = 0;
    }
    RequestLookUpdate(true);
}

// Puts the nodes where the improvement stands. In the matrix calls the height comes second of the
// three coordinates, so the map's y is passed last.
void CImprovement::PlaceGraphicNodes()
{
    CSceneNode* graphic = PeekGraphic();
    if (graphic == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    const SVector3& position = GetPosition();
    const SVector3& rotation = GetRotation();
    float x = position.x;
    float y = position.y;
    const CSectorMapper* mapper = GetSectorMapper();
    // Unless placement is absolute, the graphic is moved back by half a tile on both axes: with
    // tiles 100 wide, x 250 becomes 200.
    if (!GetAbsoluteGraphicPlacement() && mapper != nullptr) {
        x -= float(mapper->GetTileWidth()) * 0.5f;
        y -= float(mapper->GetTileHeight()) * 0.5f;
    }
    const float yaw = RotationIndexToAngle(m_Rotation);
    float matrix[16];
    if (m_IconNode == nullptr) {
        BuildMapObjectMatrix(matrix, rotation.z, rotation.x, yaw, x, position.z, y);
        sink.PlaceNode(graphic, matrix);
        return;
    }
    // The icon stands above the tile; the design it carries is turned in
    // place below it, down to the ground.
    BuildMapObjectMatrix(matrix, 0.0f, 0.0f, 0.0f, x, IMPROVEMENT_ICON_HEIGHT, y);
    sink.PlaceNode(m_IconNode, matrix);
    if (m_DesignNode != nullptr) {
        // Relative to the icon, so the icon's height is taken off again: ground at 5 gives -25,
        // and with the icon at 30 the design ends up at 5. Only the design is turned; icon and
        // banner keep facing the same way.
        BuildMapObjectMatrix(matrix, rotation.z, rotation.x, yaw, 0.0f, position.z - IMPROVEMENT_ICON_HEIGHT, 0.0f);
        sink.PlaceNode(m_DesignNode, matrix);
    }
    if (m_BannerNode != nullptr) {
        // Also relative to the icon: 100 above an icon at 30 puts the banner at 130.
        BuildMapObjectMatrix(matrix, 0.0f, 0.0f, 0.0f, 0.0f, IMPROVEMENT_BANNER_HEIGHT, 0.0f);
        sink.PlaceNode(m_BannerNode, matrix);
    }
}

// After the base has run, the nodes are placed from the stored position and rotation, not from the
// arguments.
void CImprovement::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    IMPROVEMENT_GAME_THREAD_ONLY();
    CSelectableObject::SetGraphicPosition(position, rotation);
    PlaceGraphicNodes();
}

// Refreshes fog, colour, effects, shadows and the cloth-map icon on the existing nodes without
// rebuilding them, so it can be called whenever sight or ownership changes.
void CImprovement::UpdateGraphicLook()
{
    IMPROVEMENT_GAME_THREAD_ONLY();
    CSceneNode* graphic = PeekGraphic();
    if (graphic == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    const bool visible = IsTileVisibleToLocalPlayer();
    const bool explored = IsTileExploredByLocalPlayer();
    // Effects, fade and shadows belong to the design, which is the graphic itself when there is no
    // icon above it.
    CSceneNode* design = m_DesignNode != nullptr ? m_DesignNode : graphic;
    sink.SetNodeEffectsShown(design, visible);
    SetAmbientEffectsActive(visible, 1.0f);
    if (explored && graphic->IsHidden()) {
        sink.ShowNode(graphic, true);
    }
    // Three cases: a tile in sight is drawn clear, one explored earlier is drawn fogged, and one
    // never explored has its whole graphic hidden, icon included.
    if (visible || explored) {
        sink.SetNodeFade(design, 0.0f, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
    } else {
        sink.ShowNode(graphic, false);
    }

    if (m_IsCityHub != 0) {
        CCity* city = GetOwnerCity();
        // The hub's own icon node is not needed for its cloth-map icon: a
        // scene that makes no tactical icons still shows the city on the
        // cloth map.
        if (city == nullptr) {
            EchoDebugMessage("ERROR (CImprovement): Could not modify improvement graphic scene node because "
                             "improvement's city ID is invalid (improvement: %s)",
                             GetName().c_str());
        } else {
            const char* texture =
                ChooseClothMapIcon(city->HasConclave(), city->HasFortress(), city->HasTradeGuild());
            // The old icon goes when the city has none now or a different one. It is removed by
            // its texture and tile, so this has to happen before m_ClothMapIcon takes the new
            // name.
            if (!m_ClothMapIcon.empty() && (texture == nullptr || m_ClothMapIcon != texture)) {
                sink.RemoveClothMapIcon(m_ClothMapIcon.c_str(), GetTileX(), GetTileY());
                m_ClothMapIcon.clear();
            }
            if (texture != nullptr) {
                SClothMapIcon icon;
                icon.texture = texture;
                icon.tileX = GetTileX();
                icon.tileY = GetTileY();
                icon.width = IMPROVEMENT_CLOTH_ICON_SIZE;
                icon.height = IMPROVEMENT_CLOTH_ICON_SIZE;
                // The icon is set again on each refresh even with the same texture, so that a new
                // owner's colour reaches the cloth map.
                icon.colour = ImprovementRelationColour(GetOwner());
                sink.SetClothMapIcon(icon);
                // Remembered because the icon is later removed by this name.
                m_ClothMapIcon = texture;
            }
        }
        if (city != nullptr) {
            city->Release();
        }
    }
    if (m_IconNode != nullptr) {
        sink.SetNodeFog(m_IconNode, visible ? SCENE_FOG_CLEAR : SCENE_FOG_FOGGED);
        TintImprovementIcon(m_IconNode, GetOwner());
    }
    sink.SetNodeShadows(design, ImprovementShadowsShown());
}

// The improvement's own nodes go first, while the city can still be told its banner is leaving;
// the base then drops the graphic.
void CImprovement::RemoveGraphic()
{
    IMPROVEMENT_GAME_THREAD_ONLY();
    ReleaseGraphicNodes(true);
    SetAmbientEffectsActive(false, 1.0f);
    CSelectableObject::RemoveGraphic();
}

// Gives up the nodes held here and the cloth-map icon, but not the root graphic, which is the
// base's. Passing false leaves the city's banner pointer as it is. The pointers are cleared, so
// calling it again does no harm.
void CImprovement::ReleaseGraphicNodes(bool detachFromCity)
{
    ISceneSink& sink = GetSceneSink();
    if (m_BannerNode != nullptr && detachFromCity) {
        CCity* city = GetOwnerCity();
        if (city != nullptr) {
            // Cleared only if the city still points at this banner; one set by another graphic
            // stays.
            if (city->GetHUDGraphic() == m_BannerNode) {
                city->SetHUDGraphic(nullptr);
            }
            city->Release();
        }
    }
    ReleaseImprovementNode(m_BannerNode);
    ReleaseImprovementNode(m_DesignNode);
    ReleaseImprovementNode(m_CityLinkLine);
    // The icon is the base's graphic: the base drops that reference.
    m_IconNode = nullptr;
    if (!m_ClothMapIcon.empty()) {
        sink.RemoveClothMapIcon(m_ClothMapIcon.c_str(), GetTileX(), GetTileY());
        m_ClothMapIcon.clear();
    }
}

// An explored tile of a registered improvement keeps its picture and loses only its effects. The
// graphic itself is hidden when the tile is unexplored or the improvement isn't registered.
void CImprovement::HideGraphic()
{
    IMPROVEMENT_GAME_THREAD_ONLY();
    CSceneNode* graphic = PeekGraphic();
    if (!IsTileExploredByLocalPlayer() || !IsRegistered()) {
        CSelectableObject::HideGraphic();
        if (graphic != nullptr) {
            GetSceneSink().ShowNode(graphic, false);
        }
    }
    GetSceneSink().SetNodeEffectsShown(m_DesignNode != nullptr ? m_DesignNode : graphic, false);
    SetAmbientEffectsActive(false, 1.0f);
}

void CImprovement::ShowGraphic()
{
    IMPROVEMENT_GAME_THREAD_ONLY();
    CSelectableObject::ShowGraphic();
    CSceneNode* graphic = PeekGraphic();
    if (graphic != nullptr) {
        GetSceneSink().ShowNode(graphic, true);
        // Effects run only where the tile is in sight now; showing the graphic alone doesn't start
        // them.
        GetSceneSink().SetNodeEffectsShown(m_DesignNode != nullptr ? m_DesignNode : graphic,
                                           IsTileVisibleToLocalPlayer());
        SetAmbientEffectsActive(IsTileVisibleToLocalPlayer(), 1.0f);
    }
}

// Only an outpost has a selection look; for any other improvement the base isn't called either.
void CImprovement::ShowSelectionLook()
{
    IMPROVEMENT_GAME_THREAD_ONLY();
    if (m_IsOutpost == 0) {
        return;
    }
    BuildCityLinkLine();
    CSelectableObject::ShowSelectionLook();
}

// The link line is hidden for any improvement, as ShowCityLinkLine can have shown it without a
// selection.
void CImprovement::HideSelectionLook()
{
    IMPROVEMENT_GAME_THREAD_ONLY();
    HideCityLinkLine();
    if (m_IsOutpost != 0) {
        CSelectableObject::HideSelectionLook();
    }
}

// Lays a dotted line from the outpost to the hub tile of the city it serves, in the colour of that
// city's owner. It returns without drawing if the line node, the world, the mapper or the city is
// missing. The points are worked out anew each time, so a changed city or owner is picked up.
void CImprovement::BuildCityLinkLine()
{
    CWorld* world = GetWorld();
    const CSectorMapper* mapper = GetSectorMapper();
    if (m_CityLinkLine == nullptr || world == nullptr || mapper == nullptr || m_ServedCityID == -1) {
        return;
    }
    CCity* city = world->GetCityByID(m_ServedCityID);
    if (city == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    const float startX = GetPosition().x;
    const float startY = GetPosition().y;
    const float endX = float(mapper->TileXToWorld(city->GetHubTileX(), true));
    const float endY = float(mapper->TileYToWorld(city->GetHubTileY(), true));
    const uint32_t colour = ImprovementRelationColour(city->GetOwnerPlayerId());
    // The position and owner have been read, so the city isn't needed for the geometry below.
    city->Release();

    // Straight along the longer axis to a corner, then at 45 degrees.
    const float dx = endX - startX;
    const float dy = endY - startY;
    // The shorter distance is covered diagonally and the rest straight. From (0, 0) to (300, 100)
    // the diagonal part is 100, so the corner lies at (200, 0) and the straight leg is 200 long.
    // copysign keeps the corner on the right side of the end when the line runs left or up.
    const float diagonal = std::min(std::fabs(dx), std::fabs(dy));
    const float cornerX = endX - std::copysign(diagonal, dx);
    const float cornerY = endY - std::copysign(diagonal, dy);
    const float straight = std::max(std::fabs(cornerX - startX), std::fabs(cornerY - startY));
    std::vector<float> points;
    // Adds the dots of one leg, leaving out its far end, which the next leg or the closing point
    // supplies. At 4 dots per 100 units a leg of 200 gets 8. A leg shorter than 25 gets none, so
    // the division by dots is never reached with 0.
    const auto addLeg = [&points](float fromX, float fromY, float toX, float toY, float length) {
        const int32_t dots = int32_t(length * LINK_DOTS_PER_100 / 100.0f);
        for (int32_t i = 0; i < dots; ++i) {
            const float t = float(i) / float(dots);
            points.push_back(fromX + (toX - fromX) * t);
            points.push_back(LINK_DOT_HEIGHT);
            points.push_back(fromY + (toY - fromY) * t);
        }
    };
    addLeg(startX, startY, cornerX, cornerY, straight);
    // The length given is the distance along one axis, not the slant: a diagonal of 100 gets 4
    // dots although it runs about 141 units.
    addLeg(cornerX, cornerY, endX, endY, diagonal);
    points.push_back(endX);
    points.push_back(LINK_DOT_HEIGHT);
    points.push_back(endY);
    // Each point takes three floats, x, height and y, hence the division. In the example 8 + 4
    // dots and the end make 13 points.
    sink.SetPathLine(m_CityLinkLine, points.data(), int32_t(points.size() / 3), colour, LINK_VERTICAL_SCALE);
    sink.ShowNode(m_CityLinkLine, true);
}

void CImprovement::ShowCityLinkLine(int32_t show)
{
    if (show != 0) {
        BuildCityLinkLine();
    } else {
        HideCityLinkLine();
    }
}

// Empties the line as well as hiding it, but keeps the node for the next BuildCityLinkLine;
// ReleaseGraphicNodes is what gives it up.
void CImprovement::HideCityLinkLine()
{
    if (m_CityLinkLine == nullptr) {
        return;
    }
    GetSceneSink().SetPathLine(m_CityLinkLine, nullptr, 0, IMPROVEMENT_LINE_TINT, LINK_VERTICAL_SCALE);
    GetSceneSink().ShowNode(m_CityLinkLine, false);
}
