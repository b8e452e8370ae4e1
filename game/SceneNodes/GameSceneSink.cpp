// The game scene sink: the kinds of node it makes and the operations every
// node shares. Characters, their animations and their events are in
// GameSceneSinkCharacters.cpp.
#include "game/SceneNodes/GameSceneSink.h"

#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/IFOWColorFadeNode.h"
#include "game/SceneNodes/IFOWTransparencyFadeNode.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/SceneNodes/ParticleEffectNode.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/SelectionGraphic.h"
#include "game/SceneNodes/SelectableObjectNode.h"
#include "game/SceneNodes/TacticalIconGraphic.h"
#include "game/SceneNodes/TileDesignGraphic.h"
#include "game/SceneNodes/UnitMarkerGraphic.h"
#include "game/hud/HUDGraphic.h"
#include "game/hud/HUDManager.h"

#include <cmath>
#include <cstring>

namespace
{
// A decal's grid: vertices a side, enough to follow the ground under a
// quarter of a tile.
constexpr int32_t SINK_DECAL_RESOLUTION = 4;
// The name part every unit's stack of figures has, on either map.
constexpr const char* SINK_STACK_NAME_PART = "MultiCharNode_";
// The tactical map's stacks stand on its own ground.
constexpr const char* SINK_TACTICAL_STACK_PREFIX = "Tactical";
constexpr int32_t SINK_WORLD_MAP_KIND = 0;
constexpr int32_t SINK_TACTICAL_MAP_KIND = 1;
constexpr int32_t SINK_SCALE_CURVE_FLOATS = 10;
// A tactical icon's size, in world units, is the request's scale; the
// callers that give none (a unit's marker) leave the default 1, which no
// icon is drawn at: those get one tile of the world map.
constexpr float SINK_ICON_LEAST_SIZE = 1.0f;
constexpr float SINK_ICON_DEFAULT_SIZE = 100.0f;
// Every icon the game model asks for stands in for its object on the
// world map's cloth map: it follows the scene's first level of detail,
// which falls to 0 as the view turns to the cloth map. A scene without
// that level (the tactical map's) reads 1 and keeps the models.
constexpr int32_t SINK_ICON_LOD_INDEX = 0;
constexpr float SINK_ICON_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float SINK_ICON_TEXT_HEIGHT = 1.0f;
// The tag the game's ground markers carry (kept by the ring, read by none).
constexpr int32_t SINK_GROUND_MARKER_TAG = 5;

// The logs' name of a node asked for without one.
const char* LoggedName(const char* name)
{
    return name != nullptr && name[0] != '\0' ? name : "(unnamed)";
}

// The face with its reference handed to the caller; null without one.
ICoreUnknown* QueryFace(CSceneNode* node, uint32_t interfaceId)
{
    void* out = nullptr;
    if (node == nullptr || !node->QueryInterface(interfaceId, &out)) {
        return nullptr;
    }
    return static_cast<ICoreUnknown*>(out);
}

// An object's tactical icon: the request's picture through its effect,
// named as asked. An object without a picture has no icon (its model
// stands alone), without a line in the log. No label: the request's name
// is the node's, no text to show.
CSceneNode* MakeTacticalIcon(IScene* scene, const SSceneNodeRequest& request)
{
    if (scene == nullptr || request.resource == nullptr || request.resource[0] == '\0') {
        return nullptr;
    }
    const float size = request.scale > SINK_ICON_LEAST_SIZE ? request.scale : SINK_ICON_DEFAULT_SIZE;
    CTacticalIconGraphic* icon =
        CreateTacticalIconGraphic(scene, request.resource, request.effect, size, size, SINK_ICON_LOD_INDEX, nullptr,
                                  0, 0, 0, SINK_ICON_WHITE, SINK_ICON_TEXT_HEIGHT);
    if (icon != nullptr) {
        icon->SetName(request.name);
    }
    return icon;
}

// A particle effect: the request's effect sequence at its scale, placed and
// turned with the node (local transform), running at every zoom; named as
// asked. Without an effect manager there is none (the factory says so).
CSceneNode* MakeParticleEffect(IScene* scene, const SSceneNodeRequest& request)
{
    if (scene == nullptr) {
        return nullptr;
    }
    CParticleEffectNode* effect =
        CreateParticleEffectNode(scene, request.resource, 1, request.scale, 0.0f, 0.0f, 0.0f, -1, nullptr, 0);
    if (effect != nullptr) {
        effect->SetName(request.name);
    }
    return effect;
}

// A unit's game piece: the request's piece model through its effect,
// following the scene's first level of detail as the icons do, the unit
// on it at the request's scale; white until SetNodeColours.
CSceneNode* MakeUnitMarker(IScene* scene, const SSceneNodeRequest& request)
{
    if (scene == nullptr) {
        return nullptr;
    }
    CUnitMarkerGraphic* marker =
        CreateUnitMarkerGraphic(scene, request.resource, request.effect, SINK_ICON_LOD_INDEX, nullptr, 0);
    if (marker != nullptr) {
        marker->SetName(request.name);
        marker->SetPlacementScale(request.scale);
    }
    return marker;
}

// A figure hung on a marker without one is the unit the marker carries;
// false when nothing was taken in.
bool WrapMarkerUnit(CSceneNode* parent, CSceneNode* child)
{
    ICoreUnknown* face = QueryFace(parent, IID_UNIT_MARKER_GRAPHIC);
    if (face == nullptr) {
        return false;
    }
    auto* marker = static_cast<IUnitMarkerGraphic*>(face);
    CSceneNode* held = marker->GetUnitGraphic();
    ICoreUnknown* character = held == nullptr ? QueryFace(child, IID_CHARACTER_GRAPHIC) : nullptr;
    if (character != nullptr) {
        marker->SetUnitGraphic(child);
        static_cast<ICharacterGraphic*>(character)->SetMarkerGraphic(parent);
        character->Release();
    }
    if (held != nullptr) {
        held->Release();
    }
    face->Release();
    return character != nullptr;
}

// The callers hang an object's model on its icon: the first pickable node
// hung on an icon without a model becomes the model the icon stands in
// for, and an icon no object was bound to picks for the model's object.
// Anything else hung on an icon (a banner) is a plain child. False when
// nothing was wrapped.
bool WrapIconModel(CSceneNode* parent, CSceneNode* child)
{
    ICoreUnknown* face = QueryFace(parent, IID_TACTICAL_ICON_GRAPHIC);
    if (face == nullptr) {
        return false;
    }
    auto* icon = static_cast<ITacticalIconGraphic*>(face);
    CSceneNode* held = icon->GetModelNode();
    void* modelPart = nullptr;
    const bool wrap =
        held == nullptr && child->QueryInterface(IID_SELECTABLE_OBJECT_NODE, &modelPart) && modelPart != nullptr;
    if (wrap) {
        icon->SetModelNode(child);
        void* iconPart = nullptr;
        if (parent->QueryInterface(IID_SELECTABLE_OBJECT_NODE, &iconPart) && iconPart != nullptr) {
            auto* own = static_cast<CSelectableObjectNode*>(iconPart);
            const auto* model = static_cast<const CSelectableObjectNode*>(modelPart);
            if (own->GetObjectID() == CSelectableObjectNode::UNBOUND) {
                own->SetObjectID(model->GetObjectID());
                own->SetObjectKind(model->GetObjectKind());
            }
            parent->Release();
        }
    }
    if (modelPart != nullptr) {
        // The selectable part's reference is the child's own.
        child->Release();
    }
    if (held != nullptr) {
        held->Release();
    }
    face->Release();
    return wrap;
}
} // namespace

