#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <string>

class IRenderContext;
class IScene;
class ISceneNodeBatch;

// The interface id a leaf node answers with its IAnimatedLeafNode face.
constexpr uint32_t IID_ANIMATED_LEAF_NODE = 52;

// What the owner of a leaf node sets. The texture name and the animation
// offset choose the batch at the next Initialize; the sizes, level and
// mask filter take effect at the next draw.
class IAnimatedLeafNode : public ICoreUnknown
{
public:
    // Null is taken as empty.
    virtual void SetLeafTextureName(const char* name) = 0;
    // The leaf's width and height in world units are the product of the
    // three factors (the model's size, the object's scale, the owner's
    // scale).
    virtual void SetLeafSizeFactor1(float factor) = 0;
    virtual void SetLeafSizeFactor2(float factor) = 0;
    virtual void SetLeafSizeFactor3(float factor) = 0;
    virtual void SetLeafAnimationOffset(float offset) = 0;
    // The scene's level-of-detail value that shows the leaf.
    virtual void SetLeafLODIndex(int32_t index) = 0;
    // Handed with each leaf to the tile's transparency-mask lookup.
    virtual void SetLeafMaskFilter(int32_t filter) = 0;

protected:
    ~IAnimatedLeafNode() override = default;
};

// One swaying foliage object of a tile design (a frond, a leafy branch):
// no geometry of its own, it adds one leaf a drawn frame to the shared leaf
// batch of its texture (AnimatedLeafBatch.h: batch id 7, sort key 13,
// "gfx/fx/fxo/AnimatedLeafBatch.fxo", speed 0.25, the batch's level index
// always 5). Leaves of one scene, texture and offset share one batch.
//
// A leaf is drawn while the scene's level-of-detail value of its index is
// above 0.001, at alpha (1 - fog-of-war transparency) times that value:
// a fully transparent leaf still adds its instance, at alpha 0. Its
// position is the world matrix the scene pushed for it; the centre of the
// world-map tile under it picks the mask cell ((0, 0, 0) without a map).
// The colour fade fogs toward black.
//
// Made by CreateAnimatedLeafNode. Counted from 0; the batch is held with
// one reference until the node goes.
//
// Threads: set up on the thread that owns the scene, rendered where the
// scene is drawn. The owner may change the sizes, level and filter while
// the node draws: each is one atomic word.
class CAnimatedLeafNode : public CSceneNode,
                          public IAnimatedLeafNode,
                          public CFOWTransparencyFadeNode,
                          public CFOWColorFadeNode
{
public:
    CAnimatedLeafNode();
    ~CAnimatedLeafNode() override;

    // 52 gives IAnimatedLeafNode, 43 and 44 the fades; the rest as the
    // scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Advances the fades that run. S_OK.
    HRESULT Update(float seconds) override;
    // Adds this frame's leaf (above), then the scene node's box. S_OK.
    HRESULT Render(IRenderContext* context) override;
    // Nothing: the batch goes with the node.
    void ReleaseResources() override {}
    // Finds or makes the batch again ("(ERROR): Failed to create the
    // animated leaf batch for leaf texture: <name>" when there is none:
    // the node stays and adds nothing). The scene node's result: a
    // missing batch does not fail the node.
    HRESULT Initialize(IRenderContext* context) override;

    // IAnimatedLeafNode.
    void SetLeafTextureName(const char* name) override;
    void SetLeafSizeFactor1(float factor) override { m_SizeFactors[0] = factor; }
    void SetLeafSizeFactor2(float factor) override { m_SizeFactors[1] = factor; }
    void SetLeafSizeFactor3(float factor) override { m_SizeFactors[2] = factor; }
    void SetLeafAnimationOffset(float offset) override { m_AnimationOffset = offset; }
    void SetLeafLODIndex(int32_t index) override { m_LODIndex = index; }
    void SetLeafMaskFilter(int32_t filter) override { m_MaskFilter = filter; }

    // What the tools and tests read. Borrowed; null without a batch.
    ISceneNodeBatch* GetLeafBatch() const { return m_Batch.Get(); }
    const std::string& GetLeafTextureName() const { return m_TextureName; }
    float GetLeafSize() const;
    float GetLeafAnimationOffset() const { return m_AnimationOffset; }
    int32_t GetLeafLODIndex() const { return m_LODIndex; }
    int32_t GetLeafMaskFilter() const { return m_MaskFilter; }

private:
    std::string m_TextureName;
    SmartPtr<ISceneNodeBatch> m_Batch;
    std::atomic<float> m_SizeFactors[3] = {0.0f, 1.0f, 1.0f};
    float m_AnimationOffset = 0.0f;
    std::atomic<int32_t> m_LODIndex{-1};
    std::atomic<int32_t> m_MaskFilter{0};
};

// A leaf node of the texture in the scene, with size factors 1 and 2, the
// animation offset, the level-of-detail index and the mask filter (size
// factor 3 stays 1); initialised and registered
// (engine/SceneNodeRegistry.h). With one reference for the caller, or null:
// "CreateAnimatedLeafNode - scene ptr is NULL" without a scene, "WARNING:
// CreateAnimatedLeafNode - failed. out of memory", "WARNING:
// CreateAnimatedLeafNode - failed to initialize" when Initialize fails.
// The tile editor passes index -1 and filter 0.
CAnimatedLeafNode* CreateAnimatedLeafNode(IScene* scene, const char* textureName, float sizeFactor1,
                                          float sizeFactor2, float animationOffset, int32_t lodIndex,
                                          int32_t maskFilter);
