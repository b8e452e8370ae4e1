/*
 * Draws a group of clouds as camera-facing quads, all in one indexed draw a pass. The setters only
 * store ranges, centre and texture; SetCloudCount then does the work, with PlaceClouds rolling
 * random places and sizes and BuildBuffers turning them into vertices, indices and shader
 * positions. The finished set-up is handed to Render through members guarded by m_BuildLock, while
 * draw tasks carry the vertex and index data to the buffers. Both steps draw from the same random
 * stream, so the order of the draws decides how a group looks. CreateCloudGraphic runs the whole
 * sequence in the order it needs.
 */
#include "game/SceneNodes/CloudGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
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
#include "engine/SceneNodeRegistry.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/GameInterfaceIds.h"

#include <cstring>
#include <memory>
#include <new>

namespace
{
const char* const CLOUD_EFFECT_FILE = "Gfx\\fx\\fxo\\cloud_graphic.fxo";
const char* const CLOUD_TECHNIQUE = "CloudGraphicDiffuse2_0";
// Serves as both the stride in Render and the unit of the buffer size in BuildBuffers, so the two
// cannot drift apart when the vertex changes.
constexpr uint32_t CLOUD_VERTEX_BYTES = sizeof(SCloudVertex);
constexpr uint32_t CLOUD_VERTICES_PER_CLOUD = 4;
constexpr uint32_t CLOUD_INDICES_PER_CLOUD = 6;
// The highest value of a 15-bit draw. Dividing by it lets an unreduced draw reach exactly 1.0.
constexpr float CLOUD_DRAW_SPAN = 32767.0f;

// The last argument is the byte offset within SCloudVertex: position takes 0 to 11, colour 12 to
// 27, the texture coordinates 28 to 35 and the cloud index 36 to 39, 40 bytes in all. A change to
// the struct's fields must be made here too, or the shader reads the wrong bytes.
const GFXInputElement CLOUD_INPUT_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 28),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 36),
    GFXInputElementEnd(),
};

// Handed to the upload task, which knows the data only as untyped bytes. The cast back is needed
// because delete[] must see the type the array was allocated with.
void DeleteCloudVertices(const void* bytes)
{
    delete[] static_cast<const SCloudVertex*>(bytes);
}

void DeleteCloudIndices(const void* bytes)
{
    delete[] static_cast<const uint16_t*>(bytes);
}

// Gives the bit pattern, not the rounded value, so centres that differ by a fraction still seed
// differently: 1.0 gives 0x3F800000. The copy through memcpy avoids reading a float through an
// integer pointer, which C++ leaves undefined.
uint32_t CloudFloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
} // namespace

CCloudGraphic::CCloudGraphic()
{
    SetDeferredRender(true);
}

CCloudGraphic::~CCloudGraphic()
{
    // The handles before the effect that made them, then the texture,
    // buffers and layout.
    m_DiffuseTexture.Reset();
    m_CloudPositionsParameter.Reset();
    m_WorldMatrix.Reset();
    m_ViewProjMatrix.Reset();
    m_BillboardMatrix.Reset();
    m_Technique.Reset();
    m_Effect.Reset();
    m_Texture.Reset();
    m_IndexBuffer.Reset();
    m_VertexBuffer.Reset();
    m_InputLayout.Reset();
}

bool CCloudGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    // A null out falls through to the scene node, as does every other id. On success the caller
    // owns the reference added here. The cast matters because the class has two bases, and the
    // ICloudGraphic part does not start where the scene node part does.
    if (interfaceId == IID_CLOUD_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<ICloudGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CCloudGraphic::Initialize(IRenderContext* context)
{
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        return E_FAIL;
    }
    // A second call keeps what is already held. A layout or effect that comes back null does not
    // fail the call: Render tests for both each time.
    if (!m_InputLayout) {
        m_InputLayout.Attach(
            resources->GetInputLayout("CloudGraphicInputLayout", CLOUD_INPUT_ELEMENTS, -1, true, true));
    }
    if (!m_Effect) {
        m_Effect.Attach(resources->GetEffect(CLOUD_EFFECT_FILE, true, true));
    }
    return CSceneNode::Initialize(context);
}