CGameSceneSink::CGameSceneSink(IScene* scene) : m_Scene(scene) {}

CGameSceneSink::~CGameSceneSink()
{
    // The characters still alive call back into no sink: their events are
    // dropped by the forwarder once this sink is not the installed one.
}

bool CGameSceneSink::IsCharacterStackRequest(const SSceneNodeRequest& request)
{
    return request.name != nullptr && std::strstr(request.name, SINK_STACK_NAME_PART) != nullptr;
}

void CGameSceneSink::VisitNodesWithFace(CSceneNode* node, uint32_t interfaceId,
                                        const std::function<void(ICoreUnknown*)>& visit)
{
    if (node == nullptr) {
        return;
    }
    if (ICoreUnknown* face = QueryFace(node, interfaceId)) {
        visit(face);
        face->Release();
        return;
    }
    if (ICoreUnknown* face = QueryFace(node, IID_MULTI_CHARACTER_GRAPHIC)) {
        auto* stack = static_cast<IMultiCharacterGraphic*>(face);
        for (uint32_t index = 0; index < stack->GetMemberCount(); ++index) {
            CSceneNode* member = stack->GetMember(index);
            VisitNodesWithFace(member, interfaceId, visit);
            if (member != nullptr) {
                member->Release();
            }
        }
        face->Release();
    }
    for (int32_t index = 0; index < node->GetChildCount(); ++index) {
        VisitNodesWithFace(node->GetChild(index), interfaceId, visit);
    }
}

