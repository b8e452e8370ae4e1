#pragma once

#include "platform/gfx/IGfxDevice.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

// What both display devices share: argument checks, the state tables, the
// bindings, resource creation in memory, the resource registry and the rules
// of loss and Reset. The GL device and the null device add what they do with
// it through the hooks at the end.
//
// Threads: as IGfxDevice.
namespace platform
{
class CGfxResourceBase;
class CGfxBuffer;
class CGfxSurface;
class CGfxTextureBase;
class CGfxVertexDeclaration;

// A cursor image as the device last took it: A8R8G8B8 rows, top row first,
// width * 4 bytes each.
struct SGfxCursorImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t hotSpotX = 0;
    uint32_t hotSpotY = 0;
    uint32_t updates = 0;   // images accepted so far
    std::vector<uint8_t> argb;
};

// One draw as the hooks receive it, with its vertex layout resolved.
struct SGfxDrawCall
{
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    uint32_t primitiveCount = 0;
    uint32_t vertexCount = 0;      // vertices (or indices) read
    uint32_t startVertex = 0;      // non-indexed
    bool indexed = false;
    int32_t baseVertexIndex = 0;
    uint32_t minVertexIndex = 0;
    uint32_t numVertices = 0;
    uint32_t startIndex = 0;
    uint32_t instanceCount = 1;
    // User-pointer draws: the caller's memory instead of stream 0 / indices.
    const void* userVertices = nullptr;
    uint32_t userStride = 0;
    uint32_t userVertexBytes = 0;
    const void* userIndices = nullptr;
    D3DFORMAT userIndexFormat = D3DFMT_INDEX16;
    // The elements drawn with: the declaration's or the FVF's.
    const std::vector<D3DVERTEXELEMENT9>* elements = nullptr;
};

class CGfxDeviceCore : public IGfxDevice
{
public:
    CGfxDeviceCore();
    ~CGfxDeviceCore() override;
    CGfxDeviceCore(const CGfxDeviceCore&) = delete;
    CGfxDeviceCore& operator=(const CGfxDeviceCore&) = delete;

    using IGfxDevice::Clear;
    using IGfxDevice::Present;

    uint32_t AddRef() override;
    uint32_t Release() override;

