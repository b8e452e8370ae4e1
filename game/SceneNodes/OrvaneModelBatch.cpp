/*
 * Draws many copies of one model in one batch and feeds its effect the game's fog, FOW, outline,
 * light and material values. AddInstance fills a fixed array of records and hands what does not
 * fit to an overflow batch made with the same settings. For the draw, the records go to the shader
 * either as one instance buffer or in slices through constant arrays. BeginTechnique sets what all
 * sections share and BeginSection what the section's material id asks for; each End call picks its
 * technique or pass by the same rule as its Begin. Values set before InitEffect has found the
 * parameters are stored and sent later.
 */
#include "game/SceneNodes/OrvaneModelBatch.h"

#include "engine/Animation/MeshMaterial.h"
#include "engine/Batching/BatchMappedBuffer.h"
#include "engine/Core/DebugLog.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "game/Defs/DefValueTypes.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldTint.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

namespace
{
// Shared by every batch in the process. While it is not 0, BeginSection leaves out the layer test,
// so a section of any material may begin in any batch pass. Atomic, so it can be changed while
// another thread draws.
std::atomic<int32_t> s_IgnoreRenderLayer{0};

const char* const MODEL_BATCH_MASK_TEXTURE = "gfx/Tile_Trans_Mask.png";
const char* const MODEL_BATCH_WATER_NORMAL_MAPS[2] = {"gfx/Terrain/water_normal0001.png",
                                                       "gfx/Terrain/water_normal0002.png"};
// The render pass of a scene's outline draw.
constexpr int32_t MODEL_BATCH_OUTLINE_PASS = 3;
// Materials with passes of their own.
constexpr int32_t MODEL_MATERIAL_TERRAIN_BLEND = 9;
constexpr int32_t MODEL_MATERIAL_TERRAIN_ONLY = 10;
constexpr int32_t MODEL_MATERIAL_TRANS = 11;
constexpr int32_t MODEL_MATERIAL_SCROLL_TRANS_MASK = 12;
constexpr int32_t MODEL_MATERIAL_EYES = 13;
constexpr int32_t MODEL_MATERIAL_CREST = 14;
constexpr int32_t MODEL_MATERIAL_WATER = 15;

// The names of the parameters, in the order of EParameter.
const char* const MODEL_BATCH_PARAMETER_NAMES[] = {
    "fMaterialColor",
    "texTerrain",
    "texTransparencyMap",
    "vFogColor",
    "fFogNearPlane",
    "fFogFarPlane",
    "fFogMaxInterpolation",
    "OutlineColor",
    "OutlineSize",
    "OutlineDistanceModifier",
    "OutlineMaximumSizeDistance",
    "fSpecularIntensity",
    "fSpecularExponent",
    "texEnvironmentMap",
    "fInstanceFOWColorStrength",
    "View",
    "fNearPlane",
    "fFarPlane",
    "vFOWColor",
    "fElapsedSeconds",
    "texWaterNormalMap0",
    "texWaterNormalMap1",
    "LightDir",
    "LightAmbient",
    "vRimLightDir0",
    "vRimLightDir1",
};

// Three matrix columns and three of the inverse, four floats each; alpha
// and FOW strength; the tile centre and the mask cell: 120 bytes. The last
// is a second position: the device feeds texture coordinates 0 to 7 only.
const GFXInputElement ORVANE_INSTANCE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT4, 0, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT4, 16, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 3, GFXDECLTYPE_FLOAT4, 32, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 4, GFXDECLTYPE_FLOAT4, 48, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 5, GFXDECLTYPE_FLOAT4, 64, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 6, GFXDECLTYPE_FLOAT4, 80, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 7, GFXDECLTYPE_FLOAT2, 96, 1),
    MakeInputElement(GFXDECLUSAGE_POSITION, 1, GFXDECLTYPE_FLOAT4, 104, 1),
    GFXInputElementEnd(),
};

// Parameters are null until InitEffect has looked them up. This helper and the ones below skip a
// null parameter, which lets the setters run at any time.
void SetBatchFloat(IGFXEffectParameter* parameter, float value)
{
    if (parameter != nullptr) {
        parameter->SetFloat(value);
    }
}

