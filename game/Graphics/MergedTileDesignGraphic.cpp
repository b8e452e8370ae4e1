/*
 * Draws the objects of a tile design as one graphic: props that stand nearly straight are merged
 * into a single model, while pedestrians, leaves and tilted props become attached nodes. The
 * design must be set before Initialize, which merges the objects, makes the two ground decals and
 * then sets up the engine node. Update drives the fades, the hiding and the terrain heights;
 * Render draws the model under the scale matrix and the decals after it. Setters mostly store a
 * value and raise a dirty flag, which the next visible Update (heights) or Render (decals) works
 * off.
 */
#include "game/Graphics/MergedTileDesignGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/DrawManager.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/CharacterGraphicFactory.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/AnimatedLeafNode.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldTint.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace
{
constexpr const char* MERGED_MASK_TEXTURE = "gfx/Tile_Trans_Mask.png";
constexpr const char* MERGED_TURNED_PROP_EFFECT = "gfx/fx/OrvaneAnimationNode.fxo";
constexpr const char* MERGED_OUTLINE_TECHNIQUE = "OutlineRenderCWUnskinned20";
// The position is the meaning: the names are looked up in this order into m_MergedParameters,
// which is then read by the MERGED_PARAM_ indices. Both lists must change together.
const char* const MERGED_PARAMETER_NAMES[] = {
    "texTransparencyMap", "vTileCenterPosition", "fMaskIndex",      "fSpecularIntensity",      "fSpecularExponent",
    "texEnvironmentMap",  "fFOWColorStrength",   "vFOWColor",       "fTileDesignObjectHeights",
};

constexpr int32_t MERGED_OUTLINE_PASS = 3;
// Above this the graphic counts as gone: hidden, not updated, not drawn.
constexpr float MERGED_INVISIBLE_AT = 0.9999f;
// The outline pass skips a graphic this fogged, or fading its colour.
constexpr float MERGED_OUTLINE_MAX_FOG = 0.35f;
// Smaller changes of the level-of-detail value count as none, so rounding noise starts no fade.
constexpr float MERGED_LOD_CHANGE = 1e-6f;
constexpr int32_t MERGED_DECAL_RESOLUTION = 8;
// A spell pulse weaker than this leaves the lights as they are.
constexpr float MERGED_PULSE_MIN = 0.001f;
constexpr int32_t MERGED_SHADOWS_OPTION = 13;

// Sets only three elements and relies on a default GFXMatrix being the identity, as do the
// translation and rotation helpers.
GFXMatrix MergedScaling(float scale)
{
    GFXMatrix m;
    m.m[0] = scale;
    m.m[5] = scale;
    m.m[10] = scale;
    return m;
}

GFXMatrix MergedTranslation(float x, float y, float z)
{
    GFXMatrix m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// Row vectors: a point p goes to p M.
GFXMatrix MergedRotationY(float radians)
{
    // A quarter turn has c = 0 and s = 1 and takes the point (1, 0, 0) to (0, 0, -1).
    // UpdateObjectHeights reads elements 0, 2, 8 and 10 by hand, so the layout must stay as it is.
    GFXMatrix m;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m.m[0] = c;
    m.m[2] = -s;
    m.m[8] = s;
    m.m[10] = c;
    return m;
}

void SetMergedFloat(IGFXEffectParameter* parameter, float value)
{
    // An effect that does not have the parameter leaves it null; the value is then dropped
    // quietly.
    if (parameter != nullptr) {
        parameter->SetFloat(value);
    }
}

void SetMergedVector(IGFXEffectParameter* parameter, float x, float y, float z, float w)
{
    if (parameter != nullptr) {
        const GFXVector4 value{x, y, z, w};
        parameter->SetVector(&value);
    }
}

// A texture that is missing or not loaded leaves the parameter as it was; it does not clear it.
// GetTexture gives a reference, which the smart pointer releases after the parameter has been set.
template <class TWrapper>
void SetMergedTexture(IGFXEffectParameter* parameter, TWrapper* wrapper)
{
    if (parameter == nullptr || wrapper == nullptr || !wrapper->IsLoaded()) {
        return;
    }
    SmartPtr<IGFXTexture> texture;
    texture.Attach(wrapper->GetTexture());
    if (texture) {
        parameter->SetTexture(texture.Get());
    }
}

bool MergedShadowsOptionOn()
{
    // Without preferences (tools, tests) designs keep their shadows.
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options == nullptr || options->GetBoolOption(MERGED_SHADOWS_OPTION) != 0;
}

bool MergedTacticalBattleShown()
{
    // A battle object alone is not enough: until it is set up, the tactical map does not count as
    // shown.
    CTacticalBattle* battle = GetTacticalBattle();
    return battle != nullptr && battle->IsSetUp() != 0;
}

// The tile centre under (x, z) on the world map; the origin without a map.
GFXVector3 MergedTileCentre(float x, float z)
{
    const CSectorMapper* base = GetWorldSectorMapper();
    if (base == nullptr) {
        return GFXVector3{0.0f, 0.0f, 0.0f};
    }
    // Going to a tile index and back drops the place within the tile, so every point over one tile
    // gives the same centre. The height is always 0.
    return GFXVector3{float(base->TileXToWorld(base->PositionToTileX(x), true)), 0.0f,
                      float(base->TileYToWorld(base->PositionToTileY(z), true))};
}
} // namespace

CMergedTileDesignGraphic::CMergedTileDesignGraphic(const char* effectFile)
    : COrvaneAnimationNode(nullptr, nullptr, effectFile, 1),
      CFOWColorFadeNode(GFXColorValue{0.2f, 0.2f, 0.2f, 1.0f})
{
    // Updated while hidden: a graphic the level of detail faded out must
    // see the value rise again to come back.
    SetUpdateWhenHidden(1);
    // Without a resource manager the graphic is still usable: environment maps and mask stay null,
    // and SetMergedTexture skips null textures.
    CResourceManagerRef guard;
    if (guard.Get() == nullptr) {
        return;
    }
    // One cube map for each material id, so that BeginSectionPass can index by id without a
    // lookup. A material with no map name keeps a null entry.
    for (int32_t id = 0; id < MATERIAL_ID_COUNT; ++id) {
        const char* name = GetMaterialEnvironmentMapName(id, false);
        if (name != nullptr && name[0] != '\0') {
            m_EnvironmentMaps[id].Attach(guard.Get()->GetCubeTexture(name, true, true));
        }
    }
    m_MaskTexture.Attach(guard.Get()->GetTexture(MERGED_MASK_TEXTURE, true, true));
}

// Children are attached to this node, so they are detached while it is still whole.
CMergedTileDesignGraphic::~CMergedTileDesignGraphic()
{
    ReleaseChildren();
}

// Each answer carries a reference that the caller must release. The casts matter: the class has
// several bases at different addresses, and a plain "this" stored through the void pointer would
// be read as the wrong one.
bool CMergedTileDesignGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    switch (interfaceId) {
    case IID_MERGED_TILE_DESIGN_GRAPHIC:
        AddRef();
        *out = static_cast<IMergedTileDesignGraphic*>(this);
        return true;
    case IID_FOW_TRANSPARENCY_FADE_NODE:
        AddRef();
        *out = static_cast<IFOWTransparencyFadeNode*>(this);
        return true;
    case IID_FOW_COLOR_FADE_NODE:
        AddRef();
        *out = static_cast<IFOWColorFadeNode*>(this);
        return true;
    case IID_SELECTABLE_OBJECT_NODE:
        AddRef();
        *out = static_cast<CSelectableObjectNode*>(this);
        return true;
    default:
        return COrvaneAnimationNode::QueryInterface(interfaceId, out);
    }
}

