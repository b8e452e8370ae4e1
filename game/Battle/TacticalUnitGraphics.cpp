// What a tactical unit puts into the scene: its troop models with their
// shadows, the dead and alive look of each, the selection ring under its
// footprint, and the effects played at its troops. Everything goes through
// the scene sink, the selection-ring factory and the effect manager, so that
// headless play records the calls and shows nothing.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/IEffectManager.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Troop nodes, troop records and death marks are parallel lists sharing one index, and most of
// this code depends on them staying in step. CreateSceneNode drops the old nodes, makes a group
// with a model for each shown troop, places them from the records, then lets ShowTroopStates lay
// down the fallen. Later updates come through UpdateGraphicLook, which repeats that check and
// passes on a pending status change. The effect methods work out a place from the unit's position,
// a troop record or the terrain, and all end in StartEffectAt, which swaps map axes into scene
// order.
constexpr const char* TROOP_EFFECT_FILE = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
constexpr const char* SHADOW_DECAL = "Game/Gfx/Decals/UnitShadow.png";
constexpr const char* GENERIC_ON_HIT = "Generic_OnHit";
constexpr const char* GENERIC_WEAPON_HIT = "BtlFX_SwordSlash_1";
constexpr int32_t COLOUR_ENTRIES = 18;
constexpr int32_t WEAPON_SLOT = 7;
// A troop model that falls while its unit lives on lies down with the
// unit animation driver's death (the scene's 1000 + dying state); the
// living ones play the unit's state through the driver.
constexpr int32_t DYING_ANIMATION = 1000 + CTacticalUnit::STATE_DYING;
// Effects stand this share of the model's height above the troop's feet.
constexpr float EFFECT_HEIGHT_FACTOR = 0.6f;
// The ring is drawn at this layer of the draw manager.
constexpr int32_t SELECTION_RING_STYLE = 5;

// Row vectors: a turn about the vertical axis, then the translation (x,
// height, y in scene order).
void BuildTroopPlacement(const SVector3& offset, float yaw, float* matrix)
{
    // The rotation is written first and the translation over it. An offset of x 2, y 3, z 0.5 puts
    // 2, 0.5 and 3 into elements 12 to 14, because the scene's second axis is height.
    SetRotationYMatrix(matrix, yaw);
    matrix[12] = offset.x;
    matrix[13] = offset.z;
    matrix[14] = offset.y;
    matrix[15] = 1.0f;
}
} // namespace

