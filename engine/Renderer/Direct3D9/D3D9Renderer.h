#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/ID3D9Renderer.h"
#include "engine/Renderer/IRenderer.h"

namespace platform
{
class IGfxDevice;
} // namespace platform

// The renderer over platform/gfx's Direct3D-shaped device: it owns the
// renderer settings and holds the renderer driver, which owns the device.
// Every device operation asks the driver for the device and lets go of it
// before returning; engine objects passed in are unwrapped through their
// device-specific interface ids.
//
// Threads: the operations belong to the graphics thread; a call from another
// thread logs the graphics-thread warning and goes on. No locks.
class CD3D9Renderer : public CCoreUnknownImpl<IRenderer, ID3D9Renderer>
{
public:
    CD3D9Renderer();
    // Deletes the settings and releases the driver, logging a driver still
    // held elsewhere.
    ~CD3D9Renderer() override;

    // Once, right after construction: makes the settings and the driver with
    // its adapter object. E_FAIL (logged) when called again or when the
    // adapter object cannot be made; E_OUTOFMEMORY when memory runs out.
    HRESULT Create(platform::SWindow* window);

    bool QueryInterface(uint32_t interfaceId, void** out) override;

    // Device creation and reset.
    HRESULT InitializeDevice(bool multithreaded) override;
    HRESULT ResetDevice() override;
    HRESULT ResetDeviceWithParameters(const GFXPresentParameters& parameters) override;
    HRESULT GetPresentParameters(GFXPresentParameters* parameters) override;
    HRESULT GetDeviceCaps(GFXCaps* caps) override;
    bool FindBestFullscreenSettings() override;
    bool FindBestWindowedSettings() override;

