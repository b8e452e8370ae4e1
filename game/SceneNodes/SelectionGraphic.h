#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/SelectionCursorNode.h"
// The ring's maker, CreateSelectionGraphic, stands with the other graphics'.
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IRenderContext;
class IScene;

// One vertex of the ring ("SelectionGraphicInputLayoutWrapper", 20 bytes):
// position, texture coordinates.
struct SSelectionGraphicVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(SSelectionGraphicVertex) == 20);

// The interface id of a selection ring's face.
constexpr uint32_t IID_SELECTION_GRAPHIC = 16;

// The face a selection ring answers for IID_SELECTION_GRAPHIC (16): the
// flat, pulsing ring under a selected object or at a moving object's
// destination (CSelectionGraphic). Sizes are in world units; colours RGBA
// from 0 to 1.
//
// Threads: the thread that owns the scene.
class ISelectionGraphic : public ICoreUnknown
{
public:
    // Each marks the mesh to be built again at the next update.
    virtual void SetWidth(float width) = 0;
    virtual float GetWidth() const = 0;
    virtual void SetDepth(float depth) = 0;
    virtual float GetDepth() const = 0;
    // With a scene the old texture is let go of and the named one loaded
    // (none for a null or empty name); without a scene nothing changes.
    virtual void SetDiffuseTexture(IScene* scene, const char* fileName) = 0;
    virtual void SetTintableTexture(IScene* scene, const char* fileName) = 0;
    // The owner's colour; the ring pulses its alpha between 0.6 and 0.9
    // from the value given.
    virtual void SetColor(float red, float green, float blue, float alpha) = 0;
    // Kept for the owner, read by nothing here.
    virtual void SetTag(int32_t tag) = 0;
    // Set: the ring grows and shrinks with the camera's zoom (the objects'
    // zoom-scale curve); owners pass 0 to keep it at its size.
    virtual void SetScaleWithZoom(int32_t scale) = 0;
    // Kept for the owner, read by nothing here.
    virtual void SetUserValue(int32_t value) = 0;
    // The map whose ground the ring lies on (GetMapHeightAtPosition's
    // kinds); 3 lays it flat, without sampling.
    virtual void SetHeightMapKind(int32_t kind) = 0;
};

// The ring under a selected unit, army or improvement, and the marker at a
// moving object's destination: a square of 16 x 16 quads centred on the
// node that lies on the ground one unit over it (never under height 31;
// at 31 flat while the cloth map shows), drawn without the depth test
// through "gfx/fx/fxo/selection_cursor.fxo" in the technique the textures
// it has choose. Its colour's alpha pulses between 0.6 and 0.9, and an
// animation of 4 s grows the animated texture from 0.85 as its alpha rises
// and falls (sin of the time times pi/7 for 3.5 s, then back to 0 in half
// a second).
//
// A move (SetWorldMatrix), a new size or zoom scale and a device restore
// only mark the mesh dirty: the next Update builds it again, and nothing is
// drawn while it is dirty or before the effect is loaded (its handles, and
// the technique, are looked up where the ring is drawn).
// The index buffer is filled once, by Initialize.
//
// Not pickable. Interface ids: 16 the ring's face; the rest as the scene
// node. Made by CreateSelectionGraphic; the game's objects reach it as
// their CSelectionCursorNode, whose tint is the ring's colour.
//
// Threads: the thread that owns the scene; the buffers are filled by draw
// tasks, and Render runs where the scene is drawn. The pulse's direction is
// one value shared by every ring, unguarded.
class CSelectionGraphic : public CSelectionCursorNode, public ISelectionGraphic
{
public:
    static constexpr uint32_t GRID_CELLS = 16;
    static constexpr uint32_t VERTEX_COUNT = 4 * GRID_CELLS * GRID_CELLS;     // 1024
    static constexpr uint32_t TRIANGLE_COUNT = 2 * GRID_CELLS * GRID_CELLS;   // 512
    static constexpr uint32_t INDEX_COUNT = 3 * TRIANGLE_COUNT;               // 1536
    // The ground is never lower than this under a ring, which lies this much
    // above it.
    static constexpr float LOWEST_GROUND = 31.0f;
    static constexpr float GROUND_LIFT = 1.0f;
    // The height-map kind that lays the ring flat.
    static constexpr int32_t FLAT_HEIGHT_MAP_KIND = 3;
    // The local box's height.
    static constexpr float BOX_HEIGHT = 10.0f;
    static constexpr float ANIMATION_SECONDS = 4.0f;
    static constexpr float ANIMATION_RISE_SECONDS = 3.5f;
    static constexpr float ANIMATION_START_SCALE = 0.85f;

