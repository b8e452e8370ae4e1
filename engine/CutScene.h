#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class ISceneSink;

// An RGBA colour of a cut scene's light, each channel 0..1.
struct SCutSceneColor
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// The kinds of object a cut scene stages; 4 is not used.
enum ECutSceneObjectType : int32_t
{
    CUTSCENE_OBJECT_BACKGROUND = 0,
    CUTSCENE_OBJECT_STATIC_MODEL = 1,
    CUTSCENE_OBJECT_CHARACTER = 2,
    CUTSCENE_OBJECT_PARTICLES = 3,
    CUTSCENE_OBJECT_TILE_DESIGN = 5,
    CUTSCENE_OBJECT_FOREGROUND = 6,
};

// One object of a cut scene: which names it uses depends on its type
// (resource: the picture of a background or foreground, the model of a
// static model or character, the effect of particles, the tile design;
// effect: the shader effect of a model, the terrain texture of a tile
// design).
struct SCutSceneObject
{
    int32_t type = CUTSCENE_OBJECT_BACKGROUND;
    int32_t foreground = 0;
    std::string resource;
    std::string effect;
    SVector3 position;
    SVector3 rotation;   // radians about x, y, z
    SVector3 scale;
    float particleScale = 1.0f;
    SmartPtr<CSceneNode> node;   // the node it became, once handed to a scene sink
};

// One fixed camera of a cut scene.
struct SCutSceneCamera
{
    std::string name;
    SVector3 position;
    SVector3 lookAt;
    float nearPlane = 10.0f;
    float farPlane = 2000.0f;
    float fieldOfView = 0.78539819f;   // radians, a quarter of pi
};

// The live form of a cut-scene definition: a small staged 3D set of
// objects, fixed cameras and seven light values, nothing that moves by
// itself. Its objects that are nodes of the 3D scene (characters, particles,
// tile designs) reach the scene through the scene sink (ISceneSink.h), under
// one group node named after the cut scene; backgrounds and foregrounds are
// pictures of the window that shows the scene, and a static model shows
// nothing.
//
// Reference counted; the nodes it made are released through the installed
// sink when it goes.
//
// Threads: the game thread.
class CCutScene : public CCoreRefCount
{
public:
    explicit CCutScene(const char* name);
    ~CCutScene() override;
    CCutScene(const CCutScene&) = delete;
    CCutScene& operator=(const CCutScene&) = delete;

    const std::string& GetName() const { return m_Name; }

    void AddObject(const SCutSceneObject& object);
    void AddCamera(const SCutSceneCamera& camera);
    const std::vector<SCutSceneObject>& GetObjects() const { return m_Objects; }
    const std::vector<SCutSceneCamera>& GetCameras() const { return m_Cameras; }

    int32_t GetActiveCamera() const { return m_ActiveCamera; }
    void SetActiveCamera(int32_t index) { m_ActiveCamera = index; }
    // The first camera whose name equals the text without regard to case;
    // no match leaves the index.
    void SetActiveCameraByName(const char* name);

    void SetAmbientLight(const SCutSceneColor& color) { m_Ambient = color; }
    void SetDiffuseLight(const SCutSceneColor& color) { m_Diffuse = color; }
    void SetRimLightColor0(const SCutSceneColor& color) { m_RimColor0 = color; }
    void SetRimLightColor1(const SCutSceneColor& color) { m_RimColor1 = color; }
    void SetLightDirection(const SVector3& direction) { m_LightDirection = direction; }
    void SetRimLightDirection0(const SVector3& direction) { m_RimDirection0 = direction; }
    void SetRimLightDirection1(const SVector3& direction) { m_RimDirection1 = direction; }
    const SCutSceneColor& GetAmbientLight() const { return m_Ambient; }
    const SCutSceneColor& GetDiffuseLight() const { return m_Diffuse; }
    const SCutSceneColor& GetRimLightColor0() const { return m_RimColor0; }
    const SCutSceneColor& GetRimLightColor1() const { return m_RimColor1; }
    const SVector3& GetLightDirection() const { return m_LightDirection; }
    const SVector3& GetRimLightDirection0() const { return m_RimDirection0; }
    const SVector3& GetRimLightDirection1() const { return m_RimDirection1; }

    // Hands the scene to the sink: a group node named after the cut scene
    // under the scene's root, and under it one placed, shown node for each
    // object of the 3D scene that has none yet. S_OK also when the sink
    // makes no node (the cut scene then holds none).
    HRESULT SubmitToSceneSink(ISceneSink& sink);
    // Borrowed; null until submitted to a sink that makes nodes.
    CSceneNode* GetRootNode() const { return m_Root.Get(); }

    // The world matrix of a character or tile design (16 floats, row-major,
    // row vectors): rotations about x, then y, then z, the diagonal scaled by
    // the scale, the position as the translation row.
    static void BuildObjectMatrix(const SCutSceneObject& object, float* matrix);

private:
    // The nodes made here given back through the installed sink.
    void ReleaseNodes();

    std::string m_Name;
    std::vector<SCutSceneObject> m_Objects;
    std::vector<SCutSceneCamera> m_Cameras;
    int32_t m_ActiveCamera = 0;
    SCutSceneColor m_Ambient;
    SCutSceneColor m_Diffuse;
    SCutSceneColor m_RimColor0;
    SCutSceneColor m_RimColor1;
    SVector3 m_LightDirection;
    SVector3 m_RimDirection0;
    SVector3 m_RimDirection1;
    SmartPtr<CSceneNode> m_Root;
};
