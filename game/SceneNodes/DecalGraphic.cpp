// The decal's set-up, its grid over the terrain, its per-frame scale and its
// drawing; CreateDecalGraphic at the end.
#include "game/SceneNodes/DecalGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/DecalGraphicBatchManager.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/IGameContext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <string>

namespace
{
const char* const DECAL_EFFECT_FILE = ".\\Gfx\\fx\\fxo\\decal.fxo";
const char* const DECAL_INPUT_LAYOUT = "DecalGraphicInputLayoutWrapper";
const char* const DECAL_VERTEX_BUFFER = "DecalGraphicVertexBufferWrapper";
const char* const DECAL_INDEX_BUFFER = "DecalGraphicIndexBufferWrapper";
constexpr uint32_t DECAL_VERTEX_STRIDE = sizeof(SDecalVertex);
// 256 x 256 is 65536 vertices, so the highest index is 65535, the last one a uint16_t holds.
constexpr uint32_t DECAL_MAX_GRID_RESOLUTION = 256;
// A scale change the grid follows; smaller ones are not worth an upload.
constexpr float DECAL_RESCALE_STEP = 0.001f;
// Level-of-detail values at or below this hide the decal.
constexpr float DECAL_LOD_HIDDEN = 0.0001f;
constexpr float DECAL_CONSTANT_DEPTH_BIAS = -0.000075f;
// Over the squared distance to the camera: near decals need more bias to
// win over the ground they lie on.
constexpr float DECAL_DISTANCE_DEPTH_BIAS = -500.0f;
// The editors' game type, where decals keep a constant bias.
constexpr int32_t DECAL_EDITOR_GAME_TYPE = 4;

// The offsets must follow SDecalVertex: three position floats fill bytes 0 to 11, the texture
// coordinate starts at 12, and the two together make the 20-byte stride.
const GFXInputElement DECAL_INPUT_ELEMENTS[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 0, 12, GFXDECLMETHOD_DEFAULT, 1, 0},
    GFXInputElementEnd(),
};

// Grid resolution to its index buffer, shared by every decal of that
// resolution; the map holds one reference on each. Decals are made on the
// game thread and released with the resources on the graphics thread: every
// use of the map holds DecalIndexBufferLock.
std::map<uint32_t, CIndexBufferWrapper*>& DecalIndexBuffers()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // files are constructed.
    static std::map<uint32_t, CIndexBufferWrapper*> buffers;
    return buffers;
}

std::mutex& DecalIndexBufferLock()
{
    static std::mutex lock;
    return lock;
}

void FreeDecalIndexBytes(const void* bytes)
{
    // Cast back to uint16_t because delete[] must see the type that new[] made.
    delete[] static_cast<const uint16_t*>(bytes);
}

