#pragma once

#include "platform/gfx/GfxCaps.h"
#include "platform/gfx/GfxRecords.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

struct GFXAdapterIdentifier;
struct GFXCaps;
struct GFXDisplayMode;
struct GFXInputElement;
struct GFXLight;
struct GFXPresentParameters;
struct GFXSurfaceDesc;
struct GFXTrackDesc;
struct GFXViewport;
struct GFXVolumeDesc;
struct STrackDesc;

// The conversions between the engine's graphics vocabulary (the GFX headers)
// and the device's Direct3D-shaped numbers (platform/gfx), and, for the
// image, mesh, effect and animation modules, their own numbering. Code above
// the renderer never sees a device number; only the renderer back end calls
// these.
//
// Every conversion is a plain function without state. GetD3D... goes towards
// the device, GetGFX... back. A value outside a table is logged where the
// table says so and mapped to the table's fallback; no conversion fails
// except the two input-layout conversions.
//
// Threads: any thread.

// Formats: equal numbers for every device format, except X8B8G8R8 (33),
// which the device takes as X8R8G8B8; the engine's newer formats 118..134
// become their nearest device format (some with a warning); others 0.
uint32_t GetD3DFormat(uint32_t format);
uint32_t GetGFXFormat(uint32_t format);
// Bit widths of the display, back-buffer and depth-stencil formats (the
// narrowest colour channel for the colour query); 0 for any other format.
uint32_t GetD3DFormatAlphaBits(uint32_t format);
uint32_t GetD3DFormatColorChannelBits(uint32_t format);
uint32_t GetD3DFormatDepthBits(uint32_t format);
uint32_t GetD3DFormatStencilBits(uint32_t format);

// Engine render-state id 0..102 to the device's id; any other id is logged
// with an "ERROR: " line and handed back unchanged.
uint32_t GetD3DRenderState(uint32_t state);
// One value class each, engine value to device value; a value outside its
// class gives 0, except the debug monitor token, where everything but
// "enable" gives "disable" (1). The depth-buffer type has equal numbers on
// both sides and serves both directions. The colour-write mask reverses the
// four channel bits and drops the higher ones.
uint32_t GetD3DZBufferType(uint32_t value);
uint32_t GetD3DFillMode(uint32_t value);
uint32_t GetD3DShadeMode(uint32_t value);
uint32_t GetD3DBlend(uint32_t value);
uint32_t GetD3DCull(uint32_t value);
uint32_t GetD3DCmpFunc(uint32_t value);
uint32_t GetD3DFogMode(uint32_t value);
uint32_t GetD3DStencilOp(uint32_t value);
uint32_t GetD3DMaterialColorSource(uint32_t value);
uint32_t GetD3DVertexBlendFlags(uint32_t value);
uint32_t GetD3DPatchEdgeStyle(uint32_t value);
uint32_t GetD3DDebugMonitorToken(uint32_t value);
uint32_t GetD3DBlendOp(uint32_t value);
uint32_t GetD3DColorWriteMask(uint32_t mask);
uint32_t GetD3DDegreeType(uint32_t value);
// Device value back to engine value; 0 outside the class.
uint32_t GetGFXFillMode(uint32_t value);
uint32_t GetGFXShadeMode(uint32_t value);
uint32_t GetGFXBlend(uint32_t value);
uint32_t GetGFXCull(uint32_t value);
uint32_t GetGFXCmpFunc(uint32_t value);
// The value of an engine render state converted by the state's value class
// (blend factor, comparison, cull mode ...); values outside a class give 0,
// states without a class carry their value unchanged.
uint32_t GetD3DRenderStateValue(uint32_t state, uint32_t value);
uint32_t GetGFXRenderStateValue(uint32_t state, uint32_t value);

uint32_t GetD3DDeclUsage(uint32_t usage);
uint32_t GetGFXDeclUsage(uint32_t usage);
uint32_t GetD3DDeclMethod(uint32_t method);
uint32_t GetGFXDeclMethod(uint32_t method);
uint32_t GetD3DDeclType(uint32_t type);
uint32_t GetGFXDeclType(uint32_t type);
// Engine topology to primitive type: triangle list for anything unknown.
uint32_t GetD3DPrimitiveType(uint32_t topology);
uint32_t GetGFXPrimitiveType(uint32_t primitiveType);
uint32_t GetD3DResourceType(uint32_t type);
uint32_t GetGFXResourceType(uint32_t type);
uint32_t GetGFXTextureType(uint32_t resourceType);
uint32_t GetGFXImageFileFormat(uint32_t imageFileFormat);
uint32_t GetD3DCubeMapFace(uint32_t face);
uint32_t GetD3DMultisampleType(uint32_t type);
uint32_t GetGFXMultisampleType(uint32_t type);
uint32_t GetD3DDeviceType(uint32_t type);
uint32_t GetGFXDeviceType(uint32_t type);
uint32_t GetD3DUsage(uint32_t usage);
uint32_t GetGFXUsage(uint32_t usage);
uint32_t GetD3DPool(uint32_t pool);
uint32_t GetGFXPool(uint32_t pool);
uint32_t GetD3DPresentInterval(uint32_t interval);
uint32_t GetGFXPresentInterval(uint32_t interval);
uint32_t GetD3DPresentFlags(uint32_t flags);
uint32_t GetGFXPresentFlags(uint32_t flags);
uint32_t GetD3DSwapEffect(uint32_t swapEffect);
uint32_t GetGFXSwapEffect(uint32_t swapEffect);
// Vertex processing type to the device-creation flags that ask for it.
uint32_t GetD3DVertexProcessingFlags(uint32_t vertexProcessing);

