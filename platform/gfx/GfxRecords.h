#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

// The records the display device takes and gives: matrices, lights,
// materials, viewports, rectangles and boxes, locked memory, resource
// descriptions, present parameters, display modes and the adapter's
// identity. Laid out field by field as the renderer has always filled them.
namespace platform
{
struct SWindow;

struct D3DVECTOR
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct D3DCOLORVALUE
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Row-vector convention: a point is transformed as p * M, so the translation
// sits in m[3][0..2].
struct D3DMATRIX
{
    float m[4][4] = {};
};
D3DMATRIX MakeIdentityMatrix();
// a * b: a point goes through a first.
D3DMATRIX MultiplyMatrices(const D3DMATRIX& a, const D3DMATRIX& b);

using D3DLIGHTTYPE = uint32_t;
constexpr D3DLIGHTTYPE D3DLIGHT_POINT = 1;
constexpr D3DLIGHTTYPE D3DLIGHT_SPOT = 2;
constexpr D3DLIGHTTYPE D3DLIGHT_DIRECTIONAL = 3;

struct D3DLIGHT9
{
    D3DLIGHTTYPE Type = D3DLIGHT_DIRECTIONAL;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range = 0.0f;
    float Falloff = 0.0f;
    float Attenuation0 = 0.0f;
    float Attenuation1 = 0.0f;
    float Attenuation2 = 0.0f;
    float Theta = 0.0f;   // inner cone, radians
    float Phi = 0.0f;     // outer cone, radians
};

struct D3DMATERIAL9
{
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power = 0.0f;
};

// In pixels from the render target's top-left corner; depths 0..1.
struct D3DVIEWPORT9
{
    uint32_t X = 0;
    uint32_t Y = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
    float MinZ = 0.0f;
    float MaxZ = 1.0f;
};

// Inclusive left/top, exclusive right/bottom, in pixels.
struct RECT
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The rectangles of Clear: x1/y1 inclusive, x2/y2 exclusive.
struct D3DRECT
{
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

// A part of a volume; right, bottom and back exclusive.
struct D3DBOX
{
    uint32_t Left = 0;
    uint32_t Top = 0;
    uint32_t Right = 0;
    uint32_t Bottom = 0;
    uint32_t Front = 0;
    uint32_t Back = 0;
};

// Rows top first; Pitch in bytes from one row (of blocks, for DXT formats)
// to the next.
struct D3DLOCKED_RECT
{
    int32_t Pitch = 0;
    void* pBits = nullptr;
};

struct D3DLOCKED_BOX
{
    int32_t RowPitch = 0;
    int32_t SlicePitch = 0;
    void* pBits = nullptr;
};

struct D3DSURFACE_DESC
{
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_SURFACE;
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t MultiSampleQuality = 0;
    uint32_t Width = 0;
    uint32_t Height = 0;
};

struct D3DVOLUME_DESC
{
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE Type = D3DRTYPE_VOLUME;
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Depth = 0;
};

struct D3DVERTEXBUFFER_DESC
{
    D3DFORMAT Format = D3DFMT_VERTEXDATA;
    D3DRESOURCETYPE Type = D3DRTYPE_VERTEXBUFFER;
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    uint32_t Size = 0;   // bytes
    uint32_t FVF = 0;
};

struct D3DINDEXBUFFER_DESC
{
    D3DFORMAT Format = D3DFMT_INDEX16;   // INDEX16 or INDEX32
    D3DRESOURCETYPE Type = D3DRTYPE_INDEXBUFFER;
    uint32_t Usage = 0;
    D3DPOOL Pool = D3DPOOL_DEFAULT;
    uint32_t Size = 0;   // bytes
};

struct D3DPRESENT_PARAMETERS
{
    uint32_t BackBufferWidth = 0;    // 0: the window's client width
    uint32_t BackBufferHeight = 0;   // 0: the window's client height
    D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;   // UNKNOWN: the display's format (windowed)
    uint32_t BackBufferCount = 1;
    D3DMULTISAMPLE_TYPE MultiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t MultiSampleQuality = 0;
    D3DSWAPEFFECT SwapEffect = D3DSWAPEFFECT_DISCARD;
    SWindow* hDeviceWindow = nullptr;   // borrowed; the shell keeps the window
    int32_t Windowed = 1;
    int32_t EnableAutoDepthStencil = 0;
    D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t Flags = 0;   // D3DPRESENTFLAG_*
    uint32_t FullScreen_RefreshRateInHz = 0;
    uint32_t PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
};

struct D3DDISPLAYMODE
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t RefreshRate = 0;   // Hz, 0 when the system does not say
    D3DFORMAT Format = D3DFMT_UNKNOWN;
};

constexpr uint32_t MAX_DEVICE_IDENTIFIER_STRING = 512;

struct SGfxGuid
{
    uint8_t bytes[16] = {};
};

struct D3DADAPTER_IDENTIFIER9
{
    char Driver[MAX_DEVICE_IDENTIFIER_STRING] = {};
    char Description[MAX_DEVICE_IDENTIFIER_STRING] = {};
    char DeviceName[32] = {};
    int64_t DriverVersion = 0;
    uint32_t VendorId = 0;
    uint32_t DeviceId = 0;
    uint32_t SubSysId = 0;
    uint32_t Revision = 0;
    SGfxGuid DeviceIdentifier;
    uint32_t WHQLLevel = 0;
};

// 256 entries a channel, 0..65535.
struct D3DGAMMARAMP
{
    uint16_t red[256] = {};
    uint16_t green[256] = {};
    uint16_t blue[256] = {};
};
} // namespace platform
