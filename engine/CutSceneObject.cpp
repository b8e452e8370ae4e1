/*
 * Turns each object of a cut scene into what a scene view window shows: a picture handed to the
 * window, or a scene node the object keeps for the cut scene to add. The node makers check the
 * window's scene, let go of any earlier node, build the new one in a local smart pointer and store
 * it last, so a failure after the old node has gone leaves the object with none. Particle and
 * tile-design nodes come from factories kept in process-wide pointers, which must be installed
 * before such an object is asked for its node.
 */
#include "engine/CutSceneObject.h"

#include "engine/Animation/AnimationNode.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/CutScene.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"

#include <atomic>
#include <cmath>
#include <new>

namespace
{
// Only the four cells of the y/z block are written, so the rest must already be the identity from
// GFXMatrix's constructor. For row vectors a quarter turn (c = 0, s = 1) takes (0, 1, 0) to (0, 0,
// 1).
GFXMatrix RotationXMatrix(float radians)
{
    GFXMatrix m;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    m.m[5] = c;
    m.m[6] = s;
    m.m[9] = -s;
    m.m[10] = c;
    return m;
}
} // namespace

GFXMatrix BuildCutSceneObjectMatrix(const SVector3& position, const SVector3& rotation, const SVector3& scale)
{
    GFXMatrix m = GFXMatrixMultiply(GFXMatrixMultiply(RotationXMatrix(rotation.x), GFXMatrixRotationY(rotation.y)),
                                    GFXMatrixRotationZ(rotation.z));
    // Scaling first (row vectors) scales each row of the rotation whole;
    // scaling only the diagonal would shear a turned model.
    const float factors[3] = {scale.x, scale.y, scale.z};
    // With scale (2, 1, 1) and a quarter turn about z, the first row (0, 1, 0) becomes (0, 2, 0):
    // the model doubles along its own x axis, which now points along the world's y.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            m.m[row * 4 + column] *= factors[row];
        }
    }
    // Written after the scaling, so the position is neither scaled nor turned.
    m.m[12] = position.x;
    m.m[13] = position.y;
    m.m[14] = position.z;
    return m;
}

CCutSceneObject::CCutSceneObject() = default;

CCutSceneObject::~CCutSceneObject() = default;

// The reference is added before the pointer leaves, so the node outlives a later detach; the
// caller has to release it.
CSceneNode* CCutSceneObject::GetSceneNode() const
{
    CSceneNode* node = m_SceneNode.Get();
    if (node != nullptr) {
        node->AddRef();
    }
    return node;
}

// This does not take an earlier node out of its parent, which is why the makers call
// DetachSceneNode first.
void CCutSceneObject::SetSceneNode(CSceneNode* node)
{
    m_SceneNode.Reset(node);
}

void CCutSceneObject::DetachSceneNode()
{
    if (!m_SceneNode) {
        return;
    }
    // The parent lets go while the object's own reference still keeps the node alive. A node never
    // added to a scene has no parent and is just released.
    if (CSceneNode* parent = m_SceneNode->GetParent()) {
        parent->RemoveChild(m_SceneNode.Get());
    }
    m_SceneNode.Reset();
}

HRESULT CCutSceneObjectBackground::CreateSceneNode(CCutScene*, CSceneViewWindow* window)
{
    if (window == nullptr) {
        return E_POINTER;
    }
    DetachSceneNode();
    // A backdrop is one picture stretched over the view, whatever its size:
    // given as the texture itself, the window does not tile a small one.
    SmartPtr<CTextureWrapper> texture;
    {
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            // Attach takes over the reference that came with the texture instead of adding
            // another.
            texture.Attach(resources.Get()->GetTexture(m_ImageName.c_str(), true, true));
        }
    }
    // Without a texture the window gets the name and a null pointer, and is told to go by the
    // name.
    const bool byName = !texture;
    // The window's picture is all there is: the window reports a failure
    // itself, and the object has nothing to add either way.
    if (GetForeground() != 0) {
        window->SetForegroundImage(m_ImageName.c_str(), byName, texture.Get());
    } else {
        window->SetBackgroundImage(m_ImageName.c_str(), byName, texture.Get());
    }
    return S_OK;
}

// Success here does not mean a node exists, so a caller has to check HasSceneNode before using
// one.
HRESULT CCutSceneObjectStaticModel::CreateSceneNode(CCutScene*, CSceneViewWindow*)
{
    return S_OK;
}

