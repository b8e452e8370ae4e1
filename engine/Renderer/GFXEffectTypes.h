#pragma once

#include <cstdint>
#include <string>

// The vocabulary of effects: parameter classes and types, compile and
// state-saving flags, and the descriptions of effects, parameters,
// techniques and passes. Description texts are copies the caller owns.

using GFXPARAMETERCLASS = uint32_t;
constexpr GFXPARAMETERCLASS GFXPC_SCALAR = 0;
constexpr GFXPARAMETERCLASS GFXPC_VECTOR = 1;
constexpr GFXPARAMETERCLASS GFXPC_MATRIX_ROWS = 2;
constexpr GFXPARAMETERCLASS GFXPC_MATRIX_COLUMNS = 3;
constexpr GFXPARAMETERCLASS GFXPC_OBJECT = 4;
constexpr GFXPARAMETERCLASS GFXPC_STRUCT = 5;

// 0 is an unsupported or unknown type, and the type of every annotation.
using GFXPARAMETERTYPE = uint32_t;
constexpr GFXPARAMETERTYPE GFXPT_UNSUPPORTED = 0;
constexpr GFXPARAMETERTYPE GFXPT_VOID = 1;
constexpr GFXPARAMETERTYPE GFXPT_BOOL = 2;
constexpr GFXPARAMETERTYPE GFXPT_INT = 3;
constexpr GFXPARAMETERTYPE GFXPT_FLOAT = 4;
constexpr GFXPARAMETERTYPE GFXPT_STRING = 5;
constexpr GFXPARAMETERTYPE GFXPT_TEXTURE = 6;
constexpr GFXPARAMETERTYPE GFXPT_TEXTURE1D = 7;
constexpr GFXPARAMETERTYPE GFXPT_TEXTURE2D = 8;
constexpr GFXPARAMETERTYPE GFXPT_TEXTURE3D = 9;
constexpr GFXPARAMETERTYPE GFXPT_TEXTURECUBE = 10;
constexpr GFXPARAMETERTYPE GFXPT_SAMPLER = 11;
constexpr GFXPARAMETERTYPE GFXPT_SAMPLER1D = 12;
constexpr GFXPARAMETERTYPE GFXPT_SAMPLER2D = 13;
constexpr GFXPARAMETERTYPE GFXPT_SAMPLER3D = 14;
constexpr GFXPARAMETERTYPE GFXPT_SAMPLERCUBE = 15;
constexpr GFXPARAMETERTYPE GFXPT_PIXELSHADER = 16;
constexpr GFXPARAMETERTYPE GFXPT_VERTEXSHADER = 17;
constexpr GFXPARAMETERTYPE GFXPT_PIXELFRAGMENT = 18;
constexpr GFXPARAMETERTYPE GFXPT_VERTEXFRAGMENT = 19;

// Compile flags of CreateEffectFromFile.
constexpr uint32_t GFXSHADER_DEBUG = 0x1;
constexpr uint32_t GFXSHADER_SKIPVALIDATION = 0x2;
constexpr uint32_t GFXSHADER_SKIPOPTIMIZATION = 0x4;
constexpr uint32_t GFXSHADER_PACKMATRIX_ROWMAJOR = 0x8;
constexpr uint32_t GFXSHADER_PACKMATRIX_COLUMNMAJOR = 0x10;
constexpr uint32_t GFXSHADER_PARTIALPRECISION = 0x20;
constexpr uint32_t GFXSHADER_FORCE_VS_SOFTWARE_NOOPT = 0x40;
constexpr uint32_t GFXSHADER_FORCE_PS_SOFTWARE_NOOPT = 0x80;
constexpr uint32_t GFXSHADER_NO_PRESHADER = 0x100;
constexpr uint32_t GFXSHADER_AVOID_FLOW_CONTROL = 0x200;
constexpr uint32_t GFXSHADER_PREFER_FLOW_CONTROL = 0x400;
constexpr uint32_t GFXSHADER_ENABLE_BACKWARDS_COMPATIBILITY = 0x800;
constexpr uint32_t GFXSHADER_IEEE_STRICTNESS = 0x1000;
constexpr uint32_t GFXSHADER_OPTIMIZATION_LEVEL0 = 0x2000;
constexpr uint32_t GFXSHADER_OPTIMIZATION_LEVEL1 = 0x4000;   // the default level: no flag
constexpr uint32_t GFXSHADER_OPTIMIZATION_LEVEL2 = 0x8000;
constexpr uint32_t GFXSHADER_OPTIMIZATION_LEVEL3 = 0x10000;

// State-saving flags of a technique's Begin. Each "do not save" exists twice
// (0x1/0x40, 0x2/0x80, 0x4/0x20): either bit asks for it, and flags read back
// carry both.
constexpr uint32_t GFXFX_DONOTSAVESAMPLERSTATE = 0x1;
constexpr uint32_t GFXFX_DONOTSAVESHADERSTATE = 0x2;
constexpr uint32_t GFXFX_DONOTSAVESTATE = 0x4;
constexpr uint32_t GFXFX_NOT_CLONEABLE = 0x8;
constexpr uint32_t GFXFX_LARGEADDRESSAWARE = 0x10;
constexpr uint32_t GFXFX_DONOTSAVESTATE2 = 0x20;
constexpr uint32_t GFXFX_DONOTSAVESAMPLERSTATE2 = 0x40;
constexpr uint32_t GFXFX_DONOTSAVESHADERSTATE2 = 0x80;
// Begin only makes the technique current for rendering; no block begins.
constexpr uint32_t GFXFX_SETTECHNIQUEONLY = 0x100;

// Flags of a parameter description, in the same encoding: a shared
// parameter reads 0x24, a literal one 0x82, an annotation 0x41.
constexpr uint32_t GFXPARAMFLAG_SHARED = GFXFX_DONOTSAVESTATE | GFXFX_DONOTSAVESTATE2;
constexpr uint32_t GFXPARAMFLAG_LITERAL = GFXFX_DONOTSAVESHADERSTATE | GFXFX_DONOTSAVESHADERSTATE2;
constexpr uint32_t GFXPARAMFLAG_ANNOTATION = GFXFX_DONOTSAVESAMPLERSTATE | GFXFX_DONOTSAVESAMPLERSTATE2;

struct GFXEffectDesc
{
    std::string creator;
    uint32_t parameters = 0;
    uint32_t techniques = 0;
    uint32_t functions = 0;
};

struct GFXParameterDesc
{
    std::string name;
    std::string semantic;
    GFXPARAMETERCLASS parameterClass = GFXPC_SCALAR;
    GFXPARAMETERTYPE type = GFXPT_UNSUPPORTED;
    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t elements = 0;
    uint32_t annotations = 0;
    uint32_t structMembers = 0;
    uint32_t flags = 0;   // GFXPARAMFLAG bits
    uint32_t bytes = 0;
};

struct GFXTechniqueDesc
{
    std::string name;
    uint32_t passes = 0;
    uint32_t annotations = 0;
};

// The shader functions are the compiled programs' words, owned by the
// effect; null where the pass has none.
struct GFXPassDesc
{
    std::string name;
    uint32_t annotations = 0;
    const uint32_t* vertexShaderFunction = nullptr;
    const uint32_t* pixelShaderFunction = nullptr;
};