void CCloudGraphic::LookUpEffectHandles(IGFXEffect* effect)
{
    // Recorded even when some names are not found, so Render does not repeat the lookup every
    // frame; it happens again only for another effect object. A handle that stays null makes
    // Render skip just that value, or the whole draw in the case of the technique.
    m_HandlesFrom = effect;
    m_Technique.Attach(effect->GetTechniqueByName(CLOUD_TECHNIQUE));
    m_BillboardMatrix.Attach(effect->GetParameterByName("billboardMatrix"));
    m_ViewProjMatrix.Attach(effect->GetParameterByName("viewProjMatrix"));
    m_WorldMatrix.Attach(effect->GetParameterByName("worldMatrix"));
    m_CloudPositionsParameter.Attach(effect->GetParameterByName("cloudPositions"));
    m_DiffuseTexture.Attach(effect->GetParameterByName("diffuseTexture"));
}

HRESULT CCloudGraphic::Render(IRenderContext* context)
{
    CRenderStateManager* states = GetRenderStateManager();
    // Leaving here also skips the scene node's own Render at the end, so the bounding box is not
    // drawn either.
    if (context == nullptr || !m_Effect || !m_Effect->IsLoaded() || states == nullptr) {
        return E_FAIL;
    }
    if (GetShowBoundingBox()) {
        SetBoundingBoxColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    // A reload after a device reset makes a new effect object: the handles
    // of the old one would set nothing.
    if (effect && effect.Get() != m_HandlesFrom) {
        LookUpEffectHandles(effect.Get());
    }

    // What the set-up thread may replace is copied out under the lock.
    uint32_t cloudCount = 0;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    GFXVector4 positions[MAX_CLOUDS];
    SmartPtr<CVertexBufferWrapper> vertexBuffer;
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    SmartPtr<CTextureWrapper> texture;
    {
        // Copying the smart pointers takes references, so a build on the other thread can swap in
        // new buffers while this frame still draws with the old ones. The lock covers only the
        // copying and is not held while drawing.
        std::lock_guard<std::mutex> hold(m_BuildLock);
        cloudCount = m_CloudCount;
        vertexCount = m_VertexCount;
        triangleCount = m_TriangleCount;
        std::memcpy(positions, m_CloudPositions, sizeof(positions));
        vertexBuffer = m_VertexBuffer;
        indexBuffer = m_IndexBuffer;
        texture = m_Texture;
    }

    if (m_CloudPositionsParameter) {
        m_CloudPositionsParameter->SetVectorArray(positions, cloudCount);
    }
    if (m_BillboardMatrix) {
        // The camera's turn without its move: the view's rotation, inverted
        // by the transpose, faces every quad to the camera.
        GFXMatrix billboard = *states->GetViewTranspose();
        // Matrices here keep the translation in elements 12 to 14, as BuildBuffers shows, so in
        // the transpose it sits in 3, 7 and 11. Left in, it would add the camera's position to the
        // w of each corner and distort the quads.
        billboard.m[3] = 0.0f;
        billboard.m[7] = 0.0f;
        billboard.m[11] = 0.0f;
        m_BillboardMatrix->SetMatrix(&billboard);
    }
    if (m_ViewProjMatrix) {
        m_ViewProjMatrix->SetMatrix(states->GetViewProjection());
    }
    if (m_WorldMatrix) {
        m_WorldMatrix->SetMatrix(states->GetWorld());
    }
    if (m_DiffuseTexture && texture) {
        SmartPtr<IGFXTexture> device;
        device.Attach(texture->GetTexture());
        m_DiffuseTexture->SetTexture(device.Get());
    }

    CDrawManager* drawManager = GetDrawManager();
    const bool ready = m_InputLayout && m_InputLayout->IsLoaded() && vertexBuffer && vertexBuffer->IsLoaded() &&
                       indexBuffer && indexBuffer->IsLoaded();
    // The triangle count is 0 until a build has succeeded, so a group that is not set up yet draws
    // nothing.
    if (ready && drawManager != nullptr && m_Technique && triangleCount > 0) {
        drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
        drawManager->SetInputLayout(m_InputLayout.Get());
        drawManager->SetVertexBuffer(0, vertexBuffer.Get(), 0, CLOUD_VERTEX_BYTES);
        drawManager->SetIndexBuffer(indexBuffer.Get());
        if (SUCCEEDED(m_Technique->Begin(0))) {
            for (uint32_t pass = 0; pass < m_Technique->GetPassCount(); ++pass) {
                IGFXEffectPass* effectPass = m_Technique->GetPass(pass, false);
                // A pass that cannot begin is skipped without EndPass, and the remaining passes
                // still run.
                if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                    continue;
                }
                // Covers the whole group: for 32 clouds, 128 vertices and 64 triangles.
                drawManager->DrawIndexed(0, 0, vertexCount, triangleCount);
                effectPass->EndPass();
            }
            m_Technique->End();
        }
    }
    return CSceneNode::Render(context);
}