bool CMergedTileDesignGraphic::IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& results)
{
    return HitTestModel(origin, direction, results);
}

// The node lock is held during the calls and the count is read once, so the callback must not
// attach or detach nodes of this graphic. Each node is kept alive by its own reference while its
// call runs.
template <class TCall>
void CMergedTileDesignGraphic::ForEachAttached(TCall call)
{
    CRecursiveLockGuard hold(GetNodeLock());
    const int32_t count = GetAttachedNodeCount();
    for (int32_t i = 0; i < count; ++i) {
        // The node comes with a reference of its own.
        SmartPtr<CSceneNode> node;
        node.Attach(GetAttachedNodeAt(i));
        if (node) {
            call(node.Get());
        }
    }
}

// Takes effect with the next merge: model and children already made are not rebuilt here.
void CMergedTileDesignGraphic::SetTileDesign(CTileDesign* design)
{
    m_Design = design;
}

void CMergedTileDesignGraphic::SetGroundDecalEnabled(int32_t enabled, float heightOffset)
{
    m_GroundDecalEnabled = enabled;
    m_GroundDecalHeight = heightOffset;
}

void CMergedTileDesignGraphic::SetShadowDecal(int32_t enabled, float heightOffset)
{
    m_ShadowDecalEnabled = enabled;
    m_ShadowDecalHeight = heightOffset;
}

// The matrix takes the place of the world matrix in GetDecalBase; null goes back to the world
// matrix. The height is added to both decal heights, not stored in their place: a decal height of
// 0.1 with 0.5 becomes 0.6.
void CMergedTileDesignGraphic::SetOffsetMatrix(const GFXMatrix* matrix, float height)
{
    if (matrix == nullptr) {
        m_OffsetMatrix.reset();
    } else {
        m_OffsetMatrix.reset(new (std::nothrow) GFXMatrix(*matrix));
        // Out of memory leaves no offset matrix, the same state as null, and the decals then
        // follow the world matrix.
        if (!m_OffsetMatrix) {
            EchoDebugMessage("CMergedTileDesignGraphic: could not set offset matrix - out of memory");
        }
    }
    m_DecalsDirty = 1;
    m_GroundDecalHeight += height;
    m_ShadowDecalHeight += height;
}

// False when no offset is set, and then the output is left untouched.
bool CMergedTileDesignGraphic::GetOffsetMatrix(GFXMatrix* out) const
{
    if (!m_OffsetMatrix || out == nullptr) {
        return false;
    }
    *out = *m_OffsetMatrix;
    return true;
}

// The decals turn at the next Render that draws them, which hands them this angle.
void CMergedTileDesignGraphic::SetMergedRotation(float radians)
{
    m_Rotation = radians;
    m_DecalsDirty = 1;
}

void CMergedTileDesignGraphic::SetMergedScale(float scale)
{
    m_Scale = scale;
    m_ScaleMatrix = MergedScaling(scale);
    // The box is worked out afresh before it is scaled. Scaling the box already stored would
    // compound: a scale of 2 followed by 3 would give 6 instead of 3.
    SetBoundsDirty();
    RecalculateBoundingBox();
    CBoundingBox box;
    if (GetLocalBoundingBox(&box) != nullptr && !box.IsEmpty()) {
        box.Transform(&m_ScaleMatrix);
        SetLocalBoundingBox(&box);
    }
    // Leaves size themselves, so they get the scale as one of their own size factors.
    ForEachAttached([scale](CSceneNode* node) {
        void* out = nullptr;
        if (node->QueryInterface(IID_ANIMATED_LEAF_NODE, &out) && out != nullptr) {
            auto* leaf = static_cast<IAnimatedLeafNode*>(out);
            leaf->SetLeafSizeFactor3(scale);
            leaf->Release();
        }
    });
    // Heights are stored divided by the scale and measured at scaled positions, so a new scale
    // makes all of them stale.
    m_HeightsDirty = 1;
}