// Returns 1 once the group stands, even if single models could not be made, and 0 when the unit
// type, model name, animation pack or group node is missing. The old troop nodes are already
// released by the time the later checks can fail.
int32_t CTacticalUnit::CreateSceneNode(CDrawContext* /*scene*/)
{
    GAME_THREAD_ONLY();
    const CUnitType* type = m_WorldUnit ? m_WorldUnit->GetUnitType() : nullptr;
    if (type == nullptr) {
        return 0;
    }
    // A rebuild keeps the troop records, and with them where each stood.
    const bool rebuild = m_TroopModels > 0;
    ReleaseTroopNodes();

    // Colours are layered: zeros, then the owner's faction colours, then the unit type's own
    // entries, which win for the slots they name. Slots outside 0 to 17 are skipped so that they
    // cannot write past the table.
    float colours[COLOUR_ENTRIES][4] = {};
    CWorld* world = GetWorld();
    if (const CPlayer* owner = world != nullptr ? world->GetPlayer(m_WorldUnit->GetOwner()) : nullptr) {
        owner->GetFactionColors(colours, COLOUR_ENTRIES);
    }
    for (const CUnitType::SColorEntry& entry : type->GetColors()) {
        if (entry.slot >= 0 && entry.slot < COLOUR_ENTRIES) {
            std::copy(entry.rgba, entry.rgba + 4, colours[entry.slot]);
        }
    }

    const char* name = m_WorldUnit->GetName().c_str();
    const std::string& model = m_WorldUnit->GetModelName();
    if (model.empty()) {
        EchoDebugMessage("CUnit::CreateMainMapSceneNode: WARNING: Unit %s does not have a model name.", name);
        return 0;
    }
    if (type->GetAnimationPack().empty()) {
        EchoDebugMessage("CUnit::CreateMainMapSceneNode: WARNING: Unit %s does not have an animation pack name",
                         name);
        return 0;
    }
    ISceneSink& sink = GetSceneSink();
    const std::string groupName = std::string("TacticalMultiCharNode_") + name;
    SSceneNodeRequest group;
    group.kind = SCENE_NODE_GROUP;
    group.name = groupName.c_str();
    CSceneNode* container = sink.CreateNode(group);
    if (container == nullptr) {
        return 0;
    }
    // The qualified call bypasses this class's own RemoveGraphic; the troop nodes it would release
    // are already gone.
    if (PeekGraphic() != nullptr) {
        CMobileGameObject::RemoveGraphic();
    }
    SetGraphic(container);
    // Gives up the creation's reference. The container is still used in the loop below, so it
    // lives on through the graphic set just before.
    container->Release();

    // A type shown as a single unit gets one model whatever its troop count; otherwise a negative
    // count becomes 0 and a large one stops at MAX_SHOWN_TROOPS.
    const int32_t count = type->GetShowAsSingleUnit() != 0 ? 1 : std::clamp(m_TroopCount, 0, MAX_SHOWN_TROOPS);
    SetTroopModelCount(count);
    if (!rebuild) {
        LayOutTroops();
    }
    const float scale = GetTroopScale();
    for (int32_t i = 0; i < count; ++i) {
        char troopName[256];
        std::snprintf(troopName, sizeof(troopName), "UnitTroopNode_%s_%ld", name, static_cast<long>(i));
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_CHARACTER;
        request.name = troopName;
        request.resource = model.c_str();
        request.skeleton = type->GetSkeletonPath().c_str();
        request.effect = TROOP_EFFECT_FILE;
        request.animationPack = type->GetAnimationPack().c_str();
        request.scale = scale;
        CSceneNode* troop = sink.CreateNode(request);
        // A failed model is stored as null instead of being left out, so that node i still belongs
        // to troop record i.
        m_TroopNodes.push_back(troop);   // the creation's reference, or null
        if (troop == nullptr) {
            continue;
        }
        sink.SetNodeColours(troop, &colours[0][0], COLOUR_ENTRIES);
        sink.SetNodeShadows(troop, true);
        sink.AttachNode(container, troop);
        const std::string shadowName = std::string("UnitShadow_") + troopName;
        SSceneNodeRequest decal;
        decal.kind = SCENE_NODE_DECAL;
        decal.name = shadowName.c_str();
        decal.resource = SHADOW_DECAL;
        if (CSceneNode* shadow = sink.CreateNode(decal)) {
            sink.AttachNode(troop, shadow);
            shadow->Release();
        }
        // The index is not checked here: SetTroopModelCount must have left at least count records.
        const STacticalTroop& record = m_Troops[size_t(i)];
        float matrix[16];
        BuildTroopPlacement(record.position, record.facingOffsets.y, matrix);
        sink.PlaceNode(troop, matrix);
    }
    // The death marks were cleared with the old nodes, so after a rebuild troops already dead are
    // laid down again on their new models.
    ShowTroopStates();
    // The new models show the state the unit is in.
    m_StatusChanged = 1;
    return 1;
}

// The base class's build runs even when CreateSceneNode gave up and returned 0.
void CTacticalUnit::BuildGraphic(CDrawContext* drawContext)
{
    CreateSceneNode(drawContext);
    CTacticalObject::BuildGraphic(drawContext);
}

void CTacticalUnit::RemoveGraphic()
{
    GAME_THREAD_ONLY();
    if (CSceneNode* graphic = PeekGraphic()) {
        GetSceneSink().SetNodeFade(graphic, 1.0f, SCENE_FOG_FOGGED);
    }
    // The models belong to the group node that goes now.
    ReleaseTroopNodes();
    CTacticalObject::RemoveGraphic();
}

