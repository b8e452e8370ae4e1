/*
 * Passes device calls to CGfxDeviceCore and keeps a record of what they were given and what they
 * returned. Most overrides follow one path: the core's method runs first, Record then stores its
 * result and up to six arguments in the slot of that call, and the result goes back unchanged. A
 * slot adds up its count but holds only the latest result and arguments. Creation has two ways in,
 * Create and CreateWithParameters, and the first ends in the second, where simulated refusals and
 * limits apply before the core starts.
 */
#include "platform/gfx/NullGfxDevice.h"

#include "platform/gfx/GfxResourceObjects.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxProgram.h"

#include <algorithm>
#include <bit>
#include <new>

namespace platform
{
namespace
{
// Stores a float exactly in an integer argument: 1.0f becomes 0x3F800000. A plain conversion would
// turn a depth of 0.5 into 0.
uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// Reduces a pointer to 1 or 0, so a record holds no reference and no address that could go stale.
uint32_t Given(const void* pointer)
{
    return pointer != nullptr ? 1 : 0;
}
} // namespace

// The same caps arguments and display sizes as the null adapter's defaults, so a device made
// without an adapter starts from the same limits.
CNullGfxDevice::CNullGfxDevice()
    : m_Modes{{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}}, m_CapsToUse(MakeGl45Caps(16384, 2048, 16))
{
}

CNullGfxDevice::~CNullGfxDevice() = default;

void CNullGfxDevice::Record(ENullGfxCall call, HRESULT result, std::initializer_list<uint32_t> args)
{
    // One slot for each kind of call: two SetTexture calls leave a count of 2 and the arguments of
    // the second.
    SNullGfxCallRecord& record = m_Calls[call];
    ++record.count;
    record.result = result;
    // Zeroed first, so nothing from an earlier, longer list shows through: a null viewport after a
    // full one leaves six zeros.
    std::fill(std::begin(record.args), std::end(record.args), 0u);
    // At most six arguments are kept; a longer list is cut rather than written past the end.
    std::copy_n(args.begin(), std::min<size_t>(args.size(), 6), record.args);
}

// Clears results and arguments along with the counts. The last clear colour and the configured
// limits stay as they are.
void CNullGfxDevice::ResetCallRecords()
{
    for (SNullGfxCallRecord& record : m_Calls) {
        record = SNullGfxCallRecord();
    }
    m_PresentCount = 0;
}

// Turns a size, a window flag and a wished sample count into present parameters for
// CreateWithParameters. A device already running is shut down first, even when the new request is
// then refused. multisampleCount is in and out: it comes back lowered to the limit.
HRESULT CNullGfxDevice::Create(SWindow* window, int32_t width, int32_t height, bool& windowed,
                               uint32_t& multisampleCount)
{
    ShutdownCore();
    if (width <= 0 || height <= 0) {
        SetError("back buffer size " + std::to_string(width) + " x " + std::to_string(height));
        return E_INVALIDARG;
    }
    // Tested before the sample count is touched, so a simulated refusal leaves the caller's
    // multisampleCount alone. CreateWithParameters tests again for callers that start there.
    if (FAILED(m_CreateResult)) {
        SetError("device creation refused (simulated)");
        return m_CreateResult;
    }
    // The draw manager's way asks for samples and takes what there is.
    multisampleCount = std::min(multisampleCount, m_MaxMultisampleCount);
    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = uint32_t(width);
    parameters.BackBufferHeight = uint32_t(height);
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    // Counts of 0 and 1 both mean no multisampling; passed on as a type, 1 would be
    // D3DMULTISAMPLE_NONMASKABLE. With a limit of 4, a wish for 8 arrives here as 4.
    parameters.MultiSampleType = multisampleCount > 1 ? multisampleCount : D3DMULTISAMPLE_NONE;
    parameters.hDeviceWindow = window;
    parameters.Windowed = windowed ? 1 : 0;
    parameters.EnableAutoDepthStencil = 1;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    const HRESULT result = CreateWithParameters(parameters, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    // On failure the message set by CreateWithParameters is left in place.
    if (SUCCEEDED(result)) {
        SetError("");
    }
    return result;
}

// Shared by Create and CNullGfxAdapter::CreateDevice. The parameters are read and written:
// defaults for the size and format go into the caller's structure, and stay there even if a later
// check refuses.
HRESULT CNullGfxDevice::CreateWithParameters(D3DPRESENT_PARAMETERS& parameters, uint32_t behaviorFlags)
{
    ShutdownCore();
    if (FAILED(m_CreateResult)) {
        SetError("device creation refused (simulated)");
        return m_CreateResult;
    }
    // One missing dimension replaces both: 1024 x 0 becomes 640 x 480, not 1024 x 480.
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0) {
        parameters.BackBufferWidth = 640;
        parameters.BackBufferHeight = 480;
    }
    if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    // The depth format is looked at only when an automatic surface is asked for; with the flag at
    // 0 any value passes this check.
    if (parameters.EnableAutoDepthStencil != 0 && !IsDepthStencilFormat(parameters.AutoDepthStencilFormat)) {
        SetError("auto depth-stencil without a depth format");
        return D3DERR_INVALIDCALL;
    }
    // Refuses where Create would lower the count: with a limit of 4, a request for 8 fails, and
    // the caller may try again with fewer.
    if (parameters.MultiSampleType > m_MaxMultisampleCount) {
        SetError(std::to_string(parameters.MultiSampleType) + " samples not available");
        return D3DERR_NOTAVAILABLE;
    }
    // The caps are handed over at this point, so they must be set before creation, as the null
    // adapter does.
    return InitializeCore(parameters, behaviorFlags, m_CapsToUse);
}

std::vector<std::pair<uint32_t, uint32_t>> CNullGfxDevice::GetDisplayModes() const
{
    return m_Modes;
}

std::string CNullGfxDevice::GetRendererDescription() const
{
    return CGfxDeviceCore::IsCreated() ? "null device" : "";
}

// The program is built from the uniform list that Parse returns and does not receive the sources.
// *program is nulled before parsing, so a failed parse leaves no old pointer behind. errors is
// optional and written only when the parse fails.
HRESULT CNullGfxDevice::CreateProgram(const char* vertexSource, const char* fragmentSource, IGfxProgram** program,
                                      std::string* errors)
{
    if (program == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *program = nullptr;
    std::vector<SGfxUniformDesc> uniforms;
    std::string reason;
    if (!CNullGfxProgram::Parse(vertexSource, fragmentSource, uniforms, reason)) {
        if (errors != nullptr) {
            *errors = reason;
        }
        return D3DERR_INVALIDCALL;
    }
    *program = new (std::nothrow) CNullGfxProgram(std::move(uniforms));
    // The nothrow new gives null when memory runs out, which is reported as a result instead of an
    // exception.
    return *program != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Gives the back buffer's size and zeroed pixels, whatever was cleared or drawn, so a test of a
// clear has to look at the recorded colour instead. Without a created device it fails and leaves
// the outputs untouched.
HRESULT CNullGfxDevice::ReadBackBuffer(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height)
{
    if (!CGfxDeviceCore::IsCreated()) {
        return E_FAIL;
    }
    width = int32_t(m_Parameters.BackBufferWidth);
    height = int32_t(m_Parameters.BackBufferHeight);
    // Four bytes a pixel: 800 x 600 gives 1,920,000 bytes. Each factor is widened to size_t before
    // multiplying.
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return S_OK;
}

// Can refuse a resource by its level count, and records the refusal as well. The limit concerns
// textures only, as the cast gives null for other resources.
HRESULT CNullGfxDevice::OnCreateResource(CGfxResourceBase& resource)
{
    HRESULT result = S_OK;
    const auto* texture = dynamic_cast<const CGfxTextureBase*>(&resource);
    // A limit of 0 means no limit. With 4, a texture of 4 levels passes and one of 5 is refused.
    if (texture != nullptr && m_MaxTextureLevels != 0 && texture->GetLevels() > m_MaxTextureLevels) {
        result = D3DERR_NOTAVAILABLE;
    }
    Record(NULL_CALL_CREATE_RESOURCE, result,
           {resource.GetResourceType(), resource.GetResourcePool(), resource.GetUsage(), resource.GetFormat()});
    return result;
}

HRESULT CNullGfxDevice::Reset(D3DPRESENT_PARAMETERS* presentParameters)
{
    // The qualified name runs the core's version; a plain Reset would call this override again
    // without end. The same goes for the overrides below.
    const HRESULT result = CGfxDeviceCore::Reset(presentParameters);
    Record(NULL_CALL_RESET, result, {Given(presentParameters)});
    return result;
}

HRESULT CNullGfxDevice::Present(const RECT* sourceRect, const RECT* destRect, SWindow* destWindow)
{
    const HRESULT result = CGfxDeviceCore::Present(sourceRect, destRect, destWindow);
    // Only successful presents count here, while the record counts each call, so the two numbers
    // can differ.
    if (SUCCEEDED(result)) {
        ++m_PresentCount;
    }
    Record(NULL_CALL_PRESENT, result, {Given(sourceRect), Given(destRect), Given(destWindow)});
    return result;
}

HRESULT CNullGfxDevice::BeginScene()
{
    const HRESULT result = CGfxDeviceCore::BeginScene();
    Record(NULL_CALL_BEGIN_SCENE, result, {});
    return result;
}

HRESULT CNullGfxDevice::EndScene()
{
    const HRESULT result = CGfxDeviceCore::EndScene();
    Record(NULL_CALL_END_SCENE, result, {});
    return result;
}

HRESULT CNullGfxDevice::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                              uint32_t stencil)
{
    const HRESULT result = CGfxDeviceCore::Clear(count, rects, flags, colour, z, stencil);
    // Fills all six arguments, with the rectangle pointer moved to the end: count, flags, colour,
    // depth bits, stencil, rectangles given.
    Record(NULL_CALL_CLEAR, result, {count, flags, colour, Bits(z), stencil, Given(rects)});
    // D3DCOLOR packs alpha, red, green, blue from the high byte down; this array is in red, green,
    // blue, alpha order. 0xFF336699 gives 0.2, 0.4, 0.6, 1.0. It is set whatever the flags and the
    // result, so a refused clear changes it too.
    m_LastClearColour[0] = float((colour >> 16) & 0xFF) / 255.0f;
    m_LastClearColour[1] = float((colour >> 8) & 0xFF) / 255.0f;
    m_LastClearColour[2] = float(colour & 0xFF) / 255.0f;
    m_LastClearColour[3] = float(colour >> 24) / 255.0f;
    return result;
}

HRESULT CNullGfxDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    const HRESULT result = CGfxDeviceCore::SetRenderState(state, value);
    // A refused state is recorded like an accepted one; the result tells them apart.
    Record(NULL_CALL_SET_RENDER_STATE, result, {state, value});
    return result;
}

HRESULT CNullGfxDevice::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value)
{
    const HRESULT result = CGfxDeviceCore::SetSamplerState(sampler, type, value);
    Record(NULL_CALL_SET_SAMPLER_STATE, result, {sampler, type, value});
    return result;
}

