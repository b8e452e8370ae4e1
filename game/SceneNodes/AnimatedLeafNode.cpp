/*
 * Stands for one leaf in the scene and, at each draw, hands a shared batch that leaf's size, fade,
 * alpha and place. Initialize picks the batch from the texture name and animation offset, so both
 * must be set before it runs. Update advances the two fog-of-war fades, whose values Render reads
 * when it adds the leaf. Sizes, level index and mask filter are atomics read afresh at each draw.
 */
#include "game/SceneNodes/AnimatedLeafNode.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "game/GameInterfaceIds.h"
#include "game/SceneNodes/AnimatedLeafBatch.h"
#include "game/SceneNodes/SceneNodeUtil.h"

#include <new>

namespace
{
// The leaf batches: id, sort key, effect, sway speed and the level whose
// value gates their animation values.
constexpr uint32_t LEAF_NODE_BATCH_ID = 7;
constexpr uint32_t LEAF_NODE_BATCH_SORT_KEY = 13;
const char* const LEAF_NODE_BATCH_EFFECT = "gfx/fx/fxo/AnimatedLeafBatch.fxo";
constexpr float LEAF_NODE_BATCH_SPEED = 0.25f;
// Gates only the batch's animation values; whether a leaf shows at all depends on the node's own
// level index.
constexpr float LEAF_NODE_BATCH_LOD_INDEX = 5.0f;
// At or below this level value the leaf is not drawn.
constexpr float LEAF_NODE_HIDDEN_AT = 0.001f;
} // namespace

CAnimatedLeafNode::CAnimatedLeafNode() = default;

CAnimatedLeafNode::~CAnimatedLeafNode() = default;

