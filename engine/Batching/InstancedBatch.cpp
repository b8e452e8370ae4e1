/*
 * Draws many textured quads in few calls, either by hardware instancing or by sending small
 * windows of instances through the effect's constants. Initialize joins the scene's batch list,
 * asks for the effect and queues a task; InitEffect then settles the method, makes its buffers and
 * takes the texture. In a frame, derived classes add instances, UpdateBuffers sorts and writes
 * them, Render draws them, and EndFrame with ClearInstances opens the batch for the next frame.
 * Both methods share m_Geometry, m_IndexBuffer and m_InputLayout, whose contents therefore depend
 * on the render method: m_Geometry is one unit quad in method 1 and four vertices per instance in
 * method 2. The frame calls are passed on to the overflow chain, whose batches keep their own
 * counts and buffers.
 */
#include "engine/Batching/InstancedBatch.h"

#include "engine/Batching/BatchInstances.h"
#include "engine/Batching/BatchMappedBuffer.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace
{
// Stream-source frequencies of hardware instancing: stream 0 repeats its
// geometry for the count of instances, stream 1 steps once an instance.
constexpr uint32_t STREAM_INDEXED_DATA = 0x40000000u;
constexpr uint32_t STREAM_INSTANCE_DATA_ONE = 0x80000001u;
// Alpha test of the batches: texels at or above 4 of 255 are drawn.
constexpr uint32_t ALPHA_REFERENCE = 4;
// The device compares alpha greater-or-equal (its alpha-comparison caps).
constexpr uint32_t ALPHA_COMPARE_GREATER_EQUAL = 0x40;
// A vertex of shader instancing: position (3), corner (2), extra floats.
constexpr uint32_t SHADER_VERTEX_HEAD_FLOATS = 5;

// Gives method 2 its own resource names: a base of "Quad" becomes "QuadSH".
std::string ShaderResourceName(const char* base)
{
    return std::string(base) + "SH";
}

// A wrapper can exist before its contents do, because resources may load deferred, so a non-null
// pointer alone is not enough to draw with. Null counts as not loaded.
bool IsWrapperLoaded(const CGraphicWrapper* wrapper)
{
    return wrapper != nullptr && wrapper->IsLoaded();
}

// Many batches may name one missing file (every icon of a kind): the line
// is written for the first of them only.
void WarnMissingTexture(const char* logName, const std::string& name)
{
    // Both statics are shared by every batch, so the lock guards the set if two batches report at
    // once.
    static std::mutex lock;
    static std::set<std::string> warned;
    const std::lock_guard<std::mutex> hold(lock);
    // insert reports true in second just for a name not yet in the set. The key is the texture
    // name alone, so a billboard and a quad batch naming the same file give one line, under the
    // log name of whichever came first.
    if (warned.insert(name).second) {
        EchoDebugMessage("WARNING: %s: texture %s not found; its instances are not drawn", logName, name.c_str());
    }
}
} // namespace

// The kind is copied into a const member and stays fixed for the batch's life. m_Capacity is still
// 0 here; the derived class sets it through SetCapacity.
CInstancedBatch::CInstancedBatch(const SBatchKind& kind) : m_Kind(kind) {}

CInstancedBatch::~CInstancedBatch()
{
    // Members of a derived class are already destroyed at this point. The explicit call keeps the
    // release order independent of the order in which the members are declared.
    ReleaseEffectObjects();
}

void CInstancedBatch::ReleaseEffectObjects()
{
    // The components hold their effect: let them go before the wrapper.
    m_CurrentTechnique.Reset();
    m_HardwareTechnique.Reset();
    m_ShaderTechnique.Reset();
    m_InstanceOffset.Reset();
    m_TextureParameter.Reset();
}