void SetBatchFloats(IGFXEffectParameter* parameter, const float* values, uint32_t count)
{
    if (parameter != nullptr) {
        parameter->SetFloatArray(values, count);
    }
}

void SetBatchColour(IGFXEffectParameter* parameter, const GFXColorValue& colour)
{
    const float values[4] = {colour.r, colour.g, colour.b, colour.a};
    SetBatchFloats(parameter, values, 4);
}

// GetTexture hands over a reference, which the smart pointer gives back on leaving. A wrapper
// without a texture object changes nothing, so the parameter keeps its earlier value; that is why
// BeginTechnique binds the textures again.
void SetBatchTexture(IGFXEffectParameter* parameter, const CTextureWrapper* texture)
{
    if (parameter == nullptr || texture == nullptr) {
        return;
    }
    SmartPtr<IGFXTexture> object;
    object.Attach(texture->GetTexture());
    if (object) {
        parameter->SetTexture(object.Get());
    }
}

// Column c of a row-vector matrix: what (x, y, z, 1) is dotted with to give
// coordinate c.
void CopyMatrixColumn(float out[4], const GFXMatrix& matrix, uint32_t column)
{
    // The matrix is stored row by row, so column 0 is made of elements 0, 4, 8 and 12. The
    // translation in x, element 12, therefore ends up in out[3].
    for (uint32_t row = 0; row < 4; ++row) {
        out[row] = matrix.m[row * 4 + column];
    }
}

// Null when there is no resource manager. The result carries a reference that the caller must take
// over, as the uses below do with Attach.
CTextureWrapper* FetchModelBatchTexture(const char* name)
{
    CResourceManagerRef guard;
    return guard.Get() != nullptr ? guard.Get()->GetTexture(name, true, true) : nullptr;
}
} // namespace

COrvaneModelBatch::COrvaneModelBatch()
{
    // White is also the colour BeginSection sends for materials without an entry of their own, so
    // a material nobody has coloured looks the same either way.
    for (GFXColorValue& colour : m_MaterialColors) {
        colour = GFXColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    }
    m_MaskTexture.Attach(FetchModelBatchTexture(MODEL_BATCH_MASK_TEXTURE));
    CResourceManagerRef guard;
    // The maps are fetched once per batch and kept by material id. An id without a map name keeps
    // a null slot, which SetBatchTexture skips.
    for (uint32_t id = 0; id < MATERIAL_COUNT && guard.Get() != nullptr; ++id) {
        const char* name = GetMaterialEnvironmentMapName(int32_t(id), false);
        if (name != nullptr && name[0] != '\0') {
            m_EnvironmentMaps[id].Attach(guard.Get()->GetCubeTexture(name, true, true));
        }
    }
}

COrvaneModelBatch::~COrvaneModelBatch()
{
    ReleaseParameters();
}

void COrvaneModelBatch::ReleaseParameters()
{
    // The components hold their effect: they go before the base's wrapper.
    m_OutlineTechnique.Reset();
    for (SmartPtr<IGFXEffectParameter>& parameter : m_Parameters) {
        parameter.Reset();
    }
}

bool COrvaneModelBatch::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_ORVANE_MODEL_BATCH) {
        // This reference belongs to the caller. The cast below matters because out is untyped: the
        // address stored must already be that of the IOrvaneModelBatch part, which need not be the
        // address of the whole object.
        AddRef();
        *out = static_cast<IOrvaneModelBatch*>(this);
        return true;
    }
    return CModelBatch::QueryInterface(interfaceId, out);
}

HRESULT COrvaneModelBatch::Restore()
{
    BindTransparencyMask();
    return S_OK;
}