    // 100 x 100, white, tag -1, user value 0, no textures, mesh dirty.
    CSelectionGraphic();
    ~CSelectionGraphic() override;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Scene-node steps.
    // Keeps the scene (borrowed: asked for its camera), makes the layout
    // and the buffers it lacks, queues the indices and loads the effect;
    // E_FAIL without the resource manager.
    HRESULT Initialize(IRenderContext* context) override;
    // The animation, the zoom scale and the mesh when dirty; S_OK.
    HRESULT Update(float seconds) override;
    // The mesh is built again at the next update.
    HRESULT Restore() override;
    // Nothing (and not the base) while the mesh is dirty or, once the
    // effect's handles were looked for, before the effect is loaded; else
    // the ring, then the base's box.
    HRESULT Render(IRenderContext* context) override;
    // Marks the mesh dirty, then places the node.
    void SetWorldMatrix(const float* matrix) override;
    // The animated texture, as SetDiffuseTexture.
    virtual void SetAnimatedTexture(IScene* scene, const char* fileName);

    // The objects' tint: the ring's colour.
    void SetTint(float red, float green, float blue, float alpha) override { SetColor(red, green, blue, alpha); }

    // ISelectionGraphic.
    void SetWidth(float width) override;
    float GetWidth() const override { return m_Width; }
    void SetDepth(float depth) override;
    float GetDepth() const override { return m_Depth; }
    void SetDiffuseTexture(IScene* scene, const char* fileName) override;
    void SetTintableTexture(IScene* scene, const char* fileName) override;
    void SetColor(float red, float green, float blue, float alpha) override;
    void SetTag(int32_t tag) override { m_Tag = tag; }
    void SetScaleWithZoom(int32_t scale) override { m_ScaleWithZoom = scale; }
    void SetUserValue(int32_t value) override { CSceneNode::SetUserValue(value); }
    void SetHeightMapKind(int32_t kind) override { m_HeightMapKind = kind; }

    // For tests, the bench and the draw nodes.
    bool IsGeometryDirty() const { return m_GeometryDirty; }
    bool AreParametersResolved() const { return m_ParametersResolved; }
    // The vertices of the last build (the buffer has its own copy).
    const std::vector<SSelectionGraphicVertex>& GetVertices() const { return m_Vertices; }
    // The technique the textures chose; empty until the handles are looked up.
    const std::string& GetTechniqueName() const { return m_TechniqueName; }
    // The technique's name for the textures a ring has.
    static const char* ChooseTechniqueName(bool diffuse, bool tintable, bool animated);
    float GetAnimationTime() const { return m_AnimationTime; }
    float GetAnimationScale() const { return m_AnimationScale; }
    float GetAnimationAlpha() const { return m_AnimationAlpha; }
    float GetZoomScale() const { return m_ZoomScale; }
    const float* GetColor() const { return m_Colour; }
    int32_t GetTag() const { return m_Tag; }
    int32_t GetHeightMapKind() const { return m_HeightMapKind; }
    // Borrowed; null when not given or not found.
    const CTextureWrapper* GetDiffuseTexture() const { return m_DiffuseTexture.Get(); }
    const CTextureWrapper* GetTintableTexture() const { return m_TintableTexture.Get(); }
    const CTextureWrapper* GetAnimatedTexture() const { return m_AnimatedTexture.Get(); }

private:
    void RebuildGeometry();
    void ResolveParameters(IGFXEffect* effect);
    // The texture of the name through the resource manager; none for a
    // null or empty name (a name no file answers logs a warning).
    static void LoadTexture(IScene* scene, const char* fileName, SmartPtr<CTextureWrapper>& texture);
    void AdvancePulse();

    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CTextureWrapper> m_DiffuseTexture;
    SmartPtr<CTextureWrapper> m_TintableTexture;
    SmartPtr<CTextureWrapper> m_AnimatedTexture;
    std::vector<SSelectionGraphicVertex> m_Vertices;
    uint32_t m_VertexCount = 0;
    uint32_t m_TriangleCount = 0;
    float m_Width = 100.0f;
    float m_Depth = 100.0f;
    float m_TextureRotation = 0.0f;
    bool m_GeometryDirty = true;
    bool m_ParametersResolved = false;

    // The effect's handles, the drawing thread's: looked up by Render once
    // the effect is loaded.
    IGFXEffect* m_HandlesFrom = nullptr;   // compared only: the handles keep it alive
    SmartPtr<IGFXEffectParameter> m_WorldViewProjMatrix;
    SmartPtr<IGFXEffectParameter> m_TextureRotationParameter;
    SmartPtr<IGFXEffectParameter> m_SelectionColor;
    SmartPtr<IGFXEffectParameter> m_DiffuseParameter;
    SmartPtr<IGFXEffectParameter> m_TintableParameter;
    SmartPtr<IGFXEffectParameter> m_AnimatedParameter;
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<IGFXEffectParameter> m_AnimationScaleParameter;
    SmartPtr<IGFXEffectParameter> m_AnimationAlphaParameter;
    std::string m_TechniqueName;

    float m_AnimationTime = 0.0f;
    float m_LastFrameSeconds = 0.0f;
    float m_Colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    IScene* m_Scene = nullptr;   // borrowed from Initialize
    int32_t m_Tag = -1;
    float m_ZoomScale = 1.0f;
    int32_t m_ScaleWithZoom = 0;
    int32_t m_HeightMapKind = 0;
    float m_AnimationScale = 1.0f;
    float m_AnimationAlpha = 1.0f;
};
