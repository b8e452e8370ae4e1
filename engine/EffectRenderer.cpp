/*
 * Files particle and beam records by ground position into the leaves of a fixed quad tree, ages
 * them by a clock, draws them from the camera's far side inward, and lends the buffers they need
 * out of four pools. The Submit methods find a leaf and add to a matching render set or make a new
 * one. Update moves the clock, has the sets take or return buffers, and removes the sets left
 * empty; Render then walks the same tree with one shared shader. Locks nest in the order render
 * lock, node lock, pool lock, and two node locks are never held together. Sets must be cleared
 * before the pools are released, because they give their buffers back through this renderer.
 */
#include "engine/EffectRenderer.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/EffectBeamSegmentData.h"
#include "engine/EffectBuffer.h"
#include "engine/EffectParticleData.h"
#include "engine/EffectRenderSet.h"
#include "engine/ICamera.h"
#include "engine/IEffectManager.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t RENDERER_IID_COMMON_BASE = 58;
// Buffers made up front, and of those the ones whose device buffers are
// made at once (the rest on first hand-out).
constexpr uint32_t TINY_BUFFERS = 300;
// The first 100 of the 300 tiny buffers get device buffers in FillPool, the other 200 in
// GetBuffer.
constexpr uint32_t TINY_CREATED_NOW = 100;
constexpr uint32_t SMALL_BUFFERS = 150;
constexpr uint32_t SMALL_CREATED_NOW = 50;
constexpr uint32_t LARGE_BUFFERS = 40;
constexpr uint32_t LARGE_CREATED_NOW = 20;
constexpr uint32_t BEAM_BUFFERS = 50;
// A texture small enough to cost nothing and large enough for every
// filter: the ramp of sets that name none.
constexpr uint32_t WHITE_TEXTURE_SIZE = 4;
const char* const WHITE_TEXTURE_NAME = "EffectRenderer_WhiteTexture";

std::atomic<IEffectRenderer*> g_Renderer{nullptr};
// The renderer CreateEffectRenderer made holds one reference of the global
// pointer; one installed by SetEffectRenderer holds none.
std::atomic<bool> g_RendererOwned{false};

// Fills the built-in white texture when its device object is there.
class CFillWhiteTextureTask : public CDrawManagerTask
{
public:
    explicit CFillWhiteTextureTask(CTextureWrapper* texture) : m_Texture(texture) {}
    const char* GetTaskName() const override { return "EffectRendererFillWhiteTextureTask"; }
    int CompleteIfReady() override { return 0; }
    // Returns false in one case: the wrapper has no device object and does not report itself
    // loaded. A wrapper that reports loaded without an object, or a failed lock, ends the task
    // with the texture left unfilled.
    bool PerformTask() override
    {
        if (!m_Texture) {
            return true;
        }
        SmartPtr<IGFXTexture> texture;
        texture.Attach(m_Texture->GetTexture());
        // Deferred creation: wait for the reload task to make it.
        if (!texture) {
            return m_Texture->IsLoaded();
        }
        GFXLockedRect locked;
        if (FAILED(texture->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr)) || locked.bits == nullptr) {
            return true;
        }
        for (uint32_t row = 0; row < WHITE_TEXTURE_SIZE; ++row) {
            // Rows are stepped by the locked pitch, which may exceed the 4 * 4 = 16 bytes of
            // texels in a row. All bits set gives opaque white in A8R8G8B8.
            std::memset(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch), 0xFF,
                        WHITE_TEXTURE_SIZE * 4);
        }
        texture->UnlockRect(0);
        return true;
    }

private:
    SmartPtr<CTextureWrapper> m_Texture;
};

// Drops the device buffers first, then the pool's reference. An object that someone else still
// references survives this, but without its device buffers.
void ReleaseEffectBuffers(std::list<CEffectBuffer*>& buffers)
{
    for (CEffectBuffer* buffer : buffers) {
        buffer->ReleaseBuffers();
        buffer->Release();
    }
    buffers.clear();
}

void ReleaseEffectBuffers(std::deque<CEffectBuffer*>& buffers)
{
    for (CEffectBuffer* buffer : buffers) {
        buffer->ReleaseBuffers();
        buffer->Release();
    }
    buffers.clear();
}