// The shared index buffer of an n x n grid with one reference for the
// caller, made and its upload queued on a miss; null when it cannot be had.
CIndexBufferWrapper* FindOrMakeDecalIndexBuffer(CResourceManager* resources, uint32_t n)
{
    // Held through the making too, so that two threads missing one
    // resolution at once make one buffer.
    std::lock_guard<std::mutex> hold(DecalIndexBufferLock());
    std::map<uint32_t, CIndexBufferWrapper*>& buffers = DecalIndexBuffers();
    const auto found = buffers.find(n);
    if (found != buffers.end()) {
        // This reference is the caller's; the map keeps its own, so the buffer outlives the decal
        // that first asked for it.
        found->second->AddRef();
        return found->second;
    }
    // Two triangles a grid cell: n = 4 gives 3 x 3 cells, 18 triangles, 54 indices and, at two
    // bytes each, the 108 bytes asked for below.
    const uint32_t triangles = 2 * (n - 1) * (n - 1);
    std::string name;
    FormatString(name, "%s_%ld", DECAL_INDEX_BUFFER, long(n));
    CIndexBufferWrapper* buffer =
        resources->GetIndexBuffer(name.c_str(), triangles * 6, false, GFXBUFFERACCESS_STATIC, 0, true, true);
    if (buffer == nullptr) {
        // Nothing has been put in the map yet, so the next decal of this resolution tries again.
        return nullptr;
    }
    const uint32_t indexCount = triangles * 3;
    uint16_t* indices = new (std::nothrow) uint16_t[indexCount];
    if (indices == nullptr) {
        buffer->Release();
        return nullptr;
    }
    uint32_t k = 0;
    for (uint32_t r = 0; r + 1 < n; ++r) {
        for (uint32_t c = 0; c + 1 < n; ++c) {
            // Each cell is split along the diagonal from its lower-left to its upper-right corner,
            // counting rows downwards. For n = 4 the first cell has t = 0 and below = 4, giving
            // triangles (0, 4, 1) and (1, 4, 5), both wound the same way.
            const uint16_t t = uint16_t(r * n + c);
            const uint16_t below = uint16_t(t + n);
            indices[k++] = t;
            indices[k++] = below;
            indices[k++] = uint16_t(t + 1);
            indices[k++] = uint16_t(t + 1);
            indices[k++] = below;
            indices[k++] = uint16_t(below + 1);
        }
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CUpdateIndexBufferTask> upload;
    if (drawManager != nullptr) {
        // The task receives the index array together with the function that frees it. Only when no
        // task could be made does the array still belong to this function, which then deletes it.
        upload = SmartPtr<CUpdateIndexBufferTask>(new (std::nothrow) CUpdateIndexBufferTask(
            indices, indexCount * 2, FreeDecalIndexBytes, indexCount, buffer, 0, 0));
    }
    if (upload) {
        drawManager->AddTask(upload.Get());
    } else {
        delete[] indices;
    }
    buffer->AddRef();   // the map's
    buffers[n] = buffer;
    return buffer;
}

ICamera* GetDecalRenderCamera(IRenderContext* context)
{
    // A context that is not a scene yields null, and RenderDecal then draws nothing. The scene's
    // render camera is preferred over its ordinary one, so the depth bias is measured from the
    // view being drawn.
    auto* scene = dynamic_cast<IScene*>(context);
    if (scene == nullptr) {
        return nullptr;
    }
    ICamera* camera = scene->GetRenderCamera();
    return camera != nullptr ? camera : scene->GetCamera();
}

uint32_t DecalFloatBits(float value)
{
    // Render states are passed as 32-bit integers, so the float's bit pattern is kept. A numeric
    // cast would turn -0.000075 into 0 and lose the bias.
    return std::bit_cast<uint32_t>(value);
}
} // namespace

CDecalGraphic::CDecalGraphic()
{
    SetName("Decal");
    // Drawn after the tree: the batches draw it over the finished ground.
    SetDeferredRender(true);
}

CDecalGraphic::~CDecalGraphic()
{
    // Called here because a base class destructor can no longer reach this class's override. A
    // second call finds the pointers and the vertex array already empty.
    ReleaseResources();
}

