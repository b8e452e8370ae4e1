#pragma once

#include "engine/Batching/IModelBatch.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CVertexBufferWrapper;
class IGFXEffect;
class IGFXEffectParameter;
class IMeshSection;
struct GFXInputElement;

// Many copies of one static model (trees, props, repeated buildings) drawn
// with one effect: every section of every mesh of the model once a call for
// many instances.
//
// Hardware instancing (method 1): the section's own buffers in stream 0 and
// one record an instance in stream 1 (the subclass's instance elements),
// one indexed draw a section for the whole batch. Shader instancing (method
// 2): the section's geometry copied N times into buffers of the batch's own,
// each vertex carrying its copy's number (TEXCOORD1), the instance values in
// the effect's constant arrays; one draw a section for every N instances.
// The technique follows the texture kinds of the model's materials:
// "HWBatching_<set>20" / "SHBatching_<set>20", or "HWBatching20" /
// "SHBatching20" without textures.
//
// The base keeps the instances' count, never their values: a subclass
// stores them, raises the count (at most the capacity, 32) and fills the
// instance buffer or the constant arrays through the hooks below; a full
// batch chains an overflow batch made by CreateOverflowBatch.
//
// Made by CreateModelBatch with one reference for the creator; the model,
// the effect and every device object are held with one reference each, the
// scene borrowed.
//
// Threads: Initialize and the subclass's adds on the thread that draws the
// scene's nodes; InitEffect and UpdateShaderBuffer (from the batch's tasks)
// and Render on the graphics thread. No lock: see ISceneNodeBatch.
class CModelBatch : public CSceneNodeBatch, public IModelBatch
{
public:
    // The instances one batch draws before its chain does.
    static constexpr uint32_t BATCH_CAPACITY = 32;

    CModelBatch();
    ~CModelBatch() override;

    // 'c' gives IModelBatch, the rest as the batch; with a reference.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNodeBatch::AddRef(); }
    int32_t Release() override { return CSceneNodeBatch::Release(); }
    int32_t GetRefCount() const override { return CSceneNodeBatch::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNodeBatch::SetKeepAlive(keepAlive); }

    // Nothing for a null scene. Otherwise joins the scene's batch list,
    // chooses the method, loads the model when only its file name was given
    // (through the draw manager's animation core), asks for the effect
    // (deferred) and queues the task that finishes the set-up on the
    // graphics thread, and works out the bounds.
    void Initialize(IScene* scene) override;
    // S_OK without drawing while the effect has not loaded, without
    // instances or with N 0; E_INVALIDARG without a scene. Otherwise the
    // draws, then the chain, whose result is the result.
    HRESULT Render(IScene* scene) override;
    // The count to 0, then the chain.
    void ClearInstances() override;
    // Sets the updated flag, then the chain.
    void UpdateBuffers() override;
    // Clears it, then the chain.
    void EndFrame() override;
    int32_t IsEmpty() const override { return m_InstanceCount == 0 ? 1 : 0; }

    void SetModel(CAnimationHKBFileData* model) override;
    void SetHKBFileName(const char* name) override;
    void SetEffectFileName(const char* name) override;
    HRESULT BeginTechnique(IScene* scene, IGFXEffectTechnique* technique) override;
    HRESULT EndTechnique(IScene* scene, IGFXEffectTechnique* technique) override;
    void SetLightDir(const float direction[3]) override;
    void SetLightDir(float x, float y, float z) override;
    void SetLightAmbient(const float colour[4]) override;
    void SetLightAmbient(const GFXColorValue& colour) override;
    void SetLightAmbient(float r, float g, float b, float a) override;
    void SetLightDiffuse(const float colour[4]) override;
    void SetLightDiffuse(const GFXColorValue& colour) override;
    void SetLightDiffuse(float r, float g, float b, float a) override;
    void SetRimLightDir0(const float direction[3]) override;
    void SetRimLightDir1(const float direction[3]) override;
    void SetRimLightDiffuse0(const float colour[4]) override;
    void SetRimLightDiffuse0(const GFXColorValue& colour) override;
    void SetRimLightDiffuse0(float r, float g, float b, float a) override;
    void SetRimLightDiffuse1(const float colour[4]) override;
    void SetRimLightDiffuse1(const GFXColorValue& colour) override;
    void SetRimLightDiffuse1(float r, float g, float b, float a) override;
    int32_t IsReady() const override;
    void SetMaterialFilter(int32_t materialId) override { m_MaterialFilter = materialId; }
    int32_t HasMaterialId(int32_t materialId) const override;
    uint32_t GetMeshCount() const override;
    IMesh* GetMesh(uint32_t index) const override;
    uint32_t GetSkeletonCount() const override;
    ISkeleton* GetSkeleton(uint32_t index) const override;
    CAnimationLocator* FindLocatorByName(const char* name) const override;
    void CalculateBoundingBox() override;
    CBoundingBox* GetBoundingBox() override { return m_BoundingBox.get(); }
    void ApplyLighting(IScene* scene) override;