CSceneNode* CGameSceneSink::CreateNode(const SSceneNodeRequest& request)
{
    CSceneNode* node = nullptr;
    switch (request.kind) {
    case SCENE_NODE_GROUP:
        node = CreateGroup(request);
        break;
    case SCENE_NODE_CHARACTER:
        node = CreateCharacter(request);
        break;
    case SCENE_NODE_DECAL:
        node = CreateDecal(request);
        break;
    // ---- The dressing's kinds (tile designs, path lines; the cloth-map
    // icons below): the work that builds their graphics makes their nodes
    // here. ----
    case SCENE_NODE_TILE_DESIGN:
        node = CreateTileDesign(request);
        break;
    case SCENE_NODE_FAMILY_TREE:
        node = CreateFamilyTree(request);
        break;
    case SCENE_NODE_PATH_LINE:
        node = CreatePathLine(request);
        break;
    case SCENE_NODE_WINDOW_3D:
        node = CreateWindow3D(request);
        break;
    case SCENE_NODE_TACTICAL_ICON:
        node = MakeTacticalIcon(m_Scene, request);
        break;
    case SCENE_NODE_HUD_MARKER:
        node = CreateHUDMarker(request);
        break;
    case SCENE_NODE_UNIT_MARKER:
        node = MakeUnitMarker(m_Scene, request);
        break;
    case SCENE_NODE_GROUND_MARKER:
        node = CreateGroundMarker(request);
        break;
    case SCENE_NODE_PARTICLES:
        node = MakeParticleEffect(m_Scene, request);
        break;
    default:
        WarnKindWithoutNode(request.kind);
        return nullptr;
    }
    if (node != nullptr) {
        if (request.objectId >= 0) {
            BindSelectableObjectNode(node, request.objectKind, request.objectId);
        }
        // A record left by a node dropped without ReleaseNode belongs to
        // whatever had this address before.
        m_Characters.erase(node);
        m_StackOf.erase(node);
        m_CarriedBy.erase(node);
        if (request.kind != SCENE_NODE_TILE_DESIGN) {
            ForgetTileDesignNode(node);
        }
    }
    return node;
}

CSceneNode* CGameSceneSink::CreateGroup(const SSceneNodeRequest& request)
{
    if (IsCharacterStackRequest(request) && m_Scene != nullptr) {
        const bool tactical = std::strncmp(request.name, SINK_TACTICAL_STACK_PREFIX,
                                           std::strlen(SINK_TACTICAL_STACK_PREFIX)) == 0;
        CMultiCharacterGraphic* stack =
            CreateMultiCharacterGraphic(m_Scene, tactical ? SINK_TACTICAL_MAP_KIND : SINK_WORLD_MAP_KIND);
        if (stack != nullptr) {
            stack->SetName(request.name);
        }
        return stack;
    }
    CSceneNode* group = new CSceneNode();
    group->AddRef();
    group->SetName(request.name);
    if (m_Scene != nullptr) {
        group->Initialize(m_Scene);
    }
    return group;
}

IMultiCharacterGraphic* CGameSceneSink::FindStack(CSceneNode* member, uint32_t& index) const
{
    // A figure on a game piece stands in its stack as its marker.
    if (const auto carried = m_CarriedBy.find(member); member != nullptr && carried != m_CarriedBy.end()) {
        member = carried->second;
    }
    const auto found = m_StackOf.find(member);
    if (member == nullptr || found == m_StackOf.end()) {
        return nullptr;
    }
    ICoreUnknown* face = QueryFace(found->second, IID_MULTI_CHARACTER_GRAPHIC);
    if (face == nullptr) {
        return nullptr;
    }
    auto* stack = static_cast<IMultiCharacterGraphic*>(face);
    for (index = 0; index < stack->GetMemberCount(); ++index) {
        CSceneNode* node = stack->GetMember(index);
        if (node != nullptr) {
            node->Release();
        }
        if (node == member) {
            // The stack outlives the call: its holder placed the member.
            face->Release();
            return stack;
        }
    }
    face->Release();
    return nullptr;
}