// Instances can be added after this call, well before the effect is there: CanAdd asks for a
// scene, not for a finished set-up. Until InitEffect succeeds on a new batch, Render answers
// E_FAIL for a batch with instances in its own pass.
void CInstancedBatch::Initialize(IScene* scene)
{
    if (scene == nullptr) {
        return;
    }
    // Comes first because it stores the scene and chooses the method, which OnInitialize and
    // InitEffect build on.
    CSceneNodeBatch::Initialize(scene);
    scene->AddModelBatch(this);
    OnInitialize();
    m_EffectWrapper.Reset();
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        // Without a resource manager the wrapper stays null, which InitEffect treats like an
        // effect that has not loaded.
        m_EffectWrapper.Attach(resources.Get()->GetEffect(m_EffectName.c_str(), true, true));
    }
    QueueInitEffectTask();
}

CTextureWrapper* CInstancedBatch::LoadTexture() const
{
    CResourceManagerRef resources;
    // An empty name is a batch without a texture, not an error: IsTextureMissing stays false for
    // it and the draw sets a null texture.
    if (resources.Get() == nullptr || m_TextureName.empty()) {
        return nullptr;
    }
    if (m_UseUnmanagedTexture != 0) {
        // A texture some other part renders into: found, never made here.
        return resources.Get()->GetUnmanagedTexture(m_TextureName.c_str(), 0, 0, 0, GFXFMT_A8R8G8B8,
                                                    GFXACCESS_DYNAMIC, false, false);
    }
    return resources.Get()->GetTexture(m_TextureName.c_str(), true, m_Kind.deferTexture, true, -1, false, 0);
}

// The method has to be settled before any buffer is made, since the two methods need different
// layouts and geometry. Failure is reported only while the effect is unavailable; a missing
// technique, buffer or texture still ends in S_OK and is dealt with when drawing.
HRESULT CInstancedBatch::InitEffect()
{
    if (!IsWrapperLoaded(m_EffectWrapper.Get())) {
        if (m_Kind.logEffectNotLoaded) {
            EchoDebugMessage("%s failed to initialize fx shader: %s", m_Kind.logName, m_EffectName.c_str());
        }
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_EffectWrapper->GetEffectObject());
    if (!effect) {
        return E_FAIL;
    }
    // A repeated set-up drops what it took from the earlier effect before taking the new
    // techniques and parameters.
    ReleaseEffectObjects();
    m_HardwareTechnique.Attach(effect->GetTechniqueByName("HWBatching"));
    m_ShaderTechnique.Attach(effect->GetTechniqueByName("SHBatching"));
    m_InstanceOffset.Attach(effect->GetParameterByName(m_Kind.instanceOffsetName));
    m_TextureParameter.Attach(effect->GetParameterByName("texDiffuse"));
    LookUpParameters(*effect);

    bool shaderInstancing = GetRenderMethod() != METHOD_HARDWARE_INSTANCING;
    if (!shaderInstancing) {
        // The device's shader version alone does not settle the method; this effect's technique
        // must validate too.
        if (m_HardwareTechnique && SUCCEEDED(effect->ValidateTechnique(m_HardwareTechnique.Get()))) {
            m_CurrentTechnique = m_HardwareTechnique;
            CreateHardwareResources();
        } else {
            EchoDebugMessage("WARNING: %s detected shader 3.0, but could not validate hardware instancing "
                             "technique. Attepting to use Shader 2.0 method",
                             m_Kind.logName);
            // The batch goes on by shader instancing throughout: technique,
            // method and resources agree.
            SetRenderMethod(METHOD_SHADER_INSTANCING);
            // The shader branch below makes the same call again; it finds the resources present
            // and creates nothing more.
            CreateShaderResources(false);
            shaderInstancing = true;
        }
    }
    if (shaderInstancing) {
        if (!m_ShaderTechnique || FAILED(effect->ValidateTechnique(m_ShaderTechnique.Get()))) {
            EchoDebugMessage("WARNING: %s failed to validate instancing using a shader. Please try reinstalling to "
                             "make sure the .fx file is not corrupted. Unexpected results may occur if you continue "
                             "to use the game.",
                             m_Kind.logName);
        }
        // A technique that fails validation is still used after the warning. If the effect has
        // none of that name, the pointer is null and Render reports E_FAIL.
        m_CurrentTechnique = m_ShaderTechnique;
        CreateShaderResources(false);
    }
    m_Texture.Attach(LoadTexture());
    if (IsTextureMissing()) {
        WarnMissingTexture(m_Kind.logName, m_TextureName);
    }
    return S_OK;
}

