/*
 * Scans shader sources for uniform declarations and keeps the values set on them in memory,
 * without compiling anything. Parse builds the list of uniforms, and the constructor takes that
 * list over. A uniform's location is its index in the list, so the order must stay as Parse left
 * it. The setters by name look the location up and pass it to the setters by location, which all
 * end in Store; GetValue reads back what Store kept.
 */
#include "platform/gfx/NullGfxProgram.h"

#include "platform/gfx/GfxResult.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace platform
{
namespace
{
// The match is exact and case-sensitive. A type outside the table gives GFX_UNIFORM_UNKNOWN, which
// makes ScanUniforms leave that uniform out.
EGfxUniformType ParseType(const std::string& type)
{
    static const struct
    {
        const char* name;
        EGfxUniformType type;
    } TYPES[] = {
        {"float", GFX_UNIFORM_FLOAT},   {"vec2", GFX_UNIFORM_VEC2},   {"vec3", GFX_UNIFORM_VEC3},
        {"vec4", GFX_UNIFORM_VEC4},     {"int", GFX_UNIFORM_INT},     {"ivec2", GFX_UNIFORM_IVEC2},
        {"ivec3", GFX_UNIFORM_IVEC3},   {"ivec4", GFX_UNIFORM_IVEC4}, {"bool", GFX_UNIFORM_BOOL},
        {"mat2", GFX_UNIFORM_MAT2},     {"mat3", GFX_UNIFORM_MAT3},   {"mat4", GFX_UNIFORM_MAT4},
        {"sampler2D", GFX_UNIFORM_SAMPLER_2D}, {"sampler3D", GFX_UNIFORM_SAMPLER_3D},
        {"samplerCube", GFX_UNIFORM_SAMPLER_CUBE},
    };
    for (const auto& entry : TYPES) {
        if (type == entry.name) {
            return entry.type;
        }
    }
    return GFX_UNIFORM_UNKNOWN;
}

// Appends to the list, so a second call for the other source continues the numbering. The text is
// split at white space only, and a declaration cut short at the end of the text stops the scan.
void ScanUniforms(const char* source, std::vector<SGfxUniformDesc>& uniforms)
{
    // Statements end at ';': "uniform" type name ["[" count "]"].
    std::string text(source);
    // Turning the brackets and semicolons into spaces makes the name and the count words of their
    // own: "uniform vec4 c[2];" is read as uniform, vec4, c, 2.
    for (char& c : text) {
        if (c == '[' || c == ']' || c == ';') {
            c = ' ';
        }
    }
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word != "uniform") {
            continue;
        }
        std::string type;
        std::string name;
        if (!(words >> type >> name)) {
            return;
        }
        // Precision qualifiers sit between the keyword and the type.
        if (type == "highp" || type == "mediump" || type == "lowp") {
            // The word read as the name was really the type, so it moves over and the name is read
            // next.
            type = name;
            if (!(words >> name)) {
                return;
            }
        }
        SGfxUniformDesc desc;
        desc.Type = ParseType(type);
        std::strncpy(desc.Name, name.c_str(), sizeof(desc.Name) - 1);
        // The word after the name may already be the "uniform" of the next declaration. Unless it
        // starts with a digit, the scan returns to this position so that the word is read again.
        const std::streampos after = words.tellg();
        std::string count;
        if (words >> count && !count.empty() && std::isdigit(static_cast<unsigned char>(count[0])) != 0) {
            // The lower bound of 1 gives even a count of 0 room for one element.
            desc.ArraySize = uint32_t(std::max(1, std::atoi(count.c_str())));
        } else {
            words.clear();
            words.seekg(after);
        }
        bool known = false;
        for (const SGfxUniformDesc& other : uniforms) {
            known = known || std::strcmp(other.Name, desc.Name) == 0;
        }
        // A name declared in both the vertex and the fragment source keeps its first entry, so
        // both share one location. Skipped uniforms use up no number, which keeps Location equal
        // to the index in the list.
        if (!known && desc.Type != GFX_UNIFORM_UNKNOWN) {
            desc.Location = int32_t(uniforms.size());
            uniforms.push_back(desc);
        }
    }
}

// Size of one array element in 32-bit words. The default covers the scalars and the samplers,
// which hold just a stage number.
uint32_t WordsOf(EGfxUniformType type)
{
    switch (type) {
    case GFX_UNIFORM_VEC2:
    case GFX_UNIFORM_IVEC2: return 2;
    case GFX_UNIFORM_VEC3:
    case GFX_UNIFORM_IVEC3: return 3;
    case GFX_UNIFORM_VEC4:
    case GFX_UNIFORM_IVEC4:
    case GFX_UNIFORM_MAT2: return 4;
    case GFX_UNIFORM_MAT3: return 9;
    case GFX_UNIFORM_MAT4: return 16;
    default: return 1;
    }
}
} // namespace