CSceneNode* CGameSceneSink::CreateDecal(const SSceneNodeRequest& request)
{
    if (m_Scene == nullptr) {
        return nullptr;
    }
    // No size until SetNodeSize gives one: a decal nobody sizes covers
    // nothing.
    CDecalGraphic* decal = CreateDecalGraphic(m_Scene, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, request.resource,
                                              SINK_DECAL_RESOLUTION, 0.0f, false, false);
    if (decal != nullptr) {
        decal->SetName(request.name);
    }
    return decal;
}

CSceneNode* CGameSceneSink::CreateHUDMarker(const SSceneNodeRequest& request)
{
    if (m_Scene == nullptr) {
        return nullptr;
    }
    const bool banner = request.hud.cityId >= 0;
    if (!banner && (request.resource == nullptr || request.resource[0] == '\0')) {
        EchoDebugMessage("WARNING: CGameSceneSink: HUD marker %s names no image: no node is made",
                         LoggedName(request.name));
        return nullptr;
    }
    // A banner the HUD cannot render (it logs why) and an image that is not
    // there both leave a marker without picture: it draws nothing, and a
    // later SetNodeTexture can still give it one.
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(banner ? CHUDManager::GetCityHUDTexture(request.hud.cityId)
                          : FindMarkerImage(request.resource, request.name));
    CHUDGraphic* marker =
        CreateHUDGraphic(m_Scene, texture.Get(), request.hud.lodIndex, request.hud.sortValue, nullptr);
    if (marker == nullptr) {
        return nullptr;
    }
    marker->SetName(request.name);
    float scale = request.scale;
    // A scale at or below 0 would turn the picture inside out or shrink it
    // away: the marker keeps its picture's own size.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        EchoDebugMessage("WARNING: CGameSceneSink: HUD marker %s asked for scale %g: drawn at scale 1",
                         LoggedName(request.name), double(scale));
        scale = 1.0f;
    }
    marker->SetScale(scale, scale);
    return marker;
}

CTextureWrapper* CGameSceneSink::FindMarkerImage(const char* image, const char* nodeName)
{
    CResourceManagerRef resources;
    if (image == nullptr || image[0] == '\0' || resources.Get() == nullptr) {
        return nullptr;
    }
    CTextureWrapper* texture = resources.Get()->GetTexture(image, true, true);
    // Once an image: the stack markers ask for theirs whenever a stack
    // changes.
    if (texture == nullptr && m_WarnedImages.insert(image).second) {
        EchoDebugMessage("WARNING: CGameSceneSink: no image %s for HUD marker %s, which keeps its picture "
                         "(none when new)",
                         image, LoggedName(nodeName));
    }
    return texture;
}

CSceneNode* CGameSceneSink::CreateGroundMarker(const SSceneNodeRequest& request)
{
    if (m_Scene == nullptr) {
        return nullptr;
    }
    // Only the pictures at hand reach the ring: a ring that has none would
    // be drawn as a plain band, which no caller asks for.
    const char* names[3] = {request.resource, request.effect, request.overlay};
    bool any = false;
    {
        CResourceManagerRef resources;
        for (const char*& name : names) {
            if (name == nullptr || name[0] == '\0') {
                name = nullptr;
                continue;
            }
            SmartPtr<CTextureWrapper> texture;
            if (resources.Get() != nullptr) {
                texture.Attach(resources.Get()->GetTexture(name, true, true));
            }
            if (!texture) {
                if (m_WarnedImages.insert(name).second) {
                    EchoDebugMessage("WARNING: CGameSceneSink: no picture %s for ground marker %s", name,
                                     LoggedName(request.name));
                }
                name = nullptr;
                continue;
            }
            any = true;
        }
    }
    if (!any) {
        return nullptr;
    }
    CSelectionGraphic* marker = CreateSelectionGraphic(m_Scene, request.scale, request.scale, names[0], names[1],
                                                       names[2], SINK_GROUND_MARKER_TAG, SINK_WORLD_MAP_KIND);
    if (marker != nullptr) {
        marker->SetName(request.name);
    }
    return marker;
}

void CGameSceneSink::WarnKindWithoutNode(ESceneNodeKind kind)
{
    const uint32_t bit = kind >= 0 && kind < 32 ? 1u << uint32_t(kind) : 0u;
    if ((m_WarnedKinds & bit) != 0) {
        return;
    }
    m_WarnedKinds |= bit;
    EchoDebugMessage("WARNING: CGameSceneSink: no node is made for kind %s: its graphic class does not exist",
                     GetSceneNodeKindName(kind));
}