// Also false while the effect has no "texDiffuse" parameter or it has not been looked up yet,
// since without it no texture is sampled.
bool CInstancedBatch::IsTextureMissing() const
{
    // Sampling no texture draws the instances black: a named file that is
    // not there leaves them out instead. A render target is made by its
    // owner and may come later, so an unmanaged name is never "missing".
    return m_UseUnmanagedTexture == 0 && !m_TextureName.empty() && !m_Texture && m_TextureParameter;
}

// Buffers already held are kept, so a second set-up does not replace them. InitEffect does not
// look at the result; the drawing code checks each wrapper again before using it.
bool CInstancedBatch::CreateHardwareResources()
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return false;
    }
    m_InputLayout.Attach(
        resources->GetInputLayout(GetVertexDeclarationName(), GetHardwareElements(), -1, true, false));
    if (!m_Geometry) {
        std::string name = GetGeometryBufferName();
        // The resource manager finds buffers by name, so the unique suffix keeps batches from
        // sharing one. Geometry and instance stream start from the same base name and need
        // separate suffixes for the same reason.
        AppendUniqueSuffix(name);
        m_Geometry.Attach(resources->GetVertexBuffer(name.c_str(), UNIT_QUAD_VERTICES * sizeof(UNIT_QUAD[0]),
                                                     m_Kind.hardwareAccess, 0, true, false));
        WriteUnitQuad();
    }
    if (!m_InstanceBuffer) {
        std::string name = GetGeometryBufferName();
        AppendUniqueSuffix(name);
        // Sized for the full capacity rather than the present count, so adding instances never
        // calls for a new buffer. With a stride of 32 bytes, 2048 instances take 65536 bytes.
        m_InstanceBuffer.Attach(resources->GetVertexBuffer(name.c_str(), BATCH_CAPACITY * m_Kind.instanceStride,
                                                           m_Kind.hardwareAccess, 0, true, false));
    }
    if (!m_IndexBuffer) {
        std::string name = GetIndexBufferName();
        if (!m_Kind.sharedHardwareIndices) {
            // A kind with shared indices skips the suffix on purpose, so its batches all get the
            // same buffer, which is possible because the four indices are the same for every one.
            AppendUniqueSuffix(name);
        }
        m_IndexBuffer.Attach(
            resources->GetIndexBuffer(name.c_str(), sizeof(UNIT_QUAD_INDICES), false, GFXBUFFERACCESS_STATIC, 0,
                                      true, false));
        // Written every time it is taken: four indices cost nothing, and a
        // shared buffer made again after a loss is never left blank.
        if (m_IndexBuffer) {
            CBatchMappedBuffer mapped(m_IndexBuffer->GetBuffer(), GFXLOCK_WRITE);
            if (mapped.Data() != nullptr && mapped.Size() >= sizeof(UNIT_QUAD_INDICES)) {
                std::memcpy(mapped.Data(), UNIT_QUAD_INDICES, sizeof(UNIT_QUAD_INDICES));
            }
        }
    }
    return m_InputLayout && m_Geometry && m_InstanceBuffer && m_IndexBuffer;
}

HRESULT CInstancedBatch::WriteUnitQuad()
{
    if (!m_Geometry) {
        return E_FAIL;
    }
    // Discard is meant for dynamic buffers, so a static one is locked for plain writing.
    CBatchMappedBuffer mapped(m_Geometry->GetBuffer(),
                         m_Kind.hardwareAccess == GFXBUFFERACCESS_STATIC ? GFXLOCK_WRITE : GFXLOCK_WRITE_DISCARD);
    if (mapped.Data() == nullptr || mapped.Size() < sizeof(UNIT_QUAD)) {
        return E_FAIL;
    }
    std::memcpy(mapped.Data(), UNIT_QUAD, sizeof(UNIT_QUAD));
    return S_OK;
}

