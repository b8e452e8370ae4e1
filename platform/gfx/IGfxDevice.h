#pragma once

#include "platform/gfx/GfxCaps.h"
#include "platform/gfx/GfxRecords.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/GfxTextureStates.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxResources.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
struct SWindow;

// The display device: a back buffer with a depth-stencil surface, cleared,
// drawn into with states, transforms, lights, textures and programs, and
// presented to a window; the maker of the resources it draws with. Numbers,
// records and result codes are the ones the renderer has always used
// (GfxTypes.h and the headers beside it).
//
// Lifetime: reference counted. A device from IGfxAdapter::CreateDevice, or
// one made with new, starts with one reference for its maker; the Release
// that reaches 0 frees it and leaves every resource still held lost.
//
// Loss: SimulateDeviceLoss(true) loses the device as a switch away from full
// screen would: default-pool resources lose their contents, Present and
// TestCooperativeLevel answer D3DERR_DEVICELOST, drawing does nothing.
// SimulateDeviceLoss(false) lifts the loss: TestCooperativeLevel then answers
// D3DERR_DEVICENOTRESET until Reset succeeds. Reset refuses
// (D3DERR_INVALIDCALL) while a default-pool resource, or a reference to the
// back buffer or depth-stencil surface, is still held; on success every
// state is back at its default and managed resources are drawable again.
//
// Errors: calls that would be invalid (bad stage, null out pointer, lock of
// a locked resource) answer D3DERR_INVALIDCALL without changing anything.
//
// Threads: every call on the thread that created the device, except the
// plain queries (GetLastError, GetRendererDescription, IsLost).
class IGfxDevice : public IGfxUnknown
{
public:
    // --- Creation in place, for a caller that owns the device object itself
    // (the draw manager until it draws through the renderer).
    // windowed: in, the mode asked for; out, the mode obtained.
    // multisampleCount: in, the samples asked for (0 = none); out, the
    // samples obtained, 0 when none could be had. On failure E_FAIL (or
    // E_INVALIDARG without a window) and the reason in GetLastError().
    // A second Create releases the first device's objects.
    virtual HRESULT Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                           uint32_t& multisampleCount) = 0;
    // (width, height) of the adapter's modes, ascending, each once.
    virtual std::vector<std::pair<uint32_t, uint32_t>> GetDisplayModes() const = 0;
    // What draws, for the log; "" before creation.
    virtual std::string GetRendererDescription() const = 0;
    virtual std::string GetLastError() const = 0;
    virtual bool IsLost() const = 0;
    // For tests of the restore paths; see the class comment.
    virtual void SimulateDeviceLoss(bool lost) = 0;
    // When false, Reset goes ahead although default-pool resources are still
    // held (they stay lost). True, the default, is the strict rule.
    virtual void SetResetRefusesHeldResources(bool refuse) = 0;

    // --- Threads. The device's calls move to another thread when the old
    // thread lets go of it and the new one takes it. S_OK for a device that
    // is not tied to a thread.
    virtual HRESULT AttachToCallingThread() { return S_OK; }
    virtual HRESULT DetachFromCallingThread() { return S_OK; }

    // --- Device state and frames.
    // S_OK, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET; E_FAIL before creation.
    virtual HRESULT TestCooperativeLevel() const = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* presentParameters) = 0;
    // The parameters of the last creation or Reset.
    virtual HRESULT GetPresentParameters(D3DPRESENT_PARAMETERS* presentParameters) const = 0;
    // Rectangles and window are accepted and ignored: the whole back buffer
    // goes to the device's window, scaled to it.
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, SWindow* destWindow) = 0;
    HRESULT Present() { return Present(nullptr, nullptr, nullptr); }
    virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) const = 0;
    virtual HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) const = 0;
    virtual uint32_t GetAvailableTextureMem() const = 0;
    // Drops the GL copies of managed resources; they upload again when used.
    virtual HRESULT EvictManagedResources() = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Rects (count of them, or null for all) inside the viewport; the
    // scissor rectangle applies when its test is on.
    virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                          uint32_t stencil) = 0;
    // Colour, depth (to 1) and stencil (to 0) of the whole back buffer.
    void Clear(float red, float green, float blue, float alpha);

    // --- Surfaces the device owns and render targets. Got surfaces carry a
    // reference for the caller.
    virtual HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                                  IGfxSurface** surface) = 0;
    // D3DERR_NOTFOUND when the device has no depth-stencil surface set.
    virtual HRESULT GetDepthStencilSurface(IGfxSurface** surface) = 0;
    // Target 0 cannot be null; setting target 0 resets the viewport to the
    // whole target and the scissor rectangle too.
    virtual HRESULT SetRenderTarget(uint32_t index, IGfxSurface* surface) = 0;
    // D3DERR_NOTFOUND for an empty index.
    virtual HRESULT GetRenderTarget(uint32_t index, IGfxSurface** surface) = 0;
    // Null draws without depth and stencil.
    virtual HRESULT SetDepthStencilSurface(IGfxSurface* surface) = 0;
    // Render targets, textures' render-target levels and offscreen plain
    // surfaces in the default pool, with point or linear filtering;
    // null rectangles mean the whole surface.
    virtual HRESULT StretchRect(IGfxSurface* source, const RECT* sourceRect, IGfxSurface* dest,
                                const RECT* destRect, D3DTEXTUREFILTERTYPE filter) = 0;
    // A render target into a system-memory surface of the same size and format.
    virtual HRESULT GetRenderTargetData(IGfxSurface* renderTarget, IGfxSurface* dest) = 0;
    // System-memory surface (or part) into a default-pool surface at a point.
    virtual HRESULT UpdateSurface(IGfxSurface* source, const RECT* sourceRect, IGfxSurface* dest,
                                  const int32_t* destPoint) = 0;
    // System-memory texture into a default-pool texture of the same kind.
    virtual HRESULT UpdateTexture(IGfxBaseTexture* source, IGfxBaseTexture* dest) = 0;
    // Fills a rectangle (null: all) of a default-pool surface with a colour.
    virtual HRESULT ColorFill(IGfxSurface* surface, const RECT* rect, D3DCOLOR colour) = 0;

    // --- Fixed-pipeline state.
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const = 0;
    virtual HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) const = 0;
    virtual HRESULT SetScissorRect(const RECT* rect) = 0;
    virtual HRESULT GetScissorRect(RECT* rect) const = 0;
    // Any index may be set; the first MAX_ACTIVE_LIGHTS enabled ones light.
    virtual HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) = 0;
    // D3DERR_INVALIDCALL for an index never set.
    virtual HRESULT GetLight(uint32_t index, D3DLIGHT9* light) const = 0;
    // Enabling an index never set gives it the default light first.
    virtual HRESULT LightEnable(uint32_t index, int32_t enable) = 0;
    virtual HRESULT GetLightEnable(uint32_t index, int32_t* enable) const = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL9* material) const = 0;
    // D3DERR_INVALIDCALL for an id not in RENDER_STATE_IDS.
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const = 0;
    // Samplers 0..MAX_SAMPLERS-1; types 1..13.
    virtual HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) = 0;
    virtual HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) const = 0;
    // Stages 0..MAX_TEXTURE_STAGES-1; a type not in the list is refused.
    virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) = 0;
    virtual HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         uint32_t* value) const = 0;
    // The device holds a reference to the bound texture; null unbinds.
    virtual HRESULT SetTexture(uint32_t stage, IGfxBaseTexture* texture) = 0;
    virtual HRESULT GetTexture(uint32_t stage, IGfxBaseTexture** texture) = 0;
    virtual HRESULT SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP* ramp) = 0;
    // Drawing during a dialog box: accepted, nothing to do with GL.
    virtual HRESULT SetDialogBoxMode(int32_t enable) = 0;

    // --- Vertex input.
    virtual HRESULT SetStreamSource(uint32_t stream, IGfxVertexBuffer* buffer, uint32_t offset,
                                    uint32_t stride) = 0;
    virtual HRESULT GetStreamSource(uint32_t stream, IGfxVertexBuffer** buffer, uint32_t* offset,
                                    uint32_t* stride) = 0;
    // 1 by default; INDEXEDDATA | n on stream 0 draws n instances and
    // INSTANCEDATA | 1 steps a stream once an instance.
    virtual HRESULT SetStreamSourceFreq(uint32_t stream, uint32_t setting) = 0;
    virtual HRESULT GetStreamSourceFreq(uint32_t stream, uint32_t* setting) const = 0;
    virtual HRESULT SetIndices(IGfxIndexBuffer* buffer) = 0;
    virtual HRESULT GetIndices(IGfxIndexBuffer** buffer) = 0;
    // Setting a declaration clears the FVF and the other way round.
    virtual HRESULT SetVertexDeclaration(IGfxVertexDeclaration* declaration) = 0;
    virtual HRESULT GetVertexDeclaration(IGfxVertexDeclaration** declaration) = 0;
    virtual HRESULT SetFVF(uint32_t fvf) = 0;
    virtual HRESULT GetFVF(uint32_t* fvf) const = 0;
    // The GLSL program drawn with; null draws with the built-in program of
    // the fixed-pipeline states.
    virtual HRESULT SetProgram(IGfxProgram* program) = 0;
    virtual HRESULT GetProgram(IGfxProgram** program) = 0;

    // --- Drawing. Counts are of primitives of the type. Outside a scene,
    // without a vertex layout or stream, or while lost, nothing is drawn:
    // D3DERR_INVALIDCALL, S_OK while lost (as a lost device swallows draws).
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertexIndex, uint32_t minVertexIndex,
                                         uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) = 0;
    // The vertices are copied into a streaming buffer; stream 0 and the
    // index buffer are unset afterwards, as the caller's buffers no longer
    // describe what was drawn.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex, uint32_t numVertices,
                                           uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                           const void* vertices, uint32_t stride) = 0;

    // --- Resource creation. Every object comes with one reference for the
    // caller. Sizes of 0, unknown formats and usages the pool does not allow
    // (a render target outside the default pool, DYNAMIC with MANAGED)
    // answer D3DERR_INVALIDCALL; formats the device cannot hold answer
    // D3DERR_NOTAVAILABLE; memory that runs out D3DERR_OUTOFVIDEOMEMORY or
    // E_OUTOFMEMORY.
    virtual HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                       IGfxVertexBuffer** buffer) = 0;
    // format: D3DFMT_INDEX16 or D3DFMT_INDEX32.
    virtual HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                      IGfxIndexBuffer** buffer) = 0;
    // levels 0: the whole chain down to 1 x 1 (one level with
    // AUTOGENMIPMAP, whose lower levels the device makes).
    virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  D3DFORMAT format, D3DPOOL pool, IGfxTexture** texture) = 0;
    virtual HRESULT CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                      D3DPOOL pool, IGfxCubeTexture** texture) = 0;
    virtual HRESULT CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                        uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IGfxVolumeTexture** texture) = 0;
    // Default pool. lockable: as the back buffer's lockable flag.
    virtual HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multiSample, uint32_t multisampleQuality,
                                       int32_t lockable, IGfxSurface** surface) = 0;
    virtual HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample, uint32_t multisampleQuality,
                                              int32_t discard, IGfxSurface** surface) = 0;
    // DEFAULT, SYSTEMMEM or SCRATCH; always lockable.
    virtual HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DPOOL pool,
                                                IGfxSurface** surface) = 0;
    // elements end with D3DDECL_END(); at most MAXD3DDECLLENGTH before it.
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IGfxVertexDeclaration** declaration) = 0;
    // Compiles and links. On failure D3DERR_INVALIDCALL with the compiler's
    // or linker's log in *errors (when given); the device makes no log line,
    // the caller that knows the file does.
    virtual HRESULT CreateProgram(const char* vertexSource, const char* fragmentSource, IGfxProgram** program,
                                  std::string* errors) = 0;

    // --- Hardware cursor: an A8R8G8B8 surface of at most 32 x 32 pixels.
    virtual HRESULT SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGfxSurface* image) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) = 0;
    // Returns the previous visibility (1 shown, 0 hidden).
    virtual int32_t ShowCursor(int32_t show) = 0;

    // --- For screenshots and checks: the back buffer as it stands (before
    // Present), rows top first, 4 bytes a pixel in red, green, blue, alpha.
    virtual HRESULT ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height) = 0;
};

