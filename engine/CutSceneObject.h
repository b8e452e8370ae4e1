#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Vector3.h"
#include "engine/CutScene.h"
#include "engine/Renderer/GFXMath.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class CCutScene;
class CScene;
class CSceneNode;
class CSceneViewWindow;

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

// The world matrix of a cut-scene model: scale, then the rotations about x,
// y and z (radians, in that order), then the translation to the position
// (row vectors: S × Rx × Ry × Rz × T). The scale takes whole rows, so a
// turned model keeps its proportions.
GFXMatrix BuildCutSceneObjectMatrix(const SVector3& position, const SVector3& rotation, const SVector3& scale);

// One object of a cut scene. Attaching the cut scene to a window asks each
// object for its scene node (CreateSceneNode); the object holds the node it
// made until it is destroyed or makes a new one (the old one first leaves
// its parent).
//
// Threads: the main thread.
class CCutSceneObject : public CCoreRefCount
{
public:
    CCutSceneObject();
    ~CCutSceneObject() override;
    CCutSceneObject(const CCutSceneObject&) = delete;
    CCutSceneObject& operator=(const CCutSceneObject&) = delete;

    // Makes what the object shows in the window for the cut scene (both
    // borrowed). S_OK also for an object that adds no scene node; a failure
    // leaves the object without one.
    virtual HRESULT CreateSceneNode(CCutScene* cutScene, CSceneViewWindow* window) = 0;

    bool HasSceneNode() const { return bool(m_SceneNode); }
    // With a reference for the caller; null without one.
    CSceneNode* GetSceneNode() const;

    void SetType(int32_t type) { m_Type = type; }
    int32_t GetType() const { return m_Type; }
    void SetForeground(int32_t foreground) { m_Foreground = foreground; }
    int32_t GetForeground() const { return m_Foreground; }

protected:
    // The node made before leaves its parent and is released.
    void DetachSceneNode();
    // Takes a reference.
    void SetSceneNode(CSceneNode* node);

private:
    SmartPtr<CSceneNode> m_SceneNode;
    int32_t m_Type = CUTSCENE_OBJECT_BACKGROUND;
    int32_t m_Foreground = 0;
};

// A picture of the window behind the 3D scene (Background) or in front of
// it (Foreground, the foreground flag set); no scene node.
class CCutSceneObjectBackground : public CCutSceneObject
{
public:
    void SetImageName(const std::string& name) { m_ImageName = name; }
    const std::string& GetImageName() const { return m_ImageName; }

    // E_POINTER without a window; otherwise the window's background (or
    // foreground) picture is set and S_OK returned.
    HRESULT CreateSceneNode(CCutScene* cutScene, CSceneViewWindow* window) override;

private:
    std::string m_ImageName;
};

// A model, an effect and a placement. A static model shows nothing.
class CCutSceneObjectStaticModel : public CCutSceneObject
{
public:
    void SetModelName(const std::string& name) { m_ModelName = name; }
    void SetEffectName(const std::string& name) { m_EffectName = name; }
    void SetPosition(const SVector3& position) { m_Position = position; }
    // Radians about x, y and z.
    void SetRotation(const SVector3& rotation) { m_Rotation = rotation; }
    void SetScale(const SVector3& scale) { m_Scale = scale; }
    const std::string& GetModelName() const { return m_ModelName; }
    const std::string& GetEffectName() const { return m_EffectName; }
    const SVector3& GetPosition() const { return m_Position; }
    const SVector3& GetRotation() const { return m_Rotation; }
    const SVector3& GetScale() const { return m_Scale; }
    GFXMatrix GetWorldMatrix() const { return BuildCutSceneObjectMatrix(m_Position, m_Rotation, m_Scale); }

    // Nothing: S_OK.
    HRESULT CreateSceneNode(CCutScene* cutScene, CSceneViewWindow* window) override;

private:
    std::string m_ModelName;
    std::string m_EffectName;
    SVector3 m_Position;
    SVector3 m_Rotation;
    SVector3 m_Scale;
};