    std::string GetLastError() const override { return m_Error; }
    bool IsLost() const override { return m_LossState != LOSS_NONE; }
    void SimulateDeviceLoss(bool lost) override;
    void SetResetRefusesHeldResources(bool refuse) override { m_ResetRefusesHeld = refuse; }
    HRESULT TestCooperativeLevel() const override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* presentParameters) override;
    HRESULT GetPresentParameters(D3DPRESENT_PARAMETERS* presentParameters) const override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, SWindow* destWindow) override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) const override;
    HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) const override;
    uint32_t GetAvailableTextureMem() const override;
    HRESULT EvictManagedResources() override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                  uint32_t stencil) override;

    HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                          IGfxSurface** surface) override;
    HRESULT GetDepthStencilSurface(IGfxSurface** surface) override;
    HRESULT SetRenderTarget(uint32_t index, IGfxSurface* surface) override;
    HRESULT GetRenderTarget(uint32_t index, IGfxSurface** surface) override;
    HRESULT SetDepthStencilSurface(IGfxSurface* surface) override;
    HRESULT StretchRect(IGfxSurface* source, const RECT* sourceRect, IGfxSurface* dest, const RECT* destRect,
                        D3DTEXTUREFILTERTYPE filter) override;
    HRESULT GetRenderTargetData(IGfxSurface* renderTarget, IGfxSurface* dest) override;
    HRESULT UpdateSurface(IGfxSurface* source, const RECT* sourceRect, IGfxSurface* dest,
                          const int32_t* destPoint) override;
    HRESULT UpdateTexture(IGfxBaseTexture* source, IGfxBaseTexture* dest) override;
    HRESULT ColorFill(IGfxSurface* surface, const RECT* rect, D3DCOLOR colour) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const override;
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) const override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) const override;
    HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) override;
    HRESULT GetLight(uint32_t index, D3DLIGHT9* light) const override;
    HRESULT LightEnable(uint32_t index, int32_t enable) override;
    HRESULT GetLightEnable(uint32_t index, int32_t* enable) const override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) const override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const override;
    HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
    HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) const override;
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override;
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* value) const override;
    HRESULT SetTexture(uint32_t stage, IGfxBaseTexture* texture) override;
    HRESULT GetTexture(uint32_t stage, IGfxBaseTexture** texture) override;
    HRESULT SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP* ramp) override;
    // The ramp last set (all zero before one was), as Direct3D's query reads it.
    void GetGammaRamp(uint32_t /*swapChain*/, D3DGAMMARAMP* ramp) const
    {
        if (ramp != nullptr) {
            *ramp = m_GammaRamp;
        }
    }
    HRESULT SetDialogBoxMode(int32_t enable) override;

    HRESULT SetStreamSource(uint32_t stream, IGfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    HRESULT GetStreamSource(uint32_t stream, IGfxVertexBuffer** buffer, uint32_t* offset,
                            uint32_t* stride) override;
    HRESULT SetStreamSourceFreq(uint32_t stream, uint32_t setting) override;
    HRESULT GetStreamSourceFreq(uint32_t stream, uint32_t* setting) const override;
    HRESULT SetIndices(IGfxIndexBuffer* buffer) override;
    HRESULT GetIndices(IGfxIndexBuffer** buffer) override;
    HRESULT SetVertexDeclaration(IGfxVertexDeclaration* declaration) override;
    HRESULT GetVertexDeclaration(IGfxVertexDeclaration** declaration) override;
    HRESULT SetFVF(uint32_t fvf) override;
    HRESULT GetFVF(uint32_t* fvf) const override;
    HRESULT SetProgram(IGfxProgram* program) override;
    HRESULT GetProgram(IGfxProgram** program) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertexIndex, uint32_t minVertexIndex,
                                 uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex, uint32_t numVertices,
                                   uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, uint32_t stride) override;

    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                               IGfxVertexBuffer** buffer) override;
    HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                              IGfxIndexBuffer** buffer) override;
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool, IGfxTexture** texture) override;
    HRESULT CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                              IGfxCubeTexture** texture) override;
    HRESULT CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                D3DFORMAT format, D3DPOOL pool, IGfxVolumeTexture** texture) override;
    HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               uint32_t multisampleQuality, int32_t lockable, IGfxSurface** surface) override;
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, uint32_t multisampleQuality,
                                      int32_t discard, IGfxSurface** surface) override;
    HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DPOOL pool,
                                        IGfxSurface** surface) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IGfxVertexDeclaration** declaration) override;

    // Checks the image and keeps a copy of its pixels (GetCursorImage).
    HRESULT SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGfxSurface* image) override;
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    int32_t ShowCursor(int32_t show) override;
    // The image of the last accepted SetCursorProperties, so runs without a
    // window system cursor (and tests) can see what the cursor shows.
    const SGfxCursorImage& GetCursorImage() const { return m_CursorImage; }

    // For the resource objects.
    void ForgetResource(CGfxResourceBase* resource);
    // A lock of a level or surface ended: the hook uploads it.
    void OnResourceUnlocked(CGfxResourceBase* resource, uint32_t face, uint32_t level);
    // A lock of a surface whose contents live only on the GPU begins.
    void OnResourceLocking(CGfxResourceBase* resource, uint32_t face, uint32_t level);
    void OnTextureMipsRequested(CGfxTextureBase* texture);
    // Live default-pool resources (and held implicit surfaces): what Reset
    // refuses while any remains.
    uint32_t CountHeldDefaultPoolResources() const;
    // Draw calls made since creation, for tests and the log.
    uint32_t GetDrawCallCount() const { return m_DrawCalls; }

