/*
 * Runs the visible side of a selectable map object: its selection ring, its height on the terrain,
 * its ambient and queued effects, and its hiding under fog. Selecting the object builds the ring
 * through the installed factory if none exists, then tints it, places it and hangs it under the
 * node of the object's sector; deselecting only hides it, and removing the graphic releases it.
 * Queued effects wait until ApplyGraphicState runs with an effect manager present. Stored
 * positions have z as height, while ring and effects take render order, with the height in the
 * middle.
 */
#include "game/Objects/SelectableObject.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/ISceneSink.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/TerrainObjectGraphics.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <cstdio>

namespace
{
// Source names and lines of the game-thread warnings, as tools match them.
constexpr const char* GRAPHICS_THREAD_SOURCE = "SelectableObject";
// Fixed labels for the warnings, not positions in the present source, so they stay as they are
// when code moves.
constexpr long THREAD_LINE_PLACE = 182;
constexpr long THREAD_LINE_REMOVE = 205;
constexpr long THREAD_LINE_SHOW = 219;
constexpr long THREAD_LINE_HIDE = 291;
constexpr long THREAD_LINE_APPLY = 307;
constexpr const char* BASE_THREAD_SOURCE = "BasicGameObject";
constexpr long BASE_THREAD_LINE_LOOK = 1396;

// The two war levels of a player's relations, and the first friendly one.
constexpr int32_t RELATION_WAR_LOW = 1;
constexpr int32_t RELATION_WAR_HIGH = 2;
constexpr int32_t RELATION_FRIENDLY = 8;

// The ring of an owner without a player: dark red.
constexpr float NO_OWNER_TINT_RED = 154.0f / 255.0f;

// The ambient effects of an object placed by its tile corner sit half a
// tile (of 100 world units) back.
constexpr float CORNER_PLACEMENT_SHIFT = 50.0f;
}

void CSelectableObject::UpdateGraphicLook()
{
    CheckGameThread(BASE_THREAD_SOURCE, BASE_THREAD_LINE_LOOK);
}

void CSelectableObject::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    CheckGameThread(GRAPHICS_THREAD_SOURCE, THREAD_LINE_PLACE);
    SVector3 placed = position;
    placed.z = GetTerrainHeight(position.x, position.y);
    // Only the height is written back; x and y of the stored position stay as they were. This
    // comes before the ring is placed, because PlaceSelectionCursor reads the stored position and
    // not the one passed in.
    if (placed.z != GetPosition().z) {
        // The object stands on the terrain: keep its own height in step.
        SVector3 stored = GetPosition();
        stored.z = placed.z;
        CBasicGameObject::SetPosition(stored);
    }
    if (IsSelected() && m_SelectionCursor != nullptr) {
        PlaceSelectionCursor();
    }
    CBasicGameObject::SetGraphicPosition(placed, rotation);
}

void CSelectableObject::RemoveGraphic()
{
    CheckGameThread(GRAPHICS_THREAD_SOURCE, THREAD_LINE_REMOVE);
    // The ring hangs under a sector node and not under the object's graphic, so it has to be taken
    // down separately.
    RemoveSelectionCursor();
    CBasicGameObject::RemoveGraphic();
}

void CSelectableObject::ShowSelectionLook()
{
    CheckGameThread(GRAPHICS_THREAD_SOURCE, THREAD_LINE_SHOW);
    // A ring hidden by an earlier deselection is used again. Colour and place are refreshed, as
    // both may have changed meanwhile, but the textures were chosen when the ring was built and
    // stay until it is rebuilt.
    if (m_SelectionCursor != nullptr) {
        TintSelectionCursor();
        PlaceSelectionCursor();
        m_SelectionCursor->SetHidden(false);
    } else {
        BuildSelectionCursor();
        // The build can leave no ring, for instance without a factory or before the graphic is
        // built; the base look is shown all the same.
        if (m_SelectionCursor != nullptr) {
            TintSelectionCursor();
            PlaceSelectionCursor();
            char name[256];
            std::snprintf(name, sizeof(name), "SelectionCursor_%s", GetName().c_str());
            m_SelectionCursor->SetName(name);
        }
    }
    CBasicGameObject::ShowSelectionLook();
}

