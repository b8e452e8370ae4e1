/*
 * Gathers a frame's leaves into fixed records, sorts them by depth and sets the effect's values
 * before the billboard base class draws them. AddLeaf fills the records through the pointer list
 * m_Leaves; sorting reorders only that list, and the stream and constant-array writers read
 * through it, so they follow the sorted order. Leaves past the capacity go down a chain of further
 * leaf batches that share the head's clock. Tick moves that clock, and Render turns it into the
 * sway time. Effect parameters are null until the set-up has looked them up, so the code that
 * writes them tolerates null.
 */
#include "game/SceneNodes/AnimatedLeafBatch.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/RandomHelpers.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/SpellWorldPulse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
const char* const LEAF_BATCH_MASK_TEXTURE = "gfx/Tile_Trans_Mask.png";
// The batch pass of the transparent sections, the leaves and billboards.
constexpr int32_t LEAF_BATCH_PASS = 1;
// The running time starts somewhere in this many seconds, so that leaf
// batches made together do not sway in step.
constexpr float LEAF_BATCH_START_SPREAD = 10.0f;

// Stream 0 is the shared corner, 24 bytes; stream 1 mirrors SAnimatedLeafInstance: position at 0,
// then width, height, fade and alpha at 12, then tile centre and mask cell at 28, ending at 44.
// Reordering the struct's fields means changing these offsets too.
const GFXInputElement LEAF_HARDWARE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT4, 0, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 16, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT3, 0, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT4, 12, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 3, GFXDECLTYPE_FLOAT4, 28, 1),
    GFXInputElementEnd(),
};
// The plain billboard's vertex: position, corner, instance number and a
// spare value.
const GFXInputElement LEAF_SHADER_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT2, 20),
    GFXInputElementEnd(),
};

// A parameter the effect lacks counts as success, so that Render does not fail over it.
HRESULT SetLeafBatchFloat(IGFXEffectParameter* parameter, float value)
{
    return parameter != nullptr ? parameter->SetFloat(value) : S_OK;
}

void SetLeafBatchFloats(IGFXEffectParameter* parameter, const float* values, uint32_t count)
{
    if (parameter != nullptr) {
        parameter->SetFloatArray(values, count);
    }
}
} // namespace

// GetLeafKind runs before any member exists, which works because it is static and touches no
// instance. If the records cannot be allocated the batch is still built, with capacity 0, and
// AddLeaf then takes nothing.
CAnimatedLeafBatch::CAnimatedLeafBatch() : CBillboardBatch(GetLeafKind())
{
    InitializeInstanceDataArray();
    CResourceManagerRef guard;
    if (guard.Get() != nullptr) {
        m_MaskTexture.Attach(guard.Get()->GetTexture(LEAF_BATCH_MASK_TEXTURE, true, true));
    }
}

CAnimatedLeafBatch::~CAnimatedLeafBatch() = default;

const CInstancedBatch::SBatchKind& CAnimatedLeafBatch::GetLeafKind()
{
    // The billboard's, with the leaf's record in the instance stream.
    static const SBatchKind kind = [] {
        // A copy, so that the changes below leave the billboard's own kind as it was.
        SBatchKind made = GetBillboardKind();
        made.logName = "Animated leaf batch";
        // Must equal the size WriteInstanceStream advances by for each leaf.
        made.instanceStride = sizeof(SAnimatedLeafInstance);
        return made;
    }();
    return kind;
}

bool CAnimatedLeafBatch::QueryInterface(uint32_t interfaceId, void** out)
{
    // The interface is a second base with its own address inside the object, so the caller must
    // cast the result back to exactly IAnimatedLeafBatch. It also owes one Release.
    if (out != nullptr && interfaceId == IID_ANIMATED_LEAF_BATCH) {
        AddRef();
        *out = static_cast<IAnimatedLeafBatch*>(this);
        return true;
    }
    return CBillboardBatch::QueryInterface(interfaceId, out);
}

void CAnimatedLeafBatch::Initialize(IScene* scene)
{
    CBillboardBatch::Initialize(scene);
    SetRunningTime(EyeRandomFloatInRange(0.0f, LEAF_BATCH_START_SPREAD));
}