uint32_t GetD3DSamplerState(uint32_t type);
uint32_t GetD3DTextureAddress(uint32_t address);
uint32_t GetGFXTextureAddress(uint32_t address);
// Engine filter bits to the device's filter value (the values of the set
// bits combined) and back (one bit; NONE gives 0).
uint32_t GetD3DTextureFilter(uint32_t filter);
uint32_t GetGFXTextureFilter(uint32_t filter);
// Engine GFXFILTER bits to the image modules' IMAGE_FILTER flags.
uint32_t GetD3DXFilter(uint32_t filter);
uint32_t GetD3DTextureStageState(uint32_t type);
uint32_t GetD3DTextureOp(uint32_t op);
uint32_t GetGFXTextureOp(uint32_t op);
uint32_t GetD3DTextureArg(uint32_t argument);
uint32_t GetGFXTextureArg(uint32_t argument);
uint32_t GetD3DTextureTransformFlags(uint32_t flags);
uint32_t GetGFXTextureTransformFlags(uint32_t flags);
uint32_t GetD3DLightType(uint32_t type);
uint32_t GetGFXLightType(uint32_t type);
// Engine lock type to the device's lock flags.
uint32_t GetD3DLockFlags(uint32_t lockType);
// Engine texture priority level to the device's resource priority.
uint32_t GetD3DResourcePriority(uint32_t level);

// The mesh, effect and animation modules' numbering.
uint32_t GetD3DXMeshOptions(uint32_t options);
uint32_t GetGFXMeshOptions(uint32_t options);
uint32_t GetD3DXMeshOptimizeFlags(uint32_t flags);
uint32_t GetD3DXCleanType(uint32_t cleanType);
uint32_t GetD3DXShaderFlags(uint32_t flags);
uint32_t GetD3DXEffectFlags(uint32_t flags);
uint32_t GetGFXEffectFlags(uint32_t flags);
// The flags of an effect parameter's description as engine flags.
uint32_t GetGFXParameterFlags(uint32_t flags);
uint32_t GetGFXParameterClass(uint32_t parameterClass);
uint32_t GetGFXParameterType(uint32_t parameterType);
uint32_t GetD3DXTrackPriority(uint32_t priority);
uint32_t GetGFXTrackPriority(uint32_t priority);

// Records, field by field.
void GetD3DDisplayMode(platform::D3DDISPLAYMODE* out, const GFXDisplayMode& in);
void GetGFXDisplayMode(GFXDisplayMode* out, const platform::D3DDISPLAYMODE& in);
void GetGFXSurfaceDesc(GFXSurfaceDesc* out, const platform::D3DSURFACE_DESC& in);
void GetGFXVolumeDesc(GFXVolumeDesc* out, const platform::D3DVOLUME_DESC& in);
void GetD3DViewport(platform::D3DVIEWPORT9* out, const GFXViewport& in);
void GetGFXViewport(GFXViewport* out, const platform::D3DVIEWPORT9& in);
void GetD3DLight(platform::D3DLIGHT9* out, const GFXLight& in);
void GetGFXLight(GFXLight* out, const platform::D3DLIGHT9& in);
void GetGFXAdapterIdentifier(GFXAdapterIdentifier* out, const platform::D3DADAPTER_IDENTIFIER9& in);
void GetD3DPresentParameters(platform::D3DPRESENT_PARAMETERS* out, const GFXPresentParameters& in);
// An animation track's description: priority converted, the rest copied.
void GetD3DXTrackDesc(STrackDesc* out, const GFXTrackDesc& in);
void GetGFXTrackDesc(GFXTrackDesc* out, const STrackDesc& in);
// The capability record with its flag words renumbered into the engine's bits.
void GetGFXCaps(GFXCaps* out, const platform::D3DCAPS9& in);

// Engine input elements to a device declaration closed by the end element.
// elementCount -1 counts up to the engine end element (among at most 65).
// Returns the element count without the end; -1 (and nothing written) for a
// null list, a count of 0 or a list without an end element.
int32_t GetD3DInputLayout(std::vector<platform::D3DVERTEXELEMENT9>* out, const GFXInputElement* elements,
                          int32_t elementCount);
// A device declaration (available elements readable at elements) back to
// engine elements, closed by the engine end element. Returns the count
// without the end, or E_FAIL when no end element lies among the first 65.
int32_t GetGFXInputLayout(std::vector<GFXInputElement>* out, const platform::D3DVERTEXELEMENT9* elements,
                          uint32_t available);