// Leaves attached by now are told here; those made in a later merge get the stored filter when
// they are created.
void CMergedTileDesignGraphic::SetMaskFilter(int32_t filter)
{
    m_MaskFilter = filter;
    ForEachAttached([filter](CSceneNode* node) {
        void* out = nullptr;
        if (node->QueryInterface(IID_ANIMATED_LEAF_NODE, &out) && out != nullptr) {
            auto* leaf = static_cast<IAnimatedLeafNode*>(out);
            leaf->SetLeafMaskFilter(filter);
            leaf->Release();
        }
    });
}

// Bringing the decal back makes a new one under the usual conditions, so none appears when the
// shadow option is off or the design names no shadow texture.
void CMergedTileDesignGraphic::SetShadowDecalRemoved(bool removed)
{
    if (removed) {
        m_ShadowDecal.Reset();
        return;
    }
    if (!m_ShadowDecal) {
        CreateTileDesignShadowDecal();
    }
}

void CMergedTileDesignGraphic::SetCharactersHidden(bool hidden)
{
    for (const SmartPtr<CSceneNode>& instance : m_CharacterInstances) {
        if (instance) {
            instance->SetHidden(hidden);
        }
    }
}

// Update calls this each frame with the current fog, which keeps attached nodes in step while the
// fade runs.
void CMergedTileDesignGraphic::SetFOWColorFadeValue(float value)
{
    CFOWColorFadeNode::SetFOWColorFadeValue(value);
    ForEachAttached([value](CSceneNode* node) {
        void* out = nullptr;
        if (node->QueryInterface(IID_FOW_COLOR_FADE_NODE, &out) && out != nullptr) {
            auto* fade = static_cast<IFOWColorFadeNode*>(out);
            fade->SetFOWColorFadeValue(value);
            fade->Release();
        }
    });
}

// The fade value is also the node's ordinary transparency; both must be set together, since
// drawing and fading read them separately.
void CMergedTileDesignGraphic::SetFOWTransparency(float value)
{
    CFOWTransparencyFadeNode::SetFOWTransparency(value);
    SetTransparency(value);
}

// Tells the owner's wish from the fade's own hiding: while Update has m_FadeHiding raised, the
// wish is not overwritten. So a graphic its owner hid stays hidden when a fade brings it back to
// full view.
void CMergedTileDesignGraphic::SetHidden(bool hidden)
{
    if (!m_FadeHiding) {
        m_HiddenByOwner = hidden;
    }
    COrvaneAnimationNode::SetHidden(hidden);
}

// The index is that of the design's object. Null also for an object that was merged into the model
// or skipped. The pointer is borrowed.
CSceneNode* CMergedTileDesignGraphic::GetChildSlot(int32_t index) const
{
    return index >= 0 && size_t(index) < m_Children.size() ? m_Children[size_t(index)].Get() : nullptr;
}

CSceneNode* CMergedTileDesignGraphic::GetCharacterInstance(size_t index) const
{
    return index < m_CharacterInstances.size() ? m_CharacterInstances[index].Get() : nullptr;
}

// The scene's pass comes first, and the node's own serves only before there is a scene.
int32_t CMergedTileDesignGraphic::GetCurrentRenderPass() const
{
    return m_Scene != nullptr ? m_Scene->GetRenderPass() : GetRenderPass();
}

GFXMatrix CMergedTileDesignGraphic::GetDecalBase() const
{
    if (m_OffsetMatrix) {
        return *m_OffsetMatrix;
    }
    GFXMatrix world;
    GetWorldMatrix(&world);
    return world;
}

HRESULT CMergedTileDesignGraphic::Initialize(IRenderContext* context)
{
    // Null when the context is no scene; the decals are then not made.
    m_Scene = dynamic_cast<IScene*>(context);
    // Runs first because it loads the model that the engine node then initialises with. The later
    // steps run even when it fails, but its error is the one returned. A decal that cannot be made
    // does not fail the graphic.
    const HRESULT merged = MergeTileDesignObjects(m_Scene);
    CreateTileDesignDecal();
    CreateTileDesignShadowDecal();
    const HRESULT node = COrvaneAnimationNode::Initialize(context);
    return FAILED(merged) ? merged : node;
}

