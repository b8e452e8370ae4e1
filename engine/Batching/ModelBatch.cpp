/*
 * Draws many instances of one model in few draw calls, either with a second vertex stream that
 * steps once an instance or with geometry replicated N times and per-instance values sent as
 * effect arrays. Initialize obtains the model and effect wrapper and queues a task; InitEffect,
 * which needs the effect loaded, then gathers the sections, picks a technique, and builds layouts
 * and buffers. The choice of technique can change the render method, so buffers come last.
 * Sections, input layouts and replicated buffers share one ordinal k and must stay in step. Render
 * sets the view and light parameters, draws by the current method and passes on to the overflow
 * batch.
 */
#include "engine/Batching/ModelBatch.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Animation/MeshVertexFormats.h"
#include "engine/Batching/BatchMappedBuffer.h"
#include "engine/Batching/ModelBatchGeometry.h"
#include "engine/Batching/ModelBatchInitEffectTask.h"
#include "engine/Batching/ModelBatchUpdateShaderBufferTask.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

namespace
{
// Stream-source frequencies of hardware instancing: stream 0 repeats its
// geometry for the count of instances, stream 1 steps once an instance.
constexpr uint32_t MODEL_STREAM_INDEXED_DATA = 0x40000000u;
// The top bits say what the stream carries and the low bits hold a number: here 0x80000000 marks
// per-instance data and the 1 is the step.
constexpr uint32_t MODEL_STREAM_INSTANCE_DATA_ONE = 0x80000001u;

// The default instance stream: three matrix columns and three more
// four-float values, then one float (alpha): 100 bytes.
const GFXInputElement MODEL_INSTANCE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT4, 0, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 2, GFXDECLTYPE_FLOAT4, 16, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 3, GFXDECLTYPE_FLOAT4, 32, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 4, GFXDECLTYPE_FLOAT4, 48, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 5, GFXDECLTYPE_FLOAT4, 64, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 6, GFXDECLTYPE_FLOAT4, 80, 1),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 7, GFXDECLTYPE_FLOAT1, 96, 1),
    GFXInputElementEnd(),
};

// Compares usage and usage index alone; stream, offset and type play no part, since two elements
// with one semantic would clash whatever their types. The scan ends at the count or at the end
// marker, whichever comes first.
bool IsFedByInstances(const GFXInputElement& element, const GFXInputElement* instance, uint32_t count)
{
    for (uint32_t i = 0; i < count && !IsInputElementEnd(instance[i]); ++i) {
        if (instance[i].usage == element.usage && instance[i].usageIndex == element.usageIndex) {
            return true;
        }
    }
    return false;
}

bool IsModelWrapperLoaded(const CGraphicWrapper* wrapper)
{
    return wrapper != nullptr && wrapper->IsLoaded();
}

// Consumes the reference that the material's getters hand out, so a getter call can be passed in
// directly without leaking the texture.
bool HasModelTexture(CTextureWrapper* texture)
{
    const bool has = texture != nullptr;
    if (texture != nullptr) {
        texture->Release();
    }
    return has;
}

// The first stage's texture of the kind that has one, with a reference for
// the caller; null without one.
CTextureWrapper* FirstModelTexture(const CMeshMaterial& material, CTextureWrapper* (CMeshMaterial::*get)(uint32_t)
                                                                       const)
{
    // The lowest stage wins, and later stages are not asked once one has a texture. The reference
    // from the getter passes to the caller, who has to release it.
    for (uint32_t stage = 0; stage < material.GetStageCount(); ++stage) {
        CTextureWrapper* texture = (material.*get)(stage);
        if (texture != nullptr) {
            return texture;
        }
    }
    return nullptr;
}

// Takes over the caller's reference to the texture. It is attached before the tests so that it is
// released on the early return too, for instance when the effect has no such parameter. A null
// texture leaves the parameter at its earlier value.
void SetModelTextureParameter(IGFXEffectParameter* parameter, CTextureWrapper* texture)
{
    SmartPtr<CTextureWrapper> held;
    held.Attach(texture);
    if (parameter == nullptr || !held) {
        return;
    }
    SmartPtr<IGFXTexture> object;
    object.Attach(held->GetTexture());
    parameter->SetTexture(object.Get());
}

// The count is in floats, not bytes, and the source must hold at least that many. A null source
// leaves the target as it was, which is how the light setters ignore null arrays.
void CopyModelFloats(float* to, const float* from, size_t count)
{
    if (from != nullptr) {
        std::memcpy(to, from, count * sizeof(float));
    }
}
} // namespace

CModelBatch::CModelBatch() : m_BoundingBox(std::make_unique<CBoundingBox>()) {}

CModelBatch::~CModelBatch()
{
    // An explicit call fixes the order: without it, members would be destroyed in the reverse of
    // their declaration, and the effect wrapper might go before the parameters that belong to its
    // effect.
    ReleaseEffectObjects();
}

void CModelBatch::ReleaseEffectObjects()
{
    // The components hold their effect: let them go before the wrapper.
    m_Technique.Reset();
    for (SmartPtr<IGFXEffectParameter>& column : m_InstanceMatrixCol) {
        column.Reset();
    }
    m_InstanceAlpha.Reset();
    m_TexDiffuse.Reset();
    m_TexSpecular.Reset();
    m_TexNormal.Reset();
    m_BonesPerVertex.Reset();
    m_ViewProj.Reset();
    m_ViewInv.Reset();
    m_EyePos.Reset();
    m_LightDirParameter.Reset();
    m_LightDiffuseParameter.Reset();
    m_LightAmbientParameter.Reset();
    m_RimLightDir0Parameter.Reset();
    m_RimLightDir1Parameter.Reset();
    m_RimLightDiffuse0Parameter.Reset();
    m_RimLightDiffuse1Parameter.Reset();
}

// A successful query adds a reference that the caller must release. A null output pointer or
// another interface id is left to the base class to answer.
bool CModelBatch::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_MODEL_BATCH) {
        AddRef();
        *out = static_cast<IModelBatch*>(this);
        return true;
    }
    return CSceneNodeBatch::QueryInterface(interfaceId, out);
}

// Joins the scene before anything can fail, so a batch whose model does not load still belongs to
// it. Such a batch gets no effect here, and Render returns early for want of a loaded effect
// wrapper.
void CModelBatch::Initialize(IScene* scene)
{
    if (scene == nullptr) {
        return;
    }
    scene->AddModelBatch(this);
    CSceneNodeBatch::Initialize(scene);
    // A model given through SetModel wins over the file name. Overflow batches rely on this: they
    // receive their parent's model and do not load the file again.
    if (!m_Model && !m_HKBFileName.empty()) {
        CDrawManager* drawManager = GetDrawManager();
        SmartPtr<IAnimationCore> core;
        if (drawManager != nullptr) {
            core.Attach(drawManager->GetAnimationCore());
        }
        if (!core) {
            EchoDebugMessage("ERROR: CAnimationNode::Initialize FAILED because animation core is NULL");
            return;
        }
        CAnimationHKBFileData* loaded = nullptr;
        const HRESULT result =
            core->LoadHKB(m_HKBFileName.c_str(), &loaded, nullptr, false, nullptr, true, true);
        if (FAILED(result) || loaded == nullptr) {
            // A failed load may still have handed out an object, and its reference has to be
            // dropped here because nothing takes it over.
            if (loaded != nullptr) {
                loaded->Release();
            }
            EchoDebugMessage("ERROR: CAnimationNode::Initialize FAILED to load HKB File: %s", m_HKBFileName.c_str());
        } else {
            m_Model.Attach(loaded);
            // Sections gathered from an earlier model would be stale, so CollectSections is made
            // to run again.
            m_SectionsCollected = false;
        }
    }
    // The bounding box needs just the model's sections, so it is worked out at once and does not
    // wait for the effect.
    if (m_Model) {
        InitEffectWrapper();
        CalculateBoundingBox();
    }
}