// The engine's set-up comes first, and its failure is returned with the present parameters left
// alone. If it succeeds but there is no effect object, the result is still S_OK and the parameter
// lookup is skipped.
HRESULT COrvaneModelBatch::InitEffect()
{
    const HRESULT result = CModelBatch::InitEffect();
    if (FAILED(result)) {
        return result;
    }
    CEffectWrapper* wrapper = GetEffectWrapper();
    SmartPtr<IGFXEffect> effect;
    if (wrapper != nullptr) {
        effect.Attach(wrapper->GetEffectObject());
    }
    // Names and enum values are paired by position alone. The check catches an entry added on one
    // side only; it cannot catch two entries in a different order, which would send values to the
    // wrong parameters.
    static_assert(std::size(MODEL_BATCH_PARAMETER_NAMES) == P_COUNT);
    if (effect) {
        ReleaseParameters();
        for (uint32_t index = 0; index < P_COUNT; ++index) {
            m_Parameters[index].Attach(effect->GetParameterByName(MODEL_BATCH_PARAMETER_NAMES[index]));
        }
        // The technique has to fit the way the instances reach the shader, by instance buffer or
        // by constant arrays, so its name follows the render method in force at this moment.
        m_OutlineTechnique.Attach(effect->GetTechniqueByName(GetRenderMethod() == METHOD_HARDWARE_INSTANCING
                                                                 ? "HWBatching20_OutlineRender"
                                                                 : "SHBatching20_OutlineRender"));
        // The outline values a setter stored before the effect was there.
        SetBatchColour(Parameter(P_OUTLINE_COLOR), m_OutlineColor);
        SetBatchFloat(Parameter(P_OUTLINE_SIZE), m_OutlineSize);
        SetBatchFloat(Parameter(P_OUTLINE_DISTANCE_MODIFIER), m_OutlineDistanceModifier);
        SetBatchFloat(Parameter(P_OUTLINE_MAX_SIZE_DISTANCE), m_OutlineMaxSizeDistance);
        // Fetched only for an effect that has both parameters, so batches of other effects do not
        // load the water textures.
        if (Parameter(P_WATER_NORMAL_MAP_0) != nullptr && Parameter(P_WATER_NORMAL_MAP_1) != nullptr) {
            for (uint32_t index = 0; index < 2; ++index) {
                m_WaterNormalMaps[index].Attach(FetchModelBatchTexture(MODEL_BATCH_WATER_NORMAL_MAPS[index]));
            }
        }
        BindWaterNormalMaps();
        // The effect just looked up has not been given the FOW colour; the flag makes the next
        // BeginTechnique send it.
        m_FOWColorChanged = 1;
    }
    BindTransparencyMask();
    return S_OK;
}

void COrvaneModelBatch::BindTransparencyMask()
{
    SetBatchTexture(Parameter(P_TRANSPARENCY_MAP), m_MaskTexture.Get());
}

void COrvaneModelBatch::BindWaterNormalMaps()
{
    SetBatchTexture(Parameter(P_WATER_NORMAL_MAP_0), m_WaterNormalMaps[0].Get());
    SetBatchTexture(Parameter(P_WATER_NORMAL_MAP_1), m_WaterNormalMaps[1].Get());
}

// In outline mode the caller's technique is ignored. Without an outline technique the result is
// null, and BeginTechnique and EndTechnique answer E_FAIL.
IGFXEffectTechnique* COrvaneModelBatch::ActiveTechnique(IGFXEffectTechnique* technique) const
{
    return m_OutlineMode != 0 ? m_OutlineTechnique.Get() : technique;
}

HRESULT COrvaneModelBatch::BeginTechnique(IScene* scene, IGFXEffectTechnique* technique)
{
    // The flag is cleared only when the colour has really been sent, so a colour set while the
    // parameter is missing waits for a later call.
    if (m_FOWColorChanged != 0 && Parameter(P_FOW_COLOR) != nullptr) {
        SetBatchColour(Parameter(P_FOW_COLOR), m_FOWColor);
        m_FOWColorChanged = 0;
    }
    if (scene != nullptr) {
        if (const ICamera* camera = scene->GetRenderCamera()) {
            GFXVector3 eye;
            GFXVector3 target;
            camera->GetEye(&eye);
            camera->GetTarget(&target);
            const float dx = target.x - eye.x;
            const float dy = target.y - eye.y;
            const float dz = target.z - eye.z;
            // The fog planes are stored as multiples of the distance from the eye to its target,
            // so the fog moves back as the camera does. With the eye 30 up and 40 back from the
            // target the distance is 50, and a nearPlane of 0.9 starts the fog at 45.
            const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            SetBatchFloat(Parameter(P_FOG_NEAR_PLANE), distance * GetDistanceFogFrame().nearPlane);
            SetBatchFloat(Parameter(P_FOG_FAR_PLANE), distance * GetDistanceFogFrame().farPlane);
            SetBatchFloat(Parameter(P_NEAR_PLANE), camera->GetNearPlane());
            SetBatchFloat(Parameter(P_FAR_PLANE), camera->GetFarPlane());
        }
        const SDefColor fog = GetDistanceFogFrame().color;
        SetBatchColour(Parameter(P_FOG_COLOR), GFXColorValue{fog.r, fog.g, fog.b, fog.a});
        SetBatchFloat(Parameter(P_FOG_MAX_INTERPOLATION), GetDistanceFogFrame().maxInterpolation);
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states != nullptr && Parameter(P_VIEW) != nullptr) {
        Parameter(P_VIEW)->SetMatrix(states->GetView());
    }
    // The textures may have finished loading since the effect was set up.
    BindTransparencyMask();
    BindWaterNormalMaps();
    // Has to be settled before ActiveTechnique is asked, since that reads the mode. EndTechnique
    // goes by the stored mode too, so it must not change between the two calls.
    m_OutlineMode = scene != nullptr && scene->GetRenderPass() == MODEL_BATCH_OUTLINE_PASS ? 1 : 0;
    SetMaterialFilter(-1);
    IGFXEffectTechnique* active = ActiveTechnique(technique);
    return active != nullptr ? active->Begin(0) : E_FAIL;
}