HRESULT CInstancedBatch::Restore()
{
    // A static quad is left alone here; only a dynamic buffer needs its contents written again.
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING && IsWrapperLoaded(m_Geometry.Get()) &&
        m_Kind.hardwareAccess != GFXBUFFERACCESS_STATIC) {
        WriteUnitQuad();
    }
    // A persistent batch is never filled again by the frame: what a dynamic
    // buffer lost with the device is written back here.
    if (IsUpdated() != 0) {
        if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
            WriteHardwareBuffer();
        } else if (GetRenderMethod() == METHOD_SHADER_INSTANCING) {
            WriteShaderGeometry();
        }
    }
    return S_OK;
}

// May run more than once, from a kind's OnInitialize and from InitEffect; each resource is made
// only if it is not held yet. With defer set, the wrappers may not be loaded on return, which the
// IsWrapperLoaded checks allow for.
void CInstancedBatch::CreateShaderResources(bool defer)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return;
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources->GetInputLayout(ShaderResourceName(GetVertexDeclarationName()).c_str(),
                                                       GetShaderElements(), -1, true, defer));
    }
    if (!m_Geometry) {
        std::string name = ShaderResourceName(GetGeometryBufferName());
        AppendUniqueSuffix(name);
        // Four vertices for each possible instance: 2048 instances need 8192 vertices, which
        // 16-bit indices can still address.
        m_Geometry.Attach(resources->GetVertexBuffer(name.c_str(), 4 * BATCH_CAPACITY * m_Kind.shaderVertexStride,
                                                     GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, defer));
    }
    if (!m_IndexBuffer) {
        // Every batch of the kind rewrites the window's indices before each
        // draw, on the graphics thread: one buffer serves them all.
        m_IndexBuffer.Attach(resources->GetIndexBuffer(ShaderResourceName(GetIndexBufferName()).c_str(),
                                                       SHADER_WINDOW_INDICES * sizeof(uint16_t), false,
                                                       GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, defer));
    }
}

void CInstancedBatch::ClearInstances()
{
    // For a kind with clearOnlyWhenNotUpdated, EndFrame has to come before ClearInstances; in the
    // other order the updated flag is still set and the instances stay.
    const bool keep = IsPersistent() != 0 || (m_Kind.clearOnlyWhenNotUpdated && IsUpdated() != 0);
    if (!keep) {
        m_Count = 0;
        m_VertexCount = 0;
    }
    if (GetOverflow() != nullptr) {
        // The chain is told even when this batch keeps its instances; each batch behind it applies
        // the same test to itself.
        GetOverflow()->ClearInstances();
    }
}

void CInstancedBatch::EndFrame()
{
    if (IsUpdated() != 0 && IsPersistent() == 0) {
        // Lifting the flag lets CanAdd accept instances again and lets the next UpdateBuffers
        // write. The count is not reset here but in ClearInstances.
        SetUpdated(0);
    }
    // The chain is told even when this batch is not updated: an overflow
    // batch filled and drawn through the chain must be emptied too.
    if (GetOverflow() != nullptr) {
        GetOverflow()->EndFrame();
    }
}