HRESULT CNullGfxDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value)
{
    const HRESULT result = CGfxDeviceCore::SetTextureStageState(stage, type, value);
    Record(NULL_CALL_SET_TEXTURE_STAGE_STATE, result, {stage, type, value});
    return result;
}

HRESULT CNullGfxDevice::SetTexture(uint32_t stage, IGfxBaseTexture* texture)
{
    const HRESULT result = CGfxDeviceCore::SetTexture(stage, texture);
    // Which texture it was is not kept: replacing one by another changes only the count.
    Record(NULL_CALL_SET_TEXTURE, result, {stage, Given(texture)});
    return result;
}

HRESULT CNullGfxDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    const HRESULT result = CGfxDeviceCore::SetTransform(state, matrix);
    Record(NULL_CALL_SET_TRANSFORM, result, {state, Given(matrix)});
    return result;
}

HRESULT CNullGfxDevice::SetViewport(const D3DVIEWPORT9* viewport)
{
    const HRESULT result = CGfxDeviceCore::SetViewport(viewport);
    // This test is for the record alone, which reads the fields; the core has already had the
    // pointer and judged it.
    if (viewport != nullptr) {
        Record(NULL_CALL_SET_VIEWPORT, result,
               {viewport->X, viewport->Y, viewport->Width, viewport->Height, Bits(viewport->MinZ),
                Bits(viewport->MaxZ)});
    } else {
        Record(NULL_CALL_SET_VIEWPORT, result, {});
    }
    return result;
}