// Obtains the wrapper and leaves the rest to a task, because the effect behind the wrapper may not
// be loaded yet and InitEffect fails until it is. Without a wrapper no task is queued.
void CModelBatch::InitEffectWrapper()
{
    m_EffectWrapper.Reset();
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        m_EffectWrapper.Attach(resources.Get()->GetEffect(m_EffectFileName.c_str(), true, true));
    }
    if (!m_EffectWrapper) {
        EchoDebugMessage("InitEffectWrapper: Effect File Failed to Load: %s", m_EffectFileName.c_str());
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr) {
        SmartPtr<CModelBatchInitEffectTask> task(new CModelBatchInitEffectTask(this));
        drawManager->AddTask(task.Get());
    }
}

// Texture words are joined in the fixed order Diffuse, Specular, Normal, so the effect's technique
// names must follow it too. Hardware with diffuse and normal gives "HWBatching_DiffuseNormal20";
// shader instancing without textures gives "SHBatching20", with no underscore.
std::string CModelBatch::MakeTechniqueName(bool shaderInstancing, bool diffuse, bool specular, bool normal)
{
    std::string suffix;
    if (diffuse) {
        suffix += "Diffuse";
    }
    if (specular) {
        suffix += "Specular";
    }
    if (normal) {
        suffix += "Normal";
    }
    std::string name = shaderInstancing ? "SHBatching" : "HWBatching";
    if (!suffix.empty()) {
        name += "_" + suffix;
    }
    return name + "20";
}

// There are two kinds of E_FAIL. If the wrapper has not loaded, m_EffectInitialized is left alone
// and the call can be repeated; if it has loaded but holds no effect object, the flag is set to 1,
// so that the attempt counts as finished.
HRESULT CModelBatch::InitEffect()
{
    if (!IsModelWrapperLoaded(m_EffectWrapper.Get())) {
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_EffectWrapper->GetEffectObject());
    if (!effect) {
        m_EffectInitialized = 1;
        return E_FAIL;
    }
    // The texture set names the technique, so the flags come from the
    // model's materials before the name is formed, not from the layouts
    // made after it.
    CollectSections();
    const std::string hardwareName = MakeTechniqueName(false, HasDiffuse(), HasSpecular(), HasNormal());
    const std::string shaderName = MakeTechniqueName(true, HasDiffuse(), HasSpecular(), HasNormal());
    ChooseTechnique(*effect, hardwareName, shaderName);
    LookUpParameters(*effect);
    // Tested after ChooseTechnique because that call may just have switched the method. Hardware
    // instancing does not need the effect's number: CreateMethodResources sets N to BATCH_CAPACITY
    // for it.
    if (GetRenderMethod() == METHOD_SHADER_INSTANCING) {
        ReadInstancesPerCall(*effect);
    }
    effect.Reset();
    m_EffectInitialized = 1;
    // Made once the method and N are final: a hardware technique that does
    // not validate moves the batch to shader instancing, whose buffers
    // depend on N.
    CreateMethodResources();
    return S_OK;
}

// Hardware instancing falls back in steps: the hardware technique, then the shader one, then the
// first technique that validates. Either fallback switches the batch to shader instancing. If
// nothing validates, m_Technique stays null, the method is unchanged, and the render loops are
// skipped.
void CModelBatch::ChooseTechnique(IGFXEffect& effect, const std::string& hardwareName, const std::string& shaderName)
{
    m_Technique.Reset();
    // A batch that does not use hardware instancing takes the shader technique by name without
    // validating it, and has no further fallback. A missing one only brings a warning and leaves
    // m_Technique null.
    if (GetRenderMethod() != METHOD_HARDWARE_INSTANCING) {
        m_Technique.Attach(effect.GetTechniqueByName(shaderName.c_str()));
        if (!m_Technique) {
            EchoDebugMessage("WARNING: SHBatching technique %s not detected in %s", shaderName.c_str(),
                             m_EffectFileName.c_str());
        }
        return;
    }
    m_Technique.Attach(effect.GetTechniqueByName(hardwareName.c_str()));
    if (!m_Technique) {
        EchoDebugMessage("WARNING: %s technique not detected in %s", hardwareName.c_str(), m_EffectFileName.c_str());
    }
    // Falls through both when the technique is absent and when the device rejects it, so the two
    // cases share the fallback below.
    if (m_Technique && SUCCEEDED(effect.ValidateTechnique(m_Technique.Get()))) {
        return;
    }
    EchoDebugMessage("WARNING: Model Batch detected Shader 3.0, but the hardware technique '%s' failed to validate.",
                     hardwareName.c_str());
    m_Technique.Reset();
    m_Technique.Attach(effect.GetTechniqueByName(shaderName.c_str()));
    if (m_Technique && SUCCEEDED(effect.ValidateTechnique(m_Technique.Get()))) {
        SetRenderMethod(METHOD_SHADER_INSTANCING);
        return;
    }
    EchoDebugMessage("WARNING: Model Batch failed to validate shader technique '%s'. Attempting to find a valid "
                     "technque.",
                     shaderName.c_str());
    m_Technique.Reset();
    IGFXEffectTechnique* found = nullptr;
    // A null start makes the search begin at the first technique of the effect. The one found has
    // an arbitrary name, so its parameters are assumed to be those of shader instancing.
    if (SUCCEEDED(effect.FindNextValidTechnique(nullptr, &found)) && found != nullptr) {
        m_Technique.Attach(found);
        SetRenderMethod(METHOD_SHADER_INSTANCING);
        return;
    }
    EchoDebugMessage("WARNING: Model Batch failed to find a valid technique.  Unexpected results may occur.  Please "
                     "try reinstalling the game.");
}

// An effect need not declare all of these: each use tests the pointer first, so a parameter that
// was not found is just not set. Attach drops whatever an earlier lookup left in the member.
void CModelBatch::LookUpParameters(IGFXEffect& effect)
{
    // The effect numbers the columns from 1 and the array from 0, so column n of the effect is
    // entry n - 1, matching m_Columns.
    m_InstanceMatrixCol[0].Attach(effect.GetParameterByName("vInstanceMatrixCol1"));
    m_InstanceMatrixCol[1].Attach(effect.GetParameterByName("vInstanceMatrixCol2"));
    m_InstanceMatrixCol[2].Attach(effect.GetParameterByName("vInstanceMatrixCol3"));
    m_InstanceAlpha.Attach(effect.GetParameterByName("fInstanceAlpha"));
    m_TexDiffuse.Attach(effect.GetParameterByName("texDiffuse"));
    m_TexSpecular.Attach(effect.GetParameterByName("texSpecular"));
    m_TexNormal.Attach(effect.GetParameterByName("texNormal"));
    m_BonesPerVertex.Attach(effect.GetParameterByName("iBonesPerVertex"));
    m_ViewProj.Attach(effect.GetParameterByName("ViewProj"));
    m_ViewInv.Attach(effect.GetParameterByName("ViewInv"));
    m_EyePos.Attach(effect.GetParameterByName("EyePos"));
    m_LightDirParameter.Attach(effect.GetParameterByName("LightDir"));
    m_LightDiffuseParameter.Attach(effect.GetParameterByName("LightDiffuse"));
    m_LightAmbientParameter.Attach(effect.GetParameterByName("LightAmbient"));
    m_RimLightDir0Parameter.Attach(effect.GetParameterByName("vRimLightDir0"));
    m_RimLightDir1Parameter.Attach(effect.GetParameterByName("vRimLightDir1"));
    m_RimLightDiffuse0Parameter.Attach(effect.GetParameterByName("RimLightDiffuse0"));
    m_RimLightDiffuse1Parameter.Attach(effect.GetParameterByName("RimLightDiffuse1"));
}