// Takes the first buffer of the first non-empty list, in the order given.
CEffectBuffer* TakeFirstFreeBuffer(std::list<CEffectBuffer*>* lists[3], std::deque<CEffectBuffer*>* inUse[3])
{
    for (int index = 0; index < 3; ++index) {
        if (!lists[index]->empty()) {
            CEffectBuffer* buffer = lists[index]->front();
            lists[index]->pop_front();
            // Both arrays run in parallel, so the buffer is queued under its own size and not
            // under the size that was asked for. ReturnBuffer later searches by the buffer's own
            // capacity and relies on this.
            inUse[index]->push_back(buffer);
            return buffer;
        }
    }
    return nullptr;
}

// Erases one entry at most; false tells the caller that the buffer is not on loan from this queue.
bool RemoveFirstInUse(std::deque<CEffectBuffer*>& queue, CEffectBuffer* buffer)
{
    const auto found = std::find(queue.begin(), queue.end(), buffer);
    if (found == queue.end()) {
        return false;
    }
    queue.erase(found);
    return true;
}

// The child a placement falls in: 0 low x low z, 1 low x high z, 2 high x
// high z, 3 high x low z.
int QuadChildOf(const SEffectQuadNode& node, float x, float z)
{
    // The comparisons are strict, so a placement exactly on a centre line goes to the high side.
    // With the centre at (0, 0), the point (-5, 0) falls in child 1. GetChildDrawOrder and
    // LayOutNode depend on the same numbering.
    if (node.centreX > x) {
        return node.centreZ > z ? 0 : 1;
    }
    return node.centreZ > z ? 3 : 2;
}

// Keeps the list ascending, with equal orders in the order of arrival: a new 2 put into 1, 2, 2, 5
// lands just before the 5. The set's render order must be settled before this call.
void InsertByRenderOrder(std::list<CEffectRenderSet*>& sets, CEffectRenderSet* set)
{
    const auto after = std::find_if(sets.begin(), sets.end(), [set](const CEffectRenderSet* other) {
        return other->GetRenderOrder() > set->GetRenderOrder();
    });
    sets.insert(after, set);
}
} // namespace

int32_t CreateEffectRenderer(const char* shaderFileName, float time)
{
    DestroyEffectRenderer();
    auto* renderer = new CEffectRenderer();
    renderer->AddRef();
    // Initialised before it is published: a view drawing on the graphics
    // thread never meets a renderer half made.
    renderer->Initialize(shaderFileName, time);
    // The ownership flag is set before the pointer. In the other order, a DestroyEffectRenderer
    // between the two stores would take the pointer, see no ownership and never release the
    // renderer.
    g_RendererOwned.store(true);
    g_Renderer.store(renderer);
    return 1;
}

void DestroyEffectRenderer()
{
    // The exchange hands the pointer to one caller only, so a repeated call finds null and does
    // nothing. With a null pointer the ownership flag is not touched, and a renderer installed
    // from outside is merely forgotten, not released.
    IEffectRenderer* renderer = g_Renderer.exchange(nullptr);
    if (renderer != nullptr && g_RendererOwned.exchange(false)) {
        renderer->Release();
    }
}

IEffectRenderer* GetEffectRenderer()
{
    // No reference is added: the caller borrows the pointer, and it may be null.
    return g_Renderer.load();
}

void SetEffectRenderer(IEffectRenderer* renderer)
{
    // The present renderer goes first, which also leaves the ownership flag false for the one
    // installed here. Null is accepted and leaves no renderer.
    DestroyEffectRenderer();
    g_Renderer.store(renderer);
}

// The node vector gets its full size here and must not be resized, since the child links and
// m_Root point into it.
CEffectRenderer::CEffectRenderer() : m_Nodes(NODE_COUNT)
{
    BuildTree();
}

CEffectRenderer::~CEffectRenderer()
{
    // The sets return their buffers through this renderer, so they have to go while its pools and
    // locks still work.
    ClearRenderSets();
    ReleaseResources();
}

bool CEffectRenderer::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == RENDERER_IID_COMMON_BASE || interfaceId == IID_EFFECT_RENDERER) {
        // The reference added here belongs to the caller.
        AddRef();
        *out = static_cast<IEffectRenderer*>(this);
        return true;
    }
    *out = nullptr;
    return false;
}