// Capacity and pointers are cleared before the allocation, so a failure leaves no pointer into the
// freed records.
HRESULT CAnimatedLeafBatch::InitializeInstanceDataArray()
{
    m_Records.reset();
    SetCapacity(0);
    std::fill(std::begin(m_Leaves), std::end(m_Leaves), nullptr);
    // The floats start uninitialised; AddLeaf writes every field of a record before counting it.
    m_Records.reset(new (std::nothrow) SAnimatedLeafInstance[BATCH_CAPACITY]);
    if (!m_Records) {
        EchoDebugMessage("CAnimatedLeaf::InitializeInstanceDataArray FAILED to allocate instance data - out of "
                         "memory");
        return E_FAIL;
    }
    // Each slot starts with its own record. Sorting only permutes the pointers, so no two slots
    // ever share a record and the list needs no reset between frames.
    for (uint32_t index = 0; index < BATCH_CAPACITY; ++index) {
        m_Leaves[index] = &m_Records[index];
    }
    SetCapacity(BATCH_CAPACITY);
    return S_OK;
}

// Render sends the colour whether or not the flag is set; the flag only lets IsFOWColorChanged
// report a colour that no draw has picked up yet.
void CAnimatedLeafBatch::SetFOWColor(const GFXColorValue& colour)
{
    m_FOWColor = colour;
    m_FOWColorChanged = true;
}

void CAnimatedLeafBatch::AddLeaf(const float* width, const float* height, const float* fade, const float* alpha,
                                 const float position[3], const float tileCentre[3], int32_t maskFilter)
{
    if (!CanAdd() || position == nullptr) {
        return;
    }
    static const float ORIGIN[3] = {0.0f, 0.0f, 0.0f};
    const float* centre = tileCentre != nullptr ? tileCentre : ORIGIN;
    // The count is the index of the first free slot. With 2048 records a batch, 5000 leaves split
    // into 2048, 2048 and 904 along the chain.
    if (GetInstanceCount() < GetCapacity()) {
        SAnimatedLeafInstance& leaf = *Leaf(GetInstanceCount());
        std::memcpy(leaf.position, position, sizeof(leaf.position));
        leaf.width = width != nullptr ? *width : 1.0f;
        leaf.height = height != nullptr ? *height : 1.0f;
        leaf.fade = fade != nullptr ? *fade : 0.0f;
        leaf.alpha = alpha != nullptr ? *alpha : 1.0f;
        std::memcpy(leaf.tileCentre, centre, sizeof(leaf.tileCentre));
        // The mask cell is looked up now and stored, so the draw uses the fog-of-war mask as it
        // stood when the leaf was added.
        leaf.maskCell = GetFOWMaskIndexAt(centre, maskFilter);
        // Counted last, once the record is complete.
        CountAddedInstance();
        return;
    }
    // A batch that holds no records of its own does not chain: its
    // overflow batch would be as short of memory.
    if (GetCapacity() == 0) {
        return;
    }
    // Has to be read before GetOrCreateOverflow, after which a new link looks the same as an old
    // one.
    const bool made = GetOverflow() == nullptr;
    // The cast holds because CreateOverflowBatch makes nothing but leaf batches.
    auto* overflow = static_cast<CAnimatedLeafBatch*>(GetOrCreateOverflow());
    if (overflow == nullptr) {
        return;
    }
    if (made) {
        // One clock for the chain: a leaf that moves between the batches
        // from one frame to the next keeps its sway.
        overflow->m_IsOverflow = true;
        overflow->SetRunningTime(GetRunningTime());
    }
    // The overflow batch repeats all the checks and, when full itself, passes the leaf on to its
    // own overflow.
    overflow->AddLeaf(width, height, fade, alpha, position, tileCentre, maskFilter);
}

void CAnimatedLeafBatch::AddBillboard(const float* width, const float* height, const float* shade,
                                      const float* fourth, const float position[3])
{
    AddLeaf(width, height, shade, fourth, position, nullptr, 0);
}