    // Frames, states and drawing.
    HRESULT Clear(float red, float green, float blue, float alpha, float depth, uint32_t stencil, bool clearTarget,
                  bool clearDepth, bool clearStencil) override;
    HRESULT SetRenderState(uint32_t state, uint32_t value) override;
    HRESULT GetRenderState(uint32_t state, uint32_t* value) override;
    HRESULT SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    HRESULT GetSamplerState(uint32_t sampler, uint32_t type, uint32_t* value) override;
    HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    HRESULT GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) override;
    HRESULT SetTexture(uint32_t stage, IGFXTexture* texture) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const GFXRect* sourceRect, const GFXRect* destinationRect, platform::SWindow* window,
                    const void* dirtyRegion) override;
    HRESULT SetDialogBoxMode(bool enable) override;
    HRESULT SetViewport(const GFXViewport& viewport) override;
    HRESULT GetViewport(GFXViewport* viewport) override;
    HRESULT SetTransform(uint32_t type, const GFXMatrix& matrix) override;
    HRESULT GetTransform(uint32_t type, GFXMatrix* matrix) override;
    HRESULT SetLight(uint32_t index, const GFXLight* light) override;
    HRESULT GetLight(uint32_t index, GFXLight* light) override;
    HRESULT EnableLight(uint32_t index, bool enable) override;
    HRESULT SetDepthStencilSurface(IGFXSurface* surface) override;
    HRESULT GetDepthStencilSurface(IGFXSurface** surface) override;
    HRESULT SetCursorProperties(IGFXSurface* surface, uint32_t hotSpotX, uint32_t hotSpotY) override;
    HRESULT SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    HRESULT ShowCursor(bool show) override;
    HRESULT StretchRect(IGFXSurface* source, const GFXRect* sourceRect, IGFXSurface* destination,
                        const GFXRect* destinationRect, uint32_t filter) override;
    HRESULT SetRenderTarget(uint32_t index, IGFXSurface* surface) override;
    HRESULT GetRenderTarget(uint32_t index, IGFXSurface** surface) override;
    HRESULT GetBackBuffer(IGFXSurface** surface, uint32_t swapChain, uint32_t index) override;
    HRESULT SetGammaRamp(uint32_t swapChain, uint32_t flags, const GFXGammaRamp& ramp) override;
    HRESULT SetAmbientColor(uint32_t colour) override;
    HRESULT SetPrimitiveTopology(uint32_t topology) override;
    HRESULT SetInputLayout(IGFXInputLayout* layout) override;
    HRESULT SetVertexBuffer(uint32_t stream, IGFXBuffer* buffer, uint32_t offset, uint32_t stride) override;
    HRESULT SetIndexBuffer(IGFXBuffer* buffer) override;
    HRESULT Draw(uint32_t vertexCount, uint32_t firstVertex) override;
    HRESULT DrawIndexed(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount,
                        uint32_t primitiveCount) override;
    HRESULT DrawMeshSubset(IGFXMesh* mesh, uint32_t subset) override;
    HRESULT SetStreamSourceFrequency(uint32_t stream, uint32_t value) override;
    HRESULT GetStreamSourceFrequency(uint32_t stream, uint32_t* value) override;
    HRESULT DrawIndexedInstanced(uint32_t indexCountPerInstance, uint32_t instanceCount, uint32_t firstIndex,
                                 int32_t baseVertexIndex, uint32_t firstInstance) override;
    HRESULT DrawInstanced(uint32_t vertexCountPerInstance, uint32_t instanceCount, uint32_t firstVertex,
                          uint32_t firstInstance) override;
    HRESULT EvictManagedResources() override;

    // Resource creation, image files, meshes and animation objects.
    HRESULT CheckDeviceFormat(uint32_t usage, uint32_t resourceType, uint32_t format) override;
    HRESULT CreateInputLayout(IGFXInputLayout** layout, const GFXInputElement* elements,
                              int32_t elementCount) override;
    HRESULT CreateVertexBuffer(IGFXBuffer** buffer, uint32_t bytes, uint32_t access, uint32_t usage) override;
    HRESULT CreateIndexBuffer(IGFXBuffer** buffer, uint32_t bytes, bool indices32, uint32_t access,
                              uint32_t usage) override;
    HRESULT CreateEffectFromFile(IGFXEffect** effect, const char* fileName, IGFXEffectInclude* include,
                                 uint32_t flags) override;
    HRESULT CreateTexture(IGFXTexture** texture, uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                          uint32_t access) override;
    HRESULT CreateVolumeTexture(IGFXTexture** texture, uint32_t width, uint32_t height, uint32_t depth,
                                uint32_t levels, uint32_t format, uint32_t access) override;
    HRESULT CreateCubeTexture(IGFXTexture** texture, uint32_t edgeLength, uint32_t levels, uint32_t format,
                              uint32_t access) override;
    HRESULT CreateTextureFromFile(IGFXTexture** texture, const char* fileName, int32_t levels, uint32_t access,
                                  GFXImageInfo* info, uint32_t kind) override;
    HRESULT CreateTextureFromResource(IGFXTexture** texture, const void* module, const char* resourceName,
                                      int32_t levels, uint32_t access, GFXImageInfo* info, uint32_t kind) override;
    HRESULT CreateTextureFromFileInMemory(IGFXTexture** texture, const void* bytes, uint32_t byteCount,
                                          int32_t levels, uint32_t access, GFXImageInfo* info,
                                          uint32_t kind) override;
    HRESULT CreateRenderTarget(IGFXSurface** surface, uint32_t width, uint32_t height, uint32_t format,
                               uint32_t multisampleType, uint32_t multisampleQuality, bool lockable) override;
    HRESULT CreateRenderToSurface(IGFXRenderToSurface** renderToSurface, uint32_t width, uint32_t height,
                                  uint32_t format, bool depthStencil, uint32_t depthStencilFormat) override;
    HRESULT CreateOffscreenPlainSurface(IGFXSurface** surface, uint32_t width, uint32_t height, uint32_t format,
                                        uint32_t access) override;
    HRESULT CreateDepthStencilSurface(IGFXSurface** surface, uint32_t width, uint32_t height, uint32_t format,
                                      uint32_t multisampleType, uint32_t multisampleQuality, bool discard) override;
    HRESULT LoadSurfaceFromFile(IGFXSurface* surface, const char* fileName, GFXImageInfo* info) override;
    HRESULT LoadSurfaceFromFileInMemory(IGFXSurface* surface, const void* bytes, uint32_t byteCount,
                                        GFXImageInfo* info) override;
    HRESULT LoadSurfaceFromSurface(IGFXSurface* destination, const GFXRect* destinationRect, IGFXSurface* source,
                                   const GFXRect* sourceRect, uint32_t filter) override;
    HRESULT FilterTexture(IGFXTexture* texture, uint32_t sourceLevel, uint32_t filter) override;
    HRESULT FillTexture(IGFXTexture* texture, const GFXTextureFill& fill) override;
    HRESULT FillTextureWithFunction(IGFXTexture* texture, const char* source, const char* entryPoint) override;
    HRESULT GetImageInfoFromFile(const char* fileName, GFXImageInfo* info) override;
    HRESULT GetImageInfoFromFileInMemory(const void* bytes, uint32_t byteCount, GFXImageInfo* info) override;
    HRESULT SaveSurfaceToFile(const char* fileName, IGFXSurface* surface, uint32_t imageFileFormat) override;
    HRESULT SaveTextureToFile(const char* fileName, IGFXTexture* texture, uint32_t imageFileFormat) override;
    HRESULT LoadMeshFromX(const char* fileName, uint32_t meshOptions, std::vector<uint32_t>* adjacency,
                          std::vector<GFXMeshMaterial>* materials, IGFXMesh** mesh) override;
    HRESULT LoadMeshHierarchyFromX(const char* fileName, uint32_t meshOptions, IGFXAllocateHierarchy* allocator,
                                   IGFXTransformFrame** frameRoot, IGFXAnimationController** controller) override;
    HRESULT CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t meshOptions, const GFXInputElement* elements,
                       IGFXMesh** mesh) override;
    HRESULT CloneMesh(uint32_t meshOptions, const GFXInputElement* elements, int32_t elementCount, IGFXMesh* source,
                      IGFXMesh** mesh) override;
    HRESULT CreateAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks, uint32_t maxEvents,
                                      IGFXAnimationController** controller) override;
    HRESULT CreateKeyFramedAnimationSet(const char* name, double ticksPerSecond, uint32_t playbackType,
                                        uint32_t animationCount, uint32_t callbackKeyCount,
                                        const GFXKeyCallback* callbackKeys, IGFXAnimationSet** set) override;
    HRESULT CreateSkinInfo(uint32_t vertexCount, uint32_t boneCount, const GFXInputElement* elements,
                           IGFXSkinInfo** skinInfo) override;
    HRESULT CreateAllocateHierarchy(IGFXAllocateHierarchy** allocator) override;
    HRESULT CreateTransformFrame(IGFXTransformFrame** frame) override;
    HRESULT CreateMeshContainer(IGFXMeshContainer** container) override;
    HRESULT IntersectMesh(IGFXMesh* mesh, const GFXVector3* rayOrigin, const GFXVector3* rayDirection, bool* hit,
                          uint32_t* faceIndex, float* u, float* v, float* distance, IGFXMeshBuffer** allHits,
                          uint32_t* hitCount) override;
    HRESULT IntersectMeshSubset(IGFXMesh* mesh, uint32_t attributeId, const GFXVector3* rayOrigin,
                                const GFXVector3* rayDirection, bool* hit, uint32_t* faceIndex, float* u, float* v,
                                float* distance, IGFXMeshBuffer** allHits, uint32_t* hitCount) override;
    HRESULT CreateTextMesh(const char* fontName, const char* text, float deviation, float extrusion, IGFXMesh** mesh,
                           IGFXMeshBuffer** adjacency) override;

    // The engine topology Draw and DrawIndexed use.
    uint32_t GetPrimitiveTopology() const override { return m_PrimitiveTopology; }

private:
    // With a reference for the caller; null without a driver or device.
    platform::IGfxDevice* AcquireDevice() const;

    platform::SWindow* m_Window = nullptr;   // borrowed from the shell
    uint32_t m_PrimitiveTopology = GFXTOPOLOGY_TRIANGLELIST;
    // Stream 0's last frequency: instanced draws are counted apart.
    uint32_t m_StreamZeroFrequency = 1;
};