void CEffectRenderer::BuildTree()
{
    // Breadth first: node i's children are 4i + 1 .. 4i + 4, so the 85
    // inner nodes come first and the 256 leaves last.
    for (uint32_t index = 0; 4 * index + 4 < NODE_COUNT; ++index) {
        for (uint32_t child = 0; child < 4; ++child) {
            // With 341 nodes the last inner node is 84, whose children are 337 to 340. Nodes from
            // 85 on get no links, and a null children[0] is the test for a leaf in the walks
            // below.
            m_Nodes[index].children[child] = &m_Nodes[4 * index + 1 + child];
        }
    }
    m_Root = &m_Nodes[0];
}

// Fills an empty pool with count buffers, of which the first createdNow also get their device
// buffers. If creation fails at index 40, that buffer is released, the 40 before it stay in the
// pool, and the failure is returned.
HRESULT CEffectRenderer::FillPool(std::list<CEffectBuffer*>& pool, uint32_t count, uint32_t createdNow,
                                  uint32_t capacity, int32_t dynamic)
{
    HRESULT result = S_OK;
    // A pool made before (Initialize twice without ReleaseResources) stays.
    if (!pool.empty()) {
        return result;
    }
    for (uint32_t index = 0; index < count; ++index) {
        auto* buffer = new CEffectBuffer();
        // This is the pool's own reference. It stays while the buffer is lent out and is dropped
        // in ReleaseEffectBuffers.
        buffer->AddRef();
        buffer->SetCapacity(capacity);
        buffer->SetDynamic(dynamic);
        if (index < createdNow) {
            result = buffer->CreateBuffers();
            if (FAILED(result)) {
                buffer->Release();
                break;
            }
        }
        pool.push_back(buffer);
    }
    return result;
}

// Does nothing when the texture exists, so Initialize can be repeated. Without a resource manager
// no texture is made, and without a draw manager it is made but no fill task is queued.
void CEffectRenderer::CreateWhiteTexture()
{
    if (m_WhiteTexture) {
        return;
    }
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return;
    }
    m_WhiteTexture.Attach(resources.Get()->GetUnmanagedTexture(WHITE_TEXTURE_NAME, WHITE_TEXTURE_SIZE,
                                                               WHITE_TEXTURE_SIZE, 1, GFXFMT_A8R8G8B8,
                                                               GFXACCESS_MANAGED, true, true));
    if (m_WhiteTexture) {
        SmartPtr<CDrawManagerTask> task(new CFillWhiteTextureTask(m_WhiteTexture.Get()));
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->AddTask(task.Get());
        }
    }
}

// Can be called again: a shader, layout, texture or pool that is already there is kept. To load
// them afresh, ReleaseResources must come first, as in ResetNow. The render, pool and beam locks
// are taken one after another here, never nested.
HRESULT CEffectRenderer::Initialize(const char* shaderFileName, float time)
{
    m_ShaderFileName = shaderFileName != nullptr ? shaderFileName : "";
    m_Time.store(time);
    {
        std::lock_guard<std::mutex> hold(m_RenderLock);
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            if (!m_Shader) {
                m_Shader.Attach(resources.Get()->GetEffect(m_ShaderFileName.c_str(), true, true));
            }
            if (!m_InputLayout) {
                m_InputLayout.Attach(resources.Get()->GetInputLayout(
                    EFFECT_BUFFER_INPUT_LAYOUT_NAME, GetEffectBufferInputElements(), -1, true, true));
            }
        }
    }
    CreateWhiteTexture();
    HRESULT result = S_OK;
    {
        std::lock_guard<std::mutex> hold(m_PoolLock);
        // Each pool stops at its first failure; the next pool is still filled.
        result = FillPool(m_FreeTiny, TINY_BUFFERS, TINY_CREATED_NOW, TINY_CAPACITY, 0);
        result = FillPool(m_FreeSmall, SMALL_BUFFERS, SMALL_CREATED_NOW, SMALL_CAPACITY, 0);
        result = FillPool(m_FreeLarge, LARGE_BUFFERS, LARGE_CREATED_NOW, LARGE_CAPACITY, 0);
    }
    {
        std::lock_guard<std::mutex> hold(m_BeamPoolLock);
        result = FillPool(m_FreeBeams, BEAM_BUFFERS, BEAM_BUFFERS, BEAM_CAPACITY, 1);
    }
    return result;
}