void CGameSceneSink::AttachNode(CSceneNode* parent, CSceneNode* child)
{
    if (child == nullptr) {
        return;
    }
    if (WrapIconModel(parent, child)) {
        return;
    }
    if (WrapMarkerUnit(parent, child)) {
        // The piece stands in the figure's place in its stack.
        uint32_t index = 0;
        if (IMultiCharacterGraphic* stack = FindStack(child, index)) {
            stack->ReplaceMember(index, parent);
            m_StackOf[parent] = m_StackOf[child];
        }
        m_CarriedBy[child] = parent;
        return;
    }
    // A figure joins its stack as a member at the offset of its matrix;
    // what else hangs on a stack (its shadow, a marker) is a child.
    ICoreUnknown* stackFace = QueryFace(parent, IID_MULTI_CHARACTER_GRAPHIC);
    ICoreUnknown* characterFace = stackFace != nullptr ? QueryFace(child, IID_CHARACTER_GRAPHIC) : nullptr;
    if (characterFace != nullptr) {
        GFXMatrix local;
        child->GetLocalMatrix(&local);
        const float offset[3] = {local.m[12], local.m[13], local.m[14]};
        static_cast<IMultiCharacterGraphic*>(stackFace)->AddMember(child, offset, 0.0f, -1);
        m_StackOf[child] = parent;
        // A character lays its shadow at its anchor's place plus the shadow
        // offset, at the world's origin without an anchor: the member's
        // shadow follows its stack, at the member's offset.
        auto* character = static_cast<ICharacterGraphic*>(characterFace);
        character->SetAnchorNode(parent);
        character->SetShadowOffset(offset[0], offset[1], offset[2]);
        characterFace->Release();
    } else if (parent != nullptr) {
        parent->AddChild(child);
    } else if (m_Scene != nullptr) {
        m_Scene->AddNode(child);
    }
    if (stackFace != nullptr) {
        stackFace->Release();
    }
    PlaceDecal(child);
}

void CGameSceneSink::PlaceNode(CSceneNode* node, const float* worldMatrix)
{
    if (node == nullptr || worldMatrix == nullptr) {
        return;
    }
    // The callers place a node in its parent's space (a figure at its
    // offset in its unit's group): the node's own SetWorldMatrix is given
    // the world place that makes, so that what a class does on a move (a
    // character's shadow follows) happens.
    GFXMatrix local;
    std::memcpy(local.m, worldMatrix, sizeof(local.m));
    GFXMatrix world = local;
    if (CSceneNode* parent = node->GetParent()) {
        GFXMatrix parentWorld;
        parent->GetWorldMatrix(&parentWorld);
        world = GFXMatrixMultiply(local, parentWorld);
    }
    uint32_t index = 0;
    if (IMultiCharacterGraphic* stack = FindStack(node, index)) {
        // A member stands where its stack puts it: the offset and the turn
        // about the vertical axis (row vectors: row 0 is (cos, 0, -sin)).
        const float offset[3] = {local.m[12], local.m[13], local.m[14]};
        stack->SetMemberOffset(index, offset);
        stack->SetMemberRotation(index, std::atan2(-local.m[2], local.m[0]));
        if (ICoreUnknown* face = QueryFace(node, IID_CHARACTER_GRAPHIC)) {
            static_cast<ICharacterGraphic*>(face)->SetShadowOffset(offset[0], offset[1], offset[2]);
            face->Release();
        }
        return;
    }
    node->SetWorldMatrix(world.m);
    PlaceDecal(node);
}

void CGameSceneSink::PlaceDecal(CSceneNode* node)
{
    ICoreUnknown* face = QueryFace(node, IID_DECAL_GRAPHIC);
    if (face == nullptr) {
        return;
    }
    auto* decal = static_cast<IDecalGraphic*>(face);
    GFXMatrix world;
    node->GetWorldMatrix(&world);
    decal->SetDecalTransform(world);
    decal->RebuildGeometry();
    face->Release();
}

void CGameSceneSink::ShowNode(CSceneNode* node, bool shown)
{
    if (node != nullptr) {
        node->SetHidden(!shown);
    }
}