float CCloudGraphic::DrawUnitValue()
{
    // The modulo folds the top draw, 32767, onto 0, so the result runs from 0 up to but not
    // including 1; a draw of 16384 gives about 0.50002. Each call moves the group's stream on by
    // one, so an added or dropped call changes everything drawn after it.
    return float(m_Random.Next() % 32767) / CLOUD_DRAW_SPAN;
}

HRESULT CCloudGraphic::SetCloudCount(uint32_t count)
{
    // Only warns; the build goes on with the fixed count set below.
    if (count > MAX_CLOUDS) {
        EchoDebugMessage("WARNING: CCloudGraphic::SetCloudCount - %u clouds asked for; a group holds %u",
                         unsigned(count), unsigned(MAX_CLOUDS));
    }
    // The shader's array holds MAX_CLOUDS places, and smaller groups are
    // raised to fill it, so every group has exactly that many.
    count = MAX_CLOUDS;
    // Seeded once, from the centre as it stands at the first build, so the centre must be set
    // before that. Moving the group later does not reseed it. Each coordinate is multiplied by its
    // own odd constant, with unsigned wrap-around, so that swapping two coordinates gives another
    // seed as a rule. A centre of 0, 0, 0 gives seed 0.
    if (!m_RandomSeeded) {
        m_Random.Seed(CloudFloatBits(m_Centre[0]) * 73856093u ^ CloudFloatBits(m_Centre[1]) * 19349663u ^
                      CloudFloatBits(m_Centre[2]) * 83492791u);
        m_RandomSeeded = true;
    }
    {
        // The count is stored first because PlaceClouds reads it back through GetCloudCount. That
        // call takes this same non-recursive mutex, so the scope has to end before PlaceClouds
        // runs or the thread would deadlock.
        std::lock_guard<std::mutex> hold(m_BuildLock);
        m_CloudCount = count;
    }
    // PlaceClouds appends, so the records of an earlier build must go first. They need no lock, as
    // Render works from the shader positions and not from these records.
    m_Clouds.clear();
    m_Clouds.reserve(count);
    PlaceClouds();
    return BuildBuffers();
}

uint32_t CCloudGraphic::GetCloudCount() const
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    return m_CloudCount;
}

// Takes four draws a cloud: three for the place and one for the size. The opacity draws follow in
// BuildBuffers, after every cloud has been placed.
void CCloudGraphic::PlaceClouds()
{
    const uint32_t count = GetCloudCount();
    for (uint32_t i = 0; i < count; ++i) {
        SCloudRecord cloud;
        // Three draws, x, y and z in that order.
        cloud.x = 2.0f * m_Extents[0] * DrawUnitValue() - m_Extents[0] + m_Centre[0];
        // Spreads the draw from centre minus extent to centre plus extent. With an extent of 10, a
        // centre of 50 and a draw of 0.25, the result is 5 - 10 + 50 = 45. An extent of 0 puts
        // every cloud at the centre on that axis but still uses up its draw, so the other axes
        // keep their values.
        cloud.y = 2.0f * m_Extents[1] * DrawUnitValue() - m_Extents[1] + m_Centre[1];
        cloud.z = 2.0f * m_Extents[2] * DrawUnitValue() - m_Extents[2] + m_Centre[2];
        // One draw for both half sizes: a cloud keeps the shape between the
        // smallest and the largest.
        const float t = float(m_Random.Next()) / CLOUD_DRAW_SPAN;
        // With a minimum of 20 and a maximum of 60, a draw of 0 gives 20 and a draw of 32767 gives
        // exactly 60.
        cloud.halfWidth = m_MinimumSize[0] + (m_MaximumSize[0] - m_MinimumSize[0]) * t;
        cloud.halfHeight = m_MinimumSize[1] + (m_MaximumSize[1] - m_MinimumSize[1]) * t;
        m_Clouds.push_back(cloud);
    }
}