// Returns 1 when the shader, its effect object or the input layout is not there yet, and 0
// otherwise, including when drawing is disabled or suppressed.
int32_t CEffectRenderer::Render(IScene* scene, int32_t skipOverlays)
{
    if (m_Disabled.load() != 0 || m_Suppressed.load() != 0) {
        return 0;
    }
    // Held for the whole walk, so ReleaseResources cannot drop the shader or its parameters in
    // mid-draw. It also guards m_LastDrawOrder.
    std::lock_guard<std::mutex> hold(m_RenderLock);
    if (!m_Shader || !m_InputLayout) {
        return 1;
    }
    SmartPtr<IGFXEffect> shader;
    shader.Attach(m_Shader->GetEffectObject());
    if (!shader) {
        return 1;
    }
    // The lookup is done once per loaded shader; ReleaseResources clears the flag. A parameter
    // that the shader lacks stays null, which is why each use below tests for it.
    if (m_ParametersLookedUp == 0) {
        m_ViewProjection.Attach(shader->GetParameterByName("matViewProjection"));
        m_ViewInverse.Attach(shader->GetParameterByName("matViewInverse"));
        m_CurrentTime.Attach(shader->GetParameterByName("fCurrentTime"));
        m_View.Attach(shader->GetParameterByName("vecView"));
        m_ParametersLookedUp = 1;
    }
    if (CRenderStateManager* states = GetRenderStateManager()) {
        if (m_ViewProjection) {
            m_ViewProjection->SetMatrix(states->GetViewProjection());
        }
        if (m_ViewInverse) {
            m_ViewInverse->SetMatrix(states->GetViewInverse());
        }
    }
    if (m_CurrentTime) {
        m_CurrentTime->SetFloat(m_Time.load());
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        // Layout and topology are set once here for all the sets drawn in this walk.
        drawManager->SetInputLayout(m_InputLayout.Get());
        drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
    }
    GFXVector4 view;
    float cameraX = 0.0f;
    float cameraZ = 0.0f;
    // Without a scene or camera the tree is still drawn, ordered as if the camera stood at x 0, z
    // 0.
    ICamera* camera = scene != nullptr ? scene->GetRenderCamera() : nullptr;
    if (camera != nullptr) {
        GFXVector3 eye;
        GFXVector3 target;
        camera->GetEye(&eye);
        camera->GetTarget(&target);
        const float dx = target.x - eye.x;
        const float dy = target.y - eye.y;
        const float dz = target.z - eye.z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // When eye and target coincide there is no direction to scale, and this test avoids a
        // division by zero.
        if (length > 0.0f) {
            view.x = dx / length;
            view.y = dy / length;
            view.z = dz / length;
        }
        cameraX = eye.x;
        cameraZ = eye.z;
    }
    if (m_View) {
        m_View->SetVector(&view);
    }
    m_LastDrawOrder.clear();
    RenderNode(*m_Root, *shader, scene, skipOverlays, cameraX, cameraZ);
    return 0;
}

void CEffectRenderer::GetChildDrawOrder(const SEffectQuadNode& node, float cameraX, float cameraZ, int order[4])
{
    // The quarter diagonal to the camera's first, the camera's own last.
    static const int ORDERS[4][4] = {
        {2, 1, 3, 0},   // camera in the low x, low z quarter
        {3, 0, 2, 1},   // low x, high z
        {0, 1, 3, 2},   // high x, high z
        {1, 2, 0, 3},   // high x, low z
    };
    // Ties go to the high side, as in QuadChildOf. With the node's centre at (0, 0) and the camera
    // at (10, -4), the quarter is 3 and the order 1, 2, 0, 3: the opposite corner first and the
    // camera's own quarter last, so that near effects are drawn over far ones.
    int quarter = 0;
    if (node.centreX > cameraX) {
        quarter = node.centreZ > cameraZ ? 0 : 1;
    } else {
        quarter = node.centreZ <= cameraZ ? 2 : 3;
    }
    std::copy(ORDERS[quarter], ORDERS[quarter] + 4, order);
}