void CSelectableObject::HideSelectionLook()
{
    CheckGameThread(GRAPHICS_THREAD_SOURCE, THREAD_LINE_HIDE);
    if (m_SelectionCursor != nullptr) {
        m_SelectionCursor->SetHidden(true);
    }
    CBasicGameObject::HideSelectionLook();
}

void CSelectableObject::ApplyGraphicState(CDrawContext* drawContext, void* unused)
{
    CheckGameThread(GRAPHICS_THREAD_SOURCE, THREAD_LINE_APPLY);
    // Kept beyond this call, because BuildSelectionCursor passes it to the factory later.
    m_DrawContext = drawContext;
    CBasicGameObject::ApplyGraphicState(drawContext, unused);
    if (!m_QueuedEffects.empty()) {
        SpawnQueuedEffects(drawContext);
    }
}

void CSelectableObject::BuildSelectionCursor()
{
    // The old ring goes even when no new one can be built below, so the member is null after the
    // early return.
    RemoveSelectionCursor();
    std::string texture;
    std::string tintable;
    std::string animated;
    GetSelectionCursorTextures(texture, tintable, animated);
    // A ring joins an object whose graphic is in the scene: the factory the
    // world graphics install knows the scene (the world map's frame pass
    // hands the objects no draw context).
    const SelectionCursorFactory factory = GetSelectionCursorFactory();
    if (!IsGraphicBuilt() || factory == nullptr) {
        return;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const float scale = defs != nullptr ? defs->SelectionCursorScale : 1.0f;
    const CSectorMapper* mapper = GetSectorMapper();
    const float tileWidth = mapper != nullptr ? float(mapper->GetTileWidth()) : DEFAULT_TILE_SIZE;
    const float tileHeight = mapper != nullptr ? float(mapper->GetTileHeight()) : DEFAULT_TILE_SIZE;

    SSelectionCursorRequest request;
    request.drawContext = m_DrawContext;
    // The ring grows with the tile: a scale of 1.5 on tiles 100 units wide asks for a width of
    // 150.
    request.width = scale * tileWidth;
    request.height = scale * tileHeight;
    // The request borrows these pointers from the local strings, so they hold only until this
    // function returns; a factory that needs a name for longer has to copy it.
    request.texture = texture.c_str();
    request.tintableTexture = tintable.c_str();
    request.animatedTexture = animated.c_str();
    request.style = 5;
    request.mapLayer = m_MapLayer;
    m_SelectionCursor = factory(request);
}

void CSelectableObject::RemoveSelectionCursor()
{
    if (m_SelectionCursor == nullptr) {
        return;
    }
    // The member is cleared first, so that nothing reached while detaching finds a ring that is
    // going away. The object's own reference keeps the ring alive through RemoveChild and is
    // dropped last.
    CSelectionCursorNode* cursor = m_SelectionCursor;
    m_SelectionCursor = nullptr;
    CSceneNode* parent = cursor->GetParent();
    if (parent != nullptr) {
        parent->RemoveChild(cursor);
    }
    cursor->Release();
}

void CSelectableObject::SetSelectionCursor(CSelectionCursorNode* cursor)
{
    RemoveSelectionCursor();
    m_SelectionCursor = cursor;
}

void CSelectableObject::PlaceSelectionCursor()
{
    if (m_SelectionCursor == nullptr) {
        return;
    }
    const SVector3& position = GetPosition();
    float height = position.z;
    // The later test wins: a water object's ring sits at 18 on the world map, but at 0 while the
    // cloth map is shown.
    if (m_WaterObject != 0) {
        height = WATER_CURSOR_HEIGHT;
    }
    if (IsClothMapShown()) {
        height = 0.0f;
    }
    // Row vectors: the translation is the last row, in render order.
    const float matrix[16] = {
        1.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 1.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        position.x, height, position.y, 1.0f,
    };
    m_SelectionCursor->SetWorldMatrix(matrix);

    // The ring hangs under the node of the object's sector, so that it is
    // drawn and culled with the sector.
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    CSceneNode* sectorNode = mapper->GetSectorNodeByIndex(GetSectorIndex());
    if (sectorNode == nullptr) {
        return;
    }
    // The object may have moved into another sector since the last call. The reference held in
    // m_SelectionCursor keeps the ring alive between RemoveChild and AddChild.
    CSceneNode* parent = m_SelectionCursor->GetParent();
    if (parent != sectorNode) {
        if (parent != nullptr) {
            parent->RemoveChild(m_SelectionCursor);
        }
        sectorNode->AddChild(m_SelectionCursor);
    }
    // Gives back the reference that came with the node from GetSectorNodeByIndex.
    sectorNode->Release();
}

void CSelectableObject::TintSelectionCursor()
{
    if (m_SelectionCursor == nullptr) {
        return;
    }
    const CWorld* world = GetWorld();
    uint32_t argb = 0;
    if (world == nullptr || !world->GetPlayerDisplayColor(GetOwner(), argb)) {
        m_SelectionCursor->SetTint(NO_OWNER_TINT_RED, 0.0f, 0.0f, 1.0f);
        return;
    }
    // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF804000 becomes
    // red 0.50, green 0.25, blue 0 and alpha 1.
    m_SelectionCursor->SetTint(float((argb >> 16) & 0xFFu) / 255.0f, float((argb >> 8) & 0xFFu) / 255.0f,
                               float(argb & 0xFFu) / 255.0f, float((argb >> 24) & 0xFFu) / 255.0f);
}

void CSelectableObject::QueueEffect(const char* effectName, float scale, float offsetX, float offsetY,
                                    float offsetHeight)
{
    const SVector3& position = GetPosition();
    const SVector3& rotation = GetRotation();
    SQueuedEffect effect;
    // The stored height goes to the middle: an object at (10, 20, 5) with ground offsets 1 and 2
    // and height offset 3 queues its effect at (11, 8, 22). The place is fixed here, so a later
    // move of the object does not shift it.
    effect.position[0] = position.x + offsetX;
    effect.position[1] = position.z + offsetHeight;
    effect.position[2] = position.y + offsetY;
    for (int i = 0; i < 3; ++i) {
        effect.secondPosition[i] = effect.position[i];
    }
    // The rotation angles are already about the graphic's (render) axes.
    effect.rotation[0] = rotation.x;
    effect.rotation[1] = rotation.y;
    effect.rotation[2] = rotation.z;
    effect.name = effectName != nullptr ? effectName : "";
    effect.scale = scale;
    m_QueuedEffects.push_back(effect);
}

void CSelectableObject::SetAmbientEffectsActive(bool on, float scale)
{
    const int32_t state = on ? 1 : 0;
    if (state == m_AmbientEffectsState) {
        return;
    }
    CAttachedEffectList& effects = GetAttachedEffects();
    // Paused effects stay in the list, so switching on again resumes the same ones; the scale
    // argument and the object's present position are not used on this path.
    if (!on || m_AmbientEffectsCreated != 0) {
        m_AmbientEffectsState = state;
        if (m_AmbientEffectsCreated != 0) {
            // State 1 pauses the effects, 0 lets them run again.
            effects.SetAllEffectsState(on ? 0 : 1);
        }
        return;
    }
    const SVector3& position = GetPosition();
    float renderPosition[3] = {position.x, GetTerrainHeight(position.x, position.y), position.y};
    // An object placed by its corner at ground position (250, 300) gets its effects at 200 and
    // 250.
    if (!GetAbsoluteGraphicPlacement()) {
        renderPosition[0] -= CORNER_PLACEMENT_SHIFT;
        renderPosition[2] -= CORNER_PLACEMENT_SHIFT;
    }
    // Emptying the list ends whatever it still held (and resets both flags
    // through OnAttachedEffectsCleared), so one set runs at a time. The list
    // starts each trigger's effect through the effect manager (none without
    // one: the entries then keep no handle).
    effects.Clear();
    effects.AttachTriggers(GetAmbientEffects(), renderPosition, GetRotation().y, scale);
    // Both flags are set after Clear, whose callback zeroes them; set earlier, they would be lost
    // and the next switch on would make the effects again.
    m_AmbientEffectsCreated = 1;
    m_AmbientEffectsState = 1;
}

void CSelectableObject::RestartAmbientEffects(bool on, float scale)
{
    // Clearing also puts the state back to off through the callback; otherwise
    // SetAmbientEffectsActive would see no change and return at once.
    GetAttachedEffects().Clear();
    if (on) {
        SetAmbientEffectsActive(true, scale);
    }
}

void CSelectableObject::OnAttachedEffectsCleared()
{
    m_AmbientEffectsCreated = 0;
    m_AmbientEffectsState = 0;
}

void CSelectableObject::SpawnQueuedEffects(CDrawContext* drawContext)
{
    // Without an effect manager the queue waits for one.
    IEffectManager* manager = GetEffectManager();
    if (manager == nullptr) {
        return;
    }
    (void)drawContext;
    // For a hidden object the queue is dropped, not kept: its effects do not turn up later when
    // the object comes into view.
    if (!IsHiddenFromLocalPlayer()) {
        CScene* scene = GetAttachedEffects().GetScene();
        for (const SQueuedEffect& effect : m_QueuedEffects) {
            manager->StartEffect(effect.position, effect.secondPosition, effect.rotation, effect.name.c_str(), scene,
                                 effect.scale, effect.delay, effect.loop, effect.state, effect.handle, 0);
        }
    }
    m_QueuedEffects.clear();
}

void CSelectableObject::GetSelectionCursorTextures(std::string& texture, std::string& tintable,
                                                   std::string& animated) const
{
    texture.clear();
    tintable.clear();
    animated.clear();
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return;
    }
    const IGameObjectPlayerQueries& players = GetGameObjectPlayerQueries();
    const int32_t local = players.GetLocalPlayerIndex();
    // The test against -1 keeps an object whose owner is -1 from matching a missing local player.
    if (local != -1 && GetOwner() == local) {
        texture = defs->SelectionCursorTextureOwner;
        tintable = defs->SelectionCursorTextureOwnerTintable;
        animated = defs->SelectionCursorTextureOwnerAnimated;
        return;
    }
    if (local == -1) {
        return;
    }
    const CPlayer* localPlayer = PeekWorldPlayer(local);
    // A missing player counts as level 0, which ends up neutral like 3 to 7; 1 and 2 are war, 8
    // and above friendly.
    const int32_t level = localPlayer != nullptr ? int32_t(localPlayer->GetRelationLevelWith(GetOwner())) : 0;
    if (level == RELATION_WAR_LOW || level == RELATION_WAR_HIGH) {
        texture = defs->SelectionCursorTextureEnemy;
        tintable = defs->SelectionCursorTextureEnemyTintable;
        animated = defs->SelectionCursorTextureEnemyAnimated;
    } else if (level >= RELATION_FRIENDLY) {
        texture = defs->SelectionCursorTextureFriendly;
        tintable = defs->SelectionCursorTextureFriendlyTintable;
        animated = defs->SelectionCursorTextureFriendlyAnimated;
    } else {
        texture = defs->SelectionCursorTextureNeutral;
        tintable = defs->SelectionCursorTextureNeutralTintable;
        animated = defs->SelectionCursorTextureNeutralAnimated;
    }
}