HRESULT COrvaneModelBatch::EndTechnique(IScene* /*scene*/, IGFXEffectTechnique* technique)
{
    IGFXEffectTechnique* active = ActiveTechnique(technique);
    return active != nullptr ? active->End() : E_FAIL;
}

void COrvaneModelBatch::ApplyLighting(IScene* scene)
{
    if (scene == nullptr) {
        return;
    }
    // The stored diffuse and rim colours as the engine sets them; the
    // direction, ambient and rim directions are the world's.
    CModelBatch::ApplyLighting(scene);
    // With a camera the direction is the world's default one; the direction stored in the batch is
    // used only for a scene that has none.
    if (scene->GetCamera() != nullptr) {
        SDefVector3 direction;
        GetDefaultWorldLightDir(direction);
        const float values[3] = {direction.x, direction.y, direction.z};
        SetBatchFloats(Parameter(P_LIGHT_DIR), values, 3);
    } else {
        SetBatchFloats(Parameter(P_LIGHT_DIR), GetLightDirValues(), 3);
    }
    const float* ambient = GetLightAmbientValues();
    // The stored alpha takes part in the blend, but only the three colour values of the result go
    // to the effect.
    const SDefColor tinted = BlendWithWorldTint(ambient[0], ambient[1], ambient[2], ambient[3]);
    const float tintedValues[3] = {tinted.r, tinted.g, tinted.b};
    SetBatchFloats(Parameter(P_LIGHT_AMBIENT), tintedValues, 3);
    const SDefVector3 rim0 = GetDefaultWorldRimLightDirection0();
    const SDefVector3 rim1 = GetDefaultWorldRimLightDirection1();
    const float rim0Values[3] = {rim0.x, rim0.y, rim0.z};
    const float rim1Values[3] = {rim1.x, rim1.y, rim1.z};
    SetBatchFloats(Parameter(P_RIM_LIGHT_DIR_0), rim0Values, 3);
    SetBatchFloats(Parameter(P_RIM_LIGHT_DIR_1), rim1Values, 3);
}

// An id past the end is ignored. The colour is only stored here; BeginSection sends it when a
// section of that material is drawn.
void COrvaneModelBatch::SetMaterialColor(uint32_t materialId, const GFXColorValue& colour)
{
    if (materialId < MATERIAL_COUNT) {
        m_MaterialColors[materialId] = colour;
    }
}

GFXColorValue COrvaneModelBatch::GetMaterialColor(uint32_t materialId) const
{
    return materialId < MATERIAL_COUNT ? m_MaterialColors[materialId] : GFXColorValue{};
}

// Nothing is sent here: the flag leaves that to the next BeginTechnique, so several changes before
// a draw cost one update.
void COrvaneModelBatch::SetFOWColor(const GFXColorValue& colour)
{
    m_FOWColor = colour;
    m_FOWColorChanged = 1;
}

void COrvaneModelBatch::SetTerrainTexture(CTextureWrapper* texture)
{
    m_TerrainTexture = SmartPtr<CTextureWrapper>(texture);
}