// Each of the two sources must contain the text "main"; if one is null or lacks it, the list is
// left empty and errors is set. On success errors is not touched.
bool CNullGfxProgram::Parse(const char* vertexSource, const char* fragmentSource,
                            std::vector<SGfxUniformDesc>& uniforms, std::string& errors)
{
    uniforms.clear();
    if (vertexSource == nullptr || fragmentSource == nullptr || std::strstr(vertexSource, "main") == nullptr ||
        std::strstr(fragmentSource, "main") == nullptr) {
        errors = "a shader without a main function";
        return false;
    }
    ScanUniforms(vertexSource, uniforms);
    ScanUniforms(fragmentSource, uniforms);
    return true;
}

CNullGfxProgram::CNullGfxProgram(std::vector<SGfxUniformDesc> uniforms) : m_Uniforms(std::move(uniforms)) {}

uint32_t CNullGfxProgram::AddRef()
{
    return ++m_RefCount;
}

uint32_t CNullGfxProgram::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const uint32_t count = --m_RefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT CNullGfxProgram::GetUniformDesc(uint32_t index, SGfxUniformDesc* desc) const
{
    if (desc == nullptr || index >= m_Uniforms.size()) {
        return D3DERR_INVALIDCALL;
    }
    *desc = m_Uniforms[index];
    return S_OK;
}

int32_t CNullGfxProgram::GetUniformLocation(const char* name) const
{
    for (const SGfxUniformDesc& uniform : m_Uniforms) {
        if (name != nullptr && std::strcmp(uniform.Name, name) == 0) {
            return uniform.Location;
        }
    }
    return -1;
}

// Replaces the whole stored value, so a shorter write leaves just its own words and no rest of the
// longer one before it. The location is checked first: a bad one answers D3DERR_NOTFOUND even when
// words is null.
HRESULT CNullGfxProgram::Store(int32_t location, const void* words, uint32_t wordCount)
{
    if (location < 0 || size_t(location) >= m_Uniforms.size()) {
        return D3DERR_NOTFOUND;
    }
    if (words == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Writes beyond the uniform's array are cut off, as GL does.
    const SGfxUniformDesc& uniform = m_Uniforms[size_t(location)];
    // A vec4 array of 2 has room for 4 * 2 = 8 words, so of 12 floats the first 8 are kept.
    const uint32_t room = WordsOf(uniform.Type) * uniform.ArraySize;
    std::vector<uint32_t>& value = m_Values[location];
    value.assign(static_cast<const uint32_t*>(words), static_cast<const uint32_t*>(words) + std::min(wordCount, room));
    return S_OK;
}

HRESULT CNullGfxProgram::SetFloats(int32_t location, const float* values, uint32_t count)
{
    return Store(location, values, count);
}

HRESULT CNullGfxProgram::SetInts(int32_t location, const int32_t* values, uint32_t count)
{
    return Store(location, values, count);
}

// The count is in matrices here, 16 words each, while SetFloats and SetInts take a count of single
// values.
HRESULT CNullGfxProgram::SetMatrices(int32_t location, const D3DMATRIX* matrices, uint32_t count)
{
    return Store(location, matrices, count * 16);
}

HRESULT CNullGfxProgram::SetSamplerStage(int32_t location, uint32_t stage)
{
    return Store(location, &stage, 1);
}

// An unknown or null name becomes location -1, which Store refuses with D3DERR_NOTFOUND. The other
// setters by name work the same way.
HRESULT CNullGfxProgram::SetFloatsByName(const char* name, const float* values, uint32_t count)
{
    return SetFloats(GetUniformLocation(name), values, count);
}

HRESULT CNullGfxProgram::SetIntsByName(const char* name, const int32_t* values, uint32_t count)
{
    return SetInts(GetUniformLocation(name), values, count);
}

HRESULT CNullGfxProgram::SetMatricesByName(const char* name, const D3DMATRIX* matrices, uint32_t count)
{
    return SetMatrices(GetUniformLocation(name), matrices, count);
}

HRESULT CNullGfxProgram::SetSamplerStageByName(const char* name, uint32_t stage)
{
    return SetSamplerStage(GetUniformLocation(name), stage);
}

// The reference points into the map, so a later set at the same location changes what the caller
// sees.
const std::vector<uint32_t>& CNullGfxProgram::GetValue(int32_t location) const
{
    static const std::vector<uint32_t> NONE;
    const auto found = m_Values.find(location);
    return found != m_Values.end() ? found->second : NONE;
}
} // namespace platform