// Sorts the objects into four kinds: pedestrians, leaves, straight props and tilted props. The
// first two and the last become nodes at once, while straight props are collected in a list and
// merged in one go at the end.
HRESULT CMergedTileDesignGraphic::MergeTileDesignObjects(IScene* scene)
{
    if (!m_Design) {
        EchoDebugMessage("WARNING: CMergedTileDesignGraphic failed to initialize because tile design was NULL");
        return E_FAIL;
    }
    int32_t count = int32_t(m_Design->GetObjectCount());
    if (count > MERGED_TILE_DESIGN_MAX_OBJECTS) {
        EchoDebugMessage("WARNING: CMergedTileDesignGraphic detected more than %ld objects in tile design: %s.  Only "
                         "the first %ld will be displayed.",
                         long(MERGED_TILE_DESIGN_MAX_OBJECTS), m_Design->GetInternalName(),
                         long(MERGED_TILE_DESIGN_MAX_OBJECTS));
        count = MERGED_TILE_DESIGN_MAX_OBJECTS;
    }
    // A repeated call starts from nothing, so no child is attached twice.
    ReleaseChildren();
    m_MergedCount = 0;
    if (count == 0) {
        return S_OK;
    }
    // One slot for each object, empty at first. Slot, attachment key and object index are the same
    // number, and UpdateObjectHeights depends on it to find an object's child.
    m_Children.resize(size_t(count));
    m_ChildCount = count;
    std::vector<SMergedHKBPart> parts;
    parts.reserve(size_t(count));
    // Copied into a block of rows because the character factory takes a pointer to arrays of four
    // floats.
    float colours[MATERIAL_ID_COUNT][4];
    for (int32_t id = 0; id < MATERIAL_ID_COUNT; ++id) {
        std::copy(GetMaterialColor(id), GetMaterialColor(id) + 4, colours[id]);
    }
    const bool hideCharacters = IsClothMapShown() || MergedTacticalBattleShown();
    bool madeChild = false;
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(m_Design->GetObject(uint32_t(i)));
        // Anything that is no prop, and any object marked as excluded, leaves its slot empty.
        if (!object || object->GetObjectType() != CPropModelType::TYPE_ID || object->IsExcluded() != 0) {
            continue;
        }
        SmartPtr<CDataDefObject> definition;
        definition.Attach(object->GetObjectDef());
        const auto* model = dynamic_cast<const CPropModelType*>(definition.Get());
        if (model == nullptr) {
            continue;
        }
        GFXMatrix placement;
        object->GetWorldMatrix(placement.m);
        const SVector3& position = object->GetPosition();
        const GFXMatrix at = MergedTranslation(position.x, position.y, position.z);
        SmartPtr<CSceneNode> child;
        if (IsPedestrianPropType(model)) {
            child.Attach(GetOrCreateTileDesignCharacter(object->GetLOD(), object.Get(), model, scene, i));
            if (child) {
                child->SetWorldMatrix(placement.m);
                AttachNodeWithKey(i, child.Get(), 1);
                // Hidden, not left out, so SetCharactersHidden or a direct SetHidden can show them
                // later.
                if (hideCharacters) {
                    child->SetHidden(true);
                }
            }
        } else if (IsAnimatedLeafPropType(model)) {
            // A plant's model names its leaf texture; the leaf stands at the
            // object's place and sways by the model's offset.
            child.Attach(CreateAnimatedLeafNode(scene, model->GetModel().c_str(), model->GetScale() * m_Scale,
                                                object->GetScale() * object->GetBaseScale(), model->GetLeafOffset(),
                                                object->GetLOD(), m_MaskFilter));
            if (child) {
                child->SetWorldMatrix(at.m);
                AttachNodeWithKey(i, child.Get(), 1);
            }
        } else if (model->GetModel().empty()) {
            continue;
        } else {
            const SVector3& turn = object->GetRotation();
            // All three angles must be below the limit for merging. One axis at or over it is
            // enough to give the prop a node of its own.
            if (std::fabs(turn.x) < MERGED_TILE_DESIGN_TURN_LIMIT && std::fabs(turn.y) < MERGED_TILE_DESIGN_TURN_LIMIT &&
                std::fabs(turn.z) < MERGED_TILE_DESIGN_TURN_LIMIT) {
                SMergedHKBPart part;
                part.fileName = model->GetModel();
                // The model's own scale first, then the object's placement.
                const float scale = model->GetScale() > 0.0f ? model->GetScale() : 1.0f;
                // Row vectors: the left matrix applies first, so the model is scaled about its own
                // origin and then placed. A scale of 0 or less in the definition counts as 1.
                const GFXMatrix merged = GFXMatrixMultiply(MergedScaling(scale), placement);
                std::copy(merged.m, merged.m + 16, part.matrix);
                parts.push_back(std::move(part));
                continue;
            }
            const SVector3& speed = object->GetRotationSpeed();
            // Made without skeleton file, animation pack, bob or shadow. The model scale is 1
            // because the matrix set below carries it. The object's rotation speeds decide whether
            // the factory makes a turning character or a plain one.
            child.Attach(CreateCharacterGraphic(scene, model->GetModel().c_str(), nullptr, nullptr, nullptr,
                                                model->GetLightMap().c_str(), 1.0f, nullptr,
                                                MERGED_TURNED_PROP_EFFECT, 0, colours, MATERIAL_ID_COUNT, m_MapKind,
                                                0.0f, 0, 0, 0, nullptr, 0, CHARACTER_SHADOW_TEXTURE, 1, nullptr,
                                                speed.x, speed.y, speed.z, 0.0f, 0.0f, 0.0f, 1.0f, 0));
            if (child) {
                // The whole placement, turn and scale included: the plain
                // character the factory makes does not turn itself to the
                // object's angles.
                const float scale = model->GetScale() > 0.0f ? model->GetScale() : 1.0f;
                const GFXMatrix turned = GFXMatrixMultiply(MergedScaling(scale), placement);
                child->SetWorldMatrix(turned.m);
                AttachNodeWithKey(i, child.Get(), 1);
                // Needs no runtime check: the factory returns a CCharacterGraphic. It gets the
                // same mask filter as the merged model, so both are masked alike over one tile.
                auto* character = static_cast<CCharacterGraphic*>(child.Get());
                character->SetTileMaskExclusion(m_MaskFilter);
                character->SetUseTileMask(1);
            }
        }
        // Merged props have left the loop by now, so only objects with a node of their own fill a
        // slot.
        if (child) {
            m_Children[size_t(i)] = child;
            madeChild = true;
        }
    }
    if (!parts.empty()) {
        SmartPtr<IAnimationCore> core;
        if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr) {
            core.Attach(drawManager->GetAnimationCore());
        }
        CAnimationHKBFileData* raw = nullptr;
        // The design's internal name goes along as the name of the merged model. When loading
        // fails, m_MergedCount stays 0 and the method still succeeds, so the children show without
        // the model.
        if (core && SUCCEEDED(core->LoadMergedHKB(m_Design->GetInternalName(), &raw, parts.data(),
                                                  uint32_t(parts.size())))) {
            SmartPtr<CAnimationHKBFileData> merged;
            merged.Attach(raw);
            if (SUCCEEDED(LoadFileData(merged.Get()))) {
                m_MergedCount = int32_t(parts.size());
            }
        }
    }
    if (!madeChild) {
        // Nothing to compare at release either: no child to lose.
        m_Children.clear();
        m_ChildCount = 0;
    }
    return S_OK;
}