// Depth first through the children in draw order. Sets are filed in leaves, so the list of an
// inner node is empty. Render order therefore decides between sets of the same leaf only; between
// leaves the distance order of the quarters does.
void CEffectRenderer::RenderNode(SEffectQuadNode& node, IGFXEffect& shader, IScene* scene, int32_t skipOverlays,
                                 float cameraX, float cameraZ)
{
    if (node.children[0] != nullptr) {
        int order[4];
        GetChildDrawOrder(node, cameraX, cameraZ, order);
        for (int child : order) {
            RenderNode(*node.children[child], shader, scene, skipOverlays, cameraX, cameraZ);
        }
    }
    // Taken after the children are done: never two node locks at once.
    std::lock_guard<std::mutex> hold(node.lock);
    for (CEffectRenderSet* set : node.renderSets) {
        if (set->GetScene() != scene) {
            continue;
        }
        // Noted before the draw, so sets that Render then skips are listed too. The pointers carry
        // no reference.
        m_LastDrawOrder.push_back(set);
        set->Render(&shader, skipOverlays);
    }
}

// Returns the number of sets still alive in the whole tree. The step in seconds counts only when
// there is no effect manager to supply the time.
uint32_t CEffectRenderer::Update(float seconds)
{
    // The exchange takes the request and clears it in one step, so several Reset calls before this
    // Update lead to a single reset.
    if (m_ResetPending.exchange(0) != 0) {
        ResetNow();
    }
    if (m_Paused.load() != 0) {
        seconds = 0.0f;
    }
    // The renderer's clock is the manager's, so the particles it times
    // agree with the effects that spawned them, paused or not.
    if (IEffectManager* manager = GetEffectManager()) {
        m_Time.store(manager->GetTime());
    } else {
        m_Time.store(m_Time.load() + seconds);
    }
    return UpdateNode(*m_Root, m_Time.load());
}

// Adds up the children first and takes the node's own lock only after theirs are released. Under
// that lock the sets call GetBuffer and its relatives, which fixes the order node lock before pool
// lock.
uint32_t CEffectRenderer::UpdateNode(SEffectQuadNode& node, float time)
{
    uint32_t total = 0;
    for (SEffectQuadNode* child : node.children) {
        if (child != nullptr) {
            total += UpdateNode(*child, time);
        }
    }
    std::lock_guard<std::mutex> hold(node.lock);
    for (auto it = node.renderSets.begin(); it != node.renderSets.end();) {
        CEffectRenderSet* set = *it;
        set->Update(time);
        // A set without content is removed at once. If its emitter submits again later, a new set
        // is made and filed by render order.
        if (!set->HasContent()) {
            set->Release();
            it = node.renderSets.erase(it);
        } else {
            ++it;
        }
    }
    node.total = total + uint32_t(node.renderSets.size());
    return node.total;
}

void CEffectRenderer::ClearRenderSets()
{
    for (SEffectQuadNode& node : m_Nodes) {
        std::lock_guard<std::mutex> hold(node.lock);
        for (CEffectRenderSet* set : node.renderSets) {
            // Buffers are handed back explicitly before the list's reference is dropped, so they
            // return to the pools even if something else still holds the set.
            set->ClearBuffers();
            set->Release();
        }
        node.renderSets.clear();
        node.total = 0;
    }
}

HRESULT CEffectRenderer::Reset()
{
    // With a graphics thread the restore task runs there while the main
    // thread goes on filing and updating: the next Update resets instead.
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr && drawManager->IsGraphicsThreadEnabled()) {
        // S_OK here means that the reset is scheduled; sets and resources stay in use until the
        // next Update.
        m_ResetPending.store(1);
        return S_OK;
    }
    return ResetNow();
}

// The order matters. The sets return their buffers to the pools, the pools and shader are then
// released, and Initialize finds everything empty and builds it anew. The clock keeps its present
// value.
HRESULT CEffectRenderer::ResetNow()
{
    ClearRenderSets();
    ReleaseResources();
    // Initialize assigns m_ShaderFileName from the pointer it is given, so it gets a separate copy
    // and not the member's own characters.
    const std::string name = m_ShaderFileName;
    return Initialize(name.c_str(), m_Time.load());
}

// Never returns null. Only the centres are compared, so a placement outside the bounds ends in a
// leaf at the border. The 256 leaves form a 16 by 16 grid, reached in four steps.
SEffectQuadNode* CEffectRenderer::FindLeaf(float x, float z)
{
    SEffectQuadNode* node = m_Root;
    while (node->children[0] != nullptr) {
        node = node->children[QuadChildOf(*node, x, z)];
    }
    return node;
}