void COrvaneModelBatch::AddInstance(const GFXMatrix& world, float alpha, float fowStrength, const float position[3],
                                    int32_t maskFilter)
{
    // An instance is dropped without a message once the batch has been updated, or while it has no
    // scene or no initialised effect. Instances therefore have to be added after the effect is set
    // up and before the update.
    if (IsUpdated() != 0 || GetScene() == nullptr || IsEffectInitialized() == 0) {
        return;
    }
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    const float* at = position != nullptr ? position : origin;
    const uint32_t count = GetInstanceCount();
    // Both limits count: GetCapacity is the batch's setting, while BATCH_CAPACITY bounds the
    // record array whatever that setting says.
    if (count < GetCapacity() && count < BATCH_CAPACITY) {
        // UpdateInstanceBuffer copies the records byte for byte, so their layout must agree with
        // ORVANE_INSTANCE_ELEMENTS. The six columns take 96 bytes, alpha and FOW strength follow
        // at 96 and 100, the tile centre at 104 and the mask cell at 116, which makes 120. A field
        // added or moved needs its offset changed there.
        SOrvaneModelInstance& record = m_Instances[count];
        GFXMatrix inverse;
        // A singular matrix (a copy scaled to nothing) keeps the identity.
        GFXMatrixInverse(&inverse, world);
        // Three columns are enough for a placement matrix: its fourth is 0, 0, 0, 1 and can be put
        // back by the shader.
        for (uint32_t column = 0; column < 3; ++column) {
            CopyMatrixColumn(record.columns[column], world, column);
            CopyMatrixColumn(record.inverseColumns[column], inverse, column);
        }
        record.alpha = alpha;
        record.fowStrength = fowStrength;
        std::copy(at, at + 3, record.tileCentre);
        // Looked up once, from the tile centre and not from the world matrix, and kept in the
        // record until the instance is added anew.
        record.maskCell = GetFOWMaskIndexAt(at, maskFilter);
        SetInstanceCount(count + 1);
        return;
    }
    const bool hadNext = GetOverflow() != nullptr;
    // The cast relies on CreateOverflowBatch, which makes batches of this same class.
    auto* next = static_cast<COrvaneModelBatch*>(GetOrCreateOverflow());
    if (next == nullptr) {
        if (!hadNext) {
            EchoDebugMessage("WARNING: Model batch failed to create the next batch in ::AddInstance");
        }
        EchoDebugMessage(
            "WARNING: CModelBatch::AddInstance failed to add an instance - batch is full and the next batch is not "
            "valid");
        return;
    }
    // The next batch makes the same checks and, when full itself, goes on to its own overflow.
    // With room for 64 records, the 65th instance becomes record 0 of the second batch and the
    // 129th record 0 of the third.
    next->AddInstance(world, alpha, fowStrength, at, maskFilter);
}

// Like the three setters after it, this keeps the value as well as sending it: InitEffect sends
// the stored values to a new effect, and CreateOverflowBatch copies them.
void COrvaneModelBatch::SetOutlineColor(const GFXColorValue& colour)
{
    m_OutlineColor = colour;
    SetBatchColour(Parameter(P_OUTLINE_COLOR), colour);
}

void COrvaneModelBatch::SetOutlineSize(float size)
{
    m_OutlineSize = size;
    SetBatchFloat(Parameter(P_OUTLINE_SIZE), size);
}

void COrvaneModelBatch::SetOutlineDistanceModifier(float modifier)
{
    m_OutlineDistanceModifier = modifier;
    SetBatchFloat(Parameter(P_OUTLINE_DISTANCE_MODIFIER), modifier);
}

void COrvaneModelBatch::SetOutlineMaxSizeDistance(float distance)
{
    m_OutlineMaxSizeDistance = distance;
    SetBatchFloat(Parameter(P_OUTLINE_MAX_SIZE_DISTANCE), distance);
}

// Indices cover this batch alone, not its overflow; null past the last instance. The pointer leads
// into the batch's own array, so its contents change when that record is filled again.
const SOrvaneModelInstance* COrvaneModelBatch::GetInstance(uint32_t index) const
{
    return index < GetInstanceCount() && index < BATCH_CAPACITY ? &m_Instances[index] : nullptr;
}