    // Graphics thread, from the init task until it does not fail: E_FAIL
    // while the effect has not loaded. Picks the technique by the texture
    // set and the method (a hardware technique that does not validate
    // moves the batch to shader instancing), takes the parameters and N,
    // and makes the method's resources, each once: a later call keeps what
    // an earlier one made.
    virtual HRESULT InitEffect();
    // Graphics thread, from its task once the method-2 buffers exist: the
    // N copies of every section's vertices and indices. E_FAIL without a
    // model or while a section's buffers have not loaded (the task tries
    // again).
    HRESULT UpdateShaderBuffer();
    // "HWBatching%s%s20" / "SHBatching%s%s20" with "_" and the suffix of the
    // texture set, or two empty strings without textures.
    static std::string MakeTechniqueName(bool shaderInstancing, bool diffuse, bool specular, bool normal);

    const std::string& GetHKBFileName() const { return m_HKBFileName; }
    const std::string& GetEffectFileName() const { return m_EffectFileName; }
    // Borrowed; null without one.
    CAnimationHKBFileData* GetModel() const { return m_Model.Get(); }
    uint32_t GetInstanceCount() const { return m_InstanceCount; }
    uint32_t GetCapacity() const { return m_Capacity; }
    // 32 for method 1; the effect's "fNumInstancesPerCall" for method 2.
    uint32_t GetInstancesPerCall() const { return m_InstancesPerCall; }
    uint32_t GetSectionCount() const { return m_SectionCount; }
    int32_t IsEffectInitialized() const { return m_EffectInitialized; }
    bool HasDiffuse() const { return m_HasDiffuse != 0; }
    bool HasSpecular() const { return m_HasSpecular != 0; }
    bool HasNormal() const { return m_HasNormal != 0; }
    // Borrowed, null where missing: what the tools and tests look at.
    IGFXEffectTechnique* GetTechnique() const { return m_Technique.Get(); }
    CVertexBufferWrapper* GetInstanceBuffer() const { return m_InstanceBuffer.Get(); }
    CInputLayoutWrapper* GetSectionInputLayout(uint32_t section) const;
    CVertexBufferWrapper* GetReplicatedVertexBuffer(uint32_t section) const;
    CIndexBufferWrapper* GetReplicatedIndexBuffer(uint32_t section) const;
    // Borrowed; null without one.
    CModelBatch* GetOverflowBatch() const { return static_cast<CModelBatch*>(GetOverflow()); }
    // The stored lights, four floats each (the direction with w = 1).
    const float* GetLightAmbientValues() const { return m_LightAmbient; }
    const float* GetLightDiffuseValues() const { return m_LightDiffuse; }
    const float* GetLightDirValues() const { return m_LightDir; }
    const float* GetRimLightDiffuse0Values() const { return m_RimLightDiffuse0; }
    const float* GetRimLightDiffuse1Values() const { return m_RimLightDiffuse1; }

protected:
    // The subclass's hooks.
    //
    // The entries of the instance element list including its end element
    // (8 in the base: TEXCOORD1 to TEXCOORD6 four floats each, TEXCOORD7 one
    // float, stream 1: a 100-byte instance).
    virtual uint32_t GetInstanceElementCount() const;
    virtual const GFXInputElement* GetInstanceElements() const;
    // Method 1, at the start of every hardware draw: every instance into
    // the instance buffer (GetInstanceBuffer). 0; nothing in the base.
    virtual int32_t UpdateInstanceBuffer() { return 0; }
    // Method 2, before every draw call: instances first .. first + n - 1
    // into the constant arrays (GetMatrixColumns, GetAlphas); nothing in
    // the base.
    virtual void FillInstanceArrays(uint32_t /*first*/) {}
    // Method 2: the arrays into the effect for a window of n instances.
    virtual void SetInstanceArrays(uint32_t count);
    // When the method's resources are made; nothing in the base.
    virtual void ResetInstanceData() {}
    // The constant arrays of N instances, zeroed; once.
    virtual void AllocateShaderArrays();
    // A batch of the same class with the same model, files and lights, not
    // initialised (count 0); null when out of memory.
    CSceneNodeBatch* CreateOverflowBatch() override;

    // For the subclass: the count it has stored (at most the capacity).
    void SetInstanceCount(uint32_t count) { m_InstanceCount = count < m_Capacity ? count : m_Capacity; }
    // Matrix column 0, 1 or 2 of N × 4 floats, the alphas of N floats;
    // null before AllocateShaderArrays.
    float* GetMatrixColumn(uint32_t column) const { return column < 3 ? m_Columns[column].get() : nullptr; }
    float* GetAlphas() const { return m_Alphas.get(); }
    // Bytes of one record of the instance stream.
    uint32_t GetInstanceStride() const;
    // Copies the model, file names, lights and filter onto a new batch.
    void CopySettingsTo(CModelBatch& other) const;
    // Around each section's draw, once its filter has passed: the base sets
    // the material's textures and begins (ends) pass 0. A failed begin skips
    // the section without its end.
    virtual HRESULT BeginSection(IScene* scene, IGFXEffectTechnique* technique, const CMeshMaterial* material);
    virtual HRESULT EndSection(IScene* scene, IGFXEffectTechnique* technique, const CMeshMaterial* material);
    // The material's first diffuse, specular and normal textures into the
    // effect, each where the model has that kind; nothing for null.
    void BindSectionTextures(const CMeshMaterial* material);
    // Borrowed; null before Initialize has asked for the effect.
    CEffectWrapper* GetEffectWrapper() const { return m_EffectWrapper.Get(); }

private:
    // Every section of every mesh, in draw order, with its mesh and its
    // ordinal there; the model's, taken once.
    struct SSectionRef
    {
        SmartPtr<IMeshSection> section;
        uint32_t mesh = 0;
        uint32_t index = 0;
    };