// Each face is a separate base with its own address, so every id needs its own cast. Each
// successful answer carries a reference that the caller releases.
bool CAnimatedLeafNode::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_ANIMATED_LEAF_NODE) {
        AddRef();
        *out = static_cast<IAnimatedLeafNode*>(this);
        return true;
    }
    if (out != nullptr && interfaceId == IID_FOW_COLOR_FADE_NODE) {
        AddRef();
        *out = static_cast<IFOWColorFadeNode*>(this);
        return true;
    }
    if (out != nullptr && interfaceId == IID_FOW_TRANSPARENCY_FADE_NODE) {
        AddRef();
        *out = static_cast<IFOWTransparencyFadeNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CAnimatedLeafNode::Initialize(IRenderContext* context)
{
    // Lets go of the old batch first, so the node does not keep drawing into it when no new one is
    // found.
    m_Batch.Reset();
    m_Batch.Attach(FindOrCreateAnimatedLeafBatch(dynamic_cast<IScene*>(context), LEAF_NODE_BATCH_ID,
                                                 LEAF_NODE_BATCH_SORT_KEY, m_TextureName.c_str(),
                                                 LEAF_NODE_BATCH_EFFECT, m_AnimationOffset, LEAF_NODE_BATCH_SPEED,
                                                 LEAF_NODE_BATCH_LOD_INDEX));
    if (!m_Batch) {
        EchoDebugMessage("(ERROR): Failed to create the animated leaf batch for leaf texture: %s",
                         m_TextureName.c_str());
    }
    return CSceneNode::Initialize(context);
}

// The two fades are independent and may both advance in one call.
HRESULT CAnimatedLeafNode::Update(float seconds)
{
    if (GetFOWColorFadeState() != FOW_COLOR_FADE_IDLE) {
        UpdateFOWColorFade(seconds);
    }
    if (GetFOWTransparencyFadeState() != FOW_TRANSPARENCY_FADE_IDLE) {
        UpdateFOWTransparencyFade(seconds);
    }
    return S_OK;
}

// The factors are loaded one by one, so a draw during a change may mix old and new ones for a
// frame. Factor 1 starts at 0, which gives the leaf no size until it is set.
float CAnimatedLeafNode::GetLeafSize() const
{
    return m_SizeFactors[1].load(std::memory_order_relaxed) * m_SizeFactors[0].load(std::memory_order_relaxed) *
           m_SizeFactors[2].load(std::memory_order_relaxed);
}

HRESULT CAnimatedLeafNode::Render(IRenderContext* context)
{
    const auto* scene = dynamic_cast<const IScene*>(context);
    // Without a scene the level value is 1, so the leaf shows at full strength. The value is both
    // the threshold for drawing and a factor of the alpha below.
    const float lod = scene != nullptr ? scene->GetLODValue(m_LODIndex.load(std::memory_order_relaxed)) : 1.0f;
    CRenderStateManager* states = GetRenderStateManager();
    if (lod > LEAF_NODE_HIDDEN_AT && states != nullptr && m_Batch) {
        // The world matrix the scene pushed for this node: its translation
        // is where the leaf stands.
        const GFXMatrix& world = *states->GetWorld();
        const float position[3] = {world.m[12], world.m[13], world.m[14]};
        float tileCentre[3] = {0.0f, 0.0f, 0.0f};
        if (const CSectorMapper* mapper = CSectorMapper::GetCurrentSectorMapper()) {
            // Going from position to tile and back snaps the leaf to its tile's centre, so all
            // leaves over one tile look up the mask at the same point. The map's Y runs along
            // world z, and the height stays 0.
            tileCentre[0] = float(mapper->TileXToWorld(mapper->PositionToTileX(position[0]), true));
            tileCentre[2] = float(mapper->TileYToWorld(mapper->PositionToTileY(position[2]), true));
        }
        void* out = nullptr;
        if (m_Batch->QueryInterface(IID_ANIMATED_LEAF_BATCH, &out) && out != nullptr) {
            auto* batch = static_cast<IAnimatedLeafBatch*>(out);
            const float size = GetLeafSize();
            const float fade = GetFOWColorFadeValue();
            // A transparency of 0.25 at level value 0.8 gives alpha 0.6.
            const float alpha = (1.0f - GetFOWTransparency()) * lod;
            // Passing the addresses of locals works because AddLeaf copies the values before it
            // returns.
            batch->AddLeaf(&size, &size, &fade, &alpha, position, tileCentre,
                           m_MaskFilter.load(std::memory_order_relaxed));
            // Gives back the reference QueryInterface added; without it each drawn frame would
            // leak one.
            batch->Release();
        }
    }
    // Runs even when no leaf was added.
    return CSceneNode::Render(context);
}

// A std::string cannot be built from null, hence the empty string. The batch in use stays until
// the next Initialize.
void CAnimatedLeafNode::SetLeafTextureName(const char* name)
{
    m_TextureName = name != nullptr ? name : "";
}

CAnimatedLeafNode* CreateAnimatedLeafNode(IScene* scene, const char* textureName, float sizeFactor1,
                                          float sizeFactor2, float animationOffset, int32_t lodIndex,
                                          int32_t maskFilter)
{
    if (scene == nullptr) {
        EchoDebugMessage("CreateAnimatedLeafNode - scene ptr is NULL");
        return nullptr;
    }
    auto* leaf = new (std::nothrow) CAnimatedLeafNode();
    if (leaf == nullptr) {
        EchoDebugMessage("WARNING: CreateAnimatedLeafNode - failed. out of memory");
        return nullptr;
    }
    // Taken before Initialize, so that a reference added and released in there cannot destroy the
    // node, and the Release on failure frees it.
    leaf->AddRef();
    leaf->SetLeafTextureName(textureName);
    leaf->SetLeafSizeFactor1(sizeFactor1);
    leaf->SetLeafSizeFactor2(sizeFactor2);
    leaf->SetLeafAnimationOffset(animationOffset);
    leaf->SetLeafLODIndex(lodIndex);
    leaf->SetLeafMaskFilter(maskFilter);
    // Runs after the setters because it chooses the batch by texture and offset. A missing batch
    // alone does not end up here as a failure.
    if (FAILED(leaf->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateAnimatedLeafNode - failed to initialize");
        leaf->Release();
        return nullptr;
    }
    // Registered only after success, so the failure path has nothing to unregister.
    RegisterSceneNode(leaf);
    return leaf;
}
