#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <mutex>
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
class IScene;

// The face a cloud group answers for IID_CLOUD_GRAPHIC (39,
// game/GameInterfaceIds.h). The setters take effect at the next
// SetCloudCount, which places the clouds and builds the geometry: set the
// sizes, centre, extents, alpha range and texture first.
class ICloudGraphic : public ICoreUnknown
{
public:
    // See CCloudGraphic::SetCloudCount.
    virtual HRESULT SetCloudCount(uint32_t count) = 0;
    virtual uint32_t GetCloudCount() const = 0;
    // Half sizes, in world units.
    virtual void SetCloudSizeRange(float minimumWidth, float minimumHeight, float maximumWidth,
                                   float maximumHeight) = 0;
    virtual void GetCloudSizeRange(float minimum[2], float maximum[2]) const = 0;
    // Half the size of the box the clouds are placed in, per axis.
    virtual void SetCloudExtents(float x, float y, float z) = 0;
    virtual void GetCloudExtents(float* x, float* y, float* z) const = 0;
    virtual void SetCloudCenter(float x, float y, float z) = 0;
    virtual void GetCloudCenter(float centre[3]) const = 0;
    // A null or empty name changes nothing; so does a missing resource
    // manager. Otherwise the name is kept and the texture loaded (null when
    // the index does not know the name: the clouds then draw untextured).
    virtual void SetTexture(const char* textureName) = 0;
    virtual const char* GetTextureName() const = 0;
    // The opacity range, 0 (clear) to 1 (opaque).
    virtual void SetAlphaRange(float minimum, float maximum) = 0;
};

// One cloud: its place in the world and its half sizes.
struct SCloudRecord
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
};

// One corner of a cloud quad ("CloudGraphicInputLayout", 40 bytes): its
// offset in the quad's plane, the colour (white with the cloud's alpha),
// the texture coordinates and the cloud's index, which the shader uses to
// read the cloud's place from "cloudPositions".
struct SCloudVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float u = 0.0f;
    float v = 0.0f;
    float cloudIndex = 0.0f;
};
static_assert(sizeof(SCloudVertex) == 40);

// One group of clouds over the world map: camera-facing quads, each at its
// own random place inside a box round the centre, with its own random size
// and opacity, all drawn with one indexed draw a pass through
// "Gfx\fx\fxo\cloud_graphic.fxo". The clouds do not move: the geometry is
// built once, by SetCloudCount, and the group has no per-frame work. Its
// vertices hold only the corner offsets; each cloud's place reaches the
// shader in one constant array of MAX_CLOUDS entries.
//
// Places and sizes come from the group's own 15-bit generator: the first
// build seeds it from the centre, so a map's clouds lie the same way in
// every run and groups at different places differ, and a later build goes
// on with the same stream and so places the clouds anew. The program's
// shared stream is never moved.
//
// Made by CreateCloudGraphic. Counted from 0; the layout, buffers, effect,
// texture and effect handles are held with one reference each, from the
// resource manager, which looks after them over a device loss.
//
// Threads: set up on the thread that builds the map's graphics; drawn where
// drawing runs (the graphics thread when one runs), the buffers filled there
// by draw tasks. What Render reads of the set-up (positions, counts,
// buffers, texture) is guarded by m_BuildLock; the effect handles belong to the drawing thread.
class CCloudGraphic : public CSceneNode, public ICloudGraphic
{
public:
    // The most clouds a group holds: the size of the shader's position array.
    static constexpr uint32_t MAX_CLOUDS = 32;

    // Deferred: drawn after the nodes drawn at once.
    CCloudGraphic();
    ~CCloudGraphic() override;

    // 39 gives the ICloudGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The layout and effect it lacks, then the scene node's own result;
    // E_FAIL without the resource manager, nothing made.
    HRESULT Initialize(IRenderContext* context) override;
    // E_FAIL for a null context, an effect missing or not loaded, or no
    // render states. Draws nothing while the layout or a buffer is missing
    // or loading, or the effect lacks "CloudGraphicDiffuse2_0"; then (and
    // after drawing) the box as the scene node draws it, white, when shown.
    HRESULT Render(IRenderContext* context) override;