// Slots past the count hold leaves of earlier frames or unset values, hence null.
const SAnimatedLeafInstance* CAnimatedLeafBatch::GetLeaf(uint32_t index) const
{
    return index < GetInstanceCount() ? Leaf(index) : nullptr;
}

CAnimatedLeafBatch* CAnimatedLeafBatch::GetOverflowLeafBatch() const
{
    return static_cast<CAnimatedLeafBatch*>(GetOverflow());
}

HRESULT CAnimatedLeafBatch::Tick(float seconds)
{
    // The head advances the chain: overflow batches leave the scene's list
    // and are never ticked by it.
    if (!m_IsOverflow) {
        // A separate load and store, not one atomic addition: a time set by another thread in
        // between would be lost.
        SetRunningTime(GetRunningTime() + seconds);
        for (CAnimatedLeafBatch* next = GetOverflowLeafBatch(); next != nullptr;
             next = next->GetOverflowLeafBatch()) {
            // Copies the head's time instead of adding the step to each batch, so the clocks
            // cannot drift apart: a head going from 3.0 to 3.5 hands 3.5 to every link.
            next->SetRunningTime(GetRunningTime());
        }
    }
    return S_OK;
}

// The mask is bound after the base's set-up because it needs the parameter found there. The flag
// keeps Render from writing animation values before that.
HRESULT CAnimatedLeafBatch::InitEffect()
{
    const HRESULT result = CBillboardBatch::InitEffect();
    if (SUCCEEDED(result)) {
        m_EffectSetUp = true;
        BindTransparencyMask();
    }
    return result;
}

// The strings must match the effect's own parameter names; one that is not found stays null and is
// skipped when values are set.
void CAnimatedLeafBatch::LookUpParameters(IGFXEffect& effect)
{
    CBillboardBatch::LookUpParameters(effect);
    m_Time.Attach(effect.GetParameterByName("fTime"));
    m_AnimationOffsetParameter.Attach(effect.GetParameterByName("fAnimationOffset"));
    m_FogNearPlane.Attach(effect.GetParameterByName("fFogNearPlane"));
    m_FogFarPlane.Attach(effect.GetParameterByName("fFogFarPlane"));
    m_FogColor.Attach(effect.GetParameterByName("vFogColor"));
    m_FogMaxInterpolation.Attach(effect.GetParameterByName("fFogMaxInterpolation"));
    m_Brightness.Attach(effect.GetParameterByName("fBrightness"));
    m_EyePos.Attach(effect.GetParameterByName("EyePos"));
    m_FOWColorParameter.Attach(effect.GetParameterByName("vFOWColor"));
    m_TransparencyMap.Attach(effect.GetParameterByName("texTransparencyMap"));
    // These three serve shader instancing, where FillConstantArrays supplies the leaves in place
    // of the instance stream.
    m_PositionArray.Attach(effect.GetParameterByName("LeafPosition"));
    m_SizeArray.Attach(effect.GetParameterByName("LeafSize"));
    m_TileArray.Attach(effect.GetParameterByName("LeafTile"));
}

// Called from the set-up, the restore and each draw, so it does not matter whether the effect or
// the texture is ready first. Until both are, the parameter is left alone.
void CAnimatedLeafBatch::BindTransparencyMask()
{
    if (!m_TransparencyMap || !m_MaskTexture) {
        return;
    }
    SmartPtr<IGFXTexture> texture;
    texture.Attach(m_MaskTexture->GetTexture());
    if (texture) {
        m_TransparencyMap->SetTexture(texture.Get());
    }
}

HRESULT CAnimatedLeafBatch::Restore()
{
    BindTransparencyMask();
    CBillboardBatch::Restore();
    return S_OK;
}

