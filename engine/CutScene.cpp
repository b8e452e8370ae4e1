#include "engine/CutScene.h"

#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "platform/os/AsciiText.h"

#include <cmath>

namespace
{
// Row-vector rotation matrices, as the scene's maths uses them.
void SetCutSceneRotationX(float* m, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float rotation[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        m[i] = rotation[i];
    }
}

void SetCutSceneRotationY(float* m, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float rotation[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        m[i] = rotation[i];
    }
}

void SetCutSceneRotationZ(float* m, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float rotation[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        m[i] = rotation[i];
    }
}

// result = a b; result may not be a or b.
void MultiplyCutSceneMatrices(float* result, const float* a, const float* b)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            result[row * 4 + column] = sum;
        }
    }
}

void SetCutSceneTranslation(float* m, const SVector3& position)
{
    for (int i = 0; i < 16; ++i) {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
}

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
            SetCutSceneTranslation(matrix, object.position);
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
    SetCutSceneRotationX(x, object.rotation.x);
    SetCutSceneRotationY(y, object.rotation.y);
    SetCutSceneRotationZ(z, object.rotation.z);
    MultiplyCutSceneMatrices(xy, x, y);
    MultiplyCutSceneMatrices(matrix, xy, z);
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
