#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "game/Defs/DefValueTypes.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CVertexBufferWrapper;
class IGFXEffectTechnique;
class IRenderContext;
class IScene;
struct GFXMatrix;
struct SDefColor;

// The interface id a decal answers with its IDecalGraphic.
constexpr uint32_t IID_DECAL_GRAPHIC = 40;
// A decal's batch index before its first Render has looked it up.
constexpr int32_t DECAL_BATCH_UNRESOLVED = -2;

// A textured rectangle lying on the ground (CDecalGraphic): what its owner
// sets on it and what the decal batches (DecalGraphicBatchManager.h) draw it
// by. Texture names are stored lower-cased, so names differing only in case
// share a batch.
//
// Threads: the setters on the thread that owns the scene; RenderDecal and
// SetDecalTechnique where the scene is drawn.
class IDecalGraphic : public ICoreUnknown
{
public:
    // With the technique the batches chose (SetDecalTechnique): S_OK, or
    // E_FAIL without a context or a technique. Nothing is drawn, S_OK all
    // the same, while the decal's device objects are still being made.
    virtual HRESULT RenderDecal(IRenderContext* context) = 0;
    // Null is taken as empty.
    virtual void SetTextureName(const char* name) = 0;
    virtual const char* GetTextureName() const = 0;
    // Kept for the owner; the decal draws only its first texture.
    virtual void SetSecondTextureName(const char* name) = 0;
    virtual const char* GetSecondTextureName() const = 0;
    virtual void SetThirdTextureName(const char* name) = 0;
    virtual const char* GetThirdTextureName() const = 0;
    // The placement; its translation is the world point the terrain is
    // sampled under. Marks the node dirty; the grid follows at the next
    // RebuildGeometry.
    virtual void SetDecalTransform(const GFXMatrix& transform) = 0;
    // 1 after a rebuild, 0 without a vertex array (not initialised, or out
    // of memory).
    virtual int32_t RebuildGeometry() = 0;
    // In world units before scaling.
    virtual void SetDecalSize(float width, float depth) = 0;
    // About the vertical axis, in radians; takes effect at the next rebuild.
    virtual void SetDecalRotation(float radians) = 0;
    // Held with a reference; null lets go of the one held.
    virtual void SetDecalTechnique(IGFXEffectTechnique* technique) = 0;
    // A cloth-map decal draws only in the cloth-map pass of the batches and
    // is never hidden by level of detail or its hide link.
    virtual void SetClothMapDecal(bool clothMap) = 0;
    virtual bool IsClothMapDecal() const = 0;
    // RGBA, handed to the effect as "vColorMod".
    virtual void SetDecalColor(float red, float green, float blue, float alpha) = 0;
    virtual void SetDecalColor(const SDefColor& color) = 0;
    virtual SDefColor GetDecalColor() const = 0;
    // While set, the decal is hidden (unless it is a cloth-map decal). Only
    // compared, never dereferenced.
    virtual void SetDecalHideLink(const void* link) = 0;
    // 1: the tactical map's heights; 0, 2 and 3: the world map's.
    virtual void SetHeightMapKind(int32_t kind) = 0;
    // A one-shot request for the batches to load the texture again (a file
    // regenerated on disk).
    virtual void RequestTextureReload(int32_t reload) = 0;
    // The scene's level-of-detail calculator followed; -1 draws in every
    // batch pass.
    virtual void SetDecalLODLevel(int32_t level) = 0;
    virtual int32_t GetDecalLODLevel() const = 0;
    // How the automatic scale follows the camera: with scaleOnZoom (and the
    // "ScaleOnZoom" preference) the zoom-scale curve, else with
    // constantScale the curve's fourth point, else 1.
    virtual void SetDecalScaleFlags(int32_t scaleOnZoom, int32_t constantScale) = 0;
    virtual void RebuildGeometryNow() = 0;
    // On: the depth bias grows as the camera nears the decal; off: a small
    // constant one (the editors).
    virtual void SetDistanceDepthBias(int32_t on) = 0;
    virtual void SetSlopeScaleBiasEnabled(int32_t enabled) = 0;
    virtual void SetSlopeScaleBias(float bias) = 0;
    // The owner's scale factor, times the automatic one.
    virtual void SetDecalScale(float scale) = 0;

protected:
    ~IDecalGraphic() override = default;
};