// A missing parameter or a failed read leaves m_InstancesPerCall as it was. Otherwise 50.7 becomes
// 50, while 0.5, a NaN and 70000 all become 0, which Render takes as nothing to draw.
void CModelBatch::ReadInstancesPerCall(IGFXEffect& effect)
{
    SmartPtr<IGFXEffectParameter> parameter;
    parameter.Attach(effect.GetParameterByName("fNumInstancesPerCall"));
    if (!parameter) {
        EchoDebugMessage("WARNING: Model Batch (%s) could not find the fNumInstancesPerCall in the effect: %s",
                         m_HKBFileName.c_str(), m_EffectFileName.c_str());
        return;
    }
    float value = 0.0f;
    if (FAILED(parameter->GetFloat(&value))) {
        EchoDebugMessage("WARNING: Model Batch (%s) could not get the number of instances from effect: %s",
                         m_HKBFileName.c_str(), m_EffectFileName.c_str());
        return;
    }
    // Truncated toward zero; a negative or absurd value draws nothing
    // rather than sizing buffers from it.
    m_InstancesPerCall = value >= 1.0f && value < 65536.0f ? uint32_t(value) : 0;
}

// Does nothing without a model, and still reports success. Both branches set their sizes before
// they make buffers, and collect the sections before they make the arrays that are indexed by
// section.
HRESULT CModelBatch::CreateMethodResources()
{
    if (!m_Model) {
        return S_OK;
    }
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
        m_Capacity = BATCH_CAPACITY;
        // Has to come before CreateInstanceBuffer, which multiplies this count by the instance
        // stride to size the buffer.
        m_InstancesPerCall = BATCH_CAPACITY;
        ResetInstanceData();
        CreateInstanceBuffer();
        CollectSections();
        // CreateLayoutArrays is true only the first time, so a repeated call does not request the
        // layouts again.
        if (CreateLayoutArrays()) {
            InitHardwareModeInputLayouts();
        }
        return S_OK;
    }
    if (GetRenderMethod() == METHOD_SHADER_INSTANCING) {
        m_Capacity = BATCH_CAPACITY;
        ResetInstanceData();
        // Works with the N that ReadInstancesPerCall took from the effect; the column and alpha
        // arrays hold one draw call's worth of instances, not m_Capacity.
        AllocateShaderArrays();
        CollectSections();
        if (CreateLayoutArrays()) {
            InitShaderModeInputLayouts();
            // The replicated buffers must be requested before the task is queued, since
            // UpdateShaderBuffer can fill just those that are already in the lists.
            InitShaderModeVertexData();
            QueueUpdateShaderBufferTask();
        }
    }
    return S_OK;
}

// Flattens the meshes into one list whose position is the ordinal k used by layouts and buffers.
// With meshes of 2 and 3 sections, section 0 of mesh 1 becomes k = 2. InitEffect and
// CreateMethodResources both call it; the flag makes the second call cheap and keeps the ordinals
// fixed.
void CModelBatch::CollectSections()
{
    if (m_SectionsCollected || !m_Model) {
        return;
    }
    m_Sections.clear();
    for (uint32_t mesh = 0; mesh < m_Model->GetMeshCount(); ++mesh) {
        SmartPtr<IMesh> held;
        held.Attach(m_Model->GetMesh(mesh));
        // Null meshes and sections get no entry, so k cannot be worked out from mesh and section
        // numbers. Those numbers are stored in the entry for use in messages.
        if (!held) {
            continue;
        }
        for (uint32_t index = 0; index < held->GetSectionCount(); ++index) {
            SSectionRef ref;
            ref.section.Attach(held->GetSection(index));
            if (!ref.section) {
                continue;
            }
            ref.mesh = mesh;
            ref.index = index;
            TakeTextureFlags(*ref.section);
            m_Sections.push_back(std::move(ref));
        }
    }
    m_SectionCount = uint32_t(m_Sections.size());
    m_SectionsCollected = true;
}

// Gathers flags across the sections and turns them on, never off. One section with a normal map is
// enough for the whole batch to ask for a technique with "Normal" in its name, since one technique
// draws all the sections.
void CModelBatch::TakeTextureFlags(const IMeshSection& section)
{
    const CMeshMaterial* material = section.GetMaterial();
    if (material == nullptr) {
        return;
    }
    for (uint32_t stage = 0; stage < material->GetStageCount(); ++stage) {
        // Once the three flags are set, further stages cannot change anything.
        if (m_HasDiffuse != 0 && m_HasSpecular != 0 && m_HasNormal != 0) {
            return;
        }
        m_HasDiffuse = HasModelTexture(material->GetDiffuseTexture(stage)) || m_HasDiffuse != 0 ? 1 : 0;
        m_HasSpecular = HasModelTexture(material->GetSpecularTexture(stage)) || m_HasSpecular != 0 ? 1 : 0;
        m_HasNormal = HasModelTexture(material->GetNormalTexture(stage)) || m_HasNormal != 0 ? 1 : 0;
    }
}

// A gate as much as an allocator: the first call makes one empty slot for each section and returns
// true, later calls return false so that the callers skip the work that follows. IsReady also
// reads the flag set here.
bool CModelBatch::CreateLayoutArrays()
{
    if (m_LayoutsMade) {
        return false;
    }
    m_LayoutsMade = true;
    m_InputLayouts.assign(m_SectionCount, SmartPtr<CInputLayoutWrapper>());
    // The joined element lists are kept in a member so that the array passed to GetInputLayout
    // outlives the call. Shader instancing uses fixed element tables and needs none.
    m_CombinedElements.assign(GetRenderMethod() == METHOD_HARDWARE_INSTANCING ? m_SectionCount : 0,
                              std::vector<GFXInputElement>());
    return true;
}

// The count includes the end marker: seven elements and the marker make 8.
// InitHardwareModeInputLayouts copies this many entries, and so brings the marker along.
uint32_t CModelBatch::GetInstanceElementCount() const
{
    return uint32_t(std::size(MODEL_INSTANCE_ELEMENTS));
}

const GFXInputElement* CModelBatch::GetInstanceElements() const
{
    return MODEL_INSTANCE_ELEMENTS;
}

// Worked out from stream 1 of the element list, so the buffer size and the bound stride cannot
// drift from the layout. In the default list the last element starts at byte 96 and takes 4,
// giving 100.
uint32_t CModelBatch::GetInstanceStride() const
{
    return GetInputLayoutVertexSize(GetInstanceElements(), 1);
}

