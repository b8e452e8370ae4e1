#pragma once

#include "engine/Renderer/GFXEffectTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// What an effect file holds once read: plain records the effect runtime is
// built from. Values are 32-bit words: floats as their bits, ints and bools
// (0 or 1) as int32.

// A parameter or an annotation (an annotation has no semantic, no uniform
// and no annotations of its own).
struct SGFXEffectVariable
{
    std::string name;
    std::string semantic;
    std::string uniform;   // the GLSL uniform fed from it; empty: none
    GFXPARAMETERCLASS parameterClass = GFXPC_SCALAR;
    GFXPARAMETERTYPE type = GFXPT_FLOAT;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t elements = 0;          // 0: not an array
    std::vector<uint32_t> values;   // rows x columns x max(elements, 1) words; empty for objects
    std::string text;               // a string's value
    std::vector<SGFXEffectVariable> annotations;
    uint32_t line = 0;              // in the file that declared it, for messages
};

// Which table a pass state goes to.
enum EGFXEffectStateKind : uint32_t
{
    GFXFX_STATE_RENDER,
    GFXFX_STATE_SAMPLER,
    GFXFX_STATE_STAGE,
};

struct SGFXEffectState
{
    EGFXEffectStateKind kind = GFXFX_STATE_RENDER;
    uint32_t index = 0;   // sampler or stage; 0 for render states
    uint32_t type = 0;    // the device's state number
    uint32_t value = 0;
};

// A texture parameter bound to a texture stage for a pass; the program's
// sampler uniform of that name reads the stage.
struct SGFXEffectSamplerBinding
{
    uint32_t stage = 0;
    uint32_t parameter = 0;   // index into the parameters
    std::string uniform;
};

struct SGFXEffectPassData
{
    std::string name;
    std::vector<SGFXEffectVariable> annotations;
    // Both empty: the pass draws with the device's fixed-pipeline program.
    std::string vertexSource;
    std::string fragmentSource;
    std::string vertexShaderName;
    std::string fragmentShaderName;
    std::vector<SGFXEffectState> states;
    std::vector<SGFXEffectSamplerBinding> samplers;
};

struct SGFXEffectTechniqueData
{
    std::string name;
    std::vector<SGFXEffectVariable> annotations;
    std::vector<SGFXEffectPassData> passes;
};

struct SGFXEffectFileData
{
    std::string creator;
    std::vector<SGFXEffectVariable> annotations;   // of the effect itself
    std::vector<SGFXEffectVariable> parameters;
    std::vector<SGFXEffectTechniqueData> techniques;
    uint32_t shaderCount = 0;   // the effect description's function count
};

// Bytes a variable's value takes, as the description reports it.
uint32_t GetGFXEffectVariableBytes(const SGFXEffectVariable& variable);
