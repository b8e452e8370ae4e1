#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXAdapterInfo.h"
#include "engine/Renderer/GFXTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
struct SWindow;
} // namespace platform

class IGFXAllocateHierarchy;
class IGFXAnimationController;
class IGFXAnimationSet;
class IGFXBuffer;
class IGFXEffect;
class IGFXEffectInclude;
class IGFXInputLayout;
class IGFXMesh;
class IGFXMeshBuffer;
class IGFXMeshContainer;
class IGFXRenderToSurface;
class IGFXSkinInfo;
class IGFXSurface;
class IGFXTexture;
class IGFXTransformFrame;
class IRendererDriver;
class IRendererSettings;
struct GFXCaps;
struct GFXImageInfo;
struct GFXInputElement;
struct GFXKeyCallback;
struct GFXMeshMaterial;
struct GFXPresentParameters;

// Fills texels for FillTexture: called once a texel with its coordinate
// (0..1 on each axis; z is 0 for flat textures) and the size of one texel.
struct GFXTextureFill
{
    void (*fill)(GFXVector4* colour, const GFXVector3& coordinate, const GFXVector3& texelSize, void* data) =
        nullptr;
    void* data = nullptr;
};

// The one interface through which the engine draws. Made by
// CLib3DComponentFactory; the draw manager owns it and everything above
// reaches the hardware only through it and the objects it hands out.
//
// Every operation returns S_OK or a failure (E_FAIL, E_INVALIDARG,
// E_OUTOFMEMORY, or the device's code passed through) unless its comment says
// otherwise, and logs its own failure. Every object handed out carries one
// reference for the caller. The operations from InitializeDevice on belong to
// the graphics thread: another thread gets a warning line, never a refusal.
//
// About a third of the interface forwards to the renderer settings; those
// operations have their bodies here and answer the stated default when the
// renderer has no settings. The rest belong to the device renderer.
class IRenderer : public ICoreUnknown
{
public:
    IRenderer() = default;
    // Deletes the settings and releases the driver.
    ~IRenderer() override;
    IRenderer(const IRenderer&) = delete;
    IRenderer& operator=(const IRenderer&) = delete;