// An animated model: an animation node of the model and effect, placed by
// the world matrix, lit by the cut scene's ambient, diffuse and rim colours.
class CCutSceneObjectCharacter : public CCutSceneObjectStaticModel
{
public:
    // E_INVALIDARG without a window; E_FAIL when the window has no scene
    // (the node would have nothing to draw in); E_OUTOFMEMORY when the node
    // cannot be made. The node is made and initialised with the window's
    // scene; the cut scene adds it to the scene.
    HRESULT CreateSceneNode(CCutScene* cutScene, CSceneViewWindow* window) override;
};

// A particle effect at a position and scale.
class CCutSceneObjectParticles : public CCutSceneObject
{
public:
    void SetEffectName(const std::string& name) { m_EffectName = name; }
    void SetPosition(const SVector3& position) { m_Position = position; }
    void SetScale(float scale) { m_Scale = scale; }
    const std::string& GetEffectName() const { return m_EffectName; }
    const SVector3& GetPosition() const { return m_Position; }
    float GetScale() const { return m_Scale; }

    // The game's particle-effect node of the effect at the scale (through
    // the installed factory below), placed by a translation to the
    // position; any earlier node is let go first. E_FAIL without a window,
    // its scene, a factory or a node.
    HRESULT CreateSceneNode(CCutScene* cutScene, CSceneViewWindow* window) override;

private:
    std::string m_EffectName;
    SVector3 m_Position;
    float m_Scale = 1.0f;
};

// A tile design drawn as one merged graphic over a terrain texture, with 18
// colour entries, placed by the world matrix.
// What a cut scene asks of the game to show one of its tile designs: the
// design's graphic in the scene, in the object's colours and the cut
// scene's light, placed by the world matrix.
struct SCutSceneTileDesignRequest
{
    CScene* scene = nullptr;                 // borrowed
    const char* designName = "";
    const char* terrainTextureName = "";
    const SCutSceneColor* colours = nullptr;   // count of them
    int32_t colourCount = 0;
    SCutSceneColor ambient, diffuse, rim0, rim1;
    GFXMatrix world;
};
// Makes the graphic with one reference for the caller, null when it cannot
// (the maker says why). Installed by the game; null removes it.
using CutSceneTileDesignFactory = CSceneNode* (*)(const SCutSceneTileDesignRequest& request);
void SetCutSceneTileDesignFactory(CutSceneTileDesignFactory factory);
CutSceneTileDesignFactory GetCutSceneTileDesignFactory();

// Makes a particle effect of the named sequence at the scale in the scene,
// with one reference for the caller, its effect placed by the node's world
// position; null when it cannot (the maker says why). The engine has no
// particle node of its own: the game installs its node's factory; null
// removes it.
using CutSceneParticleFactory = CSceneNode* (*)(CScene* scene, const char* effectName, float scale);
void SetCutSceneParticleFactory(CutSceneParticleFactory factory);
CutSceneParticleFactory GetCutSceneParticleFactory();

class CCutSceneObjectTileDesign : public CCutSceneObjectStaticModel
{
public:
    static constexpr int32_t COLOR_COUNT = 18;

    // Every colour entry (0, 0, 0, 0).
    CCutSceneObjectTileDesign();

    // The model name is the tile design's name.
    void SetTileDesignName(const std::string& name) { SetModelName(name); }
    const std::string& GetTileDesignName() const { return GetModelName(); }
    void SetTerrainTextureName(const std::string& name) { m_TerrainTextureName = name; }
    const std::string& GetTerrainTextureName() const { return m_TerrainTextureName; }
    // An index outside 0..17 is ignored.
    void SetColor(int32_t index, const SCutSceneColor& color);
    // All zeros until set; null outside 0..17.
    const SCutSceneColor* GetColor(int32_t index) const;

    // E_INVALIDARG without a window; E_FAIL without a cut scene, a scene
    // or a factory; E_OUTOFMEMORY when the factory made nothing.
    HRESULT CreateSceneNode(CCutScene* cutScene, CSceneViewWindow* window) override;

private:
    std::string m_TerrainTextureName;
    SCutSceneColor m_Colors[COLOR_COUNT];
};