void CSelectableObject::HideGraphicForFog()
{
    CSceneNode* graphic = PeekGraphic();
    if (graphic == nullptr) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    if (IsHiddenFromLocalPlayer()) {
        sink.ShowNode(graphic, false);
    } else {
        sink.SetNodeFade(graphic, 1.0f, SCENE_FOG_CLEAR);
    }
    sink.SetNodeEffectsShown(graphic, false);
}

void CSelectableObject::SetHiddenUntilExplored()
{
    // Without a visibility grid the object counts as unexplored and is hidden.
    const bool explored =
        HasVisibilityGrid(*this) && GetLocalTileFog(*this, GetTileX(), GetTileY()) < UNEXPLORED_FOG_LEVEL;
    WriteFlag(FLAG_HIDDEN, !explored);
    if (explored) {
        RequestShow(true);
        RequestLookUpdate(true);
    } else {
        RequestHide(true);
    }
}

bool CSelectableObject::UpdateHiddenUntilExplored()
{
    // A tile exactly at UNEXPLORED_FOG_LEVEL still counts as unexplored, as in
    // SetHiddenUntilExplored. No show or hide is requested here; the caller acts on the answer.
    WriteFlag(FLAG_HIDDEN, GetLocalTileFog(*this, GetTileX(), GetTileY()) >= UNEXPLORED_FOG_LEVEL);
    return IsHidden();
}
