#pragma once

#include "platform/gfx/GfxDeviceCore.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace platform
{
// The calls the null device counts, with the arguments of the last one.
enum ENullGfxCall : uint32_t
{
    NULL_CALL_CLEAR,
    NULL_CALL_PRESENT,
    NULL_CALL_BEGIN_SCENE,
    NULL_CALL_END_SCENE,
    NULL_CALL_RESET,
    NULL_CALL_DRAW_PRIMITIVE,
    NULL_CALL_DRAW_INDEXED_PRIMITIVE,
    NULL_CALL_DRAW_PRIMITIVE_UP,
    NULL_CALL_DRAW_INDEXED_PRIMITIVE_UP,
    NULL_CALL_SET_RENDER_STATE,
    NULL_CALL_SET_SAMPLER_STATE,
    NULL_CALL_SET_TEXTURE_STAGE_STATE,
    NULL_CALL_SET_TEXTURE,
    NULL_CALL_SET_TRANSFORM,
    NULL_CALL_SET_VIEWPORT,
    NULL_CALL_SET_SCISSOR_RECT,
    NULL_CALL_SET_LIGHT,
    NULL_CALL_LIGHT_ENABLE,
    NULL_CALL_SET_MATERIAL,
    NULL_CALL_SET_STREAM_SOURCE,
    NULL_CALL_SET_STREAM_SOURCE_FREQ,
    NULL_CALL_SET_INDICES,
    NULL_CALL_SET_VERTEX_DECLARATION,
    NULL_CALL_SET_FVF,
    NULL_CALL_SET_PROGRAM,
    NULL_CALL_SET_RENDER_TARGET,
    NULL_CALL_SET_DEPTH_STENCIL_SURFACE,
    NULL_CALL_STRETCH_RECT,
    NULL_CALL_COLOR_FILL,
    NULL_CALL_SET_GAMMA_RAMP,
    NULL_CALL_SET_CURSOR_PROPERTIES,
    NULL_CALL_SET_CURSOR_POSITION,
    NULL_CALL_SHOW_CURSOR,
    NULL_CALL_EVICT_MANAGED_RESOURCES,
    NULL_CALL_CREATE_RESOURCE,   // any Create*: arguments are kind (D3DRTYPE_*), pool, usage, format
    NULL_CALL_COUNT,
};

// One recorded call: the result it answered and its arguments in order,
// 32 bits each (floats as their bits, pointers as 0 or 1).
struct SNullGfxCallRecord
{
    uint32_t count = 0;        // calls made, refused ones included
    HRESULT result = S_OK;     // of the last call
    uint32_t args[6] = {};     // of the last call
};

// A display device that draws nothing and records what it was asked, for
// tests of the code above the device and for runs without a display. States,
// bindings and resources behave as on the GL device (resources live in
// memory, so locks round-trip; loss and Reset follow the same rules); only
// the pixels are missing.
//
// Threads: one thread at a time.
class CNullGfxDevice : public CGfxDeviceCore
{
public:
    CNullGfxDevice();
    ~CNullGfxDevice() override;

    // Answers the result set by SetCreateResult; the samples obtained are the
    // ones asked for, capped at SetMaxMultisampleCount.
    HRESULT Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                   uint32_t& multisampleCount) override;
    // The adapter's way: the parameters as given (a size of 0 becomes
    // 640 x 480). Refuses sample counts above SetMaxMultisampleCount with
    // D3DERR_NOTAVAILABLE.
    HRESULT CreateWithParameters(D3DPRESENT_PARAMETERS& parameters, uint32_t behaviorFlags);
    std::vector<std::pair<uint32_t, uint32_t>> GetDisplayModes() const override;
    std::string GetRendererDescription() const override;
    HRESULT CreateProgram(const char* vertexSource, const char* fragmentSource, IGfxProgram** program,
                          std::string* errors) override;
    HRESULT ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height) override;

    void SetCreateResult(HRESULT result) { m_CreateResult = result; }
    void SetMaxMultisampleCount(uint32_t count) { m_MaxMultisampleCount = count; }
    void SetDisplayModes(const std::vector<std::pair<uint32_t, uint32_t>>& modes) { m_Modes = modes; }
    // Textures of more levels than this are refused with D3DERR_NOTAVAILABLE,
    // as by hardware that cannot keep a mip chain in some format; 0 lifts it.
    void SetMaxTextureLevels(uint32_t levels) { m_MaxTextureLevels = levels; }
    // The record GetDeviceCaps answers after the next creation.
    void SetCaps(const D3DCAPS9& caps) { m_CapsToUse = caps; }

    bool IsCreated() const { return CGfxDeviceCore::IsCreated(); }
    int32_t GetWidth() const { return int32_t(m_Parameters.BackBufferWidth); }
    int32_t GetHeight() const { return int32_t(m_Parameters.BackBufferHeight); }
    const SNullGfxCallRecord& GetCall(ENullGfxCall call) const { return m_Calls[call]; }
    uint32_t GetClearCount() const { return m_Calls[NULL_CALL_CLEAR].count; }
    uint32_t GetPresentCount() const { return m_PresentCount; }
    D3DCOLOR GetLastClearColour() const { return m_Calls[NULL_CALL_CLEAR].args[2]; }
    // Red, green, blue, alpha of the last Clear's colour, 0..1.
    const float* GetLastClearColourValues() const { return m_LastClearColour; }
    void ResetCallRecords();

