#pragma once

#include "platform/gfx/IGfxResources.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
// A GLSL program of the GL device (see IGfxProgram). Vertex inputs are
// bound to the attribute locations of GetVertexAttributeLocation before the
// link; matrices go up transposed so that `v * M` in GLSL is the device's
// row-vector product.
//
// Threads: the device's thread.
class CGlProgram final : public IGfxProgram
{
public:
    // Null with the compiler's or linker's log in errors on failure.
    // contextAlive turns false when the device's context ends: the program
    // then goes with the context and every later call does nothing.
    static CGlProgram* Create(const char* vertexSource, const char* fragmentSource,
                              std::shared_ptr<const bool> contextAlive, std::string& errors);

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

    // 0 once the context has ended.
    uint32_t GetName() const { return *m_ContextAlive ? m_Program : 0; }

private:
    CGlProgram(uint32_t program, std::shared_ptr<const bool> contextAlive);
    ~CGlProgram() override;
    // The uniform at location for a write of values: D3DERR_NOTFOUND for no
    // such uniform or an ended context, D3DERR_INVALIDCALL for null values.
    HRESULT FindTarget(int32_t location, const void* values, const SGfxUniformDesc*& uniform) const;

    std::atomic<uint32_t> m_RefCount{1};
    uint32_t m_Program;
    std::shared_ptr<const bool> m_ContextAlive;
    std::vector<SGfxUniformDesc> m_Uniforms;
};

// Compiles and links; 0 with the log in errors on failure.
uint32_t BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string& errors);
} // namespace platform
