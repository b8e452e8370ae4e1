#pragma once

#include "engine/Batching/BatchInstances.h"
#include "engine/Batching/BillboardBatch.h"
#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXTypes.h"
#include "game/GameInterfaceIds.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CTextureWrapper;
class IGFXEffectParameter;

// The leaves' face of an animated-leaf batch (IID_ANIMATED_LEAF_BATCH),
// reached through QueryInterface.
class IAnimatedLeafBatch : public ICoreUnknown
{
public:
    // "fAnimationOffset": shifts the sway's phase, so that batches of one
    // texture sway apart.
    virtual void SetAnimationOffset(float offset) = 0;
    virtual float GetAnimationOffset() const = 0;
    // Multiplies the running time for "fTime".
    virtual void SetAnimationSpeed(float speed) = 0;
    virtual float GetAnimationSpeed() const = 0;
    // The scene's level-of-detail value that gates the animation values.
    virtual void SetLODIndex(int32_t index) = 0;
    // "vFOWColor" from the next draw on.
    virtual void SetFOWColor(const GFXColorValue& colour) = 0;
    // One leaf this frame: its size in world units, its colour fade value
    // (0 clear .. 1 fogged), its alpha, its world position, the centre of
    // the tile under it and the filter handed to the tile's mask lookup.
    // A null size or alpha stands for 1, a null fade value for 0, a null
    // tile centre for the origin. Refused while the batch is updated,
    // persistent or without a scene, and for a null position; past 2048
    // leaves the overflow chain takes them.
    virtual void AddLeaf(const float* width, const float* height, const float* fade, const float* alpha,
                         const float position[3], const float tileCentre[3], int32_t maskFilter) = 0;

protected:
    ~IAnimatedLeafBatch() override = default;
};

// One leaf of the instance stream (stream 1): position, width, height,
// colour fade value, alpha, the tile centre and the tile's transparency
// mask cell. 44 bytes.
struct SAnimatedLeafInstance
{
    float position[3];
    float width;
    float height;
    float fade;
    float alpha;
    float tileCentre[3];
    float maskCell;
};
static_assert(sizeof(SAnimatedLeafInstance) == 44);

// The swaying foliage of tile designs: every visible leaf node of one
// texture adds a camera-facing quad per frame, and the effect
// "gfx/fx/fxo/AnimatedLeafBatch.fxo" sways it in the vertex shader from a
// running time, the animation offset, the world's distance fog, the
// fog-of-war colour and the transparency mask cell of the leaf's tile.
// Drawn in the billboards' pass (render layer 1) only.
//
// The animation values ("fTime", "fAnimationOffset", the fog planes,
// colour and interpolation, "EyePos") are written only while the scene's
// level-of-detail value of the batch's index is above 0: far away the
// leaves keep their last sway, and the batch still draws. A full batch
// chains another leaf batch with the same texture, effect, offset, speed,
// index, fog-of-war colour and running time; the head keeps the chain's
// clock.
//
// Answers 1 (IAnimatedLeafBatch) beside what a billboard batch answers
// (58, 70, 69, 108). Made by CreateAnimatedLeafBatch, shared through
// FindOrCreateAnimatedLeafBatch (SceneNodeUtil.h).
//
// Threads: as CBillboardBatch. The running time is advanced by the
// scene's update and read by the draw (one atomic word); SetFOWColor is
// called when the batch is made, before it is drawn.
class CAnimatedLeafBatch : public CBillboardBatch, public IAnimatedLeafBatch
{
public:
    CAnimatedLeafBatch();
    ~CAnimatedLeafBatch() override;

    // 1 gives IAnimatedLeafBatch, the rest as the billboard batch.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CBillboardBatch::AddRef(); }
    int32_t Release() override { return CBillboardBatch::Release(); }
    int32_t GetRefCount() const override { return CBillboardBatch::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CBillboardBatch::SetKeepAlive(keepAlive); }

    // The billboard's set-up, then the running time starts at a random
    // point of [0, 10) s of the thread's classic C generator.
    void Initialize(IScene* scene) override;
    // S_OK without leaves or outside batch pass 1, before touching the
    // effect. The animation values (above), the fog-of-war colour and the
    // spell pulse's brightness, then the billboard's draw and its result;
    // a failure to set "fTime" or "fAnimationOffset" is returned at once.
    HRESULT Render(IScene* scene) override;
    // Advances the running time (and the chain's, which the scene does not
    // tick). S_OK.
    HRESULT Tick(float seconds) override;
    // Binds the transparency mask again, then the billboard's restore. S_OK.
    HRESULT Restore() override;
    // The billboard's set-up; once it succeeded the ten parameters are
    // looked up and the mask is bound.
    HRESULT InitEffect() override;
    // A leaf with the billboard's size, shade as fade value and fourth
    // value as alpha, at tile centre (0, 0, 0) with mask filter 0.
    void AddBillboard(const float* width, const float* height, const float* shade, const float* fourth,
                      const float position[3]) override;
    // Allocates the 2048 leaf records afresh (the old ones freed first).
    // Out of memory: logged, E_FAIL, and the batch takes no leaf.
    HRESULT InitializeInstanceDataArray() override;