private:
    void Record(ENullGfxCall call, HRESULT result, std::initializer_list<uint32_t> args);

    HRESULT m_CreateResult = S_OK;
    uint32_t m_MaxMultisampleCount = 16;
    uint32_t m_MaxTextureLevels = 0;
    std::vector<std::pair<uint32_t, uint32_t>> m_Modes;
    D3DCAPS9 m_CapsToUse;
    SNullGfxCallRecord m_Calls[NULL_CALL_COUNT];
    uint32_t m_PresentCount = 0;   // successful presents only
    float m_LastClearColour[4] = {};

public:
    // The recording overrides.
    HRESULT Reset(D3DPRESENT_PARAMETERS* presentParameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, SWindow* destWindow) override;
    using CGfxDeviceCore::Clear;
    using CGfxDeviceCore::Present;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                  uint32_t stencil) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override;
    HRESULT SetTexture(uint32_t stage, IGfxBaseTexture* texture) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) override;
    HRESULT LightEnable(uint32_t index, int32_t enable) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT SetStreamSource(uint32_t stream, IGfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    HRESULT SetStreamSourceFreq(uint32_t stream, uint32_t setting) override;
    HRESULT SetIndices(IGfxIndexBuffer* buffer) override;
    HRESULT SetVertexDeclaration(IGfxVertexDeclaration* declaration) override;
    HRESULT SetFVF(uint32_t fvf) override;
    HRESULT SetProgram(IGfxProgram* program) override;
    HRESULT SetRenderTarget(uint32_t index, IGfxSurface* surface) override;
    HRESULT SetDepthStencilSurface(IGfxSurface* surface) override;
    HRESULT StretchRect(IGfxSurface* source, const RECT* sourceRect, IGfxSurface* dest, const RECT* destRect,
                        D3DTEXTUREFILTERTYPE filter) override;
    HRESULT ColorFill(IGfxSurface* surface, const RECT* rect, D3DCOLOR colour) override;
    HRESULT SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP* ramp) override;
    HRESULT SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGfxSurface* image) override;
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    int32_t ShowCursor(int32_t show) override;
    HRESULT EvictManagedResources() override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertexIndex, uint32_t minVertexIndex,
                                 uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex, uint32_t numVertices,
                                   uint32_t primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, uint32_t stride) override;

protected:
    uint32_t GetMaxSamples() const override { return m_MaxMultisampleCount; }
    HRESULT OnCreateResource(CGfxResourceBase& resource) override;
};
} // namespace platform