// Drops the references taken at creation, skipping the nulls of failed models. The death marks are
// cleared as well, since they describe these nodes and not the troops.
void CTacticalUnit::ReleaseTroopNodes()
{
    for (CSceneNode* node : m_TroopNodes) {
        if (node != nullptr) {
            node->Release();
        }
    }
    m_TroopNodes.clear();
    m_TroopDeathPlayed.clear();
}

// Null means either an index out of range, such as -1, or a model that could not be created.
CSceneNode* CTacticalUnit::GetTroopNode(int32_t index) const
{
    return index >= 0 && size_t(index) < m_TroopNodes.size() ? m_TroopNodes[size_t(index)] : nullptr;
}

void CTacticalUnit::ShowTroopStates()
{
    RefreshTroopModels();
    ISceneSink& sink = GetSceneSink();
    m_TroopDeathPlayed.resize(m_TroopNodes.size(), 0);
    for (size_t i = 0; i < m_TroopNodes.size() && i < m_Troops.size(); ++i) {
        const int32_t dead = m_Troops[i].shownDead != 0 ? 1 : 0;
        // Once: the driver leaves dead members as they lie.
        if (dead != 0 && m_TroopDeathPlayed[i] == 0) {
            sink.PlayNodeAnimation(m_TroopNodes[i], DYING_ANIMATION, int32_t(i), 0.0f);
        }
        // The mark follows the troop both ways. Going from alive to dead plays the fall once,
        // staying dead plays nothing, and a troop that stands again and falls a second time plays
        // it again.
        m_TroopDeathPlayed[i] = dead;
    }
}

void CTacticalUnit::UpdateGraphicLook()
{
    CTacticalObject::UpdateGraphicLook();
    // Leaving here keeps m_StatusChanged set, so a change made while there is no graphic is shown
    // once one exists.
    if (PeekGraphic() == nullptr) {
        return;
    }
    ShowTroopStates();
    if (m_StatusChanged != 0) {
        // Cleared before the dispatch, so that a change raised during it is kept for the next
        // update.
        m_StatusChanged = 0;
        DispatchAnimationStatus();
    }
}

void CTacticalUnit::BuildSelectionCursor()
{
    CreateSelectionGraphic();
}

void CTacticalUnit::CreateSelectionGraphic()
{
    // The old ring goes first, so a unit without a graphic or a factory ends up with none.
    SetSelectionCursor(nullptr);
    const SelectionCursorFactory factory = GetSelectionCursorFactory();
    if (PeekGraphic() == nullptr || factory == nullptr) {
        return;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    // The footprint's diameter plus a margin, in tiles: radius 1 with a scale of 1.0 gives 3
    // tiles, then multiplied by the tile's width and depth separately.
    const float tiles = float(2 * GetFootprintRadius()) + (defs != nullptr ? defs->SelectionCursorScale : 1.0f);
    const CSectorMapper* mapper = GetSectorMapper();
    const float tileWidth = mapper != nullptr ? float(mapper->GetTileWidth()) : DEFAULT_TILE_SIZE;
    const float tileDepth = mapper != nullptr ? float(mapper->GetTileHeight()) : DEFAULT_TILE_SIZE;
    std::string texture;
    std::string tintable;
    std::string animated;
    GetSelectionCursorTextures(texture, tintable, animated);
    // The request only points into the three strings above, so they must outlive the factory call.
    SSelectionCursorRequest request;
    request.drawContext = GetDrawContext();
    request.width = tiles * tileWidth;
    request.height = tiles * tileDepth;
    request.texture = texture.c_str();
    request.tintableTexture = tintable.c_str();
    request.animatedTexture = animated.c_str();
    request.style = SELECTION_RING_STYLE;
    request.mapLayer = GetMapLayer();
    SetSelectionCursor(factory(request));
}

// Takes a map position and an absolute height. A null or empty name, or no effect manager, makes
// it do nothing, so callers need not check. The started effect's handle is kept with the unit's
// attached effects.
void CTacticalUnit::StartEffectAt(const char* name, float x, float y, float height, float scale)
{
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr || name == nullptr || name[0] == '\0') {
        return;
    }
    const SVector3& rotation = GetRotation();
    // Scene order: x, height, y.
    const float start[3] = {x, height, y};
    const float turn[3] = {rotation.x, rotation.z, rotation.y};
    GetAttachedEffects().Add(effects->StartEffect(start, start, turn, name, GetAttachedEffects().GetScene(), scale,
                                                  0.0f, 0, 0, EFFECT_HANDLE_NONE, 0));
}