bool CDecalGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    // Each base class has its own address inside the object, so the pointer is cast to the exact
    // interface before it is stored as void. The added reference belongs to the caller.
    if (out != nullptr && interfaceId == IID_DECAL_GRAPHIC) {
        AddRef();
        *out = static_cast<IDecalGraphic*>(this);
        return true;
    }
    if (out != nullptr && interfaceId == IID_FOW_TRANSPARENCY_FADE_NODE) {
        AddRef();
        *out = static_cast<IFOWTransparencyFadeNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CDecalGraphic::Initialize(IRenderContext* context)
{
    // Borrowed without a reference; null when the context is not a scene, which ChooseAutoScale
    // and IsHidden both allow for.
    m_Scene = dynamic_cast<IScene*>(context);
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(resources->GetInputLayout(DECAL_INPUT_LAYOUT, DECAL_INPUT_ELEMENTS, -1, true, true));
    }
    // Under two vertices a side there is no grid step to divide the
    // rectangle by.
    if (m_GridResolution < 2) {
        m_GridResolution = 2;
    }
    const uint32_t n = m_GridResolution;
    // Emptied before the checks that can fail, so that after an error return RebuildGeometry sees
    // no vertices and returns 0, and both counts read 0.
    m_Vertices.clear();
    m_VertexCount = 0;
    m_TriangleCount = 0;
    // 16-bit indices reach no further than 256 vertices a side.
    if (n > DECAL_MAX_GRID_RESOLUTION) {
        EchoDebugMessage("ERROR: CDecalGraphic::Initialize grid resolution %lu is past %lu vertices a side",
                         static_cast<unsigned long>(n), static_cast<unsigned long>(DECAL_MAX_GRID_RESOLUTION));
        return E_INVALIDARG;
    }
    try {
        m_Vertices.resize(size_t(n) * n);
    } catch (const std::bad_alloc&) {
        EchoDebugMessage("ERROR: CDecalGraphic::Initialize failed to allocate vertices - out of memory");
        return E_OUTOFMEMORY;
    }
    m_VertexCount = n * n;
    m_TriangleCount = 2 * (n - 1) * (n - 1);
    if (!m_VertexBuffer) {
        std::string name = DECAL_VERTEX_BUFFER;
        // Every decal has its own heights and so needs a vertex buffer under its own name; the
        // index buffer's name varies with the resolution alone.
        AppendUniqueSuffix(name);
        m_VertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), DECAL_VERTEX_STRIDE * m_VertexCount,
                                                         GFXBUFFERACCESS_STATIC, 0, true, true));
    }
    if (!m_IndexBuffer) {
        // Attach takes over the reference already counted for the caller. A null result does not
        // fail Initialize: RenderDecal checks the layout and both buffers and skips the draw.
        m_IndexBuffer.Attach(FindOrMakeDecalIndexBuffer(resources, n));
    }
    if (!m_Effect) {
        m_Effect.Attach(resources->GetEffect(DECAL_EFFECT_FILE, true, true));
    }
    // The batch is looked up where the batches live, at the first Render:
    // with the graphics thread the batches are drawn and emptied there.
    m_BatchIndex = DECAL_BATCH_UNRESOLVED;
    // Needs the vertex array and the vertex buffer from above: it fills the first, queues the
    // upload to the second and sets the local bounding box before the base class initialises.
    RebuildGeometry();
    return CSceneNode::Initialize(context);
}

