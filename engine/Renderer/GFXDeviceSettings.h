#pragma once

#include <cstdint>

namespace platform
{
struct SWindow;
} // namespace platform

// How the device is made and presented: device types, vertex processing,
// swap effects, multisampling, present intervals and flags, the present
// parameters and the adapter identifier.

using GFXDEVTYPE = uint32_t;
constexpr GFXDEVTYPE GFXDEVTYPE_HAL = 1;
constexpr GFXDEVTYPE GFXDEVTYPE_REF = 2;
constexpr GFXDEVTYPE GFXDEVTYPE_SW = 3;
constexpr GFXDEVTYPE GFXDEVTYPE_NULLREF = 4;

using GFXVERTEXPROCESSINGTYPE = uint32_t;
constexpr GFXVERTEXPROCESSINGTYPE GFXVP_SOFTWARE = 0;
constexpr GFXVERTEXPROCESSINGTYPE GFXVP_MIXED = 1;
constexpr GFXVERTEXPROCESSINGTYPE GFXVP_HARDWARE = 2;
constexpr GFXVERTEXPROCESSINGTYPE GFXVP_PURE_HARDWARE = 3;
// A preference or choice not made yet.
constexpr uint32_t GFX_NOT_CHOSEN = 0x7FFFFFFF;

using GFXSWAPEFFECT = uint32_t;
constexpr GFXSWAPEFFECT GFXSWAPEFFECT_DISCARD = 0;
constexpr GFXSWAPEFFECT GFXSWAPEFFECT_FLIP = 1;
constexpr GFXSWAPEFFECT GFXSWAPEFFECT_COPY = 2;

// 0 none, 1 non-maskable, 2..16 that many samples.
using GFXMULTISAMPLETYPE = uint32_t;
constexpr GFXMULTISAMPLETYPE GFXMULTISAMPLE_NONE = 0;
constexpr GFXMULTISAMPLETYPE GFXMULTISAMPLE_NONMASKABLE = 1;
constexpr GFXMULTISAMPLETYPE GFXMULTISAMPLE_16_SAMPLES = 16;

// Present intervals: how many vertical blanks a present waits for.
constexpr uint32_t GFXPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t GFXPRESENT_INTERVAL_ONE = 1;
constexpr uint32_t GFXPRESENT_INTERVAL_TWO = 2;
constexpr uint32_t GFXPRESENT_INTERVAL_THREE = 4;
constexpr uint32_t GFXPRESENT_INTERVAL_FOUR = 8;
constexpr uint32_t GFXPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Present flags.
constexpr uint32_t GFXPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
constexpr uint32_t GFXPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2;
constexpr uint32_t GFXPRESENTFLAG_DEVICECLIP = 0x4;
constexpr uint32_t GFXPRESENTFLAG_VIDEO = 0x10;

// The device's back buffer and presentation, as the driver builds them from
// the settings for creation and reset. Formats in the engine's numbering.
struct GFXPresentParameters
{
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = 0;
    uint32_t backBufferCount = 0;
    int32_t fullScreen = 0;              // 1 full screen, 0 windowed
    GFXSWAPEFFECT swapEffect = GFXSWAPEFFECT_DISCARD;
    GFXMULTISAMPLETYPE multisampleType = GFXMULTISAMPLE_NONE;
    uint32_t multisampleQuality = 0;
    int32_t enableAutoDepthStencil = 0;
    uint32_t autoDepthStencilFormat = 0;
    uint32_t flags = 0;                  // GFXPRESENTFLAG bits
    uint32_t fullScreenRefreshRate = 0;  // hertz; 0 the adapter's default
    uint32_t presentationInterval = 0;
    platform::SWindow* deviceWindow = nullptr;   // borrowed
};

constexpr uint32_t GFX_MAX_DEVICE_IDENTIFIER_STRING = 512;

// The display adapter as the system names it. Texts are zero-terminated
// within their fields.
struct GFXAdapterIdentifier
{
    char driver[GFX_MAX_DEVICE_IDENTIFIER_STRING] = {};
    char description[GFX_MAX_DEVICE_IDENTIFIER_STRING] = {};
    char deviceName[GFX_MAX_DEVICE_IDENTIFIER_STRING] = {};
    int64_t driverVersion = 0;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
    uint8_t deviceIdentifier[16] = {};
    uint32_t whqlLevel = 0;
};