// Nothing to do counts as success: no scene, decal off, one already there, no design or no texture
// name. Only a decal that was asked for and not made is a failure.
HRESULT CMergedTileDesignGraphic::CreateTileDesignDecal()
{
    if (m_Scene == nullptr || m_GroundDecalEnabled == 0 || m_GroundDecal || !m_Design) {
        return S_OK;
    }
    const std::string& texture = m_Design->GetDecalName();
    if (texture.empty()) {
        return S_OK;
    }
    const GFXMatrix base = GetDecalBase();
    m_GroundDecal.Attach(CreateDecalGraphic(m_Scene, base.m[12], base.m[13] + m_GroundDecalHeight, base.m[14],
                                            m_Design->GetFootprintWidth(), m_Design->GetFootprintDepth(), m_MapKind,
                                            texture.c_str(), MERGED_DECAL_RESOLUTION, 0.0f, false, false));
    if (!m_GroundDecal) {
        return E_FAIL;
    }
    char name[512];
    // A longer name is cut to 511 characters and its terminator.
    std::snprintf(name, sizeof(name), "MergedTileDesignGraphic_Decal_%s_%s", GetName(), texture.c_str());
    m_GroundDecal->SetName(name);
    m_GroundDecal->SetDecalScale(m_Scale);
    return S_OK;
}

// Has the conditions of the ground decal and the player's shadow option on top. A missing design
// is an error here, though. Called from Initialize and again whenever a removed shadow is brought
// back.
HRESULT CMergedTileDesignGraphic::CreateTileDesignShadowDecal()
{
    if (!m_Design) {
        return E_FAIL;
    }
    if (m_Scene == nullptr || m_ShadowDecalEnabled == 0 || m_ShadowDecal || !MergedShadowsOptionOn()) {
        return S_OK;
    }
    const std::string& texture = m_Design->GetHighResShadow();
    if (texture.empty()) {
        return S_OK;
    }
    const GFXMatrix base = GetDecalBase();
    m_ShadowDecal.Attach(CreateDecalGraphic(m_Scene, base.m[12], base.m[13] + m_ShadowDecalHeight, base.m[14],
                                            m_Design->GetFootprintWidth(), m_Design->GetFootprintDepth(), m_MapKind,
                                            texture.c_str(), MERGED_DECAL_RESOLUTION, 0.0f, false, false));
    if (!m_ShadowDecal) {
        return E_FAIL;
    }
    char name[512];
    std::snprintf(name, sizeof(name), "MergedTileDesignGraphic_ShadowDecal_%s_%s", GetName(), texture.c_str());
    m_ShadowDecal->SetName(name);
    // The design stores transparency and the decal takes alpha, so 0.3 becomes 0.7.
    m_ShadowDecal->SetDecalColor(1.0f, 1.0f, 1.0f, 1.0f - m_Design->GetShadowTransparency());
    m_ShadowDecal->SetDecalScale(m_Scale);
    // The shadow can be made long after the first frame, when the flag has already been cleared.
    // Setting it again makes the next Render give the decal its rotation and full transform.
    m_DecalsDirty = 1;
    return S_OK;
}

// Finds how far the ground under each object lies above or below the graphic's base. With scale 2,
// base (10, 1, 20) and an object at x = 3, z = 0, the ground is read at (16, 20); a height of 5
// there gives (5 - 1) / 2 = 2.
void CMergedTileDesignGraphic::UpdateObjectHeights()
{
    if (!m_Design) {
        return;
    }
    const GFXMatrix base = GetDecalBase();
    const GFXMatrix turn = m_Rotation != 0.0f ? MergedRotationY(m_Rotation) : GFXMatrix();
    // Only the objects the graphic shows have a slot in the effect's array.
    const int32_t count =
        std::min<int32_t>(int32_t(m_Design->GetObjectCount()), MERGED_TILE_DESIGN_MAX_OBJECTS);
    // The height is divided by this further down, so a scale of 0 counts as 1.
    const float scale = m_Scale != 0.0f ? m_Scale : 1.0f;
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(m_Design->GetObject(uint32_t(i)));
        // An object that ignores the terrain gets 0, and its child stays at the height it was
        // placed at.
        if (!object || object->GetIgnoreTerrain() != 0) {
            m_ObjectHeights[i] = 0.0f;
            continue;
        }
        const SVector3& position = object->GetPosition();
        float x = position.x * scale;
        float z = position.z * scale;
        // The turn is about the graphic's origin, so it has to come before the base position is
        // added.
        if (m_Rotation != 0.0f) {
            const float tx = x * turn.m[0] + z * turn.m[8];
            const float tz = x * turn.m[2] + z * turn.m[10];
            x = tx;
            z = tz;
        }
        x += base.m[12];
        z += base.m[14];
        // Divided by the scale because the model is drawn under the scale matrix, which multiplies
        // the height back.
        m_ObjectHeights[i] = (GetMapHeightAtPosition(x, z, m_MapKind) - base.m[13]) / scale;
        if (CSceneNode* child = GetChildSlot(i)) {
            GFXMatrix world;
            child->GetWorldMatrix(&world);
            world.m[13] += m_ObjectHeights[i];
            child->SetWorldMatrix(world.m);
        }
    }
}