// Needs m_InstancesPerCall to be set already. A buffer that exists is kept, whatever the count is
// now.
void CModelBatch::CreateInstanceBuffer()
{
    if (m_InstanceBuffer) {
        return;
    }
    // Room for a full batch: 64 instances of 100 bytes would need 6,400 bytes.
    const uint32_t bytes = m_InstancesPerCall * GetInstanceStride();
    // Each batch writes its instances just before its own draws: a buffer
    // of its own keeps one batch's records from standing in for another's
    // when draws are queued or interleaved.
    std::string name = "ModelBatchInstanceVertBuffer";
    AppendUniqueSuffix(name);
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        m_InstanceBuffer.Attach(resources.Get()->GetVertexBuffer(name.c_str(), bytes,
                                                                 GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
    }
    if (!m_InstanceBuffer) {
        EchoDebugMessage("ERROR: CModelBatch::CreateInstanceBuffer failed to get vertex buffer of size: %ld",
                         long(bytes));
        return;
    }
    // The used count is in instances, where the size in the request was in bytes.
    m_InstanceBuffer->SetUsedCount(m_InstancesPerCall);
}

// Builds one declaration for each section that joins the section's own vertex elements with the
// per-instance ones. An unknown vertex type or a failed request ends the loop; the remaining slots
// stay null, so those sections are not drawn and IsReady stays 0.
void CModelBatch::InitHardwareModeInputLayouts()
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return;
    }
    const GFXInputElement* instance = GetInstanceElements();
    const uint32_t instanceCount = GetInstanceElementCount();
    for (uint32_t k = 0; k < m_SectionCount; ++k) {
        const SSectionRef& ref = m_Sections[k];
        const int32_t format = ref.section->GetVertexType();
        const GFXInputElement* own = GetMeshVertexElements(format);
        if (own == nullptr) {
            EchoDebugMessage("ERROR: Unable to determine vertex type for section %ld of mesh %ld in model batch: %s",
                             long(ref.index), long(ref.mesh), m_HKBFileName.c_str());
            return;
        }
        // A section element the instance stream also feeds (the range value
        // of merged sections, TEXCOORD1) gives way: one attribute, one source.
        std::vector<GFXInputElement>& combined = m_CombinedElements[k];
        combined.clear();
        for (int32_t i = 0; i < GetMeshVertexElementCount(format); ++i) {
            if (!IsFedByInstances(own[i], instance, instanceCount)) {
                combined.push_back(own[i]);
            }
        }
        combined.insert(combined.end(), instance, instance + instanceCount);
        // The default instance list brings its own end marker, so one is added just when the
        // joined list lacks it; a declaration without it would be read past its end.
        if (combined.empty() || !IsInputElementEnd(combined.back())) {
            combined.push_back(GFXInputElementEnd());
        }
        // The name depends on the vertex format alone, so sections of one format in this batch ask
        // for the same layout under the same name.
        const std::string name = std::string("ModelBatchVertDecl") + GetMeshVertexFormatName(format);
        m_InputLayouts[k].Attach(resources.Get()->GetInputLayout(name.c_str(), combined.data(), -1, true, true));
        if (!m_InputLayouts[k]) {
            EchoDebugMessage("ERROR: CModelBatch::InitHardwareModeInputLayouts failed to get input layout wrapper: %s",
                             name.c_str());
            return;
        }
    }
}

// Here one stream carries everything, so the declaration is that of the instancing format matched
// to the section's vertex type, the form in which UpdateShaderBuffer writes the copies. As in
// hardware mode, the first failure ends the loop and leaves later slots null.
void CModelBatch::InitShaderModeInputLayouts()
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return;
    }
    for (uint32_t k = 0; k < m_SectionCount; ++k) {
        const int32_t format = GetModelBatchInstancingFormat(m_Sections[k].section->GetVertexType());
        const std::string name = std::string("ModelBatchVertDeclBatched") + GetMeshVertexFormatName(format);
        const GFXInputElement* elements = GetMeshVertexInstancingElements(format);
        // A format without instancing elements makes no request; its slot stays null and is
        // reported by the same test as a failed request.
        if (elements != nullptr) {
            m_InputLayouts[k].Attach(resources.Get()->GetInputLayout(name.c_str(), elements, -1, true, true));
        }
        if (!m_InputLayouts[k]) {
            EchoDebugMessage("ERROR: CModelBatch::InitShaderModeInputLayouts failed to get input layout wrapper: %s",
                             name.c_str());
            return;
        }
    }
}

// Makes the staging arrays for one draw call. They are kept if they already fit N. A failed
// allocation leaves a null array and a warning; SetInstanceArrays then skips that array and still
// sends the others.
void CModelBatch::AllocateShaderArrays()
{
    if (m_ArrayInstances == m_InstancesPerCall && m_Alphas) {
        return;
    }
    static const char* const COLUMN_FAILURES[3] = {
        "WARNING: Model batch failed to allocate memory for matrix column 1 buffer",
        "WARNING: Model batch failed to allocate memory for matrix column 2 buffer",
        "WARNING: Model batch failed to allocate memory for matrix column 3 buffer",
    };
    const size_t count = m_InstancesPerCall;
    for (int column = 0; column < 3; ++column) {
        // Four floats an instance in each of three columns, zeroed: N = 50 gives 200 floats a
        // column, next to 50 alphas.
        m_Columns[column].reset(new (std::nothrow) float[count * 4]());
        if (!m_Columns[column]) {
            EchoDebugMessage("%s", COLUMN_FAILURES[column]);
        }
    }
    m_Alphas.reset(new (std::nothrow) float[count]());
    if (!m_Alphas) {
        EchoDebugMessage("WARNING: Model batch failed to allocate memory for alpha buffer");
    }
    // SetInstanceArrays clamps to this size, so a later change of m_InstancesPerCall cannot make
    // it read past the arrays.
    m_ArrayInstances = m_InstancesPerCall;
}

// Only requests the buffers, sized for N copies of each section; UpdateShaderBuffer writes their
// contents later. The lists are sized before the early return, so ordinal k finds a slot in them
// even when nothing was requested.
void CModelBatch::InitShaderModeVertexData()
{
    m_ReplicatedVertices.assign(m_SectionCount, SmartPtr<CVertexBufferWrapper>());
    m_ReplicatedIndices.assign(m_SectionCount, SmartPtr<CIndexBufferWrapper>());
    CResourceManagerRef resources;
    if (resources.Get() == nullptr || m_InstancesPerCall == 0) {
        return;
    }
    for (uint32_t k = 0; k < m_SectionCount; ++k) {
        IMeshSection& section = *m_Sections[k].section;
        const uint32_t stride = GetModelBatchInstancingStride(section.GetVertexType());
        // A zero stride means the vertex type has no instancing form. Both slots stay null, and
        // the section is skipped when filling and when drawing.
        if (stride == 0) {
            continue;
        }
        // Computed in 64 bits because the product can pass what a 32-bit size holds: 50 copies of
        // 2,000,000 vertices at 48 bytes are 4,800,000,000 bytes, which would wrap to 505,032,704.
        // A size that large is not requested, and the slot stays null.
        const uint64_t vertexBytes = uint64_t(m_InstancesPerCall) * stride * section.GetVertexCount();
        std::string vertexName = "ModelBatchGeometryVertBuffer" + m_HKBFileName;
        // Buffers are requested by name, so the suffix keeps two batches of the same model file,
        // whose N may differ, from asking for the same one.
        AppendUniqueSuffix(vertexName);
        if (vertexBytes <= UINT32_MAX) {
            m_ReplicatedVertices[k].Attach(resources.Get()->GetVertexBuffer(
                vertexName.c_str(), uint32_t(vertexBytes), GFXBUFFERACCESS_STATIC, 0, true, true));
        }
        if (!m_ReplicatedVertices[k]) {
            EchoDebugMessage("WARNING: CModelBatch::InitShaderModeVertexData failed to get vertex buffer of size: %ld",
                             long(vertexBytes));
        }
        // Copies of a 16-bit section whose raised indices pass 65,535 need
        // 32-bit indices: truncated, they would point into the first copies.
        const bool indices32 = section.GetIndexFormat() == MESH_INDEX_FORMAT_32 ||
                               ModelBatchCopiesNeed32BitIndices(section.GetVertexCount(), m_InstancesPerCall);
        // For example, 50 copies of 1,500 vertices reach index 74,999 and need 4 bytes an index;
        // with 3,000 indices a copy that comes to 600,000 bytes.
        const uint64_t indexBytes = uint64_t(m_InstancesPerCall) * section.GetIndexCount() * (indices32 ? 4 : 2);
        std::string indexName = "ModelBatchMeshIndexBuffer" + m_HKBFileName;
        AppendUniqueSuffix(indexName);
        if (indexBytes <= UINT32_MAX) {
            m_ReplicatedIndices[k].Attach(resources.Get()->GetIndexBuffer(
                indexName.c_str(), uint32_t(indexBytes), indices32, GFXBUFFERACCESS_STATIC, 0, true, true));
        }
        if (!m_ReplicatedIndices[k]) {
            EchoDebugMessage("WARNING: CModelBatch::InitShaderModeVertexData failed to get index buffer of size: %ld",
                             long(indexBytes));
        }
    }
}

