#include "engine/Batching/SceneNodeBatch.h"

#include "engine/DrawManager.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/SceneNode.h"

#include <mutex>

namespace
{
// The device's capabilities as the first batch found them: the method is
// chosen from them for every batch after, so that all batches of a run
// draw the same way.
struct SSharedCaps
{
    std::mutex lock;
    GFXCaps caps;
    bool copied = false;
};

SSharedCaps& SharedCaps()
{
    static SSharedCaps shared;
    return shared;
}
} // namespace

CSceneNodeBatch::CSceneNodeBatch() = default;

CSceneNodeBatch::~CSceneNodeBatch()
{
    if (m_Overflow != nullptr) {
        m_Overflow->Release();
        m_Overflow = nullptr;
    }
}

bool CSceneNodeBatch::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == IID_CORE_UNKNOWN || interfaceId == IID_SCENE_NODE_BATCH) {
        AddRef();
        *out = static_cast<ISceneNodeBatch*>(this);
        return true;
    }
    return false;
}

void CSceneNodeBatch::Initialize(IScene* scene)
{
    if (scene == nullptr) {
        return;
    }
    uint32_t version = 0;
    {
        SSharedCaps& shared = SharedCaps();
        std::lock_guard<std::mutex> hold(shared.lock);
        CDrawManager* drawManager = GetDrawManager();
        // A draw manager without a device has only zeros to give: they are
        // not kept, so the first batch made once the device exists decides.
        if (!shared.copied && drawManager != nullptr && drawManager->IsDeviceReady()) {
            shared.caps = drawManager->GetDeviceCaps();
            shared.copied = true;
        }
        version = shared.copied ? shared.caps.vertexShaderVersion : 0;
    }
    m_RenderMethod = ChooseRenderMethod(version);
    m_Scene = scene;
}

HRESULT CSceneNodeBatch::Render(IScene* /*scene*/)
{
    return S_OK;
}

void CSceneNodeBatch::UpdateBuffers()
{
    m_Updated = 1;
}

void CSceneNodeBatch::EndFrame()
{
    m_Updated = 0;
}

void CSceneNodeBatch::ReleaseEmptyOverflow()
{
    if (m_Overflow == nullptr) {
        return;
    }
    m_Overflow->ReleaseEmptyOverflow();
    // A batch still holding instances keeps its place; only the empty
    // tail of the chain goes.
    if (!m_Overflow->IsEmpty()) {
        return;
    }
    CSceneNodeBatch* gone = m_Overflow;
    m_Overflow = nullptr;
    gone->Release();
}

int32_t CSceneNodeBatch::GetOverflowCount() const
{
    return m_Overflow != nullptr ? m_Overflow->GetOverflowCount() + 1 : 0;
}

void CSceneNodeBatch::ForgetScene(IScene* scene)
{
    if (scene != nullptr && m_Scene == scene) {
        m_Scene = nullptr;
    }
    if (m_Overflow != nullptr) {
        m_Overflow->ForgetScene(scene);
    }
}

int32_t CSceneNodeBatch::ChooseRenderMethod(uint32_t vertexShaderVersion)
{
    return vertexShaderVersion >= VERTEX_SHADER_3_0 ? METHOD_HARDWARE_INSTANCING : METHOD_SHADER_INSTANCING;
}

const GFXCaps& CSceneNodeBatch::GetSharedDeviceCaps()
{
    SSharedCaps& shared = SharedCaps();
    std::lock_guard<std::mutex> hold(shared.lock);
    return shared.caps;
}

void CSceneNodeBatch::SetSharedVertexShaderVersion(uint32_t version)
{
    SSharedCaps& shared = SharedCaps();
    std::lock_guard<std::mutex> hold(shared.lock);
    CDrawManager* drawManager = GetDrawManager();
    if (!shared.copied && drawManager != nullptr && drawManager->IsDeviceReady()) {
        shared.caps = drawManager->GetDeviceCaps();
    }
    shared.caps.vertexShaderVersion = version;
    shared.copied = true;
}

void CSceneNodeBatch::ForgetSharedDeviceCaps()
{
    SSharedCaps& shared = SharedCaps();
    std::lock_guard<std::mutex> hold(shared.lock);
    shared.caps = GFXCaps();
    shared.copied = false;
}

CSceneNodeBatch* CSceneNodeBatch::GetOrCreateOverflow()
{
    if (m_Overflow != nullptr) {
        return m_Overflow;
    }
    if (m_Scene == nullptr) {
        return nullptr;
    }
    CSceneNodeBatch* made = CreateOverflowBatch();
    if (made == nullptr) {
        return nullptr;
    }
    made->AddRef();
    m_Overflow = made;
    made->Initialize(m_Scene);
    // Drawn through the chain only: enabled in the scene's list as well,
    // a scene drawing its list as it stands would draw it twice.
    made->SetEnabled(0);
    return m_Overflow;
}