// Lays the grid out around the decal's origin, turns it, then samples the terrain under each
// point. Only the translation of the decal transform is read, so a turn has to come from
// m_Rotation. The return value is 0, with the dirty flag left as it was, when there is no vertex
// array.
int32_t CDecalGraphic::RebuildGeometry()
{
    if (m_Vertices.empty()) {
        return 0;
    }
    const uint32_t n = m_GridResolution;
    const float s = m_AutoScale * m_UserScale;
    // A side of n vertices has n - 1 steps. With a width of 6, a scale of 1 and n = 4, hx is 3 and
    // sx is 2, so x runs -3, -1, 1, 3 and u runs 0, 1/3, 2/3, 1.
    const float steps = float(n - 1);
    const float hx = m_Width * s * 0.5f;
    const float hz = m_Depth * s * 0.5f;
    const float sx = m_Width * s / steps;
    const float sz = m_Depth * s / steps;
    const float px = m_DecalTransform.m[12];
    const float py = m_DecalTransform.m[13];
    const float pz = m_DecalTransform.m[14];
    const bool turned = m_Rotation != 0.0f;
    const float cosine = std::cos(m_Rotation);
    const float sine = std::sin(m_Rotation);

    float lowest = std::numeric_limits<float>::max();
    float highest = 0.0f;
    double centre[3] = {0.0, 0.0, 0.0};
    for (uint32_t r = 0; r < n; ++r) {
        const float z = -hz + float(r) * sz;
        for (uint32_t c = 0; c < n; ++c) {
            const float x = -hx + float(c) * sx;
            float qx = x;
            float qz = z;
            if (turned) {
                // About the vertical axis as a row vector times the y turn.
                qx = x * cosine + z * sine;
                qz = z * cosine - x * sine;
            }
            SDecalVertex& vertex = m_Vertices[size_t(r) * n + c];
            vertex.x = qx;
            vertex.z = qz;
            // From the unturned grid, so the texture turns with it; counted
            // in steps, so a rectangle of no width divides by nothing.
            vertex.u = float(c) / steps;
            vertex.v = float(r) / steps;
            const float wx = qx + px;
            const float wz = qz + pz;
            // The terrain is sampled at the world position, but the vertex stays relative to the
            // origin: ground at 12 under a decal placed at 10 gives y = 2.
            const float height = GetMapHeightAtPosition(wx, wz, m_HeightMapKind) - py;
            vertex.y = height;
            lowest = std::min(lowest, height);
            highest = std::max(highest, height);
            centre[0] += wx;
            centre[1] += py;
            centre[2] += wz;
        }
    }
    // The sums are kept in double so that adding up to 65536 world coordinates does not wear away
    // the precision of the average. ChooseDepthBias measures the camera's distance from this
    // point.
    const double count = double(m_VertexCount);
    for (int32_t axis = 0; axis < 3; ++axis) {
        m_Centre[axis] = float(centre[axis] / count);
    }

    if (m_VertexBuffer) {
        if (CDrawManager* drawManager = GetDrawManager()) {
            // The null stands where the index upload passes its freeing function: these vertices
            // belong to m_Vertices, not to the task.
            SmartPtr<CUpdateVertexBufferTask> upload(new (std::nothrow) CUpdateVertexBufferTask(
                m_Vertices.data(), DECAL_VERTEX_STRIDE * m_VertexCount, nullptr, m_VertexCount,
                m_VertexBuffer.Get(), 0, 0));
            if (upload) {
                drawManager->AddTask(upload.Get());
            }
        }
    }
    // Unscaled and unturned, as the owner sized it.
    CBoundingBox box;
    box.InitFromMinMax({-m_Width * 0.5f, lowest, -m_Depth * 0.5f}, {m_Width * 0.5f, highest, m_Depth * 0.5f});
    SetLocalBoundingBox(&box);
    // Records what the grid now reflects, so that Update compares against the built scale and not
    // against the previous frame's.
    m_BuiltScale = s;
    m_GeometryDirty = 0;
    return 1;
}

HRESULT CDecalGraphic::Update(float seconds)
{
    (void)seconds;
    // Must come before the comparison, which reads the automatic scale chosen here. If the grid
    // was built at 1 and zooming adds 0.0004 a frame, the differences are 0.0004, 0.0008 and
    // 0.0012, so the third frame rebuilds.
    ChooseAutoScale();
    if (std::fabs(m_UserScale * m_AutoScale - m_BuiltScale) > DECAL_RESCALE_STEP) {
        m_GeometryDirty = 1;
    }
    if (m_GeometryDirty != 0) {
        RebuildGeometry();
    }
    return S_OK;
}

void CDecalGraphic::ChooseAutoScale()
{
    // Scale on zoom takes precedence and needs both the decal's flag and the preference. Without a
    // camera the last scale is kept, and the constant scale is not tried in its place.
    if (m_ScaleOnZoom != 0 && IsScaleOnZoom()) {
        if (const ICamera* camera = m_Scene != nullptr ? m_Scene->GetCamera() : nullptr) {
            m_AutoScale = ScaleByDistance(camera->GetZoomFraction());
        }
        return;
    }
    if (m_ConstantScale != 0) {
        if (const COrvaneDefs* defs = GetGlobalDefs()) {
            m_AutoScale = defs->GFXScale_Y3;
        }
    }
}

HRESULT CDecalGraphic::Invalidate()
{
    return S_OK;
}

HRESULT CDecalGraphic::Restore()
{
    // Samples the terrain afresh as well as queueing the upload. The result is ignored, so a decal
    // without vertices still reports S_OK.
    RebuildGeometry();
    return S_OK;
}