// The flag is set before the task is handed over and makes a second call do nothing, so the copies
// are not queued twice.
void CModelBatch::QueueUpdateShaderBufferTask()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || m_ShaderBufferQueued) {
        return;
    }
    m_ShaderBufferQueued = true;
    SmartPtr<CModelBatchUpdateShaderBufferTask> task(new CModelBatchUpdateShaderBufferTask(this));
    drawManager->AddTask(task.Get());
}

// Fills the replicated buffers from the section's own. E_FAIL asks for another try. That try
// begins again at section 0, which does no harm, because each copy is written to a fixed offset
// and comes out the same.
HRESULT CModelBatch::UpdateShaderBuffer()
{
    if (!m_Model) {
        return E_FAIL;
    }
    const uint32_t copies = m_InstancesPerCall;
    for (uint32_t k = 0; k < m_SectionCount && k < m_ReplicatedVertices.size(); ++k) {
        CVertexBufferWrapper* vertices = m_ReplicatedVertices[k].Get();
        CIndexBufferWrapper* indices = m_ReplicatedIndices[k].Get();
        // A slot without buffers is passed over rather than failed: it will not fill by waiting,
        // and failing would bring the task back without end.
        if (vertices == nullptr || indices == nullptr) {
            continue;
        }
        IMeshSection& section = *m_Sections[k].section;
        SmartPtr<CVertexBufferWrapper> sourceVertices;
        sourceVertices.Attach(section.GetVertexBuffer());
        SmartPtr<CIndexBufferWrapper> sourceIndices;
        sourceIndices.Attach(section.GetIndexBuffer());
        // The section's own buffers are filled by tasks of their own: until
        // they have loaded there is nothing to copy, and the task comes back.
        if (!IsModelWrapperLoaded(vertices) || !IsModelWrapperLoaded(indices) ||
            !IsModelWrapperLoaded(sourceVertices.Get()) || !IsModelWrapperLoaded(sourceIndices.Get())) {
            return E_FAIL;
        }
        const int32_t format = section.GetVertexType();
        const uint32_t vertexCount = section.GetVertexCount();
        const uint32_t sourceStride = section.GetVertexSize();
        const uint32_t stride = GetModelBatchInstancingStride(format);
        {
            // The braces end the life of both mappings before the used count is set and before the
            // index buffers are mapped.
            CBatchMappedBuffer from(sourceVertices->GetBuffer(), GFXLOCK_READ);
            CBatchMappedBuffer to(vertices->GetBuffer(), GFXLOCK_WRITE);
            // Sizes are compared in 64 bits against what the loop below will read and write. A
            // short or failed mapping costs this section its copy and a message, and the other
            // sections go on.
            if (from.Data() == nullptr || to.Data() == nullptr ||
                from.Size() < uint64_t(vertexCount) * sourceStride ||
                to.Size() < uint64_t(copies) * vertexCount * stride) {
                EchoDebugMessage(
                    "ERROR: CModelBatch::UpdateShaderBuffer could not copy the vertices of section %ld: %s", long(k),
                    m_HKBFileName.c_str());
                continue;
            }
            for (uint32_t copy = 0; copy < copies; ++copy) {
                // The copy number is passed along with the vertices so that the writer can tell
                // the copies apart. Copies lie end to end: with 1,500 vertices of 48 bytes, copy 3
                // starts at byte 216,000.
                WriteModelBatchInstanceCopy(format, from.Data(), sourceStride, vertexCount, copy,
                                            to.Data() + size_t(copy) * vertexCount * stride);
            }
        }
        vertices->SetUsedCount(copies * vertexCount);
        const uint32_t indexCount = section.GetIndexCount();
        // The widths are read separately because a 16-bit source may feed a 32-bit buffer; the
        // size checks and offsets below depend on the right one.
        const bool source32 = sourceIndices->Is32Bit();
        const bool out32 = indices->Is32Bit();
        {
            CBatchMappedBuffer from(sourceIndices->GetBuffer(), GFXLOCK_READ);
            CBatchMappedBuffer to(indices->GetBuffer(), GFXLOCK_WRITE);
            if (from.Data() == nullptr || to.Data() == nullptr ||
                from.Size() < uint64_t(indexCount) * (source32 ? 4 : 2) ||
                to.Size() < uint64_t(copies) * indexCount * (out32 ? 4 : 2)) {
                EchoDebugMessage(
                    "ERROR: CModelBatch::UpdateShaderBuffer could not copy the indices of section %ld: %s", long(k),
                    m_HKBFileName.c_str());
                continue;
            }
            for (uint32_t copy = 0; copy < copies; ++copy) {
                // Indices are raised by the vertices that come before this copy: with 1,500
                // vertices, index 7 in copy 3 becomes 4,507. Copies are in order, so drawing fewer
                // instances needs just a shorter index range.
                WriteModelBatchRaisedIndices(from.Data(), source32, indexCount, copy * vertexCount,
                                             to.Data() + size_t(copy) * indexCount * (out32 ? 4 : 2), out32);
            }
        }
        indices->SetUsedCount(copies * indexCount);
    }
    return S_OK;
}

// A batch that is still loading, or has no instances, is not an error and returns S_OK, without
// going on to the overflow batch. The test for a zero m_InstancesPerCall also guards the loop in
// RenderShaderMode, which steps by that number.
HRESULT CModelBatch::Render(IScene* scene)
{
    if (!IsModelWrapperLoaded(m_EffectWrapper.Get()) || m_InstanceCount == 0 || m_InstancesPerCall == 0) {
        return S_OK;
    }
    if (scene == nullptr) {
        return E_INVALIDARG;
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states != nullptr) {
        // View, eye and light values are set before the technique begins, so they are in place
        // when the first pass starts.
        if (m_ViewProj) {
            m_ViewProj->SetMatrix(states->GetViewProjection());
        }
        if (m_ViewInv) {
            m_ViewInv->SetMatrix(states->GetViewInverse());
        }
    }
    ICamera* camera = scene->GetRenderCamera();
    if (camera != nullptr && m_EyePos) {
        GFXVector3 eye;
        camera->GetEye(&eye);
        // The position is widened to four floats with w = 1, the form of a point.
        const float eyePos[4] = {eye.x, eye.y, eye.z, 1.0f};
        m_EyePos->SetFloatArray(eyePos, 4);
    }
    ApplyLighting(scene);
    HRESULT result = S_OK;
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
        result = RenderHardwareMode(scene);
    } else if (GetRenderMethod() == METHOD_SHADER_INSTANCING) {
        result = RenderShaderMode(scene);
    }
    // The overflow batch holds instances beyond this one's capacity and draws itself in the same
    // way, with its own buffers. When there is one, its result is what the caller gets.
    if (GetOverflow() != nullptr) {
        result = GetOverflow()->Render(scene);
    }
    return result;
}