void CGameSceneSink::ReleaseNode(CSceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    m_Characters.erase(node);
    uint32_t index = 0;
    if (IMultiCharacterGraphic* stack = FindStack(node, index)) {
        stack->RemoveMember(index);
    }
    m_StackOf.erase(node);
    m_CarriedBy.erase(node);
    ForgetTileDesignNode(node);
    if (CSceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    node->Release();
}

void CGameSceneSink::SetNodeFog(CSceneNode* node, ESceneFogState state)
{
    VisitNodesWithFace(node, IID_FOW_COLOR_FADE_NODE, [state](ICoreUnknown* face) {
        auto* fade = static_cast<IFOWColorFadeNode*>(face);
        switch (state) {
        case SCENE_FOG_FOGGED:
            fade->StartFOWColorFade(FOW_COLOR_FADE_INTO_FOG);
            break;
        case SCENE_FOG_CLEAR:
            fade->StartFOWColorFade(FOW_COLOR_FADE_CLEARING);
            break;
        default:
            // No fog: the node's own colours at once.
            fade->SetFOWColorFadeValue(0.0f);
            break;
        }
    });
}

void CGameSceneSink::SetNodeFade(CSceneNode* node, float transparency, ESceneFogState state)
{
    VisitNodesWithFace(node, IID_FOW_TRANSPARENCY_FADE_NODE, [transparency, state](ICoreUnknown* face) {
        auto* fade = static_cast<IFOWTransparencyFadeNode*>(face);
        fade->SetFOWTransparency(transparency);
        if (state == SCENE_FOG_FOGGED) {
            fade->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_VANISHING);
        } else if (state == SCENE_FOG_CLEAR) {
            fade->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_APPEARING);
        }
    });
}

void CGameSceneSink::SetNodeShadows(CSceneNode* node, bool castsShadows)
{
    VisitNodesWithFace(node, IID_CHARACTER_GRAPHIC, [castsShadows](ICoreUnknown* face) {
        static_cast<ICharacterGraphic*>(face)->SetShadowsEnabled(castsShadows ? 1 : 0);
    });
}

void CGameSceneSink::SetNodeEffectsShown(CSceneNode* node, bool shown)
{
    // A running effect shown again keeps running: the callers tell their
    // nodes' visibility at every refresh. Hiding spares the effects that do
    // not stop with their owner.
    const auto toggle = [shown](IParticleEffectNode& effect) {
        auto* running = dynamic_cast<CParticleEffectNode*>(&effect);
        if (!shown) {
            if (effect.GetEffectTag() != 0) {
                effect.Stop();
            }
        } else if (running == nullptr || running->GetEffectHandle() == EFFECT_HANDLE_NONE) {
            effect.Start();
        }
    };
    // The effect nodes hung under the node, and those on its models' bones.
    VisitNodesWithFace(node, IID_PARTICLE_EFFECT_NODE,
                       [&toggle](ICoreUnknown* face) { toggle(*static_cast<IParticleEffectNode*>(face)); });
    VisitNodesWithFace(node, IID_ORVANE_ANIMATION_NODE, [&toggle](ICoreUnknown* face) {
        if (auto* model = dynamic_cast<COrvaneAnimationNode*>(static_cast<IOrvaneAnimationNode*>(face))) {
            model->ForEachAttachedParticleEffect(toggle);
        }
    });
}

void CGameSceneSink::SetNodeTexture(CSceneNode* node, const char* texture)
{
    if (ICoreUnknown* face = QueryFace(node, IID_TACTICAL_ICON_GRAPHIC)) {
        static_cast<ITacticalIconGraphic*>(face)->SetImageFile(texture);
        face->Release();
        return;
    }
    if (ICoreUnknown* face = QueryFace(node, IID_HUD_GRAPHIC)) {
        SmartPtr<CTextureWrapper> image;
        image.Attach(FindMarkerImage(texture, node->GetName()));
        // Null, for none asked or none found, leaves the marker's picture.
        static_cast<IHUDGraphic*>(face)->SetTexture(image.Get());
        face->Release();
    }
}

void CGameSceneSink::SetNodeFrame(CSceneNode* /*node*/, int32_t /*column*/, int32_t /*row*/)
{
    // A tactical icon and a HUD marker each draw their whole picture: no
    // kind this sink makes takes a frame.
}

// ---- The dressing's path lines, cloth-map icons, tile designs and
// family-tree links are in GameSceneSinkDressing.cpp. ----