HRESULT CDecalGraphic::Render(IRenderContext* context)
{
    (void)context;
    GFX_THREAD_ONLY();
    CDecalGraphicBatchManager* batches = GetDecalGraphicBatchManager();
    if (batches == nullptr) {
        return E_FAIL;
    }
    // The cached index goes in with the current name and the answer is kept for the next frame.
    // SetTextureName leaves the index alone, so this call is where a changed name meets the old
    // index.
    m_BatchIndex = batches->ResolveBatch(m_BatchIndex, m_TextureName.c_str());
    // Taken and cleared before the decal is queued, so one request is passed on once. The early
    // return above leaves it pending while there is no batch manager.
    const int32_t reload = m_TextureReloadPending;
    m_TextureReloadPending = 0;
    return batches->AddDecal(this, m_BatchIndex, reload, m_TextureName.c_str());
}

// The distance bias falls with the square of the distance: at 1000 units it is -500 / 1000000 =
// -0.0005. At about 2582 units it equals the constant -0.000075, and beyond that it is the weaker
// of the two.
float CDecalGraphic::ChooseDepthBias(const float eye[3]) const
{
    if (m_DistanceDepthBias == 0) {
        return DECAL_CONSTANT_DEPTH_BIAS;
    }
    const float dx = m_Centre[0] - eye[0];
    const float dy = m_Centre[1] - eye[1];
    const float dz = m_Centre[2] - eye[2];
    const float squared = dx * dx + dy * dy + dz * dz;
    // A camera on the decal's centre has no distance to divide by.
    if (!(squared > 1e-6f)) {
        return DECAL_CONSTANT_DEPTH_BIAS;
    }
    return DECAL_DISTANCE_DEPTH_BIAS / squared;
}

// Called back by the batches once SetDecalTechnique has supplied the technique. It gathers the
// device objects, pushes the depth states, draws each pass and pops the states again.
HRESULT CDecalGraphic::RenderDecal(IRenderContext* context)
{
    GFX_THREAD_ONLY();
    if (context == nullptr || !m_Technique) {
        return E_FAIL;
    }
    CRenderStateManager* states = GetRenderStateManager();
    const ICamera* camera = GetDecalRenderCamera(context);
    CDrawManager* drawManager = GetDrawManager();
    // Gathered into one test so that the wrappers below are dereferenced only when all are present
    // and loaded. Otherwise the four pointers stay null and the draw is skipped.
    const bool ready = m_InputLayout && m_InputLayout->IsLoaded() && m_VertexBuffer && m_VertexBuffer->IsLoaded() &&
                       m_IndexBuffer && m_IndexBuffer->IsLoaded() && states != nullptr && camera != nullptr &&
                       drawManager != nullptr;
    SmartPtr<IRenderer> renderer;
    SmartPtr<IGFXInputLayout> layout;
    SmartPtr<IGFXBuffer> vertices;
    SmartPtr<IGFXBuffer> indices;
    if (ready) {
        renderer.Attach(drawManager->GetRenderer());
        layout.Attach(m_InputLayout->GetLayout());
        vertices.Attach(m_VertexBuffer->GetBuffer());
        indices.Attach(m_IndexBuffer->GetBuffer());
    }
    if (renderer && layout && vertices && indices) {
        GFXVector3 eye;
        camera->GetEye(&eye);
        const float eyePosition[3] = {eye.x, eye.y, eye.z};
        states->PushRenderState(GFXRS_DEPTHBIAS, DecalFloatBits(ChooseDepthBias(eyePosition)));
        // Read once into a local, so the pop below matches the push even if the setting changes
        // during the draw.
        const bool slope = m_SlopeScaleBiasEnabled != 0;
        if (slope) {
            states->PushRenderState(GFXRS_SLOPESCALEDEPTHBIAS, DecalFloatBits(m_SlopeScaleBias));
        }
        renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
        renderer->SetInputLayout(layout.Get());
        renderer->SetVertexBuffer(0, vertices.Get(), 0, DECAL_VERTEX_STRIDE);
        renderer->SetIndexBuffer(indices.Get());
        // End is called only after a Begin that succeeded, while the states are popped either way,
        // since they were pushed before it.
        if (SUCCEEDED(m_Technique->Begin(0))) {
            const uint32_t passes = m_Technique->GetPassCount();
            for (uint32_t index = 0; index < passes; ++index) {
                IGFXEffectPass* pass = m_Technique->GetPass(index, false);
                if (pass == nullptr || FAILED(pass->BeginPass())) {
                    // A pass that did not begin must not be ended, so it is skipped whole and the
                    // remaining passes are still drawn.
                    continue;
                }
                // For n = 4 this draws 16 vertices and 18 triangles.
                renderer->DrawIndexed(0, 0, m_VertexCount, m_TriangleCount);
                pass->EndPass();
            }
            m_Technique->End();
        }
        if (slope) {
            states->PopRenderState(GFXRS_SLOPESCALEDEPTHBIAS);
        }
        states->PopRenderState(GFXRS_DEPTHBIAS);
    }
    // Reached whether or not the decal itself was drawn.
    CSceneNode::Render(context);
    return S_OK;
}