// The numbers are positions of passes within the technique, so they must follow the effect file's
// order. Eyes (13) share pass 0 with the plain materials, and crest (14) shares pass 1 with the
// transparent one. They are not the passes of COrvaneAnimationNode, where scrolling is pass 6 and
// not 4.
uint32_t COrvaneModelBatch::ChooseMaterialPass(int32_t materialId)
{
    switch (materialId) {
    case MODEL_MATERIAL_TERRAIN_BLEND:
        return 2;
    case MODEL_MATERIAL_TERRAIN_ONLY:
        return 3;
    case MODEL_MATERIAL_TRANS:
    case MODEL_MATERIAL_CREST:
        return 1;
    case MODEL_MATERIAL_SCROLL_TRANS_MASK:
        return 4;
    case MODEL_MATERIAL_WATER:
        return 5;
    default:
        return 0;
    }
}

// Layers 0, 1 and 2 divide the materials without overlap, so a model drawn once in each has no
// section drawn twice. Crest and water belong to layer 0 although they have passes of their own.
// Any other layer takes every material.
bool COrvaneModelBatch::IsMaterialInLayer(int32_t materialId, int32_t layer)
{
    switch (layer) {
    case 0:
        return materialId != MODEL_MATERIAL_TRANS && materialId != MODEL_MATERIAL_SCROLL_TRANS_MASK;
    case 1:
        return materialId == MODEL_MATERIAL_TRANS;
    case 2:
        return materialId == MODEL_MATERIAL_SCROLL_TRANS_MASK;
    default:
        return true;
    }
}

// The end marker is counted: eight elements and the marker give 9.
uint32_t COrvaneModelBatch::GetInstanceElementCount() const
{
    return uint32_t(std::size(ORVANE_INSTANCE_ELEMENTS));
}

const GFXInputElement* COrvaneModelBatch::GetInstanceElements() const
{
    return ORVANE_INSTANCE_ELEMENTS;
}

int32_t COrvaneModelBatch::UpdateInstanceBuffer()
{
    CVertexBufferWrapper* buffer = GetInstanceBuffer();
    // Without a loaded buffer there is nowhere to put the records, so the instances are given up
    // instead of being kept for a later update.
    if (buffer == nullptr || !buffer->IsLoaded()) {
        ClearInstances();
        return 0;
    }
    // Every record, whatever the count: the draw reads only the first
    // count, and one copy of a fixed size keeps the lock simple.
    CBatchMappedBuffer mapped(buffer->GetBuffer(), GFXLOCK_WRITE_DISCARD);
    // The smaller of the two sizes keeps the copy inside a buffer that is shorter than the record
    // array.
    if (mapped.Data() != nullptr) {
        std::memcpy(mapped.Data(), m_Instances, std::min<size_t>(sizeof(m_Instances), mapped.Size()));
    }
    return 0;
}

// Copies the slice of records for one draw call, starting at first. With 50 instances, 20 per call
// and first at 40, the loop fills slots 0 to 9 and stops; the other ten keep older values. The
// inverse columns, tile centre and mask cell are not passed on this way.
void COrvaneModelBatch::FillInstanceArrays(uint32_t first)
{
    const uint32_t count = std::min(GetInstanceCount(), BATCH_CAPACITY);
    float* alphas = GetAlphas();
    for (uint32_t at = 0; at < GetInstancesPerCall() && first + at < count; ++at) {
        const SOrvaneModelInstance& record = m_Instances[first + at];
        for (uint32_t column = 0; column < 3; ++column) {
            if (float* values = GetMatrixColumn(column)) {
                // Each instance takes four floats of a column array, so the one in slot 3 starts
                // at float 12.
                std::copy(record.columns[column], record.columns[column] + 4, values + 4 * at);
            }
        }
        if (alphas != nullptr) {
            alphas[at] = record.alpha;
        }
        // This array is allocated apart from the engine's and may be absent, so it is tested
        // against its own size.
        if (m_CallFOWStrengths && at < m_CallArraySize) {
            m_CallFOWStrengths[at] = record.fowStrength;
        }
    }
}

// The engine's arrays go first, then the FOW strengths, never more of them than were allocated.
void COrvaneModelBatch::SetInstanceArrays(uint32_t count)
{
    CModelBatch::SetInstanceArrays(count);
    if (m_CallFOWStrengths) {
        SetBatchFloats(Parameter(P_INSTANCE_FOW_STRENGTH), m_CallFOWStrengths.get(),
                       std::min(count, m_CallArraySize));
    }
}