// Fades move on first, even while the graphic is hidden, since only they can bring it back. The
// costlier work (decals, heights, attachments) waits until it can be seen.
HRESULT CMergedTileDesignGraphic::Update(float seconds)
{
    if (m_Scene != nullptr) {
        // The direction of change picks the fade: a value going from 1.0 to 0.8 starts vanishing,
        // from 0.8 to 1.0 appearing. A steady value leaves a running fade alone.
        const float value = m_Scene->GetLODValue(m_LODLevel);
        const float change = value - m_LastLODValue;
        if (change < -MERGED_LOD_CHANGE) {
            StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_VANISHING);
        } else if (change > MERGED_LOD_CHANGE) {
            StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_APPEARING);
        }
        m_LastLODValue = value;
    }
    UpdateFOWTransparencyFade(seconds);
    const float transparency = GetFOWTransparency();
    // Raised only around the two calls below, so that SetHidden does not take them for the owner's
    // wish. It must be lowered again before anything else can hide the node.
    m_FadeHiding = true;
    if (transparency > MERGED_INVISIBLE_AT) {
        SetHiddenWithEffects(true);
    } else if (m_ShowWhenVisible != 0 && !m_HiddenByOwner) {
        SetHiddenWithEffects(false);
    }
    m_FadeHiding = false;
    SetFOWTransparency(transparency);
    UpdateFOWColorFade(seconds);
    // Reading the value and setting it again is not idle: the setter of this class also passes it
    // to the attached nodes.
    const float fog = GetFOWColorFadeValue();
    SetFOWColorFadeValue(fog);
    const CSceneNode* parent = GetParent();
    // Returning here leaves m_HeightsDirty set, so the heights are worked out on the first Update
    // after the graphic is back in view.
    if (transparency > MERGED_INVISIBLE_AT || IsHidden() || (parent != nullptr && parent->IsHidden())) {
        return S_OK;
    }
    if (m_DecalsShown != 0) {
        // The decals follow the stronger of the two: fog 0.5 with transparency 0.2 fades them to
        // 0.5.
        const float decalTransparency = std::max(fog, transparency);
        for (CDecalGraphic* decal : {m_GroundDecal.Get(), m_ShadowDecal.Get()}) {
            if (decal != nullptr) {
                decal->SetFOWTransparency(decalTransparency);
            }
        }
    }
    if (m_HeightsDirty != 0) {
        UpdateObjectHeights();
        m_HeightsDirty = 0;
    }
    // The engine node makes no animation state for a merged model, and
    // then updates no attachment either.
    UpdateAttachedNodes(seconds);
    return COrvaneAnimationNode::Update(seconds);
}

HRESULT CMergedTileDesignGraphic::Restore()
{
    BindMaskTexture();
    return S_OK;
}

// Called when the effect is set up and after a restore. The mask does not change between draws, so
// the drawing code does not bind it again.
void CMergedTileDesignGraphic::BindMaskTexture()
{
    SetMergedTexture(m_MergedParameters[MERGED_PARAM_TRANSPARENCY_MAP].Get(), m_MaskTexture.Get());
}

HRESULT CMergedTileDesignGraphic::Render(IRenderContext* context)
{
    const float transparency = GetFOWTransparency();
    if (transparency > MERGED_INVISIBLE_AT) {
        return S_OK;
    }
    if (GetCurrentRenderPass() == MERGED_OUTLINE_PASS &&
        (GetFOWColorFadeState() != FOW_COLOR_FADE_IDLE || GetFOWColorFadeValue() > MERGED_OUTLINE_MAX_FOG)) {
        return S_OK;
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states != nullptr) {
        // Stays pushed until the decals are drawn, so the world matrix read for them includes the
        // scale.
        states->PushWorldMatrix(&m_ScaleMatrix, true);
    }
    const HRESULT hr = COrvaneAnimationNode::Render(context);
    // When the model fails to draw, the decals are left out too, and a raised dirty flag stays
    // raised for a later frame.
    if (SUCCEEDED(hr) && m_DecalsShown != 0 && states != nullptr) {
        const GFXMatrix world = *states->GetWorld();
        if (m_DecalsDirty != 0) {
            const struct
            {
                CDecalGraphic* decal;
                float raise;
            } decals[] = {{m_GroundDecal.Get(), 0.0f}, {m_ShadowDecal.Get(), m_ShadowDecalHeight}};
            for (const auto& entry : decals) {
                if (entry.decal == nullptr) {
                    continue;
                }
                // The decal's own world matrix holds only the position. Rotation, scale and the
                // full matrix are handed over separately, and the geometry is rebuilt last, when
                // all of them are in place.
                const GFXMatrix at = MergedTranslation(world.m[12], world.m[13] + entry.raise, world.m[14]);
                entry.decal->SetWorldMatrix(at.m);
                entry.decal->SetDecalRotation(m_Rotation);
                entry.decal->SetDecalTransform(world);
                entry.decal->SetDecalScale(m_Scale);
                entry.decal->RebuildGeometry();
            }
            m_DecalsDirty = 0;
        }
        // The ground decal goes first, so that the shadow is drawn over it.
        if (m_GroundDecal && !m_GroundDecal->IsHidden()) {
            m_GroundDecal->PreRender(context);
            m_GroundDecal->Render(context);
            m_GroundDecal->PostRender(context);
        }
        // BeginSectionPass sets m_MaskActive while the model is drawn, so this test holds for the
        // current frame only after the base Render. A masked tile shows no design shadow.
        if (m_ShadowDecal && !m_ShadowDecal->IsHidden() && !m_MaskActive) {
            m_ShadowDecal->PreRender(context);
            m_ShadowDecal->Render(context);
            m_ShadowDecal->PostRender(context);
        }
    }
    // Reached after a failed draw as well, which keeps the matrix stack balanced.
    if (states != nullptr) {
        states->PopWorldMatrix(true);
    }
    return hr;
}