void CInstancedBatch::UpdateBuffers()
{
    if (IsUpdated() != 0 || IsPersistent() != 0) {
        return;
    }
    // Set before anything is written and left set if a write fails, so adds are refused from here
    // until EndFrame and the count cannot drift from the buffers.
    SetUpdated(1);
    IScene* scene = GetScene();
    ICamera* camera = scene != nullptr ? scene->GetRenderCamera() : nullptr;
    if (camera != nullptr) {
        GFXVector3 eye;
        GFXVector3 target;
        camera->GetEye(&eye);
        camera->GetTarget(&target);
        const float eyeValues[3] = {eye.x, eye.y, eye.z};
        const float targetValues[3] = {target.x, target.y, target.z};
        // Without a camera the view stored earlier stays in place and the sort uses that.
        SetBatchDepthView(GetDepthView(), eyeValues, targetValues);
    }
    // Has to precede the writes, which read the instances in their current order. Only this
    // batch's instances are sorted; each overflow batch sorts its own.
    if (m_SortInstances != 0 && m_Count > 1) {
        SortInstances();
    }
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
        WriteHardwareBuffer();
    } else if (GetRenderMethod() == METHOD_SHADER_INSTANCING) {
        WriteShaderGeometry();
    }
    if (GetOverflow() != nullptr) {
        GetOverflow()->UpdateBuffers();
    }
}

HRESULT CInstancedBatch::WriteHardwareBuffer()
{
    if (!IsWrapperLoaded(m_InstanceBuffer.Get())) {
        return E_FAIL;
    }
    CBatchMappedBuffer mapped(m_InstanceBuffer->GetBuffer(), m_Kind.discardInstanceLock ? GFXLOCK_WRITE_DISCARD
                                                                                    : GFXLOCK_WRITE);
    // Only the records in use have to fit: 100 instances of 32 bytes need 3200 bytes.
    if (mapped.Data() == nullptr || mapped.Size() < m_Count * m_Kind.instanceStride) {
        return E_FAIL;
    }
    WriteInstanceStream(mapped.Data());
    return S_OK;
}

// Writes just the quad corners and the kind's extra floats for each instance. The remaining
// instance values reach the effect through the constant arrays, window by window, during the draw.
HRESULT CInstancedBatch::WriteShaderGeometry()
{
    if (!IsWrapperLoaded(m_Geometry.Get())) {
        return E_FAIL;
    }
    CBatchMappedBuffer mapped(m_Geometry->GetBuffer(), GFXLOCK_WRITE_DISCARD);
    const uint32_t stride = m_Kind.shaderVertexStride;
    if (mapped.Data() == nullptr || mapped.Size() < m_VertexCount * stride) {
        return E_FAIL;
    }
    const uint32_t floats = stride / sizeof(float);
    // Five head floats leave room for eleven extra ones, so a kind's shaderVertexStride must not
    // exceed 64 bytes.
    float vertex[16] = {};
    for (uint32_t index = 0; index < m_Count; ++index) {
        for (uint32_t corner = 0; corner < UNIT_QUAD_VERTICES; ++corner) {
            vertex[0] = UNIT_QUAD[corner][0];
            vertex[1] = UNIT_QUAD[corner][1];
            vertex[2] = 0.0f;
            vertex[3] = UNIT_QUAD[corner][4];
            vertex[4] = UNIT_QUAD[corner][5];
            WriteShaderVertexExtra(vertex + SHADER_VERTEX_HEAD_FLOATS, index);
            // Vertices lie instance after instance: corner 2 of instance 3 is vertex 3 * 4 + 2 =
            // 14. The window indices rely on this layout.
            std::memcpy(mapped.Data() + (size_t(index) * UNIT_QUAD_VERTICES + corner) * stride, vertex,
                        floats * sizeof(float));
        }
    }
    return S_OK;
}

HRESULT CInstancedBatch::Render(IScene* scene)
{
    if (m_Count == 0) {
        return S_OK;
    }
    if (scene == nullptr) {
        return E_INVALIDARG;
    }
    if (scene->GetBatchPass() != m_Kind.batchPass || m_RenderDisabled != 0) {
        return S_OK;
    }
    // Stays E_FAIL while the effect or technique is not there yet. A missing texture counts as
    // success, because leaving the instances out is the intended result.
    HRESULT result = E_FAIL;
    if (IsTextureMissing()) {
        result = S_OK;
    } else if (m_CurrentTechnique && IsWrapperLoaded(m_EffectWrapper.Get())) {
        result = Draw();
    }
    // The chain's result is its own: an overflow batch made this frame is
    // still waiting for its effect, which is no failure of this batch.
    if (GetOverflow() != nullptr) {
        GetOverflow()->Render(scene);
    }
    return result;
}