// True means the section is to be skipped. A filter of -1 lets everything through; with another
// value, a section without a material is skipped as well, as it has no id to match.
bool CModelBatch::IsFiltered(const IMeshSection& section) const
{
    if (m_MaterialFilter == -1) {
        return false;
    }
    const CMeshMaterial* material = section.GetMaterial();
    return material == nullptr || material->GetMaterialID() != m_MaterialFilter;
}

// Draws each section once for all instances. The instance stream and frequencies are bound one
// time for the batch, and the loop swaps just stream 0, indices, layout and textures. Stream
// frequencies outlive the draw, so they are saved first and put back on the way out.
HRESULT CModelBatch::RenderHardwareMode(IScene* scene)
{
    CDrawManager* drawManager = GetDrawManager();
    if (!m_Model || drawManager == nullptr) {
        EchoDebugMessage("CModelBatch::RenderHardwareMode FAILED - no HKB or draw manager  File='%s'",
                         m_HKBFileName.c_str());
        return E_FAIL;
    }
    // A buffer that has not loaded yet is a matter of waiting, so the frame is skipped without an
    // error.
    if (!IsModelWrapperLoaded(m_InstanceBuffer.Get())) {
        return S_OK;
    }
    // Must come before the draws, which read this frame's records from stream 1.
    UpdateInstanceBuffer();
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    drawManager->SetVertexBuffer(1, m_InstanceBuffer.Get(), 0, GetInstanceStride());
    // One is the frequency of ordinary, non-instanced drawing and serves as the value to restore
    // if the query does not fill it in.
    uint32_t frequency0 = 1;
    uint32_t frequency1 = 1;
    drawManager->GetStreamSourceFrequency(0, &frequency0);
    drawManager->GetStreamSourceFrequency(1, &frequency1);
    // The count shares the word with the flag and so must stay below the flag bits: 12 instances
    // give 0x4000000C.
    drawManager->SetStreamSourceFrequency(0, m_InstanceCount | MODEL_STREAM_INDEXED_DATA);
    drawManager->SetStreamSourceFrequency(1, MODEL_STREAM_INSTANCE_DATA_ONE);
    // A technique that is missing or will not begin skips the loop but not the restoring of
    // frequencies below; returning here would leave later draws instanced.
    if (m_Technique && !m_InputLayouts.empty() && SUCCEEDED(BeginTechnique(scene, m_Technique.Get()))) {
        for (uint32_t k = 0; k < m_SectionCount && k < m_InputLayouts.size(); ++k) {
            IMeshSection& section = *m_Sections[k].section;
            // Skipped sections keep their ordinals: layout k is section k's.
            if (!IsModelWrapperLoaded(m_InputLayouts[k].Get()) || IsFiltered(section)) {
                continue;
            }
            if (FAILED(BeginSection(scene, m_Technique.Get(), section.GetMaterial()))) {
                continue;
            }
            // Sections can differ in bones per vertex, so the value is set anew for each one,
            // after the pass has begun; CommitChanges below is what makes it count.
            if (m_BonesPerVertex) {
                m_BonesPerVertex->SetInt(int32_t(section.GetBonesPerVertex()));
            }
            SmartPtr<CVertexBufferWrapper> vertices;
            vertices.Attach(section.GetVertexBuffer());
            SmartPtr<CIndexBufferWrapper> indices;
            indices.Attach(section.GetIndexBuffer());
            // The pass is already open at this point, so buffers that are not loaded skip the draw
            // alone. A continue here would miss EndSection and leave the pass open.
            if (IsModelWrapperLoaded(vertices.Get()) && IsModelWrapperLoaded(indices.Get())) {
                drawManager->SetIndexBuffer(indices.Get());
                drawManager->SetVertexBuffer(0, vertices.Get(), 0, section.GetVertexSize());
                drawManager->SetInputLayout(m_InputLayouts[k].Get());
                // Parameters changed inside an open pass reach the device only when they are
                // committed, so this has to stand between SetInt and the draw.
                m_Technique->CommitChanges();
                drawManager->DrawIndexed(0, 0, section.GetVertexCount(), section.GetTriangleCount());
            }
            EndSection(scene, m_Technique.Get(), section.GetMaterial());
        }
        EndTechnique(scene, m_Technique.Get());
    }
    drawManager->SetStreamSourceFrequency(0, frequency0);
    drawManager->SetStreamSourceFrequency(1, frequency1);
    return S_OK;
}

// Draws each section from its replicated buffers, in as many calls as the instances need. Between
// calls only the instance arrays change, so buffers, layout and textures are bound once a section.
HRESULT CModelBatch::RenderShaderMode(IScene* scene)
{
    CDrawManager* drawManager = GetDrawManager();
    if (!m_Model || drawManager == nullptr) {
        EchoDebugMessage("CModelBatch::RenderShaderMode FAILED - no HKB or draw manager  File='%s'",
                         m_HKBFileName.c_str());
        return E_FAIL;
    }
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    if (!m_Technique || m_InputLayouts.empty() || FAILED(BeginTechnique(scene, m_Technique.Get()))) {
        return S_OK;
    }
    const uint32_t perCall = m_InstancesPerCall;
    for (uint32_t k = 0; k < m_SectionCount && k < m_InputLayouts.size() && k < m_ReplicatedVertices.size(); ++k) {
        IMeshSection& section = *m_Sections[k].section;
        CInputLayoutWrapper* layout = m_InputLayouts[k].Get();
        CVertexBufferWrapper* vertices = m_ReplicatedVertices[k].Get();
        CIndexBufferWrapper* indices = m_ReplicatedIndices[k].Get();
        // Checked before BeginSection, so skipping needs no matching EndSection.
        if (!IsModelWrapperLoaded(layout) || !IsModelWrapperLoaded(vertices) || !IsModelWrapperLoaded(indices) ||
            IsFiltered(section)) {
            continue;
        }
        drawManager->SetVertexBuffer(0, vertices, 0, GetModelBatchInstancingStride(section.GetVertexType()));
        drawManager->SetIndexBuffer(indices);
        drawManager->SetInputLayout(layout);
        if (FAILED(BeginSection(scene, m_Technique.Get(), section.GetMaterial()))) {
            continue;
        }
        if (m_BonesPerVertex) {
            m_BonesPerVertex->SetInt(int32_t(section.GetBonesPerVertex()));
        }
        // With 120 instances and 50 a call, the rounds hold 50, 50 and 20. The step must not be
        // zero or the loop would not end; Render sees to that.
        for (uint32_t first = 0; first < m_InstanceCount; first += perCall) {
            const uint32_t count = std::min(m_InstanceCount - first, perCall);
            // The arrays are reused for each round, so filling, sending, committing and drawing
            // have to stay in this order.
            FillInstanceArrays(first);
            SetInstanceArrays(count);
            m_Technique->CommitChanges();
            // The vertex range covers the N copies, while the triangle count stops after those in
            // use: 20 instances of 3,000 indices draw 20,000 triangles, the first 20 copies in the
            // index buffer.
            drawManager->DrawIndexed(0, 0, perCall * section.GetVertexCount(), count * section.GetIndexCount() / 3);
        }
        EndSection(scene, m_Technique.Get(), section.GetMaterial());
    }
    EndTechnique(scene, m_Technique.Get());
    return S_OK;
}

// Sends just the part in use: 20 instances mean 80 floats a column and 20 alphas. The count is
// clamped to the allocated size, and an array or parameter that is missing is skipped.
void CModelBatch::SetInstanceArrays(uint32_t count)
{
    const uint32_t n = std::min(count, m_ArrayInstances);
    for (int column = 0; column < 3; ++column) {
        if (m_InstanceMatrixCol[column] && m_Columns[column]) {
            m_InstanceMatrixCol[column]->SetFloatArray(m_Columns[column].get(), 4 * n);
        }
    }
    if (m_InstanceAlpha && m_Alphas) {
        m_InstanceAlpha->SetFloatArray(m_Alphas.get(), n);
    }
}