// Without a camera the fog planes and eye keep their last values, while fog colour, time and
// offset are still written. Only the last two can fail the draw.
HRESULT CAnimatedLeafBatch::SetAnimationParameters(IScene& scene)
{
    if (const ICamera* camera = scene.GetRenderCamera()) {
        GFXVector3 eye;
        GFXVector3 target;
        camera->GetEye(&eye);
        camera->GetTarget(&target);
        const float dx = target.x - eye.x;
        const float dy = target.y - eye.y;
        const float dz = target.z - eye.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The frame's planes are fractions of the distance from eye to target, so the fog moves
        // with the zoom: at distance 50 a near plane of 0.8 starts it at 40.
        SetLeafBatchFloat(m_FogNearPlane.Get(), distance * GetDistanceFogFrame().nearPlane);
        SetLeafBatchFloat(m_FogFarPlane.Get(), distance * GetDistanceFogFrame().farPlane);
        const float eyeValues[4] = {eye.x, eye.y, eye.z, 1.0f};
        SetLeafBatchFloats(m_EyePos.Get(), eyeValues, 4);
    }
    const SDefColor fog = GetDistanceFogFrame().color;
    const float fogValues[4] = {fog.r, fog.g, fog.b, fog.a};
    SetLeafBatchFloats(m_FogColor.Get(), fogValues, 4);
    SetLeafBatchFloat(m_FogMaxInterpolation.Get(), GetDistanceFogFrame().maxInterpolation);
    // At speed 0.25, 8 seconds of running time reach the shader as 2.
    HRESULT result = SetLeafBatchFloat(m_Time.Get(), GetRunningTime() * m_AnimationSpeed);
    if (FAILED(result)) {
        return result;
    }
    return SetLeafBatchFloat(m_AnimationOffsetParameter.Get(), m_AnimationOffset);
}

HRESULT CAnimatedLeafBatch::Render(IScene* scene)
{
    if (GetInstanceCount() == 0) {
        return S_OK;
    }
    // A null scene passes this test but skips the animation values below.
    if (scene != nullptr && scene->GetBatchPass() != LEAF_BATCH_PASS) {
        return S_OK;
    }
    if (m_EffectSetUp && scene != nullptr && scene->GetLODValue(m_LODIndex) > 0.0f) {
        const HRESULT result = SetAnimationParameters(*scene);
        if (FAILED(result)) {
            return result;
        }
    }
    if (m_FOWColorParameter) {
        const float colour[4] = {m_FOWColor.r, m_FOWColor.g, m_FOWColor.b, m_FOWColor.a};
        m_FOWColorParameter->SetFloatArray(colour, 4);
    }
    m_FOWColorChanged = false;
    if (m_Brightness) {
        // The spell pulse darkens the leaves by its colour's weakest channel.
        const float intensity = GetSpellWorldEffectIntensity();
        const SDefColor pulse = GetSpellWorldEffectColor1();
        // Each channel is blended from 1 toward the pulse colour by the intensity. A pulse of
        // (0.5, 0.8, 1.0) at intensity 0.5 gives 0.75, 0.9 and 1.0, so the brightness is 0.75;
        // intensity 0 gives 1 for any colour.
        const float brightness = std::min({(pulse.r - 1.0f) * intensity + 1.0f, (pulse.g - 1.0f) * intensity + 1.0f,
                                           (pulse.b - 1.0f) * intensity + 1.0f});
        m_Brightness->SetFloat(brightness);
    }
    // The mask may have finished loading since the set-up.
    BindTransparencyMask();
    // Comes last, since the draw uses the parameters set above.
    return CBillboardBatch::Render(scene);
}

const GFXInputElement* CAnimatedLeafBatch::GetHardwareElements() const
{
    return LEAF_HARDWARE_ELEMENTS;
}

const GFXInputElement* CAnimatedLeafBatch::GetShaderElements() const
{
    return LEAF_SHADER_ELEMENTS;
}

// Every setting that affects the look has to be copied here, or leaves past the first 2048 would
// draw differently. The clock and the overflow mark are set by AddLeaf instead.
CSceneNodeBatch* CAnimatedLeafBatch::CreateOverflowBatch()
{
    // At count 0: the chain takes the reference.
    auto* made = new (std::nothrow) CAnimatedLeafBatch();
    if (made == nullptr) {
        return nullptr;
    }
    made->SetEffectName(m_EffectName.c_str());
    made->SetAnimationOffset(m_AnimationOffset);
    made->SetAnimationSpeed(m_AnimationSpeed);
    made->SetLODIndex(m_LODIndex);
    made->SetTextureName(m_TextureName.c_str());
    made->SetFOWColor(m_FOWColor);
    return made;
}