HRESULT CInstancedBatch::Draw()
{
    CDrawManager* drawManager = GetDrawManager();
    CRenderStateManager* states = GetRenderStateManager();
    if (drawManager == nullptr || states == nullptr || !IsWrapperLoaded(m_InputLayout.Get())) {
        return E_FAIL;
    }
    drawManager->SetInputLayout(m_InputLayout.Get());
    // Instance positions are already in world space, so the world matrix must add nothing.
    const GFXMatrix identity;
    states->PushWorldMatrix(&identity, true);
    states->PushRenderState(GFXRS_ALPHABLENDENABLE, 1);
    states->PushRenderState(GFXRS_ZWRITEENABLE, 1);
    // Decided once and kept, so that the pops below match the pushes exactly.
    const bool alphaTest = m_Kind.alphaTestAlways ||
                           (GetSharedDeviceCaps().alphaCmpCaps & ALPHA_COMPARE_GREATER_EQUAL) != 0;
    if (alphaTest) {
        states->PushRenderState(GFXRS_ALPHATESTENABLE, 1);
        // Depth writing is on while blending, so nearly transparent texels would otherwise hide
        // what is drawn behind them later. Alpha 3 fails the test and leaves no depth; alpha 4
        // passes.
        states->PushRenderState(GFXRS_ALPHAREF, ALPHA_REFERENCE);
        states->PushRenderState(GFXRS_ALPHAFUNC, GFXCMP_GREATEREQUAL);
    }
    SetViewParameters(*states);
    if (m_TextureParameter) {
        SmartPtr<IGFXTexture> texture;
        if (m_Texture) {
            texture.Attach(m_Texture->GetTexture());
        }
        // Set even when null, for example for a render target that could not be found, so that no
        // texture from an earlier draw remains in the effect.
        m_TextureParameter->SetTexture(texture.Get());
    }

    HRESULT result = S_OK;
    if (GetRenderMethod() == METHOD_HARDWARE_INSTANCING) {
        result = DrawHardwareInstanced();
    } else {
        result = DrawShaderInstanced();
    }

    if (alphaTest) {
        // Popped in the reverse order of the pushes, giving the states back to whatever is drawn
        // next.
        states->PopRenderState(GFXRS_ALPHAFUNC);
        states->PopRenderState(GFXRS_ALPHAREF);
        states->PopRenderState(GFXRS_ALPHATESTENABLE);
    }
    states->PopRenderState(GFXRS_ZWRITEENABLE);
    states->PopRenderState(GFXRS_ALPHABLENDENABLE);
    states->PopWorldMatrix(true);
    return result;
}

HRESULT CInstancedBatch::DrawHardwareInstanced()
{
    if (!IsWrapperLoaded(m_Geometry.Get()) || !IsWrapperLoaded(m_InstanceBuffer.Get()) || !IsWrapperLoaded(m_IndexBuffer.Get())) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    uint32_t frequency0 = 1;
    uint32_t frequency1 = 1;
    // Frequencies stay on the device after the draw, so the old values are read here and put back
    // at the end, also when Begin fails. Otherwise later ordinary draws would still be instanced.
    drawManager->GetStreamSourceFrequency(0, &frequency0);
    drawManager->GetStreamSourceFrequency(1, &frequency1);
    // Count and flag share one word: 100 instances give 0x40000064.
    drawManager->SetStreamSourceFrequency(0, m_Count | STREAM_INDEXED_DATA);
    drawManager->SetVertexBuffer(0, m_Geometry.Get(), 0, UNIT_QUAD_VERTEX_FLOATS * sizeof(float));
    drawManager->SetStreamSourceFrequency(1, STREAM_INSTANCE_DATA_ONE);
    drawManager->SetVertexBuffer(1, m_InstanceBuffer.Get(), 0, m_Kind.instanceStride);
    drawManager->SetIndexBuffer(m_IndexBuffer.Get());
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    HRESULT result = m_CurrentTechnique->Begin(0);
    if (SUCCEEDED(result)) {
        for (uint32_t pass = 0; pass < m_CurrentTechnique->GetPassCount(); ++pass) {
            IGFXEffectPass* effectPass = m_CurrentTechnique->GetPass(pass, false);
            if (effectPass != nullptr && SUCCEEDED(effectPass->BeginPass())) {
                // A strip of four vertices makes two triangles, and the stream frequencies repeat
                // them for each instance. With several passes, the result is that of the last pass
                // drawn.
                result = drawManager->DrawIndexed(0, 0, UNIT_QUAD_VERTICES, 2);
                effectPass->EndPass();
            }
        }
        m_CurrentTechnique->End();
    }
    drawManager->SetStreamSourceFrequency(0, frequency0);
    drawManager->SetStreamSourceFrequency(1, frequency1);
    return result;
}