HRESULT CNullGfxDevice::SetScissorRect(const RECT* rect)
{
    const HRESULT result = CGfxDeviceCore::SetScissorRect(rect);
    if (rect != nullptr) {
        // The signed edges are stored as unsigned: a left edge of -1 reads as 0xFFFFFFFF, and a
        // cast back to int32_t restores it.
        Record(NULL_CALL_SET_SCISSOR_RECT, result,
               {uint32_t(rect->left), uint32_t(rect->top), uint32_t(rect->right), uint32_t(rect->bottom)});
    } else {
        Record(NULL_CALL_SET_SCISSOR_RECT, result, {});
    }
    return result;
}

HRESULT CNullGfxDevice::SetLight(uint32_t index, const D3DLIGHT9* light)
{
    const HRESULT result = CGfxDeviceCore::SetLight(index, light);
    // Type 0 marks a null light, since the D3DLIGHT_ values start at 1.
    Record(NULL_CALL_SET_LIGHT, result, {index, light != nullptr ? light->Type : 0});
    return result;
}

HRESULT CNullGfxDevice::LightEnable(uint32_t index, int32_t enable)
{
    const HRESULT result = CGfxDeviceCore::LightEnable(index, enable);
    // The flag is stored as given, not folded to 0 or 1.
    Record(NULL_CALL_LIGHT_ENABLE, result, {index, uint32_t(enable)});
    return result;
}