const float* CAnimatedLeafBatch::GetInstancePosition(uint32_t index) const
{
    return index < GetInstanceCount() ? Leaf(index)->position : nullptr;
}

// Blended quads need the far ones drawn first. Only pointers move, not the 44-byte records, and
// the scratch arrays are members so that no memory is allocated for them per frame. Each batch
// sorts its own leaves, not the whole chain.
void CAnimatedLeafBatch::SortInstances()
{
    SortFarToNear(m_Leaves, GetInstanceCount(), GetBillboardDepthView(),
                  [](const void* item) { return static_cast<const SAnimatedLeafInstance*>(item)->position; },
                  m_Keys, m_KeyScratch, m_Scratch);
}

// The buffer needs room for the instance count times 44 bytes; leaf 3 in sorted order starts at
// byte 132.
void CAnimatedLeafBatch::WriteInstanceStream(uint8_t* data) const
{
    for (uint32_t index = 0; index < GetInstanceCount(); ++index) {
        std::memcpy(data + size_t(index) * sizeof(SAnimatedLeafInstance), Leaf(index),
                    sizeof(SAnimatedLeafInstance));
    }
}

// Fills the second texture coordinate of LEAF_SHADER_ELEMENTS: the instance number, then the spare
// value.
void CAnimatedLeafBatch::WriteShaderVertexExtra(float* extra, uint32_t index) const
{
    extra[0] = float(index);
    extra[1] = 0.0f;
}

// Copies a window of leaves to the front of the arrays: with first 64, leaf 64 lands in entry 0.
// The count must not exceed SHADER_WINDOW, and first plus count must stay within the batch's
// leaves.
void CAnimatedLeafBatch::FillConstantArrays(uint32_t first, uint32_t count)
{
    for (uint32_t at = 0; at < count; ++at) {
        const SAnimatedLeafInstance& leaf = *Leaf(first + at);
        // Positions are packed by three floats, the other two arrays by four: entry 2 starts at
        // float 6 here and at float 8 there.
        std::memcpy(m_Positions + at * 3, leaf.position, sizeof(leaf.position));
        m_Sizes[at * 4 + 0] = leaf.width;
        m_Sizes[at * 4 + 1] = leaf.height;
        m_Sizes[at * 4 + 2] = leaf.fade;
        m_Sizes[at * 4 + 3] = leaf.alpha;
        std::memcpy(m_Tiles + at * 4, leaf.tileCentre, sizeof(leaf.tileCentre));
        m_Tiles[at * 4 + 3] = leaf.maskCell;
    }
}

// Expects FillConstantArrays to have run for the same count. Only the filled part is sent: 10
// leaves make 30, 40 and 40 floats.
void CAnimatedLeafBatch::SetConstantArrays(uint32_t count)
{
    SetLeafBatchFloats(m_PositionArray.Get(), m_Positions, 3 * count);
    SetLeafBatchFloats(m_SizeArray.Get(), m_Sizes, 4 * count);
    SetLeafBatchFloats(m_TileArray.Get(), m_Tiles, 4 * count);
}

CAnimatedLeafBatch* CreateAnimatedLeafBatch(const char* effectName, float animationOffset, float animationSpeed,
                                            int32_t lodIndex)
{
    auto* batch = new (std::nothrow) CAnimatedLeafBatch();
    if (batch == nullptr) {
        return nullptr;
    }
    // A new batch counts from 0; this is the caller's reference. Texture and scene are not set
    // here and remain for the caller.
    batch->AddRef();
    batch->SetEffectName(effectName);
    batch->SetAnimationOffset(animationOffset);
    batch->SetAnimationSpeed(animationSpeed);
    batch->SetLODIndex(lodIndex);
    return batch;
}
