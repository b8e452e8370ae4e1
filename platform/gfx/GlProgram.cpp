/*
 * Turns a pair of GLSL sources into a linked GL program and writes values to its uniforms.
 * Building comes first. The constructor then asks GL for the active uniforms once and keeps them
 * in a table of name, type, array size and location. Name lookups and writes work from that table:
 * a write finds its entry by location, checks the type and limits the element count before calling
 * GL. The shared context flag decides whether writes and the final delete still reach GL.
 */
#include "platform/gfx/GlProgram.h"

#include "platform/gfx/GfxResult.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace platform
{
namespace
{
// Types without a case become GFX_UNIFORM_UNKNOWN. Such a uniform is still listed, but the setters
// refuse it with D3DERR_INVALIDCALL. A 2D shadow sampler counts as a plain 2D one, since both are
// set with a texture unit number.
EGfxUniformType FromGlType(GLenum type)
{
    switch (type) {
    case GL_FLOAT: return GFX_UNIFORM_FLOAT;
    case GL_FLOAT_VEC2: return GFX_UNIFORM_VEC2;
    case GL_FLOAT_VEC3: return GFX_UNIFORM_VEC3;
    case GL_FLOAT_VEC4: return GFX_UNIFORM_VEC4;
    case GL_INT: return GFX_UNIFORM_INT;
    case GL_INT_VEC2: return GFX_UNIFORM_IVEC2;
    case GL_INT_VEC3: return GFX_UNIFORM_IVEC3;
    case GL_INT_VEC4: return GFX_UNIFORM_IVEC4;
    case GL_BOOL: return GFX_UNIFORM_BOOL;
    case GL_FLOAT_MAT2: return GFX_UNIFORM_MAT2;
    case GL_FLOAT_MAT3: return GFX_UNIFORM_MAT3;
    case GL_FLOAT_MAT4: return GFX_UNIFORM_MAT4;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW: return GFX_UNIFORM_SAMPLER_2D;
    case GL_SAMPLER_3D: return GFX_UNIFORM_SAMPLER_3D;
    case GL_SAMPLER_CUBE: return GFX_UNIFORM_SAMPLER_CUBE;
    default: return GFX_UNIFORM_UNKNOWN;
    }
}

// Returns the shader's name, or 0 after appending the log to errors. It appends rather than
// assigns, so a failure in both shaders leaves both logs in the string.
GLuint CompileShader(GLenum kind, const char* source, std::string& errors)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length GL gives counts the terminator and may be 0, so at least one byte is kept to make
    // data() a valid empty string. Going through c_str() below drops the padding zeros.
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    errors += (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + std::string(log.c_str());
    glDeleteShader(shader);
    return 0;
}
} // namespace

uint32_t BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string& errors)
{
    errors.clear();
    if (vertexSource == nullptr || fragmentSource == nullptr) {
        errors = "a shader source is missing";
        return 0;
    }
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, errors);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, errors);
    if (vertex == 0 || fragment == 0) {
        // One of the two may have compiled and must be freed; glDeleteShader ignores 0, so the
        // failed one needs no test.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings only take effect at the next link, so this loop has to stay ahead of
    // glLinkProgram. A location may have both a name and an alias, and binding a name the shader
    // doesn't use is no error.
    for (int32_t location = 0; location < VERTEX_ATTRIBUTE_COUNT; ++location) {
        const char* name = GetVertexAttributeName(location);
        if (name != nullptr) {
            glBindAttribLocation(program, GLuint(location), name);
        }
        const char* alias = GetVertexAttributeAlias(location);
        if (alias != nullptr) {
            glBindAttribLocation(program, GLuint(location), alias);
        }
    }
    glLinkProgram(program);
    // The linked program keeps its own executable, so the shaders can go whether or not the link
    // worked. A shader still attached would only be marked for deletion, hence the detach first.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        errors = "link: " + std::string(log.c_str());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

CGlProgram* CGlProgram::Create(const char* vertexSource, const char* fragmentSource,
                               std::shared_ptr<const bool> contextAlive, std::string& errors)
{
    const GLuint name = BuildGlProgram(vertexSource, fragmentSource, errors);
    if (name == 0) {
        return nullptr;
    }
    CGlProgram* program = new (std::nothrow) CGlProgram(name, std::move(contextAlive));
    if (program == nullptr) {
        // No object took ownership of the GL name, so it has to be deleted here.
        glDeleteProgram(name);
        errors = "out of memory";
    }
    return program;
}

// Needs the context current and a non-null contextAlive, which the other methods dereference
// without a test.
CGlProgram::CGlProgram(uint32_t program, std::shared_ptr<const bool> contextAlive)
    : m_Program(program), m_ContextAlive(std::move(contextAlive))
{
    GLint count = 0;
    glGetProgramiv(m_Program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_Program, GLuint(index), sizeof(name) - 1, nullptr, &size, &type, name);
        // Uniforms of blocks have no location of their own.
        const GLint location = glGetUniformLocation(m_Program, name);
        if (location < 0) {
            continue;
        }
        // GL reports an array by its first element: a uniform declared as vec4 rows[4] arrives as
        // "rows[0]" with size 4 and is stored as "rows" with ArraySize 4. The location is fetched
        // before the cut.
        char* bracket = std::strstr(name, "[0]");
        if (bracket != nullptr) {
            *bracket = '\0';
        }
        SGfxUniformDesc desc;
        // A longer name is cut to the record's field, as the precision says.
        std::snprintf(desc.Name, sizeof(desc.Name), "%.*s", int(sizeof(desc.Name) - 1), name);
        desc.Type = FromGlType(type);
        desc.ArraySize = uint32_t(std::max(size, 1));
        desc.Location = location;
        m_Uniforms.push_back(desc);
    }
}