// Adds the record to the first matching set of the leaf at the particle's origin, or makes a set
// for it. The leaf stays locked from the search to the insertion, so two callers cannot both make
// a set for the same emitter, and Update cannot remove the set found.
int32_t CEffectRenderer::SubmitParticles(const SEffectParticleData& particle)
{
    SEffectQuadNode* leaf = FindLeaf(particle.origin.x, particle.origin.z);
    std::lock_guard<std::mutex> hold(leaf->lock);
    for (CEffectRenderSet* set : leaf->renderSets) {
        if (set->MatchesParticles(particle)) {
            set->AddParticleRecord(particle);
            return 1;
        }
    }
    auto* set = new CEffectRenderSet(this);
    // The leaf list's reference, dropped by UpdateNode or ClearRenderSets.
    set->AddRef();
    set->InitFromParticles(particle);
    set->AddParticleRecord(particle);
    // Inserted last: the position depends on the render order that the Init call has set, and the
    // set already holds its record when it enters the list.
    InsertByRenderOrder(leaf->renderSets, set);
    return 1;
}

// Works like SubmitParticles, but the leaf is chosen by the segment's target point.
int32_t CEffectRenderer::SubmitBeams(const SEffectBeamSegmentData& segment)
{
    SEffectQuadNode* leaf = FindLeaf(segment.target.x, segment.target.z);
    std::lock_guard<std::mutex> hold(leaf->lock);
    for (CEffectRenderSet* set : leaf->renderSets) {
        if (set->MatchesBeams(segment)) {
            set->AddSegmentRecord(segment);
            return 1;
        }
    }
    auto* set = new CEffectRenderSet(this);
    set->AddRef();
    set->InitFromBeams(segment);
    set->AddSegmentRecord(segment);
    InsertByRenderOrder(leaf->renderSets, set);
    return 1;
}

// Splits the rectangle at its centre and recurses down to the leaves. Bounds of 0 to 1600 on both
// axes give a centre of 800, child 3 then covers x 800 to 1600 and z 0 to 800, and a leaf measures
// 100 by 100.
void CEffectRenderer::LayOutNode(SEffectQuadNode& node, float minX, float minZ, float maxX, float maxZ)
{
    node.minX = minX;
    node.minZ = minZ;
    node.maxX = maxX;
    node.maxZ = maxZ;
    node.centreX = 0.5f * (minX + maxX);
    node.centreZ = 0.5f * (minZ + maxZ);
    if (node.children[0] == nullptr) {
        return;
    }
    const float cx = node.centreX;
    const float cz = node.centreZ;
    LayOutNode(*node.children[0], minX, minZ, cx, cz);
    LayOutNode(*node.children[1], minX, cz, cx, maxZ);
    LayOutNode(*node.children[2], cx, cz, maxX, maxZ);
    LayOutNode(*node.children[3], cx, minZ, maxX, cz);
}

// Sets already filed stay in their leaves. After a change of bounds, the same emitter may be filed
// in another leaf and get a second set there.
void CEffectRenderer::SetBounds(float minX, float minZ, float maxX, float maxZ)
{
    m_MinX = minX;
    m_MinZ = minZ;
    m_MaxX = maxX;
    m_MaxZ = maxZ;
    LayOutNode(*m_Root, minX, minZ, maxX, maxZ);
}

// Stops Render alone; submitting and updating go on, so effects keep ageing while not shown. The
// suppressed flag works the same way and is kept apart, and either one is enough to stop drawing.
int32_t CEffectRenderer::SetDisabled(int32_t disabled)
{
    m_Disabled.store(disabled);
    return disabled;
}

int32_t CEffectRenderer::SetSuppressed(int32_t suppressed)
{
    m_Suppressed.store(suppressed);
    return suppressed;
}

// Holds the clock only where Update advances it by itself. With an effect manager present the time
// is the manager's, whatever this flag says.
int32_t CEffectRenderer::SetPaused(int32_t paused)
{
    m_Paused.store(paused);
    return paused;
}

int32_t CEffectRenderer::IsPaused() const
{
    return m_Paused.load();
}

uint32_t CEffectRenderer::GetLargeBuffersInUse() const
{
    std::lock_guard<std::mutex> hold(m_PoolLock);
    return uint32_t(m_LargeInUse.size());
}

uint32_t CEffectRenderer::GetSmallBuffersInUse() const
{
    std::lock_guard<std::mutex> hold(m_PoolLock);
    return uint32_t(m_SmallInUse.size());
}

uint32_t CEffectRenderer::GetTinyBuffersInUse() const
{
    std::lock_guard<std::mutex> hold(m_PoolLock);
    return uint32_t(m_TinyInUse.size());
}

