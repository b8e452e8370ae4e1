#pragma once

#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXDeviceSettings.h"
#include "engine/Renderer/GFXTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the renderer settings enumerate: adapters with their display modes,
// the device types each adapter offers, and per device the usable
// combinations of adapter format, back-buffer format and windowed flag with
// the options each allows. The lists own their records; the settings'
// choices point into them, so records never move once made.

// Whether a vertex processing type may be used with a device of these
// capabilities and formats; without a callback every type is accepted.
using ConfirmDeviceCallback = bool (*)(const GFXCaps& caps, GFXVERTEXPROCESSINGTYPE vertexProcessing,
                                       uint32_t adapterFormat, uint32_t backBufferFormat);

struct GFXResolution
{
    uint32_t width = 0;
    uint32_t height = 0;
};

struct GFXVideoInfo
{
    uint32_t adapterOrdinal = 0;
    GFXDEVTYPE deviceType = GFXDEVTYPE_HAL;
    uint32_t adapterFormat = 0;
    uint32_t backBufferFormat = 0;
    bool windowed = false;
    std::vector<uint32_t> depthStencilFormats;
    std::vector<uint32_t> multisampleTypes;
    std::vector<uint32_t> multisampleQualities;   // levels of multisampleTypes[i]
    std::vector<uint32_t> vertexProcessingTypes;
    std::vector<uint32_t> presentIntervals;
};

struct GFXDeviceInfo
{
    uint32_t adapterOrdinal = 0;
    GFXDEVTYPE deviceType = GFXDEVTYPE_HAL;
    GFXCaps caps;
    std::vector<std::unique_ptr<GFXVideoInfo>> videoInfos;
};

struct GFXAdapterInfo
{
    uint32_t adapterOrdinal = 0;
    GFXAdapterIdentifier identifier;
    std::vector<GFXDisplayMode> displayModes;   // by width, then height
    std::vector<uint32_t> adapterFormats;       // in the order found
    std::vector<std::unique_ptr<GFXDeviceInfo>> devices;
};