// Helpers over the records, for the devices and their callers.
// Bytes a pixel (0 for block-compressed and unknown formats).
uint32_t GetFormatBytesPerPixel(D3DFORMAT format);
bool IsBlockCompressedFormat(D3DFORMAT format);
bool IsDepthStencilFormat(D3DFORMAT format);
// Bytes from one row to the next (of 4-pixel blocks for DXT formats), and of
// a whole level; 0 for unknown formats.
uint32_t GetFormatPitch(D3DFORMAT format, uint32_t width);
uint32_t GetFormatLevelSize(D3DFORMAT format, uint32_t width, uint32_t height);
// Levels of a full chain down to 1 x 1 x 1.
uint32_t GetFullMipLevelCount(uint32_t width, uint32_t height, uint32_t depth);
// Bytes of a vertex of the FVF code; 0 for a code without a position.
uint32_t GetFVFVertexSize(uint32_t fvf);
// The declaration equal to an FVF code, end element included; false for a
// code without a position.
bool MakeDeclarationFromFVF(uint32_t fvf, std::vector<D3DVERTEXELEMENT9>& elements);
// Bytes of an element's type; 0 for UNUSED.
uint32_t GetDeclTypeSize(D3DDECLTYPE type);
// Vertices a draw of primitiveCount primitives of the type reads.
uint32_t GetPrimitiveVertexCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount);
} // namespace platform