// Writes the fill of one lent buffer, for example "| 30 / 120 - 25 % |". An index past the end
// leaves out unchanged, so the caller can tell by presetting it. The queue comes by reference and
// is read only under the lock.
void CEffectRenderer::FormatStatistics(const std::deque<CEffectBuffer*>& inUse, uint32_t index,
                                       std::string& out) const
{
    std::lock_guard<std::mutex> hold(m_PoolLock);
    if (index >= inUse.size()) {
        return;
    }
    const CEffectBuffer* buffer = inUse[index];
    const uint32_t count = buffer->GetUploadedCount();
    const uint32_t capacity = buffer->GetCapacity();
    // The cast cuts off the fraction, so 1 of 3 shows as 33. A capacity of zero gives 0 instead of
    // a division by zero.
    const auto percent = capacity != 0 ? static_cast<long>(float(count) / float(capacity) * 100.0f) : 0L;
    char text[96];
    // The counts are 32-bit: widened to the long the format names.
    std::snprintf(text, sizeof(text), "| %ld / %ld - %ld %% |", static_cast<long>(count),
                  static_cast<long>(capacity), percent);
    out = text;
}

void CEffectRenderer::FormatLargeBufferStatistics(uint32_t index, std::string& out) const
{
    FormatStatistics(m_LargeInUse, index, out);
}

void CEffectRenderer::FormatSmallBufferStatistics(uint32_t index, std::string& out) const
{
    FormatStatistics(m_SmallInUse, index, out);
}

void CEffectRenderer::FormatTinyBufferStatistics(uint32_t index, std::string& out) const
{
    FormatStatistics(m_TinyInUse, index, out);
}

// Counts whole free buffers only. Space left in buffers on loan and the beam pool are not
// included.
uint32_t CEffectRenderer::GetParticleRoom() const
{
    std::lock_guard<std::mutex> hold(m_PoolLock);
    return uint32_t(m_FreeTiny.size()) * TINY_CAPACITY + uint32_t(m_FreeSmall.size()) * SMALL_CAPACITY +
           uint32_t(m_FreeLarge.size()) * LARGE_CAPACITY;
}

