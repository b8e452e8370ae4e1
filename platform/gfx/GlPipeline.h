#pragma once

#include "platform/gfx/GfxRecords.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/GfxTextureStates.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform
{
// What the built-in program draws from: the device's fixed-pipeline state
// at a draw. Pointers borrow the device's tables for the call.
struct SGlFixedState
{
    const uint32_t* renderStates = nullptr;                      // D3DRS_TABLE_SIZE values
    const uint32_t (*stageStates)[D3DTSS_TABLE_SIZE] = nullptr;   // MAX_TEXTURE_STAGES rows
    const D3DMATRIX* world = nullptr;                             // MAX_WORLD_MATRICES
    const D3DMATRIX* view = nullptr;
    const D3DMATRIX* projection = nullptr;
    const D3DMATRIX* textureMatrices = nullptr;                   // MAX_TEXTURE_STAGES
    std::vector<D3DLIGHT9> lights;                                 // the enabled ones, at most 8
    D3DMATERIAL9 material;
    D3DVIEWPORT9 viewport;
    uint32_t stageKinds[MAX_TEXTURE_STAGES] = {};   // 0 none, 1 2D, 2 cube, 3 volume
    bool hasNormal = false;
    bool hasColor0 = false;
    bool hasColor1 = false;
    bool hasPointSize = false;
    bool pretransformed = false;
    uint32_t blendWeights = 0;   // weights in the vertex (0..3)
    // The vertex's blend indices: 0 none, 1 UBYTE4, 2 D3DCOLOR (its bytes in
    // memory order).
    uint32_t blendIndexKind = 0;
};

// The matrices the built-in program's blend palette holds (at most 256, at
// least 4), as many as the context's vertex uniforms leave room for beside
// the program's other uniforms. The context must be current.
uint32_t GetGlBlendPaletteSize();

// The built-in GLSL program that draws without an effect: transforms with
// up to four blend matrices, taken in order or, with indexed vertex
// blending, picked from the palette of world matrices by the vertex's blend
// indices; eight lights with material sources, texture
// coordinate generation and transforms, eight texture stages with every
// operation but the bump-mapping ones, alpha test and fog. One program is
// made for each combination of texture kinds bound to the stages, since a
// sampler's type is fixed at compile time.
//
// Threads: the device's thread, with its context current.
class CGlPipeline
{
public:
    CGlPipeline() = default;
    ~CGlPipeline();
    CGlPipeline(const CGlPipeline&) = delete;
    CGlPipeline& operator=(const CGlPipeline&) = delete;

    // Makes the program current with every uniform set; 0 when the program
    // cannot be built (logged once). Values GL lacks are warned about once
    // each through warned.
    uint32_t Prepare(const SGlFixedState& state, std::vector<std::string>& warned);
    // Deletes the programs (the context is about to go).
    void Release();

private:
    struct SVariant
    {
        uint32_t program = 0;
        std::unordered_map<std::string, int32_t> locations;
    };
    int32_t Location(SVariant& variant, const char* name);

    std::map<uint32_t, SVariant> m_Variants;   // by the packed stage kinds
    bool m_Failed = false;
    uint32_t m_PaletteSize = 0;   // measured with the first program
};
} // namespace platform