// Works on local arrays and local buffer references, then publishes them together near the end, so
// a return on failure leaves the drawing members as they were. Expects PlaceClouds to have filled
// m_Clouds with no more than MAX_CLOUDS records, the size of the positions array.
HRESULT CCloudGraphic::BuildBuffers()
{
    const uint32_t count = uint32_t(m_Clouds.size());
    // The shader places each cloud relative to the group's world matrix.
    GFXVector4 positions[MAX_CLOUDS];
    for (uint32_t i = 0; i < count; ++i) {
        const SCloudRecord& cloud = m_Clouds[i];
        // A cloud at x 1030 in a group centred on 1000 is stored as 30; the world matrix set at
        // the end of this method holds the 1000.
        positions[i] = GFXVector4{cloud.x - m_Centre[0], cloud.y - m_Centre[1], cloud.z - m_Centre[2], 0.0f};
    }
    CResourceManager* resources = CResourceManager::GetGlobal();
    // Without a resource manager only the positions are kept; the counts, bounding box and world
    // matrix stay as they were.
    if (resources == nullptr) {
        std::lock_guard<std::mutex> hold(m_BuildLock);
        std::memcpy(m_CloudPositions, positions, sizeof(GFXVector4) * count);
        return S_OK;
    }
    // For 32 clouds this comes to 128 vertices (5120 bytes) and 192 indices (384 bytes).
    const uint32_t vertexCount = CLOUD_VERTICES_PER_CLOUD * count;
    const uint32_t indexCount = CLOUD_INDICES_PER_CLOUD * count;
    std::unique_ptr<SCloudVertex[]> vertices(new (std::nothrow) SCloudVertex[vertexCount]);
    std::unique_ptr<uint16_t[]> indices(new (std::nothrow) uint16_t[indexCount]);
    if (!vertices || !indices) {
        EchoDebugMessage("ERROR: CCloudGraphic::SetCloudCount - out of memory for %u clouds", unsigned(count));
        return E_OUTOFMEMORY;
    }

    SmartPtr<CVertexBufferWrapper> vertexBuffer;
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    {
        std::lock_guard<std::mutex> hold(m_BuildLock);
        vertexBuffer = m_VertexBuffer;
        indexBuffer = m_IndexBuffer;
    }
    // A buffer that is large enough is reused. Resetting drops only the local reference: the
    // member keeps the old buffer for Render until the new one is published.
    if (vertexBuffer && vertexBuffer->GetSize() < vertexCount * CLOUD_VERTEX_BYTES) {
        vertexBuffer.Reset();
    }
    if (!vertexBuffer) {
        std::string name = "CloudGraphicVertexBuffer";
        // The suffix gives each group's buffer a name of its own, so that two groups do not ask
        // the manager for the same one.
        AppendUniqueSuffix(name);
        vertexBuffer.Attach(resources->GetVertexBuffer(name.c_str(), vertexCount * CLOUD_VERTEX_BYTES,
                                                       GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
    }
    if (indexBuffer && indexBuffer->GetSize() < indexCount * sizeof(uint16_t)) {
        indexBuffer.Reset();
    }
    if (!indexBuffer) {
        std::string name = "CloudGraphicIndexBuffer";
        AppendUniqueSuffix(name);
        indexBuffer.Attach(resources->GetIndexBuffer(name.c_str(), indexCount * uint32_t(sizeof(uint16_t)), false,
                                                     GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0, true, true));
    }
    if (!vertexBuffer || !indexBuffer) {
        return E_OUTOFMEMORY;
    }
    vertexBuffer->SetUsedCount(vertexCount);

    uint32_t triangleCount = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SCloudRecord& cloud = m_Clouds[i];
        // One draw a cloud, shared by its four corners, so the quad has an even opacity. A range
        // of 0.4 to 0.8 and a draw of 0.5 give 0.6.
        const float alpha = m_AlphaRange[0] + DrawUnitValue() * (m_AlphaRange[1] - m_AlphaRange[0]);
        const float w = cloud.halfWidth;
        const float h = cloud.halfHeight;
        // Each row is x, y, u, v, going top left, bottom left, bottom right, top right. Since w
        // and h are half sizes, a half width of 20 makes a quad 40 wide. v grows downwards, so the
        // top edge has v 0.
        const float corners[CLOUD_VERTICES_PER_CLOUD][4] = {
            {-w, h, 0.0f, 0.0f}, {-w, -h, 0.0f, 1.0f}, {w, -h, 1.0f, 1.0f}, {w, h, 1.0f, 0.0f}};
        for (uint32_t k = 0; k < CLOUD_VERTICES_PER_CLOUD; ++k) {
            SCloudVertex& vertex = vertices[CLOUD_VERTICES_PER_CLOUD * i + k];
            vertex.x = corners[k][0];
            vertex.y = corners[k][1];
            vertex.z = 0.0f;
            // Only alpha is written; red, green and blue keep the 1.0 that SCloudVertex gives
            // them.
            vertex.colour[3] = alpha;
            vertex.u = corners[k][2];
            vertex.v = corners[k][3];
            vertex.cloudIndex = float(i);
        }
        // Sixteen bits are enough, as the highest index for 32 clouds is 127. The third cloud (i =
        // 2) starts at 8 and gives the triangles 8, 9, 10 and 10, 11, 8, both wound the same way
        // round.
        const uint16_t first = uint16_t(CLOUD_VERTICES_PER_CLOUD * i);
        const uint16_t quad[CLOUD_INDICES_PER_CLOUD] = {first,
                                                        uint16_t(first + 1),
                                                        uint16_t(first + 2),
                                                        uint16_t(first + 2),
                                                        uint16_t(first + 3),
                                                        first};
        std::memcpy(indices.get() + CLOUD_INDICES_PER_CLOUD * i, quad, sizeof(quad));
        triangleCount += 2;
    }

    {
        // Counts, positions and buffers change under one hold of the lock, so Render cannot pair
        // the counts of one build with the buffers of another.
        std::lock_guard<std::mutex> hold(m_BuildLock);
        std::memcpy(m_CloudPositions, positions, sizeof(GFXVector4) * count);
        m_VertexCount = vertexCount;
        m_IndexCount = indexCount;
        m_TriangleCount = triangleCount;
        m_VertexBuffer = vertexBuffer;
        m_IndexBuffer = indexBuffer;
    }

    // The tasks own the arrays from here and free them after the upload.
    if (CDrawManager* drawManager = GetDrawManager()) {
        SmartPtr<CUpdateVertexBufferTask> vertexUpload(new (std::nothrow) CUpdateVertexBufferTask(
            vertices.get(), vertexCount * CLOUD_VERTEX_BYTES, DeleteCloudVertices, vertexCount,
            vertexBuffer.Get(), 0, 0));
        // The array is released only once a task exists to free it, and before that task is
        // queued. If the task could not be allocated, or there is no draw manager, the unique_ptr
        // frees the array on return.
        if (vertexUpload) {
            vertices.release();
            drawManager->AddTask(vertexUpload.Get());
        }
        SmartPtr<CUpdateIndexBufferTask> indexUpload(
            new (std::nothrow) CUpdateIndexBufferTask(indices.get(), indexCount * uint32_t(sizeof(uint16_t)),
                                                      DeleteCloudIndices, indexCount, indexBuffer.Get(), 0, 0));
        if (indexUpload) {
            indices.release();
            drawManager->AddTask(indexUpload.Get());
        }
    }

    CBoundingBox box;
    // Centred on the origin because the geometry is relative to the group; the world matrix set
    // below moves it to the centre.
    box.InitFromMinMax({-m_Extents[0], -m_Extents[1], -m_Extents[2]}, {m_Extents[0], m_Extents[1], m_Extents[2]});
    SetLocalBoundingBox(&box);
    RecalculateBoundingBox();
    GFXMatrix placement;
    placement.m[12] = m_Centre[0];
    placement.m[13] = m_Centre[1];
    placement.m[14] = m_Centre[2];
    SetWorldMatrix(placement.m);
    return S_OK;
}

// The order of the two sizes is not checked. With a minimum above the maximum, the interpolation
// in PlaceClouds simply runs downwards.
void CCloudGraphic::SetCloudSizeRange(float minimumWidth, float minimumHeight, float maximumWidth,
                                      float maximumHeight)
{
    m_MinimumSize[0] = minimumWidth;
    m_MinimumSize[1] = minimumHeight;
    m_MaximumSize[0] = maximumWidth;
    m_MaximumSize[1] = maximumHeight;
}

void CCloudGraphic::GetCloudSizeRange(float minimum[2], float maximum[2]) const
{
    // The size is taken from the member, since an array parameter is really a pointer and its
    // sizeof would be the pointer's. The caller must supply room for two floats in each.
    std::memcpy(minimum, m_MinimumSize, sizeof(m_MinimumSize));
    std::memcpy(maximum, m_MaximumSize, sizeof(m_MaximumSize));
}

void CCloudGraphic::SetCloudExtents(float x, float y, float z)
{
    m_Extents[0] = x;
    m_Extents[1] = y;
    m_Extents[2] = z;
}

void CCloudGraphic::GetCloudExtents(float* x, float* y, float* z) const
{
    *x = m_Extents[0];
    *y = m_Extents[1];
    *z = m_Extents[2];
}

void CCloudGraphic::SetCloudCenter(float x, float y, float z)
{
    m_Centre[0] = x;
    m_Centre[1] = y;
    m_Centre[2] = z;
}

void CCloudGraphic::GetCloudCenter(float centre[3]) const
{
    std::memcpy(centre, m_Centre, sizeof(m_Centre));
}

void CCloudGraphic::SetTexture(const char* textureName)
{
    if (textureName == nullptr || textureName[0] == '\0') {
        return;
    }
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr) {
        return;
    }
    m_TextureName = textureName;
    SmartPtr<CTextureWrapper> texture;
    // Loaded before the lock is taken, so Render never waits on the resource manager; only the
    // pointer swap is guarded. A frame that already copied the old texture keeps it alive until it
    // has finished.
    texture.Attach(resources->GetTexture(textureName, true, true));
    std::lock_guard<std::mutex> hold(m_BuildLock);
    m_Texture = texture;
}