void CGameSceneSink::AddPathGraphicPoint(CSceneNode* graphic, const float* position, float timeSeconds)
{
    void* face = nullptr;
    if (graphic == nullptr || position == nullptr || !graphic->QueryInterface(IID_TILE_DESIGN_PATH_GRAPHIC, &face) ||
        face == nullptr) {
        return;
    }
    auto* path = static_cast<ITileDesignPathGraphic*>(face);
    path->AddPathWaypoint(position, timeSeconds);
    path->Release();
}


// ---- Looks ----

void CGameSceneSink::SetNodeColours(CSceneNode* node, const float* rgba, int32_t count)
{
    if (node == nullptr || rgba == nullptr || count <= 0) {
        return;
    }
    // Asked first: an icon hands the model's faces on, and its tint is the
    // icon's own.
    if (ICoreUnknown* face = QueryFace(node, IID_TACTICAL_ICON_GRAPHIC)) {
        static_cast<ITacticalIconGraphic*>(face)->SetIconColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        face->Release();
        return;
    }
    if (ICoreUnknown* face = QueryFace(node, IID_HUD_GRAPHIC)) {
        static_cast<IHUDGraphic*>(face)->SetColor(rgba);
        face->Release();
        return;
    }
    // Asked before the model's colours: a marker hands those on to its unit.
    if (ICoreUnknown* face = QueryFace(node, IID_UNIT_MARKER_GRAPHIC)) {
        static_cast<IUnitMarkerGraphic*>(face)->SetColors(rgba, uint32_t(count));
        face->Release();
        return;
    }
    if (ICoreUnknown* face = QueryFace(node, IID_ORVANE_ANIMATION_NODE)) {
        auto* model = static_cast<IOrvaneAnimationNode*>(face);
        for (int32_t slot = 0; slot < count && slot < MATERIAL_ID_COUNT; ++slot) {
            model->SetMaterialColor(slot, rgba + 4 * slot);
        }
        face->Release();
        return;
    }
    if (ICoreUnknown* face = QueryFace(node, IID_DECAL_GRAPHIC)) {
        static_cast<IDecalGraphic*>(face)->SetDecalColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        face->Release();
        return;
    }
    if (ICoreUnknown* face = QueryFace(node, IID_SELECTION_GRAPHIC)) {
        static_cast<ISelectionGraphic*>(face)->SetColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        face->Release();
    }
}

void CGameSceneSink::SetNodeSize(CSceneNode* node, float width, float height)
{
    if (ICoreUnknown* icon = QueryFace(node, IID_TACTICAL_ICON_GRAPHIC)) {
        static_cast<ITacticalIconGraphic*>(icon)->SetIconSize(width, height);
        icon->Release();
        return;
    }
    if (ICoreUnknown* window = QueryFace(node, IID_MWIN_3D_GRAPHIC)) {
        static_cast<IMWin3DGraphic*>(window)->SetSize(width, height);
        window->Release();
        return;
    }
    ICoreUnknown* face = QueryFace(node, IID_DECAL_GRAPHIC);
    if (face == nullptr) {
        SetFamilyTreeSize(node, width, height);
        return;
    }
    auto* decal = static_cast<IDecalGraphic*>(face);
    decal->SetDecalSize(width, height);
    decal->RebuildGeometry();
    face->Release();
}


void CGameSceneSink::RefreshNodeWindowTexture(CSceneNode* node)
{
    // The window drawn again as it now is: its draw nodes are made anew.
    if (ICoreUnknown* face = QueryFace(node, IID_MWIN_3D_GRAPHIC)) {
        static_cast<IMWin3DGraphic*>(face)->RebuildWindowNodes();
        face->Release();
    }
}

float CGameSceneSink::GetNodeHeight(CSceneNode* node)
{
    if (node == nullptr) {
        return 0.0f;
    }
    CBoundingBox box;
    node->GetBoundingBox(&box);
    if (box.IsEmpty()) {
        return 0.0f;
    }
    return box.GetMax().y - box.GetMin().y;
}

void CGameSceneSink::SetGraphicScaleCurve(const float* points)
{
    if (points == nullptr) {
        return;
    }
    static_assert(SINK_SCALE_CURVE_FLOATS == 10);
    SetGFXScaleCurve(points[0], points[1], points[2], points[3], points[4], points[5], points[6], points[7],
                     points[8], points[9]);
}