// One vertex of a decal's grid ("DecalGraphicInputLayoutWrapper", 20
// bytes): the position relative to the decal's origin (y the terrain's
// height there less the origin's) and the texture coordinate.
struct SDecalVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(SDecalVertex) == 20);

// A textured rectangle laid over the terrain: a unit's blob shadow, its
// cloth-map shadow, the shadow of a tile design, a marking on the ground.
// The rectangle is covered by an N x N grid of vertices, each lifted to the
// ground below it, kept in a vertex buffer of its own; the triangles come
// from an index buffer shared by every decal of the same N. The decal is
// drawn deferred and never by itself: its Render hands it to the decal
// batches (DecalGraphicBatchManager.h), which draw every decal of a texture
// together, set its effect parameters and call RenderDecal.
//
// Its owner places it (the node's world matrix and the decal transform
// alike), copies its fog-of-war transparency into it and asks for a rebuild
// when it moves it; the decal advances no fade of its own.
//
// Made by CreateDecalGraphic. Counted from 0; the layout, buffers, effect
// and technique are held with one reference each. Threads: set up and
// updated on the thread that owns the scene; Render and RenderDecal where
// the scene is drawn (the graphics thread when one runs). The map of shared
// index buffers is guarded by a lock of its own: decals may be initialised
// on the game thread while the graphics thread restores or lets go of them.
class CDecalGraphic : public CSceneNode, public CFOWTransparencyFadeNode, public IDecalGraphic
{
public:
    CDecalGraphic();
    ~CDecalGraphic() override;

    // 40 gives the IDecalGraphic face, 44 the transparency fade; the rest
    // as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The automatic scale from the camera, then the grid rebuilt when a
    // rebuild is pending or the scale moved more than 0.001 from the one
    // the grid was built at. S_OK.
    HRESULT Update(float seconds) override;
    // Nothing is released on a device loss; the grid is uploaded again
    // after it. Each S_OK.
    HRESULT Invalidate() override;
    HRESULT Restore() override;
    // Queues the decal in its batch: the batches' AddDecal result, E_FAIL
    // without the batches.
    HRESULT Render(IRenderContext* context) override;
    // The technique, effect, buffers and layout, and the vertex array.
    void ReleaseResources() override;
    // Marks the node dirty before showing it.
    void SetHidden(bool hidden) override;
    // Hidden while the visible flag is off, or, unless it is a cloth-map
    // decal, while the scene's level of detail of its level is 0.0001 or
    // less or its hide link is set.
    bool IsHidden() const override;
    // The layout, the vertex array and buffers, the shared index buffer of
    // its resolution, the effect and its batch, then the first grid. E_FAIL
    // without the resource manager, E_OUTOFMEMORY without a vertex array.
    HRESULT Initialize(IRenderContext* context) override;

    // IDecalGraphic.
    HRESULT RenderDecal(IRenderContext* context) override;
    void SetTextureName(const char* name) override;
    const char* GetTextureName() const override { return m_TextureName.c_str(); }
    void SetSecondTextureName(const char* name) override;
    const char* GetSecondTextureName() const override { return m_SecondTextureName.c_str(); }
    void SetThirdTextureName(const char* name) override;
    const char* GetThirdTextureName() const override { return m_ThirdTextureName.c_str(); }
    void SetDecalTransform(const GFXMatrix& transform) override;
    int32_t RebuildGeometry() override;
    void SetDecalSize(float width, float depth) override;
    void SetDecalRotation(float radians) override { m_Rotation = radians; }
    void SetDecalTechnique(IGFXEffectTechnique* technique) override;
    void SetClothMapDecal(bool clothMap) override { m_ClothMapDecal = clothMap; }
    bool IsClothMapDecal() const override { return m_ClothMapDecal; }
    void SetDecalColor(float red, float green, float blue, float alpha) override;
    void SetDecalColor(const SDefColor& color) override { m_Color = color; }
    SDefColor GetDecalColor() const override { return m_Color; }
    void SetDecalHideLink(const void* link) override;
    void SetHeightMapKind(int32_t kind) override { m_HeightMapKind = kind; }
    void RequestTextureReload(int32_t reload) override { m_TextureReloadPending = reload; }
    void SetDecalLODLevel(int32_t level) override { m_LODLevel = level; }
    int32_t GetDecalLODLevel() const override { return m_LODLevel; }
    void SetDecalScaleFlags(int32_t scaleOnZoom, int32_t constantScale) override;
    void RebuildGeometryNow() override { RebuildGeometry(); }
    void SetDistanceDepthBias(int32_t on) override { m_DistanceDepthBias = on; }
    void SetSlopeScaleBiasEnabled(int32_t enabled) override { m_SlopeScaleBiasEnabled = enabled; }
    void SetSlopeScaleBias(float bias) override { m_SlopeScaleBias = bias; }
    void SetDecalScale(float scale) override { m_UserScale = scale; }