    // Every count gives MAX_CLOUDS clouds: a smaller one is raised to it,
    // a larger one cut to it with a "WARNING: " line. Places the clouds,
    // then, with the resource manager (else only the places), builds the
    // quads and queues their upload, sets the own box to -extents..+extents
    // and the world matrix to the centre. E_OUTOFMEMORY when the data or a
    // buffer cannot be had (the old buffers stay; nothing drawn from the
    // new places until a build succeeds), else S_OK.
    HRESULT SetCloudCount(uint32_t count) override;
    uint32_t GetCloudCount() const override;
    void SetCloudSizeRange(float minimumWidth, float minimumHeight, float maximumWidth,
                           float maximumHeight) override;
    void GetCloudSizeRange(float minimum[2], float maximum[2]) const override;
    void SetCloudExtents(float x, float y, float z) override;
    void GetCloudExtents(float* x, float* y, float* z) const override;
    void SetCloudCenter(float x, float y, float z) override;
    void GetCloudCenter(float centre[3]) const override;
    void SetTexture(const char* textureName) override;
    const char* GetTextureName() const override { return m_TextureName.c_str(); }
    void SetAlphaRange(float minimum, float maximum) override;

    // The clouds of the last build, in world units. Set-up thread.
    const std::vector<SCloudRecord>& GetCloudRecords() const { return m_Clouds; }
    // A copy of the places given to the shader, relative to the centre.
    std::vector<GFXVector4> GetCloudPositions() const;
    uint32_t GetVertexCount() const;
    uint32_t GetIndexCount() const;
    uint32_t GetTriangleCount() const;
    // Borrowed; null before a build with the resource manager.
    const CVertexBufferWrapper* GetVertexBuffer() const { return m_VertexBuffer.Get(); }
    const CIndexBufferWrapper* GetIndexBuffer() const { return m_IndexBuffer.Get(); }
    // Borrowed; null until SetTexture found one.
    const CTextureWrapper* GetTexture() const { return m_Texture.Get(); }

private:
    // r(): (draw mod 32767) / 32767; the size draw leaves out the modulo.
    float DrawUnitValue();
    void PlaceClouds();
    // The quads of the placed clouds, handed to upload tasks.
    HRESULT BuildBuffers();
    // Where drawing runs: the handles, again when the effect object changed.
    void LookUpEffectHandles(IGFXEffect* effect);

    std::vector<SCloudRecord> m_Clouds;
    float m_MinimumSize[2] = {0.0f, 0.0f};
    float m_MaximumSize[2] = {0.0f, 0.0f};
    float m_Centre[3] = {0.0f, 0.0f, 0.0f};
    float m_Extents[3] = {0.0f, 0.0f, 0.0f};
    float m_AlphaRange[2] = {1.0f, 1.0f};
    platform::CCrtRandomStream m_Random;
    bool m_RandomSeeded = false;
    std::string m_TextureName;
    SmartPtr<CInputLayoutWrapper> m_InputLayout;
    SmartPtr<CEffectWrapper> m_Effect;

    // What a build leaves for the drawing.
    mutable std::mutex m_BuildLock;
    uint32_t m_CloudCount = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_TriangleCount = 0;
    GFXVector4 m_CloudPositions[MAX_CLOUDS];
    SmartPtr<CVertexBufferWrapper> m_VertexBuffer;
    SmartPtr<CIndexBufferWrapper> m_IndexBuffer;
    SmartPtr<CTextureWrapper> m_Texture;

    // The drawing thread's.
    IGFXEffect* m_HandlesFrom = nullptr;   // compared only: the handles keep it alive
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<IGFXEffectParameter> m_BillboardMatrix;
    SmartPtr<IGFXEffectParameter> m_ViewProjMatrix;
    SmartPtr<IGFXEffectParameter> m_WorldMatrix;
    SmartPtr<IGFXEffectParameter> m_CloudPositionsParameter;
    SmartPtr<IGFXEffectParameter> m_DiffuseTexture;
};

// A cloud group, initialised with the scene first, then given its size
// range, centre, extents, alpha range and texture, and last its count, and
// registered (engine/SceneNodeRegistry.h). With one reference for the
// caller, or null with a "WARNING (CSceneNodeUtil): " line for a null scene
// or texture name, out of memory, or an Initialize that failed (the group
// is then let go before any set-up).
CCloudGraphic* CreateCloudGraphic(IScene* scene, uint32_t cloudCount, float minimumWidth, float minimumHeight,
                                  float maximumWidth, float maximumHeight, float centreX, float centreY,
                                  float centreZ, float extentX, float extentY, float extentZ, float minimumAlpha,
                                  float maximumAlpha, const char* textureName);