HRESULT CNullGfxDevice::SetMaterial(const D3DMATERIAL9* material)
{
    const HRESULT result = CGfxDeviceCore::SetMaterial(material);
    Record(NULL_CALL_SET_MATERIAL, result, {Given(material)});
    return result;
}

HRESULT CNullGfxDevice::SetStreamSource(uint32_t stream, IGfxVertexBuffer* buffer, uint32_t offset,
                                        uint32_t stride)
{
    const HRESULT result = CGfxDeviceCore::SetStreamSource(stream, buffer, offset, stride);
    Record(NULL_CALL_SET_STREAM_SOURCE, result, {stream, Given(buffer), offset, stride});
    return result;
}

HRESULT CNullGfxDevice::SetStreamSourceFreq(uint32_t stream, uint32_t setting)
{
    const HRESULT result = CGfxDeviceCore::SetStreamSourceFreq(stream, setting);
    // Stored whole, so flag bits and the count they are combined with have to be separated by the
    // reader.
    Record(NULL_CALL_SET_STREAM_SOURCE_FREQ, result, {stream, setting});
    return result;
}

HRESULT CNullGfxDevice::SetIndices(IGfxIndexBuffer* buffer)
{
    const HRESULT result = CGfxDeviceCore::SetIndices(buffer);
    Record(NULL_CALL_SET_INDICES, result, {Given(buffer)});
    return result;
}

HRESULT CNullGfxDevice::SetVertexDeclaration(IGfxVertexDeclaration* declaration)
{
    const HRESULT result = CGfxDeviceCore::SetVertexDeclaration(declaration);
    Record(NULL_CALL_SET_VERTEX_DECLARATION, result, {Given(declaration)});
    return result;
}

HRESULT CNullGfxDevice::SetFVF(uint32_t fvf)
{
    const HRESULT result = CGfxDeviceCore::SetFVF(fvf);
    Record(NULL_CALL_SET_FVF, result, {fvf});
    return result;
}

HRESULT CNullGfxDevice::SetProgram(IGfxProgram* program)
{
    const HRESULT result = CGfxDeviceCore::SetProgram(program);
    Record(NULL_CALL_SET_PROGRAM, result, {Given(program)});
    return result;
}

HRESULT CNullGfxDevice::SetRenderTarget(uint32_t index, IGfxSurface* surface)
{
    const HRESULT result = CGfxDeviceCore::SetRenderTarget(index, surface);
    // Setting targets 0 and then 1 leaves only index 1 in the record, with a count of 2.
    Record(NULL_CALL_SET_RENDER_TARGET, result, {index, Given(surface)});
    return result;
}

HRESULT CNullGfxDevice::SetDepthStencilSurface(IGfxSurface* surface)
{
    const HRESULT result = CGfxDeviceCore::SetDepthStencilSurface(surface);
    Record(NULL_CALL_SET_DEPTH_STENCIL_SURFACE, result, {Given(surface)});
    return result;
}

HRESULT CNullGfxDevice::StretchRect(IGfxSurface* source, const RECT* sourceRect, IGfxSurface* dest,
                                    const RECT* destRect, D3DTEXTUREFILTERTYPE filter)
{
    const HRESULT result = CGfxDeviceCore::StretchRect(source, sourceRect, dest, destRect, filter);
    Record(NULL_CALL_STRETCH_RECT, result, {Given(source), Given(sourceRect), Given(dest), Given(destRect), filter});
    return result;
}