HRESULT CCutSceneObjectCharacter::CreateSceneNode(CCutScene* cutScene, CSceneViewWindow* window)
{
    if (window == nullptr) {
        return E_INVALIDARG;
    }
    // A null window has already returned above with the earlier node kept; from here on a failure
    // leaves none.
    DetachSceneNode();
    CScene* scene = window->GetScene();
    if (cutScene == nullptr || scene == nullptr) {
        return E_FAIL;
    }
    SmartPtr<CAnimationNode> node(
        new (std::nothrow) CAnimationNode(GetModelName().c_str(), GetEffectName().c_str(), 0, 0));
    if (!node) {
        return E_OUTOFMEMORY;
    }
    node->SetName(GetModelName().c_str());
    const GFXMatrix world = GetWorldMatrix();
    node->SetWorldMatrix(world.m);
    // A node without its effect draws nothing: it is left out (the node
    // has said why) rather than added as an empty figure.
    const HRESULT hr = node->Initialize(scene);
    // The local pointer lets the failed node go on return, and the object never sees it.
    if (FAILED(hr)) {
        return hr;
    }
    // The colours are passed as plain numbers, so a light changed on the cut scene later reaches
    // the character only when its node is made again.
    const SCutSceneColor& ambient = cutScene->GetAmbientLight();
    const SCutSceneColor& diffuse = cutScene->GetDiffuseLight();
    const SCutSceneColor& rim0 = cutScene->GetRimLightColor0();
    const SCutSceneColor& rim1 = cutScene->GetRimLightColor1();
    node->SetLightAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
    node->SetLightDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
    node->SetRimLightDiffuse0(rim0.r, rim0.g, rim0.b, rim0.a);
    node->SetRimLightDiffuse1(rim1.r, rim1.g, rim1.b, rim1.a);
    SetSceneNode(node.Get());
    return S_OK;
}

HRESULT CCutSceneObjectParticles::CreateSceneNode(CCutScene*, CSceneViewWindow* window)
{
    DetachSceneNode();
    // A null window becomes a null scene, so both end in E_FAIL, after the earlier node has been
    // let go.
    CScene* scene = window != nullptr ? window->GetScene() : nullptr;
    // Loaded once, so the pointer tested for null is the very one called, even if the factory is
    // replaced in between.
    CutSceneParticleFactory factory = GetCutSceneParticleFactory();
    if (scene == nullptr || factory == nullptr) {
        return E_FAIL;
    }
    SmartPtr<CSceneNode> node;
    node.Attach(factory(scene, m_EffectName.c_str(), m_Scale));
    if (!node) {
        return E_FAIL;
    }
    GFXMatrix world;
    // The scale went to the factory, so the matrix carries the position alone.
    SetTranslationMatrix(world.m, m_Position.x, m_Position.y, m_Position.z);
    node->SetWorldMatrix(world.m);
    SetSceneNode(node.Get());
    return S_OK;
}

CCutSceneObjectTileDesign::CCutSceneObjectTileDesign()
{
    // A default SCutSceneColor is opaque white, so the zeros have to be written out.
    for (SCutSceneColor& color : m_Colors) {
        color = SCutSceneColor{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void CCutSceneObjectTileDesign::SetColor(int32_t index, const SCutSceneColor& color)
{
    if (index >= 0 && index < COLOR_COUNT) {
        m_Colors[index] = color;
    }
}

const SCutSceneColor* CCutSceneObjectTileDesign::GetColor(int32_t index) const
{
    // The pointer leads into this object: it shows later SetColor calls and must not be used once
    // the object is gone.
    return index >= 0 && index < COLOR_COUNT ? &m_Colors[index] : nullptr;
}

HRESULT CCutSceneObjectTileDesign::CreateSceneNode(CCutScene* cutScene, CSceneViewWindow* window)
{
    if (window == nullptr) {
        return E_INVALIDARG;
    }
    DetachSceneNode();
    CScene* scene = window->GetScene();
    CutSceneTileDesignFactory factory = GetCutSceneTileDesignFactory();
    if (cutScene == nullptr || scene == nullptr || factory == nullptr) {
        return E_FAIL;
    }
    // The names and colours point into this object's own strings and array, so a factory that
    // needs them after the call must copy them. The lights and the matrix are copies already.
    SCutSceneTileDesignRequest request;
    request.scene = scene;
    request.designName = GetTileDesignName().c_str();
    request.terrainTextureName = m_TerrainTextureName.c_str();
    request.colours = m_Colors;
    request.colourCount = COLOR_COUNT;
    request.ambient = cutScene->GetAmbientLight();
    request.diffuse = cutScene->GetDiffuseLight();
    request.rim0 = cutScene->GetRimLightColor0();
    request.rim1 = cutScene->GetRimLightColor1();
    request.world = GetWorldMatrix();
    SmartPtr<CSceneNode> node;
    node.Attach(factory(request));
    // Whatever stopped the factory, the result is E_OUTOFMEMORY, whereas the particle object
    // answers E_FAIL.
    if (!node) {
        return E_OUTOFMEMORY;
    }
    SetSceneNode(node.Get());
    return S_OK;
}

namespace
{
// Read where cut scenes are built, set once by the game at start.
std::atomic<CutSceneTileDesignFactory> g_CutSceneTileDesignFactory{nullptr};
std::atomic<CutSceneParticleFactory> g_CutSceneParticleFactory{nullptr};
} // namespace

void SetCutSceneParticleFactory(CutSceneParticleFactory factory)
{
    g_CutSceneParticleFactory.store(factory);
}

CutSceneParticleFactory GetCutSceneParticleFactory()
{
    // Null until a factory is installed, so callers test the result before calling it.
    return g_CutSceneParticleFactory.load();
}

void SetCutSceneTileDesignFactory(CutSceneTileDesignFactory factory)
{
    g_CutSceneTileDesignFactory.store(factory);
}

CutSceneTileDesignFactory GetCutSceneTileDesignFactory()
{
    return g_CutSceneTileDesignFactory.load();
}