// Textures go in before the pass begins, so BeginPass picks them up; parameters set afterwards
// need CommitChanges. Just pass 0 is used. After success the caller owes an EndSection.
HRESULT CModelBatch::BeginSection(IScene* /*scene*/, IGFXEffectTechnique* technique, const CMeshMaterial* material)
{
    BindSectionTextures(material);
    IGFXEffectPass* pass = technique != nullptr ? technique->GetPass(0, false) : nullptr;
    if (pass != nullptr) {
        pass->BeginPass();
    }
    return S_OK;
}

// The batch flags spare a walk over the stages for kinds that no section has. A section without a
// texture of some kind does not clear the parameter.
void CModelBatch::BindSectionTextures(const CMeshMaterial* material)
{
    if (material != nullptr) {
        if (m_HasDiffuse != 0) {
            SetModelTextureParameter(m_TexDiffuse.Get(),
                                     FirstModelTexture(*material, &CMeshMaterial::GetDiffuseTexture));
        }
        if (m_HasSpecular != 0) {
            SetModelTextureParameter(m_TexSpecular.Get(),
                                     FirstModelTexture(*material, &CMeshMaterial::GetSpecularTexture));
        }
        if (m_HasNormal != 0) {
            SetModelTextureParameter(m_TexNormal.Get(),
                                     FirstModelTexture(*material, &CMeshMaterial::GetNormalTexture));
        }
    }
}

// Closes the pass that BeginSection opened, found again by the same index, so both have to name
// the same pass and technique.
HRESULT CModelBatch::EndSection(IScene* /*scene*/, IGFXEffectTechnique* technique, const CMeshMaterial* /*material*/)
{
    IGFXEffectPass* pass = technique != nullptr ? technique->GetPass(0, false) : nullptr;
    if (pass != nullptr) {
        pass->EndPass();
    }
    return S_OK;
}

// A null technique or a failed Begin comes back as a failure, on which the render methods skip
// their section loop and do not call EndTechnique.
HRESULT CModelBatch::BeginTechnique(IScene* /*scene*/, IGFXEffectTechnique* technique)
{
    if (technique == nullptr) {
        return E_INVALIDARG;
    }
    return technique->Begin(0);
}

HRESULT CModelBatch::EndTechnique(IScene* /*scene*/, IGFXEffectTechnique* technique)
{
    if (technique == nullptr) {
        return E_INVALIDARG;
    }
    return technique->End();
}

// Just the count goes back to zero; buffers and arrays stay for the next fill. Each batch passes
// the call to its overflow, so it runs down the chain.
void CModelBatch::ClearInstances()
{
    m_InstanceCount = 0;
    if (GetOverflow() != nullptr) {
        GetOverflow()->ClearInstances();
    }
}

// Sets a flag and moves no data: the instance values are written while drawing, by
// UpdateInstanceBuffer or FillInstanceArrays. EndFrame clears the flag again.
void CModelBatch::UpdateBuffers()
{
    SetUpdated(1);
    if (GetOverflow() != nullptr) {
        GetOverflow()->UpdateBuffers();
    }
}

void CModelBatch::EndFrame()
{
    SetUpdated(0);
    if (GetOverflow() != nullptr) {
        GetOverflow()->EndFrame();
    }
}

// Setting the same model again keeps the sections already gathered. A different one, or null,
// empties the list at once so that no section of the old model is drawn, and CollectSections fills
// it when next called.
void CModelBatch::SetModel(CAnimationHKBFileData* model)
{
    if (model == m_Model.Get()) {
        return;
    }
    // Goes through the constructor and not Attach, because the caller keeps its own reference;
    // CopySettingsTo shares one model between batches in this way.
    m_Model = SmartPtr<CAnimationHKBFileData>(model);
    m_SectionsCollected = false;
    m_Sections.clear();
    m_SectionCount = 0;
}

// Stores the name and loads nothing; Initialize reads it later. Null is kept as an empty string,
// as std::string cannot be assigned a null pointer.
void CModelBatch::SetHKBFileName(const char* name)
{
    m_HKBFileName = name != nullptr ? name : "";
}

void CModelBatch::SetEffectFileName(const char* name)
{
    m_EffectFileName = name != nullptr ? name : "";
}

void CModelBatch::SetLightDir(const float direction[3])
{
    if (direction != nullptr) {
        SetLightDir(direction[0], direction[1], direction[2]);
    }
}

// The fourth value is fixed at 1 and stays in the member; ApplyLighting sends the first three. The
// direction is stored as given, without normalizing.
void CModelBatch::SetLightDir(float x, float y, float z)
{
    m_LightDir[0] = x;
    m_LightDir[1] = y;
    m_LightDir[2] = z;
    m_LightDir[3] = 1.0f;
}

void CModelBatch::SetLightAmbient(const float colour[4])
{
    CopyModelFloats(m_LightAmbient, colour, 4);
}

// The colour overloads pass from struct to four floats to array, so the array version is the one
// place that writes the member. The diffuse and rim colours follow the same pattern.
void CModelBatch::SetLightAmbient(const GFXColorValue& colour)
{
    SetLightAmbient(colour.r, colour.g, colour.b, colour.a);
}

void CModelBatch::SetLightAmbient(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    SetLightAmbient(colour);
}

void CModelBatch::SetLightDiffuse(const float colour[4])
{
    CopyModelFloats(m_LightDiffuse, colour, 4);
}

void CModelBatch::SetLightDiffuse(const GFXColorValue& colour)
{
    SetLightDiffuse(colour.r, colour.g, colour.b, colour.a);
}

void CModelBatch::SetLightDiffuse(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    SetLightDiffuse(colour);
}

// Rim directions are three floats with no fourth value, unlike m_LightDir, so the count here has
// to stay 3.
void CModelBatch::SetRimLightDir0(const float direction[3])
{
    CopyModelFloats(m_RimLightDir0, direction, 3);
}

void CModelBatch::SetRimLightDir1(const float direction[3])
{
    CopyModelFloats(m_RimLightDir1, direction, 3);
}

void CModelBatch::SetRimLightDiffuse0(const float colour[4])
{
    CopyModelFloats(m_RimLightDiffuse0, colour, 4);
}

void CModelBatch::SetRimLightDiffuse0(const GFXColorValue& colour)
{
    SetRimLightDiffuse0(colour.r, colour.g, colour.b, colour.a);
}

void CModelBatch::SetRimLightDiffuse0(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    SetRimLightDiffuse0(colour);
}

void CModelBatch::SetRimLightDiffuse1(const float colour[4])
{
    CopyModelFloats(m_RimLightDiffuse1, colour, 4);
}

void CModelBatch::SetRimLightDiffuse1(const GFXColorValue& colour)
{
    SetRimLightDiffuse1(colour.r, colour.g, colour.b, colour.a);
}

void CModelBatch::SetRimLightDiffuse1(float r, float g, float b, float a)
{
    const float colour[4] = {r, g, b, a};
    SetRimLightDiffuse1(colour);
}