    // IAnimatedLeafBatch.
    void SetAnimationOffset(float offset) override { m_AnimationOffset = offset; }
    float GetAnimationOffset() const override { return m_AnimationOffset; }
    void SetAnimationSpeed(float speed) override { m_AnimationSpeed = speed; }
    float GetAnimationSpeed() const override { return m_AnimationSpeed; }
    void SetLODIndex(int32_t index) override { m_LODIndex = index; }
    void SetFOWColor(const GFXColorValue& colour) override;
    void AddLeaf(const float* width, const float* height, const float* fade, const float* alpha,
                 const float position[3], const float tileCentre[3], int32_t maskFilter) override;

    // What the tools and tests read.
    int32_t GetLODIndex() const { return m_LODIndex; }
    GFXColorValue GetFOWColor() const { return m_FOWColor; }
    bool IsFOWColorChanged() const { return m_FOWColorChanged; }
    float GetRunningTime() const { return m_RunningTime.load(std::memory_order_relaxed); }
    void SetRunningTime(float seconds) { m_RunningTime.store(seconds, std::memory_order_relaxed); }
    // In the current order (sorted once updated); null past the count.
    const SAnimatedLeafInstance* GetLeaf(uint32_t index) const;
    // Borrowed; null without one.
    CAnimatedLeafBatch* GetOverflowLeafBatch() const;
    // Borrowed; null before the set-up or where the effect lacks it.
    IGFXEffectParameter* GetTimeParameter() const { return m_Time.Get(); }
    IGFXEffectParameter* GetBrightnessParameter() const { return m_Brightness.Get(); }
    IGFXEffectParameter* GetFOWColorParameter() const { return m_FOWColorParameter.Get(); }
    IGFXEffectParameter* GetTransparencyMapParameter() const { return m_TransparencyMap.Get(); }

    const GFXInputElement* GetHardwareElements() const override;
    const GFXInputElement* GetShaderElements() const override;
    const char* GetVertexDeclarationName() const override { return "AnimatedLeafBatchVertDecl"; }
    const char* GetGeometryBufferName() const override { return "AnimatedLeafBatchVertexBuffer"; }
    const char* GetIndexBufferName() const override { return "AnimatedLeafBatchIndexBuffer"; }

protected:
    CSceneNodeBatch* CreateOverflowBatch() override;
    void LookUpParameters(IGFXEffect& effect) override;
    const float* GetInstancePosition(uint32_t index) const override;
    void SortInstances() override;
    void WriteInstanceStream(uint8_t* data) const override;
    void WriteShaderVertexExtra(float* extra, uint32_t index) const override;
    void FillConstantArrays(uint32_t first, uint32_t count) override;
    void SetConstantArrays(uint32_t count) override;

private:
    static const SBatchKind& GetLeafKind();
    SAnimatedLeafInstance* Leaf(uint32_t index) const { return static_cast<SAnimatedLeafInstance*>(m_Leaves[index]); }
    void BindTransparencyMask();
    // The animation values; a failure of the time or the offset returned.
    HRESULT SetAnimationParameters(IScene& scene);

    float m_AnimationOffset = 0.0f;
    float m_AnimationSpeed = 1.0f;
    std::atomic<float> m_RunningTime{0.0f};
    GFXColorValue m_FOWColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool m_FOWColorChanged = true;
    int32_t m_LODIndex = 0;
    // An overflow batch keeps the clock its head hands it.
    bool m_IsOverflow = false;
    SmartPtr<CTextureWrapper> m_MaskTexture;

    std::unique_ptr<SAnimatedLeafInstance[]> m_Records;   // BATCH_CAPACITY of them
    void* m_Leaves[BATCH_CAPACITY] = {};                   // SAnimatedLeafInstance*, in the order drawn
    void* m_Scratch[BATCH_CAPACITY] = {};
    SDepthKey m_Keys[BATCH_CAPACITY] = {};
    SDepthKey m_KeyScratch[BATCH_CAPACITY] = {};

    SmartPtr<IGFXEffectParameter> m_Time;
    SmartPtr<IGFXEffectParameter> m_AnimationOffsetParameter;
    SmartPtr<IGFXEffectParameter> m_FogNearPlane;
    SmartPtr<IGFXEffectParameter> m_FogFarPlane;
    SmartPtr<IGFXEffectParameter> m_FogColor;
    SmartPtr<IGFXEffectParameter> m_FogMaxInterpolation;
    SmartPtr<IGFXEffectParameter> m_Brightness;
    SmartPtr<IGFXEffectParameter> m_EyePos;
    SmartPtr<IGFXEffectParameter> m_FOWColorParameter;
    SmartPtr<IGFXEffectParameter> m_TransparencyMap;
    bool m_EffectSetUp = false;
    // Shader instancing: the window's constant arrays.
    SmartPtr<IGFXEffectParameter> m_PositionArray;
    SmartPtr<IGFXEffectParameter> m_SizeArray;
    SmartPtr<IGFXEffectParameter> m_TileArray;
    float m_Positions[SHADER_WINDOW * 3] = {};
    float m_Sizes[SHADER_WINDOW * 4] = {};
    float m_Tiles[SHADER_WINDOW * 4] = {};
};

// A new leaf batch drawing with the named effect, its animation offset,
// speed and level-of-detail index set, with one reference for the caller;
// null when out of memory.
CAnimatedLeafBatch* CreateAnimatedLeafBatch(const char* effectName, float animationOffset, float animationSpeed,
                                            int32_t lodIndex);
