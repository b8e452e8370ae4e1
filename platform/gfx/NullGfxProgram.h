#pragma once

#include "platform/gfx/IGfxResources.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform
{
// The null device's program: no compiler, but the uniforms declared in the
// sources ("uniform vec4 name[2];") are found by a plain scan, so effects
// over it find, set and read back their parameters as on the GL device.
//
// Threads: one thread at a time.
class CNullGfxProgram final : public IGfxProgram
{
public:
    // False (with the reason) when neither source declares a main function.
    static bool Parse(const char* vertexSource, const char* fragmentSource, std::vector<SGfxUniformDesc>& uniforms,
                      std::string& errors);
    explicit CNullGfxProgram(std::vector<SGfxUniformDesc> uniforms);

    uint32_t AddRef() override;
    uint32_t Release() override;
    uint32_t GetUniformCount() const override { return uint32_t(m_Uniforms.size()); }
    HRESULT GetUniformDesc(uint32_t index, SGfxUniformDesc* desc) const override;
    int32_t GetUniformLocation(const char* name) const override;
    HRESULT SetFloats(int32_t location, const float* values, uint32_t count) override;
    HRESULT SetInts(int32_t location, const int32_t* values, uint32_t count) override;
    HRESULT SetMatrices(int32_t location, const D3DMATRIX* matrices, uint32_t count) override;
    HRESULT SetSamplerStage(int32_t location, uint32_t stage) override;
    HRESULT SetFloatsByName(const char* name, const float* values, uint32_t count) override;
    HRESULT SetIntsByName(const char* name, const int32_t* values, uint32_t count) override;
    HRESULT SetMatricesByName(const char* name, const D3DMATRIX* matrices, uint32_t count) override;
    HRESULT SetSamplerStageByName(const char* name, uint32_t stage) override;

    // What was set last at the location, as 32-bit words; empty when nothing.
    const std::vector<uint32_t>& GetValue(int32_t location) const;

private:
    ~CNullGfxProgram() override = default;
    HRESULT Store(int32_t location, const void* words, uint32_t wordCount);

    std::atomic<uint32_t> m_RefCount{1};
    std::vector<SGfxUniformDesc> m_Uniforms;
    std::map<int32_t, std::vector<uint32_t>> m_Values;
};
} // namespace platform