    // Makes the device from the settings; afterwards IsInitialized is true.
    virtual HRESULT InitializeDevice(bool multithreaded) = 0;
    virtual bool IsInitialized() const;
    // Colour components 0..1 (clamped); the three flags pick what is cleared.
    virtual HRESULT Clear(float red, float green, float blue, float alpha, float depth, uint32_t stencil,
                          bool clearTarget, bool clearDepth, bool clearStencil) = 0;
    // State ids and values in the engine's numbering (GFXRenderStates.h);
    // an id at or above GFXRS_COUNT is refused.
    virtual HRESULT SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual HRESULT GetRenderState(uint32_t state, uint32_t* value) = 0;
    virtual HRESULT SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) = 0;
    virtual HRESULT GetSamplerState(uint32_t sampler, uint32_t type, uint32_t* value) = 0;
    virtual HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual HRESULT GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) = 0;
    // Null unbinds the stage.
    virtual HRESULT SetTexture(uint32_t stage, IGFXTexture* texture) = 0;
    // Resets a lost device with parameters built from the settings.
    virtual HRESULT ResetDevice() = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // S_OK; called before BeginScene.
    virtual HRESULT BeginFrame();
    // Moves this frame's counts to the last frame's and zeroes them; S_OK.
    // Called after Present.
    virtual HRESULT EndFrameStatistics();
    // Null rectangles present the whole back buffer; a null window the
    // device's own. dirtyRegion is unused.
    virtual HRESULT Present(const GFXRect* sourceRect, const GFXRect* destinationRect, platform::SWindow* window,
                            const void* dirtyRegion) = 0;
    virtual HRESULT SetDialogBoxMode(bool enable) = 0;
    virtual HRESULT SetViewport(const GFXViewport& viewport) = 0;
    // Zeroes the record on failure.
    virtual HRESULT GetViewport(GFXViewport* viewport) = 0;
    // GFXTS_WORLD, GFXTS_VIEW, GFXTS_PROJECTION or a blend palette matrix
    // GFXTS_WORLDMATRIX(0 .. 255); other types E_INVALIDARG.
    virtual HRESULT SetTransform(uint32_t type, const GFXMatrix& matrix) = 0;
    virtual HRESULT GetTransform(uint32_t type, GFXMatrix* matrix) = 0;
    virtual HRESULT SetLight(uint32_t index, const GFXLight* light) = 0;
    virtual HRESULT GetLight(uint32_t index, GFXLight* light) = 0;
    virtual HRESULT EnableLight(uint32_t index, bool enable) = 0;
    // The record zeroed, then filled from the settings when there is a device.
    virtual HRESULT GetPresentParameters(GFXPresentParameters* parameters) = 0;
    virtual HRESULT ResetDeviceWithParameters(const GFXPresentParameters& parameters) = 0;
    // S_OK when the display can hold a resource of the type, usage and format.
    virtual HRESULT CheckDeviceFormat(uint32_t usage, uint32_t resourceType, uint32_t format) = 0;

    // Resource creation. *out must be null on entry where the comment says
    // so; on failure it stays null.
    //
    // elementCount -1 counts up to the end element. The layout keeps its own
    // copy of the list. *layout must be null on entry.
    virtual HRESULT CreateInputLayout(IGFXInputLayout** layout, const GFXInputElement* elements,
                                      int32_t elementCount) = 0;
    // access: a GFXBUFFERACCESS. *buffer must be null on entry.
    virtual HRESULT CreateVertexBuffer(IGFXBuffer** buffer, uint32_t bytes, uint32_t access, uint32_t usage) = 0;
    virtual HRESULT CreateIndexBuffer(IGFXBuffer** buffer, uint32_t bytes, bool indices32, uint32_t access,
                                      uint32_t usage) = 0;
    // include may be null; flags: GFXSHADER bits. A technique that cannot run
    // here is logged, not refused.
    virtual HRESULT CreateEffectFromFile(IGFXEffect** effect, const char* fileName, IGFXEffectInclude* include,
                                         uint32_t flags) = 0;
    // access: a GFXTEXTUREACCESS. The size may be adjusted to what the device
    // takes.
    virtual HRESULT CreateTexture(IGFXTexture** texture, uint32_t width, uint32_t height, uint32_t levels,
                                  uint32_t format, uint32_t access) = 0;
    virtual HRESULT CreateVolumeTexture(IGFXTexture** texture, uint32_t width, uint32_t height, uint32_t depth,
                                        uint32_t levels, uint32_t format, uint32_t access) = 0;
    virtual HRESULT CreateCubeTexture(IGFXTexture** texture, uint32_t edgeLength, uint32_t levels, uint32_t format,
                                      uint32_t access) = 0;
    // levels 0 or -1: a full mip chain where the device can generate one,
    // else one level (and one level again when a full chain fails). kind: a
    // GFXTEXTURETYPE; any other kind is E_INVALIDARG with no texture. info may
    // be null.
    virtual HRESULT CreateTextureFromFile(IGFXTexture** texture, const char* fileName, int32_t levels,
                                          uint32_t access, GFXImageInfo* info, uint32_t kind) = 0;
    // module names where the named resource lives; the levels are used as given.
    virtual HRESULT CreateTextureFromResource(IGFXTexture** texture, const void* module, const char* resourceName,
                                              int32_t levels, uint32_t access, GFXImageInfo* info,
                                              uint32_t kind) = 0;
    virtual HRESULT CreateTextureFromFileInMemory(IGFXTexture** texture, const void* bytes, uint32_t byteCount,
                                                  int32_t levels, uint32_t access, GFXImageInfo* info,
                                                  uint32_t kind) = 0;
    virtual HRESULT CreateRenderTarget(IGFXSurface** surface, uint32_t width, uint32_t height, uint32_t format,
                                       uint32_t multisampleType, uint32_t multisampleQuality, bool lockable) = 0;
    virtual HRESULT CreateRenderToSurface(IGFXRenderToSurface** renderToSurface, uint32_t width, uint32_t height,
                                          uint32_t format, bool depthStencil, uint32_t depthStencilFormat) = 0;
    // Only the pool of the access is used.
    virtual HRESULT CreateOffscreenPlainSurface(IGFXSurface** surface, uint32_t width, uint32_t height,
                                                uint32_t format, uint32_t access) = 0;
    virtual HRESULT CreateDepthStencilSurface(IGFXSurface** surface, uint32_t width, uint32_t height,
                                              uint32_t format, uint32_t multisampleType,
                                              uint32_t multisampleQuality, bool discard) = 0;
    virtual HRESULT SetDepthStencilSurface(IGFXSurface* surface) = 0;
    virtual HRESULT GetDepthStencilSurface(IGFXSurface** surface) = 0;
    // The whole image into the whole surface; info may be null.
    virtual HRESULT LoadSurfaceFromFile(IGFXSurface* surface, const char* fileName, GFXImageInfo* info) = 0;
    virtual HRESULT LoadSurfaceFromFileInMemory(IGFXSurface* surface, const void* bytes, uint32_t byteCount,
                                                GFXImageInfo* info) = 0;
    // Null rectangles mean the whole surface; the source rectangle cut from
    // the source is scaled onto the destination. filter: GFXFILTER bits.
    virtual HRESULT LoadSurfaceFromSurface(IGFXSurface* destination, const GFXRect* destinationRect,
                                           IGFXSurface* source, const GFXRect* sourceRect, uint32_t filter) = 0;
    virtual HRESULT SetCursorProperties(IGFXSurface* surface, uint32_t hotSpotX, uint32_t hotSpotY) = 0;
    virtual HRESULT SetCursorPosition(int32_t x, int32_t y, uint32_t flags) = 0;
    // The previous visibility (0 or 1), or a failure.
    virtual HRESULT ShowCursor(bool show) = 0;
    // filter: a GFXTEXF value.
    virtual HRESULT StretchRect(IGFXSurface* source, const GFXRect* sourceRect, IGFXSurface* destination,
                                const GFXRect* destinationRect, uint32_t filter) = 0;
    // Rebuilds the mip levels below sourceLevel (all bits set: the top
    // level); filter: GFXFILTER bits.
    virtual HRESULT FilterTexture(IGFXTexture* texture, uint32_t sourceLevel, uint32_t filter) = 0;
    virtual HRESULT FillTexture(IGFXTexture* texture, const GFXTextureFill& fill) = 0;
    // Level 0 of a flat render-target texture drawn by a GLSL texture
    // function: `vec4 entryPoint(vec3 position, vec3 texelSize)` is called
    // once a texel, position being the texel's centre (0..1 on x and y, z
    // 0). The device's targets, program and states are put back afterwards.
    // E_FAIL for another kind of texture or a function that does not build.
    virtual HRESULT FillTextureWithFunction(IGFXTexture* texture, const char* source, const char* entryPoint) = 0;
    virtual HRESULT GetImageInfoFromFile(const char* fileName, GFXImageInfo* info) = 0;
    virtual HRESULT GetImageInfoFromFileInMemory(const void* bytes, uint32_t byteCount, GFXImageInfo* info) = 0;
    // Null unbinds the index.
    virtual HRESULT SetRenderTarget(uint32_t index, IGFXSurface* surface) = 0;
    virtual HRESULT GetRenderTarget(uint32_t index, IGFXSurface** surface) = 0;
    virtual HRESULT GetBackBuffer(IGFXSurface** surface, uint32_t swapChain, uint32_t index) = 0;
    // imageFileFormat: a GFXIMAGEFILEFORMAT.
    virtual HRESULT SaveSurfaceToFile(const char* fileName, IGFXSurface* surface, uint32_t imageFileFormat) = 0;
    virtual HRESULT SaveTextureToFile(const char* fileName, IGFXTexture* texture, uint32_t imageFileFormat) = 0;
    virtual HRESULT SetGammaRamp(uint32_t swapChain, uint32_t flags, const GFXGammaRamp& ramp) = 0;
    // 0xAARRGGBB.
    virtual HRESULT SetAmbientColor(uint32_t colour) = 0;
    // A GFXPRIMITIVETOPOLOGY for Draw and DrawIndexed; GFXTOPOLOGY_TRIANGLELIST
    // at first.
    virtual HRESULT SetPrimitiveTopology(uint32_t topology) = 0;
    // The topology Draw and DrawIndexed use now.
    virtual uint32_t GetPrimitiveTopology() const = 0;
    virtual HRESULT SetInputLayout(IGFXInputLayout* layout) = 0;
    // offset and stride in bytes.
    virtual HRESULT SetVertexBuffer(uint32_t stream, IGFXBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual HRESULT SetIndexBuffer(IGFXBuffer* buffer) = 0;
    // The primitive count follows from the topology (a triangle list of 7
    // vertices draws 2 triangles). Counted in the statistics even on failure.
    virtual HRESULT Draw(uint32_t vertexCount, uint32_t firstVertex) = 0;
    virtual HRESULT DrawIndexed(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount,
                                uint32_t primitiveCount) = 0;
    virtual HRESULT DrawMeshSubset(IGFXMesh* mesh, uint32_t subset) = 0;
    // adjacency (three entries a face) and materials may be null; the caller
    // owns what they receive.
    virtual HRESULT LoadMeshFromX(const char* fileName, uint32_t meshOptions, std::vector<uint32_t>* adjacency,
                                  std::vector<GFXMeshMaterial>* materials, IGFXMesh** mesh) = 0;
    // Either out may be null, not both.
    virtual HRESULT LoadMeshHierarchyFromX(const char* fileName, uint32_t meshOptions,
                                           IGFXAllocateHierarchy* allocator, IGFXTransformFrame** frameRoot,
                                           IGFXAnimationController** controller) = 0;
    // elements ends with the end element.
    virtual HRESULT CreateMesh(uint32_t faceCount, uint32_t vertexCount, uint32_t meshOptions,
                               const GFXInputElement* elements, IGFXMesh** mesh) = 0;
    // elementCount -1 counts up to the end element.
    virtual HRESULT CloneMesh(uint32_t meshOptions, const GFXInputElement* elements, int32_t elementCount,
                              IGFXMesh* source, IGFXMesh** mesh) = 0;
    virtual HRESULT CreateAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                              uint32_t maxEvents, IGFXAnimationController** controller) = 0;
    // A key-framed set; it answers GFXIID_KEY_FRAMED_ANIMATION_SET for its keys.
    virtual HRESULT CreateKeyFramedAnimationSet(const char* name, double ticksPerSecond, uint32_t playbackType,
                                                uint32_t animationCount, uint32_t callbackKeyCount,
                                                const GFXKeyCallback* callbackKeys, IGFXAnimationSet** set) = 0;
    virtual HRESULT CreateSkinInfo(uint32_t vertexCount, uint32_t boneCount, const GFXInputElement* elements,
                                   IGFXSkinInfo** skinInfo) = 0;
    virtual HRESULT CreateAllocateHierarchy(IGFXAllocateHierarchy** allocator) = 0;
    virtual HRESULT CreateTransformFrame(IGFXTransformFrame** frame) = 0;
    virtual HRESULT CreateMeshContainer(IGFXMeshContainer** container) = 0;
    // The nearest hit of the ray; allHits (GFXIntersectInfo records) may be null.
    virtual HRESULT IntersectMesh(IGFXMesh* mesh, const GFXVector3* rayOrigin, const GFXVector3* rayDirection,
                                  bool* hit, uint32_t* faceIndex, float* u, float* v, float* distance,
                                  IGFXMeshBuffer** allHits, uint32_t* hitCount) = 0;
    virtual HRESULT IntersectMeshSubset(IGFXMesh* mesh, uint32_t attributeId, const GFXVector3* rayOrigin,
                                        const GFXVector3* rayDirection, bool* hit, uint32_t* faceIndex, float* u,
                                        float* v, float* distance, IGFXMeshBuffer** allHits,
                                        uint32_t* hitCount) = 0;
    // Extruded text in the named font; adjacency may be null.
    virtual HRESULT CreateTextMesh(const char* fontName, const char* text, float deviation, float extrusion,
                                   IGFXMesh** mesh, IGFXMeshBuffer** adjacency) = 0;
    virtual HRESULT SetStreamSourceFrequency(uint32_t stream, uint32_t value) = 0;
    virtual HRESULT GetStreamSourceFrequency(uint32_t stream, uint32_t* value) = 0;
    // Always E_FAIL: instancing is not offered.
    virtual HRESULT DrawIndexedInstanced(uint32_t indexCountPerInstance, uint32_t instanceCount,
                                         uint32_t firstIndex, int32_t baseVertexIndex, uint32_t firstInstance) = 0;
    virtual HRESULT DrawInstanced(uint32_t vertexCountPerInstance, uint32_t instanceCount, uint32_t firstVertex,
                                  uint32_t firstInstance) = 0;

    // Borrowed; null before the renderer is created.
    virtual IRendererSettings* GetSettings() const;
    // With a reference for the caller; null without one.
    virtual IRendererDriver* GetDriver() const;
    // Forwards [E_FAIL].
    virtual HRESULT Enumerate(ConfirmDeviceCallback callback);
    // Tries the requested kind of play first, then the other; on success
    // *windowed says which was taken. On failure both resolution lists are
    // cleared and the result is E_FAIL; a null flag is E_INVALIDARG.
    virtual HRESULT FindBestSettings(bool* windowed);
    // Forward [false].
    virtual bool FindBestFullscreenSettings();
    virtual bool FindBestWindowedSettings();
    virtual HRESULT GetDeviceCaps(GFXCaps* caps) = 0;

    // Forwards to the settings; [a, b] give the answer without settings.
    virtual void SetBackBufferCount(uint32_t count);
    virtual uint32_t GetBackBufferCount() const;          // [0]
    virtual uint32_t GetBackBufferFormat() const;         // [0]
    virtual void SetSwapEffect(GFXSWAPEFFECT swapEffect);
    virtual GFXSWAPEFFECT GetSwapEffect() const;          // [0]
    virtual bool IsWindowed() const;                      // [true]
    virtual uint32_t GetAdapterOrdinal() const;           // [0]
    virtual GFXDEVTYPE GetDeviceType() const;             // [GFXDEVTYPE_HAL]
    virtual void SetDisplayMode(uint32_t width, uint32_t height, uint32_t refreshRate, uint32_t format);
    virtual void GetDisplayMode(GFXDisplayMode* mode) const;   // [all zero]
    virtual void SetDepthStencilFormat(uint32_t format);
    virtual uint32_t GetDepthStencilFormat() const;       // [0]
    // The five multisampling operations below pass (or answer) 0 while the
    // shell's render override is set.
    virtual void SetMultisampleType(GFXMULTISAMPLETYPE type);
    virtual void ForceMultisampleType(GFXMULTISAMPLETYPE type);
    virtual GFXMULTISAMPLETYPE GetMultisampleType() const;   // [0]
    virtual void SetMultisampleQuality(uint32_t quality);
    virtual uint32_t GetMultisampleQuality() const;       // [0]
    virtual void SetVertexProcessing(GFXVERTEXPROCESSINGTYPE type);
    virtual GFXVERTEXPROCESSINGTYPE GetVertexProcessing() const;   // [GFXVP_HARDWARE]
    virtual void SetPresentInterval(uint32_t interval);
    virtual uint32_t GetPresentInterval() const;          // [0]
    virtual uint32_t GetRefreshRate() const;              // [0]
    virtual void SetDeviceClip(bool clip);
    virtual bool GetDeviceClip() const;                   // [false]
    virtual void ClearWindowedResolutions();
    virtual void ClearFullscreenResolutions();
    virtual void SetPreferredResolution(uint32_t width, uint32_t height);
    virtual void GetPreferredResolution(uint32_t* width, uint32_t* height) const;   // [0, 0]
    virtual void SetPreferredDisplayFormat(uint32_t format);
    virtual uint32_t GetPreferredDisplayFormat() const;   // [0]
    virtual void SetPreferredDepthStencilFormat(uint32_t format);
    virtual uint32_t GetPreferredDepthStencilFormat() const;   // [0]
    virtual void SetPreferredVertexProcessing(uint32_t type);
    virtual uint32_t GetPreferredVertexProcessing() const;     // [GFX_NOT_CHOSEN]
    // 2..16 samples as given; anything else (1 included) stores 0.
    virtual void SetPreferredMultisampleType(uint32_t type);
    // Stores the value unchecked.
    virtual void ForcePreferredMultisampleType(uint32_t type);
    virtual uint32_t GetPreferredMultisampleType() const;      // [GFX_NOT_CHOSEN]
    virtual uint32_t GetMaxMultisampleType() const;            // [GFX_NOT_CHOSEN]
    virtual void SetPreferredAdapter(uint32_t adapter);
    virtual uint32_t GetPreferredAdapter() const;              // [0]
    virtual void SetMinimumResolution(uint32_t width, uint32_t height);
    virtual void SetMinimumChannelBits(uint32_t colourBits, uint32_t alphaBits);
    virtual void SetMinimumDepthBits(uint32_t bits);
    virtual void SetMinimumStencilBits(uint32_t bits);
    virtual void SetUsesDepthBuffer(bool uses);
    virtual void SetUsesMixedVertexProcessing(bool uses);
    // Requiring one kind of play releases the other requirement.
    virtual void SetRequiresWindowed(bool required);
    virtual void SetRequiresFullscreen(bool required);
    virtual HRESULT EvictManagedResources() = 0;
    // Kept here and given to the settings and the driver.
    virtual void SetVerboseCapsReport(bool verbose);
    virtual bool GetVerboseCapsReport() const;

    // Not virtual: the statistics of the last frame ended by
    // EndFrameStatistics, and those of the frame being drawn.
    const GFXRenderStats& GetLastFrameStatistics() const { return m_LastFrameStats; }
    const GFXRenderStats& GetFrameStatistics() const { return m_FrameStats; }

protected:
    std::unique_ptr<IRendererSettings> m_Settings;   // null until created
    IRendererDriver* m_Driver = nullptr;             // one reference; null until created
    bool m_Initialized = false;
    GFXRenderStats m_LastFrameStats;
    GFXRenderStats m_FrameStats;
    bool m_VerboseCapsReport = false;
};