    // Vertices per side; marks the node dirty when it changes. Takes effect
    // at Initialize, which raises a resolution under 2 to 2: a grid of one
    // vertex a side has no step.
    void SetGridResolution(uint32_t resolution);
    uint32_t GetGridResolution() const { return m_GridResolution; }

    // What the drawing and the tests read.
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetTriangleCount() const { return m_TriangleCount; }
    const std::vector<SDecalVertex>& GetVertices() const { return m_Vertices; }
    // The grid's points averaged, at the decal transform's height.
    const float* GetCentre() const { return m_Centre; }
    // The decal's batch in the batch manager: DECAL_BATCH_UNRESOLVED until
    // the first Render, -1 for a texture that cannot be had.
    int32_t GetBatchIndex() const { return m_BatchIndex; }
    float GetAutoScale() const { return m_AutoScale; }
    bool IsGeometryDirty() const { return m_GeometryDirty != 0; }
    CIndexBufferWrapper* GetIndexBuffer() const { return m_IndexBuffer.Get(); }
    // The depth bias RenderDecal sets for a camera at eye.
    float ChooseDepthBias(const float eye[3]) const;

private:
    // The automatic scale of this frame from the scene's camera.
    void ChooseAutoScale();

    GFXMatrix m_DecalTransform;
    float m_Width = 0.0f;
    float m_Depth = 0.0f;
    float m_Rotation = 0.0f;
    uint32_t m_GridResolution = 4;
    uint32_t m_VertexCount = 0;
    uint32_t m_TriangleCount = 0;
    std::vector<SDecalVertex> m_Vertices;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    std::string m_TextureName;
    std::string m_SecondTextureName;
    std::string m_ThirdTextureName;
    SDefColor m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<IGFXEffectTechnique> m_Technique;
    int32_t m_LODLevel = 4;
    const void* m_HideLink = nullptr;   // compared only
    bool m_ClothMapDecal = false;
    float m_AutoScale = 1.0f;
    float m_UserScale = 1.0f;
    // The scale the grid was last built at: a slow zoom that moves it a
    // little every frame still rebuilds once the moves add up.
    float m_BuiltScale = 1.0f;
    int32_t m_ScaleOnZoom = 0;
    int32_t m_ConstantScale = 0;
    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes
    int32_t m_GeometryDirty = 1;
    int32_t m_HeightMapKind = 0;
    int32_t m_TextureReloadPending = 0;
    int32_t m_BatchIndex = DECAL_BATCH_UNRESOLVED;
    float m_Centre[3] = {};
    int32_t m_DistanceDepthBias = 1;
    int32_t m_SlopeScaleBiasEnabled = 0;
    float m_SlopeScaleBias = 0.0f;
};

// Lets go of every shared decal index buffer (the decals using one keep
// theirs); with the batches' ClearDecalBatches when the world clears the
// map's graphics.
void ReleaseDecalIndexBuffers();
// How many shared index buffers are kept, one a grid resolution.
size_t GetDecalIndexBufferCount();

// A decal of width x depth world units at (x, y, z) with its texture, grid
// resolution and rotation (radians); heightMapKind as SetHeightMapKind; a
// cloth-map decal follows level-of-detail calculator 0; scale turns scale
// on zoom on. With one reference for the caller, or null: for a null scene
// (no message), out of memory, or a failed Initialize (each with its
// "ERROR: " line).
CDecalGraphic* CreateDecalGraphic(IScene* scene, float x, float y, float z, float width, float depth,
                                  int32_t heightMapKind, const char* textureName, int32_t gridResolution,
                                  float rotation, bool clothMap, bool scale);