void CDecalGraphic::ReleaseResources()
{
    // Without a technique RenderDecal returns E_FAIL, so a decal that has let go of its resources
    // cannot be drawn by a late call.
    m_Technique = SmartPtr<IGFXEffectTechnique>();
    m_Effect = SmartPtr<CEffectWrapper>();
    m_IndexBuffer = SmartPtr<CIndexBufferWrapper>();
    m_VertexBuffer = SmartPtr<CVertexBufferWrapper>();
    m_InputLayout = SmartPtr<CInputLayoutWrapper>();
    m_Vertices.clear();
    // clear keeps the capacity; this asks for the memory back too. With the array empty,
    // RebuildGeometry does nothing until Initialize sizes it again.
    m_Vertices.shrink_to_fit();
    CSceneNode::ReleaseResources();
}

void CDecalGraphic::SetHidden(bool hidden)
{
    if (!hidden) {
        SetDirty(true);
    }
    CSceneNode::SetHidden(hidden);
}

bool CDecalGraphic::IsHidden() const
{
    // Without a scene there is no level of detail to ask for, so the visible flag decides alone.
    if (m_Scene == nullptr || CSceneNode::IsHidden()) {
        return CSceneNode::IsHidden();
    }
    if (m_ClothMapDecal) {
        return false;
    }
    return m_Scene->GetLODValue(m_LODLevel) <= DECAL_LOD_HIDDEN || m_HideLink != nullptr;
}

void CDecalGraphic::SetTextureName(const char* name)
{
    // An empty string replaces null because Render passes the stored name on as a C string.
    ToLowerCopy(m_TextureName, name != nullptr ? name : "");
}

void CDecalGraphic::SetSecondTextureName(const char* name)
{
    ToLowerCopy(m_SecondTextureName, name != nullptr ? name : "");
}

void CDecalGraphic::SetThirdTextureName(const char* name)
{
    ToLowerCopy(m_ThirdTextureName, name != nullptr ? name : "");
}

void CDecalGraphic::SetDecalTransform(const GFXMatrix& transform)
{
    m_DecalTransform = transform;
    // Marks the node only. Update looks at m_GeometryDirty and the scale, which this leaves alone,
    // so a moved decal keeps its old heights until RebuildGeometry is called.
    SetDirty(true);
}

void CDecalGraphic::SetDecalSize(float width, float depth)
{
    // Compared before the new values are stored, so setting the same size again does not mark the
    // node dirty. As with the transform, the grid itself waits for a rebuild.
    if (width != m_Width || depth != m_Depth) {
        SetDirty(true);
    }
    m_Width = width;
    m_Depth = depth;
}