HRESULT CNullGfxDevice::ColorFill(IGfxSurface* surface, const RECT* rect, D3DCOLOR colour)
{
    const HRESULT result = CGfxDeviceCore::ColorFill(surface, rect, colour);
    // The colour stays packed here, and the last clear colour is not touched by a fill.
    Record(NULL_CALL_COLOR_FILL, result, {Given(surface), Given(rect), colour});
    return result;
}

HRESULT CNullGfxDevice::SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP* ramp)
{
    const HRESULT result = CGfxDeviceCore::SetGammaRamp(swapChain, flags, ramp);
    // The ramp's entries are not copied, only whether one was given.
    Record(NULL_CALL_SET_GAMMA_RAMP, result, {swapChain, flags, Given(ramp)});
    return result;
}

HRESULT CNullGfxDevice::SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, IGfxSurface* image)
{
    const HRESULT result = CGfxDeviceCore::SetCursorProperties(hotSpotX, hotSpotY, image);
    Record(NULL_CALL_SET_CURSOR_PROPERTIES, result, {hotSpotX, hotSpotY, Given(image)});
    return result;
}

void CNullGfxDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t flags)
{
    CGfxDeviceCore::SetCursorPosition(x, y, flags);
    // The core's method returns nothing, so S_OK is a fixed entry. Negative coordinates wrap as in
    // SetScissorRect.
    Record(NULL_CALL_SET_CURSOR_POSITION, S_OK, {uint32_t(x), uint32_t(y), flags});
}

int32_t CNullGfxDevice::ShowCursor(int32_t show)
{
    const int32_t previous = CGfxDeviceCore::ShowCursor(show);
    // The result field holds the value ShowCursor returned, not a status code, so FAILED says
    // nothing useful about it.
    Record(NULL_CALL_SHOW_CURSOR, previous, {uint32_t(show)});
    return previous;
}

HRESULT CNullGfxDevice::EvictManagedResources()
{
    const HRESULT result = CGfxDeviceCore::EvictManagedResources();
    Record(NULL_CALL_EVICT_MANAGED_RESOURCES, result, {});
    return result;
}

HRESULT CNullGfxDevice::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount)
{
    const HRESULT result = CGfxDeviceCore::DrawPrimitive(type, startVertex, primitiveCount);
    // Refused draws count too, and primitive counts are not summed: two draws of 10 leave a count
    // of 2 and an argument of 10.
    Record(NULL_CALL_DRAW_PRIMITIVE, result, {type, startVertex, primitiveCount});
    return result;
}

HRESULT CNullGfxDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertexIndex,
                                             uint32_t minVertexIndex, uint32_t numVertices, uint32_t startIndex,
                                             uint32_t primitiveCount)
{
    const HRESULT result = CGfxDeviceCore::DrawIndexedPrimitive(type, baseVertexIndex, minVertexIndex, numVertices,
                                                                startIndex, primitiveCount);
    // baseVertexIndex may be negative: -4 is stored as 0xFFFFFFFC.
    Record(NULL_CALL_DRAW_INDEXED_PRIMITIVE, result,
           {type, uint32_t(baseVertexIndex), minVertexIndex, numVertices, startIndex, primitiveCount});
    return result;
}

HRESULT CNullGfxDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                                        uint32_t stride)
{
    const HRESULT result = CGfxDeviceCore::DrawPrimitiveUP(type, primitiveCount, vertices, stride);
    // The vertices are not copied, so their contents cannot be checked from the record afterwards.
    Record(NULL_CALL_DRAW_PRIMITIVE_UP, result, {type, primitiveCount, Given(vertices), stride});
    return result;
}

HRESULT CNullGfxDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                               uint32_t numVertices, uint32_t primitiveCount, const void* indices,
                                               D3DFORMAT indexFormat, const void* vertices, uint32_t stride)
{
    const HRESULT result = CGfxDeviceCore::DrawIndexedPrimitiveUP(type, minVertexIndex, numVertices, primitiveCount,
                                                                  indices, indexFormat, vertices, stride);
    // Eight parameters do not fit in six places, so both pointers are left out, unlike in
    // DrawPrimitiveUP.
    Record(NULL_CALL_DRAW_INDEXED_PRIMITIVE_UP, result,
           {type, minVertexIndex, numVertices, primitiveCount, indexFormat, stride});
    return result;
}
} // namespace platform