HRESULT CInstancedBatch::WriteShaderWindow(uint32_t first)
{
    // The last window may be short: with 16 instances and first = 14, two are left. The caller
    // keeps first below m_Count, as the unsigned subtraction requires.
    const uint32_t count = std::min(m_Count - first, SHADER_WINDOW);
    HRESULT result = E_FAIL;
    {
        // The inner block ends the mapping object's life before the constants are filled and the
        // buffer is drawn from.
        CBatchMappedBuffer mapped(m_IndexBuffer->GetBuffer(), GFXLOCK_WRITE_DISCARD);
        if (mapped.Data() != nullptr && mapped.Size() >= SHADER_WINDOW_INDICES * sizeof(uint16_t)) {
            uint16_t indices[SHADER_WINDOW_INDICES];
            // Indices are written for a full window whatever the count; the primitive count of the
            // draw cuts a short window off.
            WriteShaderWindowIndices(indices, first);
            std::memcpy(mapped.Data(), indices, sizeof(indices));
            result = S_OK;
        }
    }
    FillConstantArrays(first, count);
    return result;
}

// Windows run inside the pass loop, so each pass goes through the whole batch in sorted order. 16
// instances take three draws a pass, starting at 0, 7 and 14.
HRESULT CInstancedBatch::DrawShaderInstanced()
{
    if (!IsWrapperLoaded(m_Geometry.Get()) || !IsWrapperLoaded(m_IndexBuffer.Get())) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    drawManager->SetVertexBuffer(0, m_Geometry.Get(), 0, m_Kind.shaderVertexStride);
    HRESULT result = m_CurrentTechnique->Begin(0);
    if (FAILED(result)) {
        return result;
    }
    for (uint32_t pass = 0; pass < m_CurrentTechnique->GetPassCount(); ++pass) {
        IGFXEffectPass* effectPass = m_CurrentTechnique->GetPass(pass, false);
        if (effectPass == nullptr) {
            continue;
        }
        if (m_InstanceOffset) {
            m_InstanceOffset->SetFloat(0.0f);
        }
        for (uint32_t first = 0; first < m_Count; first += SHADER_WINDOW) {
            const uint32_t count = std::min(m_Count - first, SHADER_WINDOW);
            WriteShaderWindow(first);
            if (m_InstanceOffset) {
                // Vertices carry the instance's number within the batch, while the arrays are
                // filled for one window. With first = 7, instance 9 is the third of its window.
                m_InstanceOffset->SetFloat(float(first));
            }
            SetConstantArrays(count);
            if (SUCCEEDED(effectPass->BeginPass())) {
                drawManager->SetIndexBuffer(m_IndexBuffer.Get());
                // The indices count from the start of the whole geometry, so the vertex range
                // covers the batch and not just the window. A window of 7 draws 6 * 7 - 4 = 38
                // triangles, some of them only joining one quad to the next.
                result = drawManager->DrawIndexed(0, 0, m_VertexCount, GetShaderWindowPrimitives(count));
                effectPass->EndPass();
            }
        }
    }
    m_CurrentTechnique->End();
    return result;
}