    void InitEffectWrapper();
    void LookUpParameters(IGFXEffect& effect);
    void ChooseTechnique(IGFXEffect& effect, const std::string& hardwareName, const std::string& shaderName);
    void ReadInstancesPerCall(IGFXEffect& effect);
    HRESULT CreateMethodResources();
    void CollectSections();
    bool CreateLayoutArrays();
    void TakeTextureFlags(const IMeshSection& section);
    void CreateInstanceBuffer();
    void InitHardwareModeInputLayouts();
    void InitShaderModeInputLayouts();
    void InitShaderModeVertexData();
    void QueueUpdateShaderBufferTask();
    HRESULT RenderHardwareMode(IScene* scene);
    HRESULT RenderShaderMode(IScene* scene);
    bool IsFiltered(const IMeshSection& section) const;
    void ReleaseEffectObjects();

    std::string m_HKBFileName;
    std::string m_EffectFileName;
    SmartPtr<CAnimationHKBFileData> m_Model;
    uint32_t m_InstanceCount = 0;
    SmartPtr<CEffectWrapper> m_EffectWrapper;
    SmartPtr<IGFXEffectTechnique> m_Technique;
    // The effect's parameters, null where it has none.
    SmartPtr<IGFXEffectParameter> m_InstanceMatrixCol[3];
    SmartPtr<IGFXEffectParameter> m_InstanceAlpha;
    SmartPtr<IGFXEffectParameter> m_TexDiffuse;
    SmartPtr<IGFXEffectParameter> m_TexSpecular;
    SmartPtr<IGFXEffectParameter> m_TexNormal;
    SmartPtr<IGFXEffectParameter> m_BonesPerVertex;
    SmartPtr<IGFXEffectParameter> m_ViewProj;
    SmartPtr<IGFXEffectParameter> m_ViewInv;
    SmartPtr<IGFXEffectParameter> m_EyePos;
    SmartPtr<IGFXEffectParameter> m_LightDirParameter;
    SmartPtr<IGFXEffectParameter> m_LightDiffuseParameter;
    SmartPtr<IGFXEffectParameter> m_LightAmbientParameter;
    SmartPtr<IGFXEffectParameter> m_RimLightDir0Parameter;
    SmartPtr<IGFXEffectParameter> m_RimLightDir1Parameter;
    SmartPtr<IGFXEffectParameter> m_RimLightDiffuse0Parameter;
    SmartPtr<IGFXEffectParameter> m_RimLightDiffuse1Parameter;
    // Method 1: this batch's own instance stream.
    SmartPtr<CVertexBufferWrapper> m_InstanceBuffer;
    // Method 2: one copy set a section.
    std::vector<SmartPtr<CVertexBufferWrapper>> m_ReplicatedVertices;
    std::vector<SmartPtr<CIndexBufferWrapper>> m_ReplicatedIndices;
    uint32_t m_Capacity = BATCH_CAPACITY;
    uint32_t m_InstancesPerCall = 0;
    uint32_t m_SectionCount = 0;
    std::vector<SSectionRef> m_Sections;
    bool m_SectionsCollected = false;
    std::vector<SmartPtr<CInputLayoutWrapper>> m_InputLayouts;
    bool m_LayoutsMade = false;
    // Method 1: a section's elements, then the instance elements; the
    // layouts keep copies of their own.
    std::vector<std::vector<GFXInputElement>> m_CombinedElements;
    std::unique_ptr<float[]> m_Columns[3];
    std::unique_ptr<float[]> m_Alphas;
    uint32_t m_ArrayInstances = 0;   // the N the arrays were made for
    bool m_ShaderBufferQueued = false;
    int32_t m_HasDiffuse = 0;
    int32_t m_HasSpecular = 0;
    int32_t m_HasNormal = 0;
    float m_LightAmbient[4] = {};
    float m_LightDiffuse[4] = {};
    float m_LightDir[4] = {};
    float m_RimLightDir0[3] = {};
    float m_RimLightDir1[3] = {};
    float m_RimLightDiffuse0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_RimLightDiffuse1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_EffectInitialized = 0;
    int32_t m_MaterialFilter = -1;
    std::unique_ptr<CBoundingBox> m_BoundingBox;
};

// A new batch drawing with the named effect, with one reference for the
// caller; null when out of memory.
CModelBatch* CreateModelBatch(const char* effectFileName);