protected:
    enum ELossState
    {
        LOSS_NONE,
        LOSS_LOST,       // lost, the cause still there
        LOSS_NOTRESET,   // the cause gone, waiting for Reset
    };

    // Sets the parameters and makes the implicit surfaces; the hooks make
    // the back end first. Called by the creation paths of both devices.
    HRESULT InitializeCore(const D3DPRESENT_PARAMETERS& parameters, uint32_t behaviorFlags, const D3DCAPS9& caps);
    // Releases bindings, implicit surfaces and orphans every resource.
    void ShutdownCore();
    void ResetStates();
    bool IsCreated() const { return m_Created; }
    bool IsStrictlyLost() const { return m_LossState != LOSS_NONE; }
    void SetError(const std::string& error) { m_Error = error; }

    // What the back end can hold: DXT textures, and samples a surface.
    virtual bool SupportsBlockCompression() const { return true; }
    virtual uint32_t GetMaxSamples() const { return 16; }
    // Hooks. Each default does nothing and succeeds (the null device's way).
    virtual HRESULT OnCreateResource(CGfxResourceBase& /*resource*/) { return S_OK; }
    virtual void OnDestroyResource(CGfxResourceBase& /*resource*/) {}
    virtual void OnUploadResource(CGfxResourceBase& /*resource*/, uint32_t /*face*/, uint32_t /*level*/) {}
    virtual void OnReadResource(CGfxResourceBase& /*resource*/, uint32_t /*face*/, uint32_t /*level*/) {}
    virtual void OnGenerateMips(CGfxTextureBase& /*texture*/) {}
    virtual HRESULT OnDraw(const SGfxDrawCall& /*call*/) { return S_OK; }
    virtual HRESULT OnClear(uint32_t /*count*/, const D3DRECT* /*rects*/, uint32_t /*flags*/, D3DCOLOR /*colour*/,
                            float /*z*/, uint32_t /*stencil*/)
    {
        return S_OK;
    }
    virtual HRESULT OnPresent() { return S_OK; }
    virtual HRESULT OnStretchRect(CGfxSurface& /*source*/, const RECT& /*sourceRect*/, CGfxSurface& /*dest*/,
                                  const RECT& /*destRect*/, D3DTEXTUREFILTERTYPE /*filter*/)
    {
        return S_OK;
    }
    virtual HRESULT OnColorFill(CGfxSurface& surface, const RECT& rect, D3DCOLOR colour);
    // Before and after Reset changes the implicit surfaces.
    virtual HRESULT OnReset(const D3DPRESENT_PARAMETERS& /*parameters*/) { return S_OK; }
    // The loss began: GL objects of default-pool resources go.
    virtual void OnDeviceLost() {}

    // State read by the hooks.
    uint32_t m_RenderStates[D3DRS_TABLE_SIZE] = {};
    uint32_t m_SamplerStates[MAX_SAMPLERS][D3DSAMP_TABLE_SIZE] = {};
    uint32_t m_StageStates[MAX_TEXTURE_STAGES][D3DTSS_TABLE_SIZE] = {};
    std::vector<D3DMATRIX> m_WorldMatrices;   // MAX_WORLD_MATRICES of them
    D3DMATRIX m_View;
    D3DMATRIX m_Projection;
    D3DMATRIX m_TextureMatrices[MAX_TEXTURE_STAGES];
    D3DVIEWPORT9 m_Viewport;
    RECT m_Scissor;
    struct SLightSlot
    {
        D3DLIGHT9 light;
        bool enabled = false;
    };
    std::map<uint32_t, SLightSlot> m_Lights;
    D3DMATERIAL9 m_Material;
    IGfxBaseTexture* m_Textures[MAX_SAMPLERS] = {};
    // Each bound object's class is found once, when it is bound: a draw
    // reads it from here rather than casting again (a cross cast per element
    // of every draw was a third of a small draw's cost).
    struct SStream
    {
        IGfxVertexBuffer* buffer = nullptr;
        CGfxBuffer* object = nullptr;   // buffer's own object; null with it
        uint32_t offset = 0;
        uint32_t stride = 0;
        uint32_t frequency = 1;
    };
    SStream m_Streams[MAX_STREAMS];
    IGfxIndexBuffer* m_Indices = nullptr;
    CGfxBuffer* m_IndexObject = nullptr;                      // m_Indices' object
    IGfxVertexDeclaration* m_Declaration = nullptr;
    const CGfxVertexDeclaration* m_DeclarationObject = nullptr;   // m_Declaration's object
    uint32_t m_FVF = 0;
    std::vector<D3DVERTEXELEMENT9> m_FVFElements;   // the FVF's elements, end excluded
    IGfxProgram* m_Program = nullptr;
    IGfxSurface* m_RenderTargets[MAX_RENDER_TARGETS] = {};
    IGfxSurface* m_DepthStencil = nullptr;
    CGfxSurface* m_BackBuffer = nullptr;     // implicit, one reference kept
    CGfxSurface* m_AutoDepth = nullptr;      // implicit, null without auto depth
    D3DPRESENT_PARAMETERS m_Parameters;
    D3DCAPS9 m_Caps;
    uint32_t m_BehaviorFlags = 0;
    D3DGAMMARAMP m_GammaRamp;
    std::unordered_set<CGfxResourceBase*> m_Resources;   // not owned
    std::string m_Error;
    std::vector<std::string> m_Warned;   // states already reported as not supported
    ELossState m_LossState = LOSS_NONE;
    bool m_Created = false;
    bool m_InScene = false;
    bool m_ResetRefusesHeld = true;
    bool m_CursorShown = false;
    SGfxCursorImage m_CursorImage;
    uint32_t m_DrawCalls = 0;

private:
    HRESULT CheckCreation(const char* what) const;
    // E_OUTOFMEMORY for a null resource (its allocation failed); on any
    // failure the resource is gone.
    HRESULT RegisterResource(CGfxResourceBase* resource);
    HRESULT PrepareDraw(SGfxDrawCall& call);
    void ReleaseBindings();
    void DropDefaultPoolResources();

    std::atomic<uint32_t> m_RefCount{1};
};
} // namespace platform