// Clears the contents of all records but not the instance count.
void COrvaneModelBatch::ResetInstanceData()
{
    std::memset(static_cast<void*>(m_Instances), 0, sizeof(m_Instances));
}

void COrvaneModelBatch::AllocateShaderArrays()
{
    CModelBatch::AllocateShaderArrays();
    const uint32_t perCall = GetInstancesPerCall();
    // An array that already has the right size is kept, so repeated calls cost nothing.
    if (m_CallFOWStrengths && m_CallArraySize == perCall) {
        return;
    }
    // One float is allocated even for 0 instances per call, so a null pointer can only mean a
    // failed allocation. After a failure the size is 0, the strengths are neither filled nor sent,
    // and the next call tries again.
    m_CallFOWStrengths.reset(new (std::nothrow) float[perCall == 0 ? 1 : perCall]());
    m_CallArraySize = m_CallFOWStrengths ? perCall : 0;
    if (!m_CallFOWStrengths) {
        EchoDebugMessage("WARNING: Model batch failed to allocate memory for fow color offset buffer");
    }
}

CSceneNodeBatch* COrvaneModelBatch::CreateOverflowBatch()
{
    // At count 0: the chain takes the reference.
    auto* made = new (std::nothrow) COrvaneModelBatch();
    if (made == nullptr) {
        return nullptr;
    }
    // The settings are copied once, as they stand now; null is returned above when there is no
    // memory, which AddInstance reports.
    CopySettingsTo(*made);
    std::copy(std::begin(m_MaterialColors), std::end(m_MaterialColors), made->m_MaterialColors);
    made->SetFOWColor(m_FOWColor);
    made->SetTerrainTexture(m_TerrainTexture.Get());
    // The outline values are written straight into the members: the new batch has no parameters
    // yet, and its InitEffect will send them.
    made->m_OutlineColor = m_OutlineColor;
    made->m_OutlineSize = m_OutlineSize;
    made->m_OutlineDistanceModifier = m_OutlineDistanceModifier;
    made->m_OutlineMaxSizeDistance = m_OutlineMaxSizeDistance;
    made->SetID(GetID());
    made->SetRenderPriority(GetRenderPriority());
    return made;
}