CGlProgram::~CGlProgram()
{
    // Once the context has ended the name went with it, and there is no context left to take the
    // GL call.
    if (*m_ContextAlive) {
        glDeleteProgram(m_Program);
    }
}

uint32_t CGlProgram::AddRef()
{
    return ++m_RefCount;
}

uint32_t CGlProgram::Release()
{
    // The count is copied because delete this destroys m_RefCount before the return.
    const uint32_t count = --m_RefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT CGlProgram::GetUniformDesc(uint32_t index, SGfxUniformDesc* desc) const
{
    if (desc == nullptr || index >= m_Uniforms.size()) {
        return D3DERR_INVALIDCALL;
    }
    *desc = m_Uniforms[index];
    return S_OK;
}

int32_t CGlProgram::GetUniformLocation(const char* name) const
{
    if (name == nullptr) {
        return -1;
    }
    for (const SGfxUniformDesc& uniform : m_Uniforms) {
        if (std::strcmp(uniform.Name, name) == 0) {
            return uniform.Location;
        }
    }
    return -1;
}

// Table entries never have a negative location, so the -1 of a failed name lookup ends as
// D3DERR_NOTFOUND here. That is how the ByName setters report an unknown or null name. An array is
// found only by the location of its first element.
HRESULT CGlProgram::FindTarget(int32_t location, const void* values, const SGfxUniformDesc*& uniform) const
{
    uniform = nullptr;
    for (const SGfxUniformDesc& candidate : m_Uniforms) {
        if (candidate.Location == location) {
            uniform = &candidate;
            break;
        }
    }
    if (uniform == nullptr || !*m_ContextAlive) {
        return D3DERR_NOTFOUND;
    }
    return values != nullptr ? S_OK : D3DERR_INVALIDCALL;
}

// count is in floats, not elements. For a vec3 array of 4, a count of 10 writes 10 / 3 = 3
// elements and ignores the last float; a count of 20 gives 6 and is held to 4. Less than one whole
// element writes nothing and still returns S_OK. glProgramUniform calls leave the current program
// binding alone.
HRESULT CGlProgram::SetFloats(int32_t location, const float* values, uint32_t count)
{
    const SGfxUniformDesc* uniform = nullptr;
    if (const HRESULT found = FindTarget(location, values, uniform); FAILED(found)) {
        return found;
    }
    switch (uniform->Type) {
    case GFX_UNIFORM_FLOAT: glProgramUniform1fv(m_Program, location, GLsizei(std::min(count, uniform->ArraySize)), values); break;
    case GFX_UNIFORM_VEC2: glProgramUniform2fv(m_Program, location, GLsizei(std::min(count / 2, uniform->ArraySize)), values); break;
    case GFX_UNIFORM_VEC3: glProgramUniform3fv(m_Program, location, GLsizei(std::min(count / 3, uniform->ArraySize)), values); break;
    case GFX_UNIFORM_VEC4: glProgramUniform4fv(m_Program, location, GLsizei(std::min(count / 4, uniform->ArraySize)), values); break;
    case GFX_UNIFORM_MAT4:
        // GL_TRUE makes GL read the 16 floats row by row, the same layout SetMatrices uses.
        glProgramUniformMatrix4fv(m_Program, location, GLsizei(std::min(count / 16, uniform->ArraySize)), GL_TRUE,
                                  values);
        break;
    default: return D3DERR_INVALIDCALL;
    }
    return S_OK;
}

// count is in ints and is divided and limited as in SetFloats. Booleans and samplers take one int
// an element; for a sampler it is the texture unit.
HRESULT CGlProgram::SetInts(int32_t location, const int32_t* values, uint32_t count)
{
    const SGfxUniformDesc* uniform = nullptr;
    if (const HRESULT found = FindTarget(location, values, uniform); FAILED(found)) {
        return found;
    }
    switch (uniform->Type) {
    case GFX_UNIFORM_INT:
    case GFX_UNIFORM_BOOL:
    case GFX_UNIFORM_SAMPLER_2D:
    case GFX_UNIFORM_SAMPLER_3D:
    case GFX_UNIFORM_SAMPLER_CUBE:
        glProgramUniform1iv(m_Program, location, GLsizei(std::min(count, uniform->ArraySize)), values);
        break;
    case GFX_UNIFORM_IVEC2: glProgramUniform2iv(m_Program, location, GLsizei(std::min(count / 2, uniform->ArraySize)), values); break;
    case GFX_UNIFORM_IVEC3: glProgramUniform3iv(m_Program, location, GLsizei(std::min(count / 3, uniform->ArraySize)), values); break;
    case GFX_UNIFORM_IVEC4: glProgramUniform4iv(m_Program, location, GLsizei(std::min(count / 4, uniform->ArraySize)), values); break;
    default: return D3DERR_INVALIDCALL;
    }
    return S_OK;
}

// Here count is in whole matrices, not floats. Only MAT4 and MAT3 uniforms are accepted.
HRESULT CGlProgram::SetMatrices(int32_t location, const D3DMATRIX* matrices, uint32_t count)
{
    const SGfxUniformDesc* uniform = nullptr;
    if (const HRESULT found = FindTarget(location, matrices, uniform); FAILED(found)) {
        return found;
    }
    const GLsizei elements = GLsizei(std::min(count, uniform->ArraySize));
    if (uniform->Type == GFX_UNIFORM_MAT4) {
        glProgramUniformMatrix4fv(m_Program, location, elements, GL_TRUE, &matrices[0].m[0][0]);
        return S_OK;
    }
    if (uniform->Type == GFX_UNIFORM_MAT3) {
        // GL wants 9 tightly packed floats a matrix, so the upper left 3 x 3 of each 4 x 4 is
        // copied out and the fourth row and column are dropped. Row 2, column 0 of the second
        // matrix lands at 1 * 9 + 2 * 3 + 0 = 15.
        std::vector<float> upper(size_t(elements) * 9);
        for (GLsizei element = 0; element < elements; ++element) {
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    upper[size_t(element) * 9 + size_t(row) * 3 + size_t(column)] = matrices[element].m[row][column];
                }
            }
        }
        glProgramUniformMatrix3fv(m_Program, location, elements, GL_TRUE, upper.data());
        return S_OK;
    }
    return D3DERR_INVALIDCALL;
}

// The stage number is used directly as the texture unit. With a count of 1, only the first element
// of a sampler array is set.
HRESULT CGlProgram::SetSamplerStage(int32_t location, uint32_t stage)
{
    const int32_t unit = int32_t(stage);
    return SetInts(location, &unit, 1);
}

// Each ByName call searches the table by string comparison and then again by location, so a caller
// that writes often can keep the location from GetUniformLocation.
HRESULT CGlProgram::SetFloatsByName(const char* name, const float* values, uint32_t count)
{
    return SetFloats(GetUniformLocation(name), values, count);
}

HRESULT CGlProgram::SetIntsByName(const char* name, const int32_t* values, uint32_t count)
{
    return SetInts(GetUniformLocation(name), values, count);
}

HRESULT CGlProgram::SetMatricesByName(const char* name, const D3DMATRIX* matrices, uint32_t count)
{
    return SetMatrices(GetUniformLocation(name), matrices, count);
}

HRESULT CGlProgram::SetSamplerStageByName(const char* name, uint32_t stage)
{
    return SetSamplerStage(GetUniformLocation(name), stage);
}
} // namespace platform