// Fallen troops are included. The offsets are in scene order, so dy is vertical and dz runs along
// the map's y: a troop at (10, 20) on terrain of height 5 with offsets 1, 2, 3 gets its effect at
// (11, 23), height 7. The terrain is read under the troop, before the offset.
void CTacticalUnit::PlayEffectOnAllTroops(const char* name, float value, float dx, float dy, float dz)
{
    const SVector3& position = GetPosition();
    for (const STacticalTroop& troop : m_Troops) {
        const float x = position.x + troop.position.x;
        const float y = position.y + troop.position.y;
        StartEffectAt(name, x + dx, y + dz, GetTerrainHeight(x, y) + dy, value);
    }
}

void CTacticalUnit::PlayParticleEffect(const char* name, float scale, float offsetX, float offsetY, float offsetZ)
{
    const SVector3& position = GetPosition();
    StartEffectAt(name, position.x + offsetX, position.y + offsetZ,
                  GetTerrainHeight(position.x, position.y) + offsetY, scale);
}

// Height comes from the unit's and troop's own z, not from the terrain: a model 2 high adds 1.2.
// Without a troop record the effect stands over the unit's own position.
void CTacticalUnit::PlayEffectAtTroop(const char* name, int32_t troop)
{
    const float height = GetSceneSink().GetNodeHeight(GetTroopNode(troop));
    SVector3 place = GetPosition();
    place.z += EFFECT_HEIGHT_FACTOR * height;
    if (const STacticalTroop* record = GetTroop(troop)) {
        place.x += record->position.x;
        place.y += record->position.y;
        place.z += record->position.z;
    }
    StartEffectAt(name, place.x, place.y, place.z, 1.0f);
}

void CTacticalUnit::PlayOnHitEffect(int32_t troop)
{
    const CUnitType* type = m_WorldUnit ? m_WorldUnit->GetUnitType() : nullptr;
    const std::string name = type != nullptr && !type->GetOnHitParticleName().empty() ? type->GetOnHitParticleName()
                                                                                       : GENERIC_ON_HIT;
    PlayEffectAtTroop(name.c_str(), troop);
}

// Called on the struck unit, so m_AttackTarget here is the unit it is fighting, whose weapon
// decides the effect. Without such an opponent nothing is played.
void CTacticalUnit::PlayWeaponHitEffect(int32_t troop)
{
    if (!m_AttackTarget) {
        return;
    }
    std::string name = m_AttackTarget->GetHitEffectName();
    if (name.empty()) {
        name = GENERIC_WEAPON_HIT;
    }
    PlayEffectAtTroop(name.c_str(), troop);
}

// The first equipped weapon with a non-empty particle for this model type wins, then the unit
// type's own particle. The result may be empty, and PlayWeaponHitEffect then falls back to the
// generic slash.
std::string CTacticalUnit::GetHitEffectName() const
{
    const CUnitType* type = m_WorldUnit ? m_WorldUnit->GetUnitType() : nullptr;
    if (type == nullptr) {
        return std::string();
    }
    std::string effect;
    std::vector<CGameItemType*> worn;
    m_WorldUnit->GetEquippedItemTypes(worn);
    for (CGameItemType* item : worn) {
        const char* particle =
            item->HasSlotType(WEAPON_SLOT) ? item->GetOnHitParticleName(type->GetUnitModelType().c_str()) : nullptr;
        if (effect.empty() && particle != nullptr) {
            effect = particle;
        }
        // Each listed item carries a reference to give back, which is why the loop runs on after
        // an effect is found.
        item->Release();
    }
    return effect.empty() ? type->GetOnHitParticleName() : effect;
}
