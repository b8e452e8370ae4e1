#include "platform/gfx/GfxAdapterChecker.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/NullGfxAdapter.h"

#include <gtest/gtest.h>

using namespace platform;

// Both adapters share the checks; they differ only in what they list: GL
// has no nonmaskable kind, and the SDL adapter promises 4 samples until a
// device has measured more, while the null adapter lists what the test sets.
TEST(GfxAdapterChecker, SampleKindsFollowEachAdaptersListing)
{
    IGfxAdapter* sdl = CreateGfxAdapter();
    IGfxAdapter* null = new CNullGfxAdapter();
    ASSERT_NE(sdl, nullptr);
    struct SCase { const char* name; IGfxAdapter* adapter; uint32_t ordinal; D3DFORMAT format;
                   D3DMULTISAMPLE_TYPE type; HRESULT result; uint32_t quality; };
    const SCase cases[] = {
        {"sdl: none",                       sdl,  0,  D3DFMT_X8R8G8B8, 0,  S_OK,                1},
        {"sdl: the four promised",          sdl,  0,  D3DFMT_X8R8G8B8, 4,  S_OK,                1},
        {"sdl: eight, not measured yet",    sdl,  0,  D3DFMT_X8R8G8B8, 8,  D3DERR_NOTAVAILABLE, 0},
        {"sdl: nonmaskable",                sdl,  0,  D3DFMT_X8R8G8B8, 1,  D3DERR_NOTAVAILABLE, 0},
        {"sdl: ordinal out of range",       sdl,  99, D3DFMT_X8R8G8B8, 0,  D3DERR_INVALIDCALL,  0},
        {"null: nonmaskable",               null, 0,  D3DFMT_X8R8G8B8, 1,  S_OK,                1},
        {"null: sixteen",                   null, 0,  D3DFMT_X8R8G8B8, 16, S_OK,                1},
        {"null: a depth format",            null, 0,  D3DFMT_D24S8,    2,  S_OK,                1},
        {"null: neither colour nor depth",  null, 0,  D3DFMT_L8,       2,  D3DERR_NOTAVAILABLE, 0},
        {"null: past sixteen",              null, 0,  D3DFMT_X8R8G8B8, 17, D3DERR_INVALIDCALL,  0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t quality = 7;
        EXPECT_EQ(c.adapter->CheckDeviceMultiSampleType(c.ordinal, D3DDEVTYPE_HAL, c.format, 1, c.type, &quality),
                  c.result);
        EXPECT_EQ(quality, c.quality);
    }
    sdl->Release();
    null->Release();
}