// Succeeds without a loaded effect too; the outline technique is then left as it was, and
// parameters that were not found stay null and are skipped when set.
HRESULT CMergedTileDesignGraphic::InitializeEffectParameters()
{
    const HRESULT hr = COrvaneAnimationNode::InitializeEffectParameters();
    if (FAILED(hr)) {
        return hr;
    }
    LookUpEffectParameters(MERGED_PARAMETER_NAMES, MERGED_PARAM_COUNT, m_MergedParameters);
    if (CEffectWrapper* wrapper = GetEffectWrapper(); wrapper != nullptr && wrapper->IsLoaded()) {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(wrapper->GetEffectObject());
        if (effect) {
            m_MergedOutline.Attach(effect->GetTechniqueByName(MERGED_OUTLINE_TECHNIQUE));
            // The base class reads the same technique through its own pointer, which is why
            // ReleaseResources clears both.
            SetOutlineTechnique(m_MergedOutline.Get());
        }
    }
    BindMaskTexture();
    return S_OK;
}

// Sets what is the same for the whole model before the technique begins; values that differ by
// material follow in BeginSectionPass. In the outline pass the technique passed in is replaced by
// the outline one.
HRESULT CMergedTileDesignGraphic::BeginTechnique(IGFXEffectTechnique* technique)
{
    SetMergedFloat(m_MergedParameters[MERGED_PARAM_FOW_COLOR_STRENGTH].Get(), GetFOWColorFadeValue());
    const GFXColorValue fog = GetFOWColor();
    SetMergedVector(m_MergedParameters[MERGED_PARAM_FOW_COLOR].Get(), fog.r, fog.g, fog.b, 1.0f);
    if (IGFXEffectParameter* heights = m_MergedParameters[MERGED_PARAM_OBJECT_HEIGHTS].Get()) {
        // Sent at full length whatever the design holds, so the count always matches the effect's
        // array.
        heights->SetFloatArray(m_ObjectHeights, MERGED_TILE_DESIGN_MAX_OBJECTS);
    }
    if (GetCurrentRenderPass() == MERGED_OUTLINE_PASS) {
        IGFXEffectTechnique* outline = GetOutlineTechnique();
        return outline != nullptr ? outline->Begin(0) : E_FAIL;
    }
    return technique != nullptr ? technique->Begin(0) : E_FAIL;
}

HRESULT CMergedTileDesignGraphic::EndTechnique(IGFXEffectTechnique* technique)
{
    // Must choose by the same test as BeginTechnique, or a technique other than the one begun
    // would be ended.
    if (GetCurrentRenderPass() == MERGED_OUTLINE_PASS) {
        IGFXEffectTechnique* outline = GetOutlineTechnique();
        return outline != nullptr ? outline->End() : E_FAIL;
    }
    return technique != nullptr ? technique->End() : E_FAIL;
}

HRESULT CMergedTileDesignGraphic::BeginSectionPass(uint32_t mesh, const CMeshMaterial* material)
{
    if (material == nullptr) {
        return E_INVALIDARG;
    }
    const int32_t id = material->GetMaterialID();
    // The transparent material gets no outline. The range check also guards the array reads below,
    // which use the id as index.
    if ((id == MATERIAL_TRANS && GetCurrentRenderPass() == MERGED_OUTLINE_PASS) || id < 0 ||
        id >= MATERIAL_ID_COUNT) {
        return E_FAIL;
    }
    SetMergedTexture(m_MergedParameters[MERGED_PARAM_ENVIRONMENT_MAP].Get(), m_EnvironmentMaps[id].Get());
    SetMergedFloat(m_MergedParameters[MERGED_PARAM_SPECULAR_INTENSITY].Get(), GetMaterialSpecularIntensity(id, false));
    SetMergedFloat(m_MergedParameters[MERGED_PARAM_SPECULAR_EXPONENT].Get(), GetMaterialSpecularExponent(id, false));
    GFXVector3 centre{0.0f, 0.0f, 0.0f};
    if (CRenderStateManager* states = GetRenderStateManager()) {
        const GFXMatrix* world = states->GetWorld();
        // The tile is found from the graphic's own position, so all sections share one tile centre
        // and one mask cell, even where the model reaches over its tile's edge.
        centre = MergedTileCentre(world->m[12], world->m[14]);
    }
    SetMergedVector(m_MergedParameters[MERGED_PARAM_TILE_CENTER].Get(), centre.x, centre.y, centre.z, 1.0f);
    const float at[3] = {centre.x, centre.y, centre.z};
    const float cell = GetFOWMaskIndexAt(at, m_MaskFilter);
    SetMergedFloat(m_MergedParameters[MERGED_PARAM_MASK_INDEX].Get(), cell);
    // Both are needed: a filter of 0 asks for no mask, and a tile may have no mask cell. Render
    // reads the flag to decide on the shadow decal.
    m_MaskActive = m_MaskFilter != 0 && cell != FOW_MASK_CELL_NONE;
    // Comes last, so that the parameters above are in place when the base class begins the pass.
    return COrvaneAnimationNode::BeginSectionPass(mesh, material);
}

