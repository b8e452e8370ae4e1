#include "engine/CutScene.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "platform/os/AsciiText.h"


namespace
{
// What the scene graph makes of each type; the others are not scene nodes.
bool GetCutSceneNodeKind(int32_t type, ESceneNodeKind& kind)
{
    switch (type) {
    case CUTSCENE_OBJECT_CHARACTER:
        kind = SCENE_NODE_CHARACTER;
        return true;
    case CUTSCENE_OBJECT_PARTICLES:
        kind = SCENE_NODE_PARTICLES;
        return true;
    case CUTSCENE_OBJECT_TILE_DESIGN:
        kind = SCENE_NODE_TILE_DESIGN;
        return true;
    default:
        return false;
    }
}
} // namespace

CCutScene::CCutScene(const char* name) : m_Name(name != nullptr ? name : "")
{
}

CCutScene::~CCutScene()
{
    ReleaseNodes();
}

void CCutScene::AddObject(const SCutSceneObject& object)
{
    m_Objects.push_back(object);
}

void CCutScene::AddCamera(const SCutSceneCamera& camera)
{
    m_Cameras.push_back(camera);
}

void CCutScene::SetActiveCameraByName(const char* name)
{
    if (name == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_Cameras.size(); ++i) {
        if (platform::EqualsNoCase(m_Cameras[i].name, name)) {
            m_ActiveCamera = int32_t(i);
            return;
        }
    }
}

HRESULT CCutScene::SubmitToSceneSink(ISceneSink& sink)
{
    if (!m_Root) {
        SSceneNodeRequest group;
        group.name = m_Name.c_str();
        m_Root.Attach(sink.CreateNode(group));
        if (!m_Root) {
            return S_OK;
        }
        sink.AttachNode(nullptr, m_Root.Get());
    }
    for (SCutSceneObject& object : m_Objects) {
        ESceneNodeKind kind = SCENE_NODE_GROUP;
        if (object.node || !GetCutSceneNodeKind(object.type, kind)) {
            continue;
        }
        SSceneNodeRequest request;
        request.kind = kind;
        request.name = object.resource.c_str();
        request.resource = object.resource.c_str();
        request.effect = object.effect.c_str();
        request.scale = kind == SCENE_NODE_PARTICLES ? object.particleScale : 1.0f;
        object.node.Attach(sink.CreateNode(request));
        if (!object.node) {
            continue;
        }
        float matrix[16];
        if (kind == SCENE_NODE_PARTICLES) {
            SetTranslationMatrix(matrix, object.position.x, object.position.y, object.position.z);
        } else {
            BuildObjectMatrix(object, matrix);
        }
        sink.PlaceNode(object.node.Get(), matrix);
        sink.AttachNode(m_Root.Get(), object.node.Get());
        sink.ShowNode(object.node.Get(), true);
    }
    return S_OK;
}

void CCutScene::BuildObjectMatrix(const SCutSceneObject& object, float* matrix)
{
    float x[16];
    float y[16];
    float z[16];
    float xy[16];
    SetRotationXMatrix(x, object.rotation.x);
    SetRotationYMatrix(y, object.rotation.y);
    SetRotationZMatrix(z, object.rotation.z);
    MultiplyMatrices(xy, x, y);
    MultiplyMatrices(matrix, xy, z);
    // Only the diagonal takes the scale: a rotated model keeps its
    // off-diagonal terms as they are.
    matrix[0] *= object.scale.x;
    matrix[5] *= object.scale.y;
    matrix[10] *= object.scale.z;
    matrix[12] = object.position.x;
    matrix[13] = object.position.y;
    matrix[14] = object.position.z;
}

void CCutScene::ReleaseNodes()
{
    ISceneSink& sink = GetSceneSink();
    for (SCutSceneObject& object : m_Objects) {
        if (object.node) {
            sink.ReleaseNode(object.node.Detach());
        }
    }
    if (m_Root) {
        sink.ReleaseNode(m_Root.Detach());
    }
}