// Sets the material's parameters and then begins its pass, so that the pass starts with the new
// values. E_FAIL also stands for a section that is simply not part of the current layer or of the
// outline, not just for a missing material, technique or pass.
HRESULT COrvaneModelBatch::BeginSection(IScene* scene, IGFXEffectTechnique* technique, const CMeshMaterial* material)
{
    if (material == nullptr) {
        return E_FAIL;
    }
    const int32_t id = material->GetMaterialID();
    if (s_IgnoreRenderLayer.load() == 0 && scene != nullptr && !IsMaterialInLayer(id, scene->GetBatchPass())) {
        return E_FAIL;
    }
    BindSectionTextures(material);
    if (Parameter(P_SPECULAR_INTENSITY) != nullptr && Parameter(P_SPECULAR_EXPONENT) != nullptr) {
        Parameter(P_SPECULAR_INTENSITY)->SetFloat(GetMaterialSpecularIntensity(id, false));
        Parameter(P_SPECULAR_EXPONENT)->SetFloat(GetMaterialSpecularExponent(id, false));
    }
    // The id serves as an array index, so it is tested for being negative before the unsigned
    // comparison.
    if (id >= 0 && uint32_t(id) < MATERIAL_COUNT) {
        SetBatchTexture(Parameter(P_ENVIRONMENT_MAP), m_EnvironmentMaps[id].Get());
    }
    // Stored for EndSection, which has no other way to know which kind of pass was begun.
    m_OutlineMode = scene != nullptr && scene->GetRenderPass() == MODEL_BATCH_OUTLINE_PASS ? 1 : 0;
    if (m_OutlineMode != 0) {
        // Transparent sections would outline what is not drawn solid.
        if (id == MODEL_MATERIAL_TRANS || !m_OutlineTechnique) {
            return E_FAIL;
        }
        IGFXEffectPass* pass = m_OutlineTechnique->GetPass(0, false);
        return pass != nullptr ? pass->BeginPass() : E_FAIL;
    }
    if (technique == nullptr) {
        return E_FAIL;
    }
    // Ids 1 to 8, 13 and 14 have a colour of their own. MATERIAL_FACTION (0) is not among them and
    // ends in the white branch below, whatever SetMaterialColor stored for it. The colour array is
    // indexed without a further test, so it must reach at least to 14.
    const bool coloured = (id >= 1 && id <= 8) || id == MODEL_MATERIAL_EYES || id == MODEL_MATERIAL_CREST;
    if (coloured) {
        const GFXColorValue& colour = m_MaterialColors[id];
        const float rgb[3] = {colour.r, colour.g, colour.b};
        SetBatchFloats(Parameter(P_MATERIAL_COLOR), rgb, 3);
    } else if (id == MODEL_MATERIAL_TERRAIN_BLEND || id == MODEL_MATERIAL_TERRAIN_ONLY) {
        SetBatchTexture(Parameter(P_TERRAIN), m_TerrainTexture.Get());
    } else if (id == MODEL_MATERIAL_SCROLL_TRANS_MASK || id == MODEL_MATERIAL_WATER) {
        SetBatchFloat(Parameter(P_ELAPSED_SECONDS), scene != nullptr ? scene->GetTotalTime() : 0.0f);
    } else if (id != MODEL_MATERIAL_TRANS) {
        // Sent explicitly because the parameter keeps its value between sections: without this, a
        // plain section would be drawn in the colour of the one before it.
        const float white[3] = {1.0f, 1.0f, 1.0f};
        SetBatchFloats(Parameter(P_MATERIAL_COLOR), white, 3);
    }
    IGFXEffectPass* pass = technique->GetPass(ChooseMaterialPass(id), false);
    return pass != nullptr ? pass->BeginPass() : E_FAIL;
}

// Ends the pass BeginSection began and so needs the same technique and material. The pass is
// looked up again by the same rules, which is why a change to the choice in one method has to be
// made in both. The layer is not tested here.
HRESULT COrvaneModelBatch::EndSection(IScene* /*scene*/, IGFXEffectTechnique* technique, const CMeshMaterial* material)
{
    if (material == nullptr) {
        return E_FAIL;
    }
    const int32_t id = material->GetMaterialID();
    if (m_OutlineMode != 0) {
        if (id == MODEL_MATERIAL_TRANS || !m_OutlineTechnique) {
            return E_FAIL;
        }
        IGFXEffectPass* pass = m_OutlineTechnique->GetPass(0, false);
        return pass != nullptr ? pass->EndPass() : E_FAIL;
    }
    if (technique == nullptr) {
        return E_FAIL;
    }
    IGFXEffectPass* pass = technique->GetPass(ChooseMaterialPass(id), false);
    return pass != nullptr ? pass->EndPass() : E_FAIL;
}

COrvaneModelBatch* CreateOrvaneModelBatch(const char* effectFileName, CTextureWrapper* terrainTexture,
                                          const GFXColorValue* colours, uint32_t colourCount,
                                          const GFXColorValue& fowColour)
{
    auto* batch = new (std::nothrow) COrvaneModelBatch();
    if (batch == nullptr) {
        return nullptr;
    }
    batch->SetEffectFileName(effectFileName);
    if (colours != nullptr) {
        // Colours beyond MATERIAL_COUNT are ignored, and materials past a shorter list keep the
        // constructor's white.
        const uint32_t count = std::min(colourCount, COrvaneModelBatch::MATERIAL_COUNT);
        for (uint32_t index = 0; index < count; ++index) {
            batch->SetMaterialColor(index, colours[index]);
        }
        batch->SetFOWColor(fowColour);
    }
    batch->SetTerrainTexture(terrainTexture);
    // The caller receives the batch with one reference and has to release it, unlike
    // CreateOverflowBatch, which leaves the count at 0 for the chain.
    batch->AddRef();
    return batch;
}

void SetModelBatchIgnoreRenderLayer(int32_t ignore)
{
    s_IgnoreRenderLayer.store(ignore);
}

int32_t GetModelBatchIgnoreRenderLayer()
{
    return s_IgnoreRenderLayer.load();
}