void CMergedTileDesignGraphic::SetLightingParameters(IRenderContext* context)
{
    // The light direction stays the node's own: no render context of the
    // map views asks for the world's light instead.
    const SDefVector3 rim0 = GetDefaultWorldRimLightDirection0();
    const SDefVector3 rim1 = GetDefaultWorldRimLightDirection1();
    const float first[3] = {rim0.x, rim0.y, rim0.z};
    const float second[3] = {rim1.x, rim1.y, rim1.z};
    SetRimLightDirection0(first);
    SetRimLightDirection1(second);
    // The four colours drawn are worked out from the stored ones, which are
    // put back afterwards: the tint and the pulse change from frame to frame.
    float bases[4][4];
    GetLightAmbient(bases[0]);
    GetLightDiffuse(bases[1]);
    GetRimLightDiffuse0(bases[2]);
    GetRimLightDiffuse1(bases[3]);
    float drawn[4][4];
    std::copy(&bases[0][0], &bases[0][0] + 16, &drawn[0][0]);
    // Only the ambient colour takes the world tint; diffuse and rim colours start out as stored.
    const SDefColor tinted = BlendWithWorldTint(bases[0][0], bases[0][1], bases[0][2], bases[0][3]);
    drawn[0][0] = tinted.r;
    drawn[0][1] = tinted.g;
    drawn[0][2] = tinted.b;
    drawn[0][3] = tinted.a;
    const float pulse = GetSpellWorldEffectIntensity();
    if (pulse > MERGED_PULSE_MIN) {
        // Each colour of the pulse has a switch of its own, in the order ambient, diffuse, first
        // rim, second rim. A colour switched off keeps the value worked out so far.
        const bool switches[4] = {GetSpellWorldEffectKind() != 0, GetSpellWorldEffectSource() != nullptr,
                                  GetSpellWorldEffectValue() != 0, GetSpellWorldEffectExtra() != 0};
        const SDefColor colours[4] = {GetSpellWorldEffectColor0(), GetSpellWorldEffectColor1(),
                                      GetSpellWorldEffectColor2(), GetSpellWorldEffectColor3()};
        for (int k = 0; k < 4; ++k) {
            if (!switches[k]) {
                continue;
            }
            const float target[4] = {colours[k].r, colours[k].g, colours[k].b, colours[k].a};
            for (int c = 0; c < 4; ++c) {
                // A blend from the stored colour to the spell's: a stored 0.4, a target of 1.0 and
                // a pulse of 0.5 give 0.7.
                drawn[k][c] = bases[k][c] + pulse * (target[c] - bases[k][c]);
            }
        }
    }
    SetLightAmbient(drawn[0]);
    SetLightDiffuse(drawn[1]);
    SetRimLightDiffuse0(drawn[2]);
    SetRimLightDiffuse1(drawn[3]);
    // Has to stand between setting the drawn colours and putting the stored ones back, because the
    // base class reads them from the node.
    COrvaneAnimationNode::SetLightingParameters(context);
    // Without this the next frame would tint colours that are already tinted, and they would drift
    // further with each draw.
    SetLightAmbient(bases[0]);
    SetLightDiffuse(bases[1]);
    SetRimLightDiffuse0(bases[2]);
    SetRimLightDiffuse1(bases[3]);
}

// Each child is detached while its slot still holds it, and only then are the slots dropped. The
// character instances are a separate list and are not touched here.
void CMergedTileDesignGraphic::ReleaseChildren()
{
    for (SmartPtr<CSceneNode>& child : m_Children) {
        if (child) {
            DetachNode(child.Get(), 0);
        }
    }
    m_Children.clear();
    m_ChildCount = 0;
}

void CMergedTileDesignGraphic::ReleaseResources()
{
    // Compares before ReleaseChildren sets the count to 0. The limit is applied to the design's
    // count as it was in the merge, so an oversized design does not raise the warning by itself.
    if (m_Design && m_ChildCount != 0 &&
        std::min<int32_t>(int32_t(m_Design->GetObjectCount()), MERGED_TILE_DESIGN_MAX_OBJECTS) != m_ChildCount) {
        EchoDebugMessage("Warning, tile design %s now has %ld objects when it used to have %ld",
                         m_Design->GetInternalName(), long(m_Design->GetObjectCount()), long(m_ChildCount));
    }
    ReleaseChildren();
    for (SmartPtr<CCubeTextureWrapper>& map : m_EnvironmentMaps) {
        map.Reset();
    }
    m_CharacterInstances.clear();
    m_OffsetMatrix.reset();
    m_MaskTexture.Reset();
    for (SmartPtr<IGFXEffectParameter>& parameter : m_MergedParameters) {
        parameter.Reset();
    }
    m_MergedOutline.Reset();
    // The base class must not keep a technique whose reference was just given up.
    SetOutlineTechnique(nullptr);
    m_GroundDecal.Reset();
    m_ShadowDecal.Reset();
    // The base class comes last, after the children, textures and parameters of this class are
    // gone.
    COrvaneAnimationNode::ReleaseResources();
}
