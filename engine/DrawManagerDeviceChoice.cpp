// How the draw manager chooses its device: the two acceptance tests the
// renderer's enumeration asks about each candidate, the requirements the
// shell may set for the first, and the debug runtime's multithreaded flag.

#include "engine/DrawManager.h"

#include "platform/os/Registry.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXDeviceSettings.h"

#include <atomic>

namespace
{
std::atomic<bool> g_RequireFvfPointSize{false};
std::atomic<bool> g_RequireVertexShader11{false};
std::atomic<bool> g_RequirePixelShader20{false};

// Version words: 0xFFFE for vertex and 0xFFFF for pixel shaders in the high
// half, major and minor below.
constexpr uint32_t VERTEX_SHADER_1_0 = 0xFFFE0100u;
constexpr uint32_t PIXEL_SHADER_2_0 = 0xFFFF0200u;
} // namespace

void CDrawManager::SetDeviceRequirements(bool fvfPointSize, bool vertexShader11, bool pixelShader20)
{
    g_RequireFvfPointSize = fvfPointSize;
    g_RequireVertexShader11 = vertexShader11;
    g_RequirePixelShader20 = pixelShader20;
}

bool CDrawManager::AcceptDeviceFirst(const GFXCaps& caps, uint32_t vertexProcessing, uint32_t, uint32_t)
{
    if (vertexProcessing == GFXVP_PURE_HARDWARE || caps.deviceType == GFXDEVTYPE_REF) {
        return false;
    }
    if (g_RequireFvfPointSize && (caps.fvfCaps & GFXFVFCAPS_PSIZE) == 0) {
        return false;
    }
    if (g_RequireVertexShader11 && caps.vertexShaderVersion <= VERTEX_SHADER_1_0) {
        return false;
    }
    if (g_RequirePixelShader20 && caps.pixelShaderVersion < PIXEL_SHADER_2_0) {
        return false;
    }
    return true;
}

bool CDrawManager::AcceptDeviceSecond(const GFXCaps& caps, uint32_t vertexProcessing, uint32_t, uint32_t)
{
    return vertexProcessing == GFXVP_SOFTWARE && caps.deviceType != GFXDEVTYPE_REF;
}

bool CDrawManager::IsDebugRuntimeRequested()
{
    uint32_t value = 0;
    return platform::RegistryReadDword(platform::REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Direct3D",
                                       "LoadDebugRuntime", value) &&
           value == 1;
}