void CDecalGraphic::SetDecalTechnique(IGFXEffectTechnique* technique)
{
    // Constructed, not attached, because the caller keeps its own reference; Attach is for
    // references already counted for the decal.
    m_Technique = SmartPtr<IGFXEffectTechnique>(technique);
}

void CDecalGraphic::SetDecalColor(float red, float green, float blue, float alpha)
{
    m_Color = SDefColor{red, green, blue, alpha};
}

void CDecalGraphic::SetDecalHideLink(const void* link)
{
    if (link != m_HideLink) {
        SetDirty(true);
    }
    m_HideLink = link;
}

void CDecalGraphic::SetDecalScaleFlags(int32_t scaleOnZoom, int32_t constantScale)
{
    // Neither flag rebuilds anything here: the next Update chooses the scale from them and
    // rebuilds if it moved far enough.
    m_ScaleOnZoom = scaleOnZoom;
    m_ConstantScale = constantScale;
}

void CDecalGraphic::SetGridResolution(uint32_t resolution)
{
    if (resolution != m_GridResolution) {
        SetDirty(true);
    }
    m_GridResolution = resolution;
}

void ReleaseDecalIndexBuffers()
{
    std::map<uint32_t, CIndexBufferWrapper*> buffers;
    {
        std::lock_guard<std::mutex> hold(DecalIndexBufferLock());
        // The swap leaves the shared map empty in one step, so a decal initialised from now on
        // makes a new buffer and never finds one about to be released.
        buffers.swap(DecalIndexBuffers());
    }
    // Let go outside the lock: the last release reaches the resource manager.
    for (auto& entry : buffers) {
        entry.second->Release();
    }
}

size_t GetDecalIndexBufferCount()
{
    // Locked for reading as well, since another thread may be inserting into the map.
    std::lock_guard<std::mutex> hold(DecalIndexBufferLock());
    return DecalIndexBuffers().size();
}

CDecalGraphic* CreateDecalGraphic(IScene* scene, float x, float y, float z, float width, float depth,
                                  int32_t heightMapKind, const char* textureName, int32_t gridResolution,
                                  float rotation, bool clothMap, bool scale)
{
    if (scene == nullptr) {
        return nullptr;
    }
    CDecalGraphic* decal = new (std::nothrow) CDecalGraphic();
    if (decal == nullptr) {
        EchoDebugMessage("ERROR: (CSceneNodeUtil) Failed to allocate memory for a decal graphic.");
        return nullptr;
    }
    // The count starts at 0, so this is the caller's reference, and the Release after a failed
    // Initialize destroys the decal.
    decal->AddRef();
    GFXMatrix placement;
    placement.m[12] = x;
    placement.m[13] = y;
    placement.m[14] = z;
    // Everything the first grid depends on is set before Initialize, which builds it: placement,
    // resolution, size, rotation and height map kind. Set later, they would need another rebuild
    // to show.
    decal->SetDecalTransform(placement);
    // Zero or less becomes 0, which Initialize raises to 2. Cast directly, -3 would become
    // 4294967293 and be refused as past 256.
    decal->SetGridResolution(gridResolution > 0 ? uint32_t(gridResolution) : 0);
    decal->SetDecalSize(width, depth);
    decal->SetDecalRotation(rotation);
    decal->SetTextureName(textureName);
    decal->SetDecalScaleFlags(scale ? 1 : 0, 0);
    decal->SetHeightMapKind(heightMapKind);
    if (GetGameContext().GetGameType() == DECAL_EDITOR_GAME_TYPE) {
        decal->SetDistanceDepthBias(0);
    }
    decal->SetClothMapDecal(clothMap);
    if (clothMap) {
        decal->SetDecalLODLevel(0);
    }
    if (FAILED(decal->Initialize(scene))) {
        EchoDebugMessage("ERROR: (CSceneNodeUtil) Failed to initialize a decal graphic.");
        decal->Release();
        return nullptr;
    }
    decal->SetHidden(false);
    // Registered only once initialised, so a decal that failed above never enters the registry.
    RegisterSceneNode(decal);
    return decal;
}