// The opacity is baked into the vertices, so a new range needs another SetCloudCount, which also
// places the clouds anew.
void CCloudGraphic::SetAlphaRange(float minimum, float maximum)
{
    m_AlphaRange[0] = minimum;
    m_AlphaRange[1] = maximum;
}

std::vector<GFXVector4> CCloudGraphic::GetCloudPositions() const
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    // Before the first SetCloudCount the count is 0 and the result is empty.
    return std::vector<GFXVector4>(m_CloudPositions, m_CloudPositions + m_CloudCount);
}

uint32_t CCloudGraphic::GetVertexCount() const
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    return m_VertexCount;
}

uint32_t CCloudGraphic::GetIndexCount() const
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    return m_IndexCount;
}

uint32_t CCloudGraphic::GetTriangleCount() const
{
    std::lock_guard<std::mutex> hold(m_BuildLock);
    return m_TriangleCount;
}

CCloudGraphic* CreateCloudGraphic(IScene* scene, uint32_t cloudCount, float minimumWidth, float minimumHeight,
                                  float maximumWidth, float maximumHeight, float centreX, float centreY,
                                  float centreZ, float extentX, float extentY, float extentZ, float minimumAlpha,
                                  float maximumAlpha, const char* textureName)
{
    if (scene == nullptr || textureName == nullptr) {
        EchoDebugMessage("WARNING (CSceneNodeUtil): Invalid parameters passed to ::CreateCloudGraphic");
        return nullptr;
    }
    CCloudGraphic* clouds = new (std::nothrow) CCloudGraphic();
    if (clouds == nullptr) {
        EchoDebugMessage("WARNING (CSceneNodeUtil): Out of memory for a new cloud graphic instance.");
        return nullptr;
    }
    // A new group counts from 0, so this reference is the one the caller receives. On the failure
    // path below, Release gives it back and so destroys the group.
    clouds->AddRef();
    // Initialised before the set-up: the geometry is built by the last
    // set-up step, which needs the layout and effect in place.
    if (FAILED(clouds->Initialize(scene))) {
        EchoDebugMessage("WARNING (CSceneNodeUtil): Failed to initialize a new cloud graphic.");
        clouds->Release();
        return nullptr;
    }
    clouds->SetCloudSizeRange(minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    clouds->SetCloudCenter(centreX, centreY, centreZ);
    clouds->SetCloudExtents(extentX, extentY, extentZ);
    clouds->SetAlphaRange(minimumAlpha, maximumAlpha);
    clouds->SetTexture(textureName);
    // Comes last because it reads everything set above, the centre for the seed included. Its
    // result does not decide what is returned: a group whose build ran out of memory is still
    // registered and handed back, with nothing to draw.
    clouds->SetCloudCount(cloudCount);
    RegisterSceneNode(clouds);
    return clouds;
}