// Tries the pool of the wanted size, then the other two: large falls back to small, then tiny;
// small to large, then tiny; tiny to small, then large. The result may hold fewer records than
// asked for, so the caller must go by the buffer's own capacity. Null comes back when all three
// pools are empty or the capacity is not one of the three sizes.
CEffectBuffer* CEffectRenderer::GetBuffer(uint32_t capacity)
{
    std::list<CEffectBuffer*>* lists[3] = {};
    std::deque<CEffectBuffer*>* inUse[3] = {};
    switch (capacity) {
    case LARGE_CAPACITY:
        lists[0] = &m_FreeLarge, lists[1] = &m_FreeSmall, lists[2] = &m_FreeTiny;
        inUse[0] = &m_LargeInUse, inUse[1] = &m_SmallInUse, inUse[2] = &m_TinyInUse;
        break;
    case SMALL_CAPACITY:
        lists[0] = &m_FreeSmall, lists[1] = &m_FreeLarge, lists[2] = &m_FreeTiny;
        inUse[0] = &m_SmallInUse, inUse[1] = &m_LargeInUse, inUse[2] = &m_TinyInUse;
        break;
    case TINY_CAPACITY:
        lists[0] = &m_FreeTiny, lists[1] = &m_FreeSmall, lists[2] = &m_FreeLarge;
        inUse[0] = &m_TinyInUse, inUse[1] = &m_SmallInUse, inUse[2] = &m_LargeInUse;
        break;
    default:
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(m_PoolLock);
    CEffectBuffer* buffer = TakeFirstFreeBuffer(lists, inUse);
    if (buffer == nullptr) {
        return nullptr;
    }
    // The pool lock stays held: the buffer's tasks queue under it (pool
    // lock before the draw manager's task lock).
    if (buffer->IsCreated() == 0) {
        buffer->CreateBuffers();
    }
    // A second reference, for the borrower, beside the pool's own. ReturnBuffer does not drop it;
    // the borrower has to release it.
    buffer->AddRef();
    return buffer;
}

// The beam pool has a single size and no fallback: null when it is empty. References work as in
// GetBuffer.
CEffectBuffer* CEffectRenderer::GetBeamBuffer()
{
    std::lock_guard<std::mutex> hold(m_BeamPoolLock);
    if (m_FreeBeams.empty()) {
        return nullptr;
    }
    CEffectBuffer* buffer = m_FreeBeams.front();
    m_FreeBeams.pop_front();
    m_BeamsInUse.push_back(buffer);
    if (buffer->IsCreated() == 0) {
        buffer->CreateBuffers();
    }
    buffer->AddRef();
    return buffer;
}

void CEffectRenderer::ReturnBuffer(CEffectBuffer* buffer)
{
    if (buffer == nullptr) {
        return;
    }
    // Only a buffer this pool lent goes back: the pool's reference on it is
    // what keeps a free buffer alive.
    if (buffer->IsDynamic() != 0) {
        std::lock_guard<std::mutex> hold(m_BeamPoolLock);
        if (RemoveFirstInUse(m_BeamsInUse, buffer)) {
            m_FreeBeams.push_back(buffer);
        }
        return;
    }
    std::lock_guard<std::mutex> hold(m_PoolLock);
    // The buffer's own size picks the pool, so a small buffer lent for a large request goes back
    // to the small one.
    const uint32_t capacity = buffer->GetCapacity();
    std::list<CEffectBuffer*>& free = capacity == LARGE_CAPACITY   ? m_FreeLarge
                                      : capacity == SMALL_CAPACITY ? m_FreeSmall
                                                                   : m_FreeTiny;
    std::deque<CEffectBuffer*>& inUse = capacity == LARGE_CAPACITY   ? m_LargeInUse
                                        : capacity == SMALL_CAPACITY ? m_SmallInUse
                                                                     : m_TinyInUse;
    // A buffer not on loan is ignored. Returning one twice, or after ReleasePools has emptied the
    // queues, therefore cannot put it on a free list a second time.
    if (RemoveFirstInUse(inUse, buffer)) {
        free.push_back(buffer);
    }
}

uint32_t CEffectRenderer::GetFreeBufferCount(uint32_t capacity) const
{
    std::lock_guard<std::mutex> hold(m_PoolLock);
    switch (capacity) {
    case LARGE_CAPACITY:
        return uint32_t(m_FreeLarge.size());
    case SMALL_CAPACITY:
        return uint32_t(m_FreeSmall.size());
    case TINY_CAPACITY:
        return uint32_t(m_FreeTiny.size());
    default:
        return 0;
    }
}

uint32_t CEffectRenderer::GetFreeBeamBufferCount() const
{
    std::lock_guard<std::mutex> hold(m_BeamPoolLock);
    return uint32_t(m_FreeBeams.size());
}

// Lent buffers are released here too, and their device buffers go with them, so the sets should
// have given theirs back before. The two locks are taken in turn, not together.
void CEffectRenderer::ReleasePools()
{
    {
        std::lock_guard<std::mutex> hold(m_PoolLock);
        ReleaseEffectBuffers(m_FreeTiny);
        ReleaseEffectBuffers(m_FreeSmall);
        ReleaseEffectBuffers(m_FreeLarge);
        ReleaseEffectBuffers(m_TinyInUse);
        ReleaseEffectBuffers(m_SmallInUse);
        ReleaseEffectBuffers(m_LargeInUse);
    }
    std::lock_guard<std::mutex> hold(m_BeamPoolLock);
    ReleaseEffectBuffers(m_FreeBeams);
    ReleaseEffectBuffers(m_BeamsInUse);
}

void CEffectRenderer::ReleaseResources()
{
    ReleasePools();
    {
        std::lock_guard<std::mutex> hold(m_RenderLock);
        m_ViewProjection.Reset();
        m_ViewInverse.Reset();
        m_CurrentTime.Reset();
        m_View.Reset();
        // Makes the next Render look the parameters up again, as the old ones belong to the shader
        // dropped below.
        m_ParametersLookedUp = 0;
        m_InputLayout.Reset();
        m_Shader.Reset();
        // The list holds bare pointers to sets that may be gone by now.
        m_LastDrawOrder.clear();
    }
    m_WhiteTexture.Reset();
}

// True the first time a name is seen and false from then on, so many sets that lack the same
// technique lead to one log line. ReleaseResources does not clear the names, so they stay known
// across a reset.
bool CEffectRenderer::NoteMissingTechnique(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_MissingTechniqueLock);
    return m_MissingTechniques.insert(name).second;
}