// Meant for polling: it starts nothing and answers 0 until the effect, the layouts and the buffers
// of the current method are loaded.
int32_t CModelBatch::IsReady() const
{
    if (!IsModelWrapperLoaded(m_EffectWrapper.Get()) || !m_LayoutsMade) {
        return 0;
    }
    for (const SmartPtr<CInputLayoutWrapper>& layout : m_InputLayouts) {
        // A null layout counts as not ready, so a section whose layout request failed keeps the
        // batch at 0.
        if (!IsModelWrapperLoaded(layout.Get())) {
            return 0;
        }
    }
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
        return IsModelWrapperLoaded(m_InstanceBuffer.Get()) ? 1 : 0;
    }
    for (const SmartPtr<CVertexBufferWrapper>& buffer : m_ReplicatedVertices) {
        // Null buffers are let through here, unlike null layouts: a section without replicated
        // buffers is skipped in drawing and must not hold back the rest.
        if (buffer && !buffer->IsLoaded()) {
            return 0;
        }
    }
    for (const SmartPtr<CIndexBufferWrapper>& buffer : m_ReplicatedIndices) {
        if (buffer && !buffer->IsLoaded()) {
            return 0;
        }
    }
    return 1;
}

// Walks the model itself and not m_Sections, so it can answer before the sections have been
// gathered. The material filter has no effect on the answer.
int32_t CModelBatch::HasMaterialId(int32_t materialId) const
{
    if (!m_Model) {
        return 0;
    }
    for (uint32_t mesh = 0; mesh < m_Model->GetMeshCount(); ++mesh) {
        SmartPtr<IMesh> held;
        held.Attach(m_Model->GetMesh(mesh));
        for (uint32_t index = 0; held && index < held->GetSectionCount(); ++index) {
            SmartPtr<IMeshSection> section;
            section.Attach(held->GetSection(index));
            const CMeshMaterial* material = section ? section->GetMaterial() : nullptr;
            if (material != nullptr && material->GetMaterialID() == materialId) {
                return 1;
            }
        }
    }
    return 0;
}

uint32_t CModelBatch::GetMeshCount() const
{
    return m_Model ? m_Model->GetMeshCount() : 0;
}

// The mesh comes with a reference, as the loops in this class show by attaching it; the caller has
// to release it.
IMesh* CModelBatch::GetMesh(uint32_t index) const
{
    return m_Model ? m_Model->GetMesh(index) : nullptr;
}

uint32_t CModelBatch::GetSkeletonCount() const
{
    return m_Model ? m_Model->GetSkeletonCount() : 0;
}

ISkeleton* CModelBatch::GetSkeleton(uint32_t index) const
{
    return m_Model ? m_Model->GetSkeleton(index) : nullptr;
}

CAnimationLocator* CModelBatch::FindLocatorByName(const char* name) const
{
    return m_Model && name != nullptr ? m_Model->FindLocatorByName(name) : nullptr;
}

// Takes the union of the section boxes, starting from an inverted box so that the first section
// replaces it. Sections spanning -2 to 3 and 1 to 7 in x give -2 to 7. This holds for coordinates
// within 99,999 of the origin; with no sections the box stays inverted.
void CModelBatch::CalculateBoundingBox()
{
    GFXVector3 low{99999.0f, 99999.0f, 99999.0f};
    GFXVector3 high{-99999.0f, -99999.0f, -99999.0f};
    for (uint32_t mesh = 0; m_Model && mesh < m_Model->GetMeshCount(); ++mesh) {
        SmartPtr<IMesh> held;
        held.Attach(m_Model->GetMesh(mesh));
        for (uint32_t index = 0; held && index < held->GetSectionCount(); ++index) {
            SmartPtr<IMeshSection> section;
            section.Attach(held->GetSection(index));
            if (!section) {
                continue;
            }
            // Four floats make room for the getters to write a padded vector; the fourth is not
            // used.
            float sectionMin[4];
            float sectionMax[4];
            section->GetBoundingBoxMin(sectionMin);
            section->GetBoundingBoxMax(sectionMax);
            low = GFXVector3{std::min(low.x, sectionMin[0]), std::min(low.y, sectionMin[1]),
                             std::min(low.z, sectionMin[2])};
            high = GFXVector3{std::max(high.x, sectionMax[0]), std::max(high.y, sectionMax[1]),
                              std::max(high.z, sectionMax[2])};
        }
    }
    m_BoundingBox->InitFromMinMax(low, high);
}

void CModelBatch::ApplyLighting(IScene* /*scene*/)
{
    // The pairs are built on each call because InitEffect can replace the parameters; pointers
    // kept from an earlier call could be stale.
    const struct
    {
        IGFXEffectParameter* parameter;
        const float* values;
    } lights[] = {
        {m_LightDirParameter.Get(), m_LightDir},
        {m_LightDiffuseParameter.Get(), m_LightDiffuse},
        {m_LightAmbientParameter.Get(), m_LightAmbient},
        {m_RimLightDir0Parameter.Get(), m_RimLightDir0},
        {m_RimLightDir1Parameter.Get(), m_RimLightDir1},
        {m_RimLightDiffuse0Parameter.Get(), m_RimLightDiffuse0},
        {m_RimLightDiffuse1Parameter.Get(), m_RimLightDiffuse1},
    };
    for (const auto& light : lights) {
        if (light.parameter != nullptr) {
            // Three floats go out for directions and colours alike, so the fourth component of the
            // four-float members does not reach the effect here.
            light.parameter->SetFloatArray(light.values, 3);
        }
    }
}

// Takes the flat ordinal k, not a mesh and section number. The pointer is borrowed: no reference
// is added, so the caller must not release it.
CInputLayoutWrapper* CModelBatch::GetSectionInputLayout(uint32_t section) const
{
    return section < m_InputLayouts.size() ? m_InputLayouts[section].Get() : nullptr;
}

// Also null under hardware instancing, where the list of replicated buffers is not filled.
CVertexBufferWrapper* CModelBatch::GetReplicatedVertexBuffer(uint32_t section) const
{
    return section < m_ReplicatedVertices.size() ? m_ReplicatedVertices[section].Get() : nullptr;
}

CIndexBufferWrapper* CModelBatch::GetReplicatedIndexBuffer(uint32_t section) const
{
    return section < m_ReplicatedIndices.size() ? m_ReplicatedIndices[section].Get() : nullptr;
}

// Copies what describes the look of the batch and shares the model. Instances, effect parameters
// and buffers stay behind; the other batch has to create its own.
void CModelBatch::CopySettingsTo(CModelBatch& other) const
{
    other.SetEffectFileName(m_EffectFileName.c_str());
    other.SetHKBFileName(m_HKBFileName.c_str());
    other.SetModel(m_Model.Get());
    CopyModelFloats(other.m_LightAmbient, m_LightAmbient, 4);
    CopyModelFloats(other.m_LightDiffuse, m_LightDiffuse, 4);
    CopyModelFloats(other.m_LightDir, m_LightDir, 4);
    CopyModelFloats(other.m_RimLightDir0, m_RimLightDir0, 3);
    CopyModelFloats(other.m_RimLightDir1, m_RimLightDir1, 3);
    CopyModelFloats(other.m_RimLightDiffuse0, m_RimLightDiffuse0, 4);
    CopyModelFloats(other.m_RimLightDiffuse1, m_RimLightDiffuse1, 4);
    other.m_MaterialFilter = m_MaterialFilter;
}

// The new batch has its settings but is not initialized, so it has no effect or buffers yet. Null
// is returned if memory runs out.
CSceneNodeBatch* CModelBatch::CreateOverflowBatch()
{
    // At count 0: the chain takes the reference.
    auto* made = new (std::nothrow) CModelBatch();
    if (made != nullptr) {
        CopySettingsTo(*made);
    }
    return made;
}

// The caller owns the single reference, unlike with CreateOverflowBatch, and gets null if memory
// runs out. A model or model file name still has to be set before Initialize, or the batch will
// have nothing to draw.
CModelBatch* CreateModelBatch(const char* effectFileName)
{
    auto* batch = new (std::nothrow) CModelBatch();
    if (batch == nullptr) {
        return nullptr;
    }
    batch->AddRef();
    batch->SetEffectFileName(effectFileName);
    return batch;
}
