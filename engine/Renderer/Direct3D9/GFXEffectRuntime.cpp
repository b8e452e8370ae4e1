/*
 * Runs a loaded effect on a graphics device: it stores parameter values, links a program for the
 * passes that have shader source, and applies pass states, textures and uniforms when asked.
 * Callers address parameters, annotations, techniques and passes through one-based handles that
 * index a single table built at creation, with zero meaning none. Setters change only the stored
 * values; these reach the device when BeginPass or CommitChanges runs ApplyPass. The call order is
 * SetTechnique, Begin, then BeginPass, CommitChanges as needed and EndPass for a pass, and finally
 * End, which puts back the device state saved along the way. Losing the device closes an open
 * block and drops the programs, while handles and values survive so that a reset only has to link
 * again.
 */
#include "engine/Renderer/Direct3D9/GFXEffectRuntime.h"

#include "engine/Renderer/Direct3D9/IGFXTexture9.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/IGFXTexture.h"
#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <strings.h>

using platform::D3DERR_DEVICELOST;
using platform::D3DERR_INVALIDCALL;

namespace
{
// The range test relies on the texture types lying next to each other in the enum, from
// GFXPT_TEXTURE to GFXPT_TEXTURECUBE.
bool IsTexture(GFXPARAMETERTYPE type)
{
    return type >= GFXPT_TEXTURE && type <= GFXPT_TEXTURECUBE;
}

// Numeric types keep their value in 32-bit words and can be converted by ConvertWord. Strings and
// textures live in other fields of the variable, so the word, vector and uniform paths test this
// first.
bool IsNumeric(GFXPARAMETERTYPE type)
{
    return type == GFXPT_BOOL || type == GFXPT_INT || type == GFXPT_FLOAT;
}

// Both matrix classes are handled alike here: the stored words run row by row whichever of the two
// a parameter has.
bool IsMatrix(GFXPARAMETERCLASS parameterClass)
{
    return parameterClass == GFXPC_MATRIX_ROWS || parameterClass == GFXPC_MATRIX_COLUMNS;
}

// One stored word (of type from) as a word of type to.
uint32_t ConvertWord(uint32_t word, GFXPARAMETERTYPE from, GFXPARAMETERTYPE to)
{
    // Equal types pass the bits through untouched, so a float keeps its exact pattern and a bool
    // is not reduced to 0 or 1 on this path.
    if (from == to) {
        return word;
    }
    if (from == GFXPT_FLOAT) {
        const float value = std::bit_cast<float>(word);
        if (to == GFXPT_BOOL) {
            return value != 0.0f ? 1u : 0u;
        }
        // Out-of-range floats clamp rather than being undefined.
        const float clamped = std::clamp(value, -2147483648.0f, 2147483520.0f);
        // The cast drops the fraction towards zero, so 2.7 becomes 2 and -2.7 becomes -2. The
        // upper clamp limit is the largest float below 2 to the power 31; the next float up would
        // not fit in an int32_t.
        return uint32_t(int32_t(clamped));
    }
    const int32_t value = int32_t(word);
    if (to == GFXPT_FLOAT) {
        // A bool becomes exactly 1.0 or 0.0 whatever non-zero word it holds. An int beyond 24 bits
        // may round, for example 16777217 becomes 16777216.0.
        return std::bit_cast<uint32_t>(from == GFXPT_BOOL ? (value != 0 ? 1.0f : 0.0f) : float(value));
    }
    if (to == GFXPT_BOOL) {
        return value != 0 ? 1u : 0u;
    }
    return uint32_t(value);   // bool to int: 0 or 1 already
}

// The device texture inside an engine texture, with a reference; null when
// the object is not a device texture.
platform::IGfxBaseTexture* GetDeviceTexture(IGFXTexture* texture)
{
    if (texture == nullptr) {
        return nullptr;
    }
    void* out = nullptr;
    if (!texture->QueryInterface(GFXIID_TEXTURE9, &out) || out == nullptr) {
        return nullptr;
    }
    IGFXTexture9* texture9 = static_cast<IGFXTexture9*>(out);
    platform::IGfxBaseTexture* base = texture9->GetD3DBaseTexture();
    // Gives back the reference from QueryInterface. The base texture carries its own reference,
    // which the caller must release, as ApplyPass does after binding.
    texture9->Release();
    return base;
}
} // namespace

// Builds the runtime in two phases and hands the caller one reference. A pass whose program fails
// to link does not make this fail: the error is kept with the pass and shows up in
// ValidateTechnique, GetTechniqueErrors and BeginPass.
HRESULT CGFXEffectRuntime::Create(platform::IGfxDevice* device, SGFXEffectFileData data,
                                  CGFXEffectRuntime** runtime)
{
    if (device == nullptr || runtime == nullptr) {
        return E_INVALIDARG;
    }
    *runtime = nullptr;
    CGFXEffectRuntime* made = new (std::nothrow) CGFXEffectRuntime(device, std::move(data));
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Must run on the finished object, because the variables built here point into m_Data at its
    // final address.
    made->BuildHandles();
    made->MakePrograms();
    made->AddRef();
    *runtime = made;
    return S_OK;
}

// Takes over the effect data and holds a reference on the device for the life of the object. The
// data must stay unchanged afterwards, since variables keep pointers to its parameters and
// annotations.
CGFXEffectRuntime::CGFXEffectRuntime(platform::IGfxDevice* device, SGFXEffectFileData data)
    : m_Device(device), m_Data(std::move(data))
{
    m_Device->AddRef();
}

CGFXEffectRuntime::~CGFXEffectRuntime()
{
    // An open block is closed first, so the device gets its earlier state back and the saved
    // textures and program are released.
    if (m_InBlock) {
        End();
    }
    ReleasePrograms();
    for (SVariable& variable : m_Variables) {
        if (variable.texture != nullptr) {
            variable.texture->Release();
        }
    }
    // The device goes last because End still calls it above.
    m_Device->Release();
}

// Appends a record and returns its one-based position: the first record gets handle 1, which
// leaves 0 free to mean no handle. Records are not removed, so a handle stays valid for the life
// of the effect.
GFXEffectHandle CGFXEffectRuntime::AddHandle(EHandleKind kind, uint32_t index, uint32_t pass)
{
    SHandle handle;
    handle.kind = kind;
    handle.index = index;
    handle.pass = pass;
    m_Handles.push_back(std::move(handle));
    return GFXEffectHandle(m_Handles.size());
}

// Gives the annotations of one owner their own variables and handles, and lists those handles in
// the owner's record. Annotations thus read through the same getters as parameters. It goes one
// level deep: an annotation's own annotations get no handles.
void CGFXEffectRuntime::AddAnnotations(GFXEffectHandle owner, const std::vector<SGFXEffectVariable>& annotations)
{
    for (const SGFXEffectVariable& annotation : annotations) {
        SVariable variable;
        variable.desc = &annotation;
        variable.annotation = true;
        variable.words = annotation.values;
        variable.text = annotation.text;
        m_Variables.push_back(std::move(variable));
        const GFXEffectHandle handle = AddHandle(HANDLE_VARIABLE, uint32_t(m_Variables.size() - 1), 0);
        // The owner is looked up again by its handle each time, because AddHandle grows m_Handles
        // and may move its records, which would leave a kept reference dangling.
        m_Handles[owner - 1].annotations.push_back(handle);
    }
}

// Lays out the handle table in an order that the lookups depend on. With two parameters, one
// annotation on the first, and one technique of one pass without annotations, the handles are 1
// and 2 for the parameters, 3 for the annotation, 4 for the effect's own record, 5 for the
// technique and 6 for the pass.
void CGFXEffectRuntime::BuildHandles()
{
    // Parameters take the first variables and handles, so a parameter's
    // index is its handle minus one.
    for (const SGFXEffectVariable& parameter : m_Data.parameters) {
        SVariable variable;
        variable.desc = &parameter;
        variable.words = parameter.values;
        variable.text = parameter.text;
        m_Variables.push_back(std::move(variable));
        AddHandle(HANDLE_VARIABLE, uint32_t(m_Variables.size() - 1), 0);
    }
    // A second loop is needed: adding annotations inside the first would put them between the
    // parameters and break the rule that parameter i has handle i + 1 and variable i.
    for (uint32_t i = 0; i < m_Data.parameters.size(); ++i) {
        AddAnnotations(i + 1, m_Data.parameters[i].annotations);
    }
    // This record only holds the effect's annotations. Its index of all one bits marks it, so that
    // FindHandle refuses it as a technique; callers reach it by passing owner 0.
    m_EffectAnnotations = AddHandle(HANDLE_TECHNIQUE, uint32_t(-1), 0);
    AddAnnotations(m_EffectAnnotations, m_Data.annotations);
    for (uint32_t t = 0; t < m_Data.techniques.size(); ++t) {
        const GFXEffectHandle technique = AddHandle(HANDLE_TECHNIQUE, t, 0);
        m_Techniques.push_back(technique);
        AddAnnotations(technique, m_Data.techniques[t].annotations);
        // The passes are added right after their technique and before the next one, which lets
        // GetPass stop its search at the next technique record.
        for (uint32_t p = 0; p < m_Data.techniques[t].passes.size(); ++p) {
            const GFXEffectHandle pass = AddHandle(HANDLE_PASS, t, p);
            AddAnnotations(pass, m_Data.techniques[t].passes[p].annotations);
        }
    }
}

// Links the programs for all passes and notes which parameters feed which uniforms. The result
// mirrors m_Data.techniques and their passes index for index. It runs at creation and again after
// a device reset, since both programs and uniform locations belong to one link.
void CGFXEffectRuntime::MakePrograms()
{
    // Also empties the list, so the resizes below create fresh records with no feeds or errors
    // left from an earlier run.
    ReleasePrograms();
    m_Programs.resize(m_Data.techniques.size());
    for (size_t t = 0; t < m_Data.techniques.size(); ++t) {
        const SGFXEffectTechniqueData& technique = m_Data.techniques[t];
        m_Programs[t].resize(technique.passes.size());
        for (size_t p = 0; p < technique.passes.size(); ++p) {
            const SGFXEffectPassData& pass = technique.passes[p];
            SPassProgram& program = m_Programs[t][p];
            // A pass with neither shader keeps a null program and no feeds. ApplyPass then sets a
            // null program and skips the uniforms.
            if (pass.vertexSource.empty() && pass.fragmentSource.empty()) {
                continue;
            }
            std::string errors;
            if (FAILED(m_Device->CreateProgram(pass.vertexSource.c_str(), pass.fragmentSource.c_str(),
                                               &program.program, &errors))) {
                // The failure stays with this pass and the loop goes on, so one bad pass does not
                // stop the others from being usable.
                program.program = nullptr;
                program.linked = false;
                // An empty message is replaced so that a caller of GetTechniqueErrors can tell a
                // failed pass from a technique without errors, for which it gets an empty string.
                program.errors = errors.empty() ? std::string("the program did not link") : errors;
                continue;
            }
            for (uint32_t i = 0; i < m_Data.parameters.size(); ++i) {
                const SGFXEffectVariable& parameter = m_Data.parameters[i];
                // Textures do not go through the feeds: their sampler uniforms are set from the
                // pass's sampler bindings in ApplyPass.
                if (parameter.uniform.empty() || !IsNumeric(parameter.type)) {
                    continue;
                }
                const int32_t location = program.program->GetUniformLocation(parameter.uniform.c_str());
                // A negative location means this program has no such uniform. Leaving it out here
                // spares ApplyPass the test, and the same parameter may still feed another pass.
                if (location >= 0) {
                    program.feeds.push_back({i, location});
                }
            }
        }
    }
}

// Drops the programs and leaves m_Programs empty, so FindPassProgram finds nothing until
// MakePrograms runs again. Code that indexes m_Programs directly has to rule out that state first.
void CGFXEffectRuntime::ReleasePrograms()
{
    for (std::vector<SPassProgram>& passes : m_Programs) {
        for (SPassProgram& program : passes) {
            if (program.program != nullptr) {
                program.program->Release();
            }
        }
    }
    m_Programs.clear();
}

// Central check for handles: it turns down zero, values past the table and records of another
// kind, so a pass handle cannot be used as a parameter. The pointer points into m_Handles.
const CGFXEffectRuntime::SHandle* CGFXEffectRuntime::FindHandle(GFXEffectHandle handle, EHandleKind kind) const
{
    if (handle == 0 || handle > m_Handles.size() || m_Handles[handle - 1].kind != kind) {
        return nullptr;
    }
    const SHandle& found = m_Handles[handle - 1];
    // The record holding the effect's own annotations is no technique.
    return kind == HANDLE_TECHNIQUE && found.index == uint32_t(-1) ? nullptr : &found;
}

// Works for parameters and annotations alike, as both are HANDLE_VARIABLE records whose index is a
// position in m_Variables.
const CGFXEffectRuntime::SVariable* CGFXEffectRuntime::FindVariable(GFXEffectHandle handle) const
{
    const SHandle* found = FindHandle(handle, HANDLE_VARIABLE);
    return found != nullptr ? &m_Variables[found->index] : nullptr;
}

CGFXEffectRuntime::SVariable* CGFXEffectRuntime::FindVariable(GFXEffectHandle handle)
{
    const SHandle* found = FindHandle(handle, HANDLE_VARIABLE);
    return found != nullptr ? &m_Variables[found->index] : nullptr;
}

// Returns null for a pass outside the table, which also covers the time between losing and
// resetting the device, when the table is empty.
CGFXEffectRuntime::SPassProgram* CGFXEffectRuntime::FindPassProgram(uint32_t technique, uint32_t pass)
{
    if (technique >= m_Programs.size() || pass >= m_Programs[technique].size()) {
        return nullptr;
    }
    return &m_Programs[technique][pass];
}

// Needs no table search, because BuildHandles gives the parameters the first handles: index 0 is
// handle 1.
GFXEffectHandle CGFXEffectRuntime::GetParameter(uint32_t index) const
{
    return index < m_Data.parameters.size() ? GFXEffectHandle(index + 1) : 0;
}

// Compares without regard to case and returns the first match in file order when several
// parameters share a semantic. A null semantic ends the loop before it starts and gives 0.
GFXEffectHandle CGFXEffectRuntime::GetParameterBySemantic(const char* semantic) const
{
    for (uint32_t i = 0; semantic != nullptr && i < m_Data.parameters.size(); ++i) {
        if (!m_Data.parameters[i].semantic.empty() && strcasecmp(m_Data.parameters[i].semantic.c_str(), semantic) == 0) {
            return i + 1;
        }
    }
    return 0;
}

GFXEffectHandle CGFXEffectRuntime::GetTechnique(uint32_t index) const
{
    return index < m_Techniques.size() ? m_Techniques[index] : 0;
}

// Finds the pass by scanning forward from the technique's own handle, since annotations may sit
// between the passes and shift them by varying amounts.
GFXEffectHandle CGFXEffectRuntime::GetPass(GFXEffectHandle technique, uint32_t index) const
{
    const SHandle* found = FindHandle(technique, HANDLE_TECHNIQUE);
    if (found == nullptr || index >= m_Data.techniques[found->index].passes.size()) {
        return 0;
    }
    // Passes follow their technique's handle and their own annotations.
    for (GFXEffectHandle h = technique + 1; h <= m_Handles.size(); ++h) {
        const SHandle& candidate = m_Handles[h - 1];
        if (candidate.kind == HANDLE_PASS && candidate.index == found->index && candidate.pass == index) {
            return h;
        }
        // The next technique record ends this one's run, so no later record can match.
        if (candidate.kind == HANDLE_TECHNIQUE) {
            break;
        }
    }
    return 0;
}

// Owner 0 stands for the effect itself. Other owners may be a parameter, technique or pass handle,
// as each kind keeps its annotations in the same record field.
GFXEffectHandle CGFXEffectRuntime::GetAnnotation(GFXEffectHandle owner, uint32_t index) const
{
    const GFXEffectHandle holder = owner == 0 ? m_EffectAnnotations : owner;
    if (holder == 0 || holder > m_Handles.size()) {
        return 0;
    }
    const std::vector<GFXEffectHandle>& annotations = m_Handles[holder - 1].annotations;
    return index < annotations.size() ? annotations[index] : 0;
}

// Unlike the lookup by semantic, this comparison is case-sensitive. The first annotation with the
// name wins.
GFXEffectHandle CGFXEffectRuntime::GetAnnotationByName(GFXEffectHandle owner, const char* name) const
{
    const GFXEffectHandle holder = owner == 0 ? m_EffectAnnotations : owner;
    if (name == nullptr || holder == 0 || holder > m_Handles.size()) {
        return 0;
    }
    for (GFXEffectHandle annotation : m_Handles[holder - 1].annotations) {
        if (m_Variables[m_Handles[annotation - 1].index].desc->name == name) {
            return annotation;
        }
    }
    return 0;
}

HRESULT CGFXEffectRuntime::GetDesc(GFXEffectDesc* desc) const
{
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    desc->creator = m_Data.creator;
    desc->parameters = uint32_t(m_Data.parameters.size());
    desc->techniques = uint32_t(m_Data.techniques.size());
    desc->functions = m_Data.shaderCount;
    return S_OK;
}

// Describes the variable from its loaded definition, so later changes of value do not show here.
// The flag tells annotations from parameters, which otherwise share the same handles and getters.
HRESULT CGFXEffectRuntime::GetParameterDesc(GFXEffectHandle parameter, GFXParameterDesc* desc) const
{
    const SVariable* variable = FindVariable(parameter);
    if (variable == nullptr || desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const SGFXEffectVariable& source = *variable->desc;
    desc->name = source.name;
    desc->semantic = source.semantic;
    desc->parameterClass = source.parameterClass;
    desc->type = source.type;
    desc->rows = source.rows;
    desc->columns = source.columns;
    desc->elements = source.elements;
    desc->annotations = uint32_t(source.annotations.size());
    desc->structMembers = 0;
    desc->flags = variable->annotation ? GFXPARAMFLAG_ANNOTATION : 0;
    desc->bytes = GetGFXEffectVariableBytes(source);
    return S_OK;
}

HRESULT CGFXEffectRuntime::GetTechniqueDesc(GFXEffectHandle technique, GFXTechniqueDesc* desc) const
{
    const SHandle* found = FindHandle(technique, HANDLE_TECHNIQUE);
    if (found == nullptr || desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const SGFXEffectTechniqueData& data = m_Data.techniques[found->index];
    desc->name = data.name;
    desc->passes = uint32_t(data.passes.size());
    desc->annotations = uint32_t(data.annotations.size());
    return S_OK;
}

HRESULT CGFXEffectRuntime::GetPassDesc(GFXEffectHandle pass, GFXPassDesc* desc) const
{
    const SHandle* found = FindHandle(pass, HANDLE_PASS);
    if (found == nullptr || desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const SGFXEffectPassData& data = m_Data.techniques[found->index].passes[found->pass];
    desc->name = data.name;
    desc->annotations = uint32_t(data.annotations.size());
    // GLSL has no shader words to give; the program is the device's.
    desc->vertexShaderFunction = nullptr;
    desc->pixelShaderFunction = nullptr;
    return S_OK;
}

// Shared reader behind the bool, int and float getters. The count is in words, not array elements:
// a 4x4 matrix has 16 words. A smaller count reads the leading words, while zero or more than the
// variable holds is refused rather than cut short.
HRESULT CGFXEffectRuntime::ReadWords(GFXEffectHandle handle, GFXPARAMETERTYPE as, void* out, uint32_t count) const
{
    const SVariable* variable = FindVariable(handle);
    if (variable == nullptr || out == nullptr || !IsNumeric(variable->desc->type) || count == 0 ||
        count > variable->words.size()) {
        return D3DERR_INVALIDCALL;
    }
    // Copied word by word: the caller's array is of floats or ints.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t word = ConvertWord(variable->words[i], variable->desc->type, as);
        std::memcpy(static_cast<char*>(out) + size_t(i) * 4, &word, 4);
    }
    return S_OK;
}

// Counterpart of ReadWords: it converts from the caller's type to the declared one, so SetFloat
// with 2.7 on an int parameter stores 2. Words past the count keep their old values. Shape is not
// checked, so a float array can also fill a matrix row by row.
HRESULT CGFXEffectRuntime::WriteWords(GFXEffectHandle handle, GFXPARAMETERTYPE as, const void* in, uint32_t count)
{
    SVariable* variable = FindVariable(handle);
    if (variable == nullptr || in == nullptr || !IsNumeric(variable->desc->type) || count == 0 ||
        count > variable->words.size()) {
        return D3DERR_INVALIDCALL;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        std::memcpy(&word, static_cast<const char*>(in) + size_t(i) * 4, 4);
        variable->words[i] = ConvertWord(word, as, variable->desc->type);
    }
    return S_OK;
}

// Copies a value in its declared type, without conversion. The buffer may be larger than the value
// but not smaller, and only the value's own size is written for numbers. Strings and textures are
// returned as a pointer placed in the buffer.
HRESULT CGFXEffectRuntime::GetValue(GFXEffectHandle handle, void* data, uint32_t bytes) const
{
    const SVariable* variable = FindVariable(handle);
    if (variable == nullptr || data == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const uint32_t size = GetGFXEffectVariableBytes(*variable->desc);
    if (bytes < size) {
        return D3DERR_INVALIDCALL;
    }
    if (variable->desc->type == GFXPT_STRING) {
        // The caller gets a pointer to the variable's own text, not a copy. It stays good only
        // until the string is set again or the effect is destroyed.
        const char* text = variable->text.c_str();
        std::memcpy(data, &text, sizeof(text));
    } else if (IsTexture(variable->desc->type)) {
        // As GetTexture: the caller gets a reference.
        IGFXTexture* texture = variable->texture;
        if (texture != nullptr) {
            texture->AddRef();
        }
        std::memcpy(data, &texture, sizeof(texture));
    } else {
        std::memcpy(data, variable->words.data(), size);
    }
    return S_OK;
}

// Takes raw bytes already in the declared type. For strings and textures the data holds a pointer,
// so the size must be exactly that of a pointer, and SetString or SetTexture applies its own
// rules: a null texture clears the parameter, a null string is refused.
HRESULT CGFXEffectRuntime::SetValue(GFXEffectHandle handle, const void* data, uint32_t bytes)
{
    SVariable* variable = FindVariable(handle);
    if (variable == nullptr || data == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const uint32_t size = GetGFXEffectVariableBytes(*variable->desc);
    if (variable->desc->type == GFXPT_STRING || IsTexture(variable->desc->type)) {
        if (bytes != sizeof(void*)) {
            return D3DERR_INVALIDCALL;
        }
        void* pointer = nullptr;
        std::memcpy(&pointer, data, sizeof(pointer));
        return variable->desc->type == GFXPT_STRING ? SetString(handle, static_cast<const char*>(pointer))
                                                    : SetTexture(handle, static_cast<IGFXTexture*>(pointer));
    }
    // Whole words only, and never beyond the value.
    if (bytes == 0 || bytes > size || bytes % 4 != 0) {
        return D3DERR_INVALIDCALL;
    }
    std::memcpy(variable->words.data(), data, bytes);
    return S_OK;
}

HRESULT CGFXEffectRuntime::GetBool(GFXEffectHandle handle, int32_t* value) const
{
    return ReadWords(handle, GFXPT_BOOL, value, 1);
}

HRESULT CGFXEffectRuntime::GetBoolArray(GFXEffectHandle handle, int32_t* values, uint32_t count) const
{
    return ReadWords(handle, GFXPT_BOOL, values, count);
}

HRESULT CGFXEffectRuntime::GetFloat(GFXEffectHandle handle, float* value) const
{
    return ReadWords(handle, GFXPT_FLOAT, value, 1);
}

HRESULT CGFXEffectRuntime::GetFloatArray(GFXEffectHandle handle, float* values, uint32_t count) const
{
    return ReadWords(handle, GFXPT_FLOAT, values, count);
}

HRESULT CGFXEffectRuntime::GetInt(GFXEffectHandle handle, int32_t* value) const
{
    return ReadWords(handle, GFXPT_INT, value, 1);
}

HRESULT CGFXEffectRuntime::GetIntArray(GFXEffectHandle handle, int32_t* values, uint32_t count) const
{
    return ReadWords(handle, GFXPT_INT, values, count);
}

// Shared reader behind the matrix getters. Stored matrices are packed to their own size, while a
// GFXMatrix has rows four floats wide, so each cell is moved separately. An element count of 0
// means a single matrix, hence the limit of at least 1.
HRESULT CGFXEffectRuntime::ReadMatrices(GFXEffectHandle handle, GFXMatrix* const* out, uint32_t count,
                                        bool transpose) const
{
    const SVariable* variable = FindVariable(handle);
    if (variable == nullptr || out == nullptr || !IsMatrix(variable->desc->parameterClass) || count == 0 ||
        count > std::max<uint32_t>(variable->desc->elements, 1)) {
        return D3DERR_INVALIDCALL;
    }
    const uint32_t rows = variable->desc->rows;
    const uint32_t columns = variable->desc->columns;
    // All pointers are checked before any matrix is written, so a refused call leaves the caller's
    // matrices untouched.
    for (uint32_t i = 0; i < count; ++i) {
        if (out[i] == nullptr) {
            return D3DERR_INVALIDCALL;
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        GFXMatrix& matrix = *out[i];
        // Cells outside the declared size stay zero: a 3x3 parameter comes back with 0, not 1, in
        // the last diagonal cell.
        std::fill(std::begin(matrix.m), std::end(matrix.m), 0.0f);
        for (uint32_t r = 0; r < rows; ++r) {
            for (uint32_t c = 0; c < columns; ++c) {
                // For a 4x3 array, matrix 1, row 2, column 1 is word 1 * 12 + 2 * 3 + 1 = 19. It
                // goes to m[9], or to m[6] when transposed.
                const uint32_t word = variable->words[i * rows * columns + r * columns + c];
                const float value = std::bit_cast<float>(ConvertWord(word, variable->desc->type, GFXPT_FLOAT));
                matrix.m[transpose ? c * 4 + r : r * 4 + c] = value;
            }
        }
    }
    return S_OK;
}

// Mirror of ReadMatrices with the same limits. Only the cells inside the declared size are taken,
// so the rest of a larger input matrix is ignored, and matrices past the count keep their values.
HRESULT CGFXEffectRuntime::WriteMatrices(GFXEffectHandle handle, const GFXMatrix* const* in, uint32_t count,
                                         bool transpose)
{
    SVariable* variable = FindVariable(handle);
    if (variable == nullptr || in == nullptr || !IsMatrix(variable->desc->parameterClass) || count == 0 ||
        count > std::max<uint32_t>(variable->desc->elements, 1)) {
        return D3DERR_INVALIDCALL;
    }
    // A null entry refuses the whole call before the first word changes, so an array is never left
    // half written.
    for (uint32_t i = 0; i < count; ++i) {
        if (in[i] == nullptr) {
            return D3DERR_INVALIDCALL;
        }
    }
    const uint32_t rows = variable->desc->rows;
    const uint32_t columns = variable->desc->columns;
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t r = 0; r < rows; ++r) {
            for (uint32_t c = 0; c < columns; ++c) {
                const float value = in[i]->m[transpose ? c * 4 + r : r * 4 + c];
                variable->words[i * rows * columns + r * columns + c] =
                    ConvertWord(std::bit_cast<uint32_t>(value), GFXPT_FLOAT, variable->desc->type);
            }
        }
    }
    return S_OK;
}

namespace
{
// Pointers to consecutive matrices, for the array forms.
template <class TMatrix>
std::vector<TMatrix*> PointersTo(TMatrix* matrices, uint32_t count)
{
    // The result points into the caller's array and lasts no longer than it does. A null array
    // gives an empty list, and the callers then pass null on so that the shared matrix code
    // refuses the call.
    std::vector<TMatrix*> pointers;
    if (matrices != nullptr) {
        for (uint32_t i = 0; i < count; ++i) {
            pointers.push_back(matrices + i);
        }
    }
    return pointers;
}
} // namespace

HRESULT CGFXEffectRuntime::GetMatrix(GFXEffectHandle handle, GFXMatrix* value) const
{
    // The address of the parameter itself serves as a one-entry array of pointers.
    return ReadMatrices(handle, value != nullptr ? &value : nullptr, 1, false);
}

HRESULT CGFXEffectRuntime::GetMatrixArray(GFXEffectHandle handle, GFXMatrix* values, uint32_t count) const
{
    const std::vector<GFXMatrix*> pointers = PointersTo(values, count);
    return ReadMatrices(handle, values != nullptr ? pointers.data() : nullptr, count, false);
}

HRESULT CGFXEffectRuntime::GetMatrixPointerArray(GFXEffectHandle handle, GFXMatrix** values, uint32_t count) const
{
    return ReadMatrices(handle, values, count, false);
}

HRESULT CGFXEffectRuntime::GetMatrixTranspose(GFXEffectHandle handle, GFXMatrix* value) const
{
    return ReadMatrices(handle, value != nullptr ? &value : nullptr, 1, true);
}

HRESULT CGFXEffectRuntime::GetMatrixTransposeArray(GFXEffectHandle handle, GFXMatrix* values, uint32_t count) const
{
    const std::vector<GFXMatrix*> pointers = PointersTo(values, count);
    return ReadMatrices(handle, values != nullptr ? pointers.data() : nullptr, count, true);
}

HRESULT CGFXEffectRuntime::GetMatrixTransposePointerArray(GFXEffectHandle handle, GFXMatrix** values,
                                                          uint32_t count) const
{
    return ReadMatrices(handle, values, count, true);
}

// Returns the variable's own text without copying it, so the pointer must not be kept across a
// SetString on the same variable.
HRESULT CGFXEffectRuntime::GetString(GFXEffectHandle handle, const char** value) const
{
    const SVariable* variable = FindVariable(handle);
    if (variable == nullptr || value == nullptr || variable->desc->type != GFXPT_STRING) {
        return D3DERR_INVALIDCALL;
    }
    *value = variable->text.c_str();
    return S_OK;
}

// The caller owns the reference it gets and must release it. The output is cleared before the
// handle is checked, so it is null after a failure too. A texture parameter with nothing set
// succeeds with null.
HRESULT CGFXEffectRuntime::GetTexture(GFXEffectHandle handle, IGFXTexture** texture) const
{
    const SVariable* variable = FindVariable(handle);
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (variable == nullptr || !IsTexture(variable->desc->type)) {
        return D3DERR_INVALIDCALL;
    }
    *texture = variable->texture;
    if (*texture != nullptr) {
        (*texture)->AddRef();
    }
    return S_OK;
}

HRESULT CGFXEffectRuntime::GetVector(GFXEffectHandle handle, GFXVector4* value) const
{
    return GetVectorArray(handle, value, 1);
}

// Reads one vector per array element and converts to float where needed. Matrices are refused.
// Components the parameter lacks come back as 0, so a float2 of (1, 2) reads as (1, 2, 0, 0).
HRESULT CGFXEffectRuntime::GetVectorArray(GFXEffectHandle handle, GFXVector4* values, uint32_t count) const
{
    const SVariable* variable = FindVariable(handle);
    if (variable == nullptr || values == nullptr || !IsNumeric(variable->desc->type) ||
        IsMatrix(variable->desc->parameterClass) || count == 0 ||
        count > std::max<uint32_t>(variable->desc->elements, 1)) {
        return D3DERR_INVALIDCALL;
    }
    const uint32_t columns = variable->desc->columns;
    for (uint32_t i = 0; i < count; ++i) {
        float parts[4] = {};
        for (uint32_t c = 0; c < columns; ++c) {
            // Elements are packed by column count, not padded to four: in a float3 array element 1
            // starts at word 3.
            parts[c] = std::bit_cast<float>(
                ConvertWord(variable->words[i * columns + c], variable->desc->type, GFXPT_FLOAT));
        }
        values[i] = GFXVector4{parts[0], parts[1], parts[2], parts[3]};
    }
    return S_OK;
}

HRESULT CGFXEffectRuntime::SetBool(GFXEffectHandle handle, int32_t value)
{
    // The int32_t is passed by address because WriteWords copies raw 32-bit words; the type
    // argument tells it how to read them.
    return WriteWords(handle, GFXPT_BOOL, &value, 1);
}

HRESULT CGFXEffectRuntime::SetBoolArray(GFXEffectHandle handle, const int32_t* values, uint32_t count)
{
    return WriteWords(handle, GFXPT_BOOL, values, count);
}

HRESULT CGFXEffectRuntime::SetFloat(GFXEffectHandle handle, float value)
{
    const uint32_t word = std::bit_cast<uint32_t>(value);
    return WriteWords(handle, GFXPT_FLOAT, &word, 1);
}

HRESULT CGFXEffectRuntime::SetFloatArray(GFXEffectHandle handle, const float* values, uint32_t count)
{
    return WriteWords(handle, GFXPT_FLOAT, values, count);
}

HRESULT CGFXEffectRuntime::SetInt(GFXEffectHandle handle, int32_t value)
{
    return WriteWords(handle, GFXPT_INT, &value, 1);
}

HRESULT CGFXEffectRuntime::SetIntArray(GFXEffectHandle handle, const int32_t* values, uint32_t count)
{
    return WriteWords(handle, GFXPT_INT, values, count);
}

HRESULT CGFXEffectRuntime::SetMatrix(GFXEffectHandle handle, const GFXMatrix* value)
{
    return WriteMatrices(handle, value != nullptr ? &value : nullptr, 1, false);
}

HRESULT CGFXEffectRuntime::SetMatrixArray(GFXEffectHandle handle, const GFXMatrix* values, uint32_t count)
{
    const std::vector<const GFXMatrix*> pointers = PointersTo(values, count);
    return WriteMatrices(handle, values != nullptr ? pointers.data() : nullptr, count, false);
}

HRESULT CGFXEffectRuntime::SetMatrixPointerArray(GFXEffectHandle handle, const GFXMatrix** values, uint32_t count)
{
    return WriteMatrices(handle, values, count, false);
}

HRESULT CGFXEffectRuntime::SetMatrixTranspose(GFXEffectHandle handle, const GFXMatrix* value)
{
    return WriteMatrices(handle, value != nullptr ? &value : nullptr, 1, true);
}

HRESULT CGFXEffectRuntime::SetMatrixTransposeArray(GFXEffectHandle handle, const GFXMatrix* values, uint32_t count)
{
    const std::vector<const GFXMatrix*> pointers = PointersTo(values, count);
    return WriteMatrices(handle, values != nullptr ? pointers.data() : nullptr, count, true);
}

HRESULT CGFXEffectRuntime::SetMatrixTransposePointerArray(GFXEffectHandle handle, const GFXMatrix** values,
                                                          uint32_t count)
{
    return WriteMatrices(handle, values, count, true);
}

// Keeps its own copy, so the caller's text may go away afterwards. Pointers handed out earlier by
// GetString or GetValue must not be used after this. Null is refused; it does not clear the
// string.
HRESULT CGFXEffectRuntime::SetString(GFXEffectHandle handle, const char* value)
{
    SVariable* variable = FindVariable(handle);
    if (variable == nullptr || value == nullptr || variable->desc->type != GFXPT_STRING) {
        return D3DERR_INVALIDCALL;
    }
    variable->text = value;
    return S_OK;
}

// Holds a reference on the texture until it is replaced or the effect is destroyed. Null is
// accepted and clears the parameter. The device sees the change at the next BeginPass or
// CommitChanges.
HRESULT CGFXEffectRuntime::SetTexture(GFXEffectHandle handle, IGFXTexture* texture)
{
    SVariable* variable = FindVariable(handle);
    if (variable == nullptr || !IsTexture(variable->desc->type)) {
        return D3DERR_INVALIDCALL;
    }
    // Taken before the old one goes: setting the same texture again must not free it.
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (variable->texture != nullptr) {
        variable->texture->Release();
    }
    variable->texture = texture;
    return S_OK;
}

HRESULT CGFXEffectRuntime::SetVector(GFXEffectHandle handle, const GFXVector4* value)
{
    return SetVectorArray(handle, value, 1);
}

// Takes one vector per array element and drops the components the parameter lacks: a float3 uses
// x, y and z and ignores w. Values are converted to the declared type, so an int vector stores
// them without their fractions.
HRESULT CGFXEffectRuntime::SetVectorArray(GFXEffectHandle handle, const GFXVector4* values, uint32_t count)
{
    SVariable* variable = FindVariable(handle);
    if (variable == nullptr || values == nullptr || !IsNumeric(variable->desc->type) ||
        IsMatrix(variable->desc->parameterClass) || count == 0 ||
        count > std::max<uint32_t>(variable->desc->elements, 1)) {
        return D3DERR_INVALIDCALL;
    }
    const uint32_t columns = variable->desc->columns;
    for (uint32_t i = 0; i < count; ++i) {
        const float parts[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        for (uint32_t c = 0; c < columns; ++c) {
            variable->words[i * columns + c] =
                ConvertWord(std::bit_cast<uint32_t>(parts[c]), GFXPT_FLOAT, variable->desc->type);
        }
    }
    return S_OK;
}

// Refused inside a block, because m_Pass was checked against the current technique and
// CommitChanges would use it on the new one.
HRESULT CGFXEffectRuntime::SetTechnique(GFXEffectHandle technique)
{
    if (m_InBlock || FindHandle(technique, HANDLE_TECHNIQUE) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    m_Technique = technique;
    return S_OK;
}

// Opens a block for the chosen technique without touching the device. States are saved later, just
// before a pass first changes them, so the flags are kept for SaveState and ApplyPass to consult.
// The pass count is optional.
HRESULT CGFXEffectRuntime::Begin(uint32_t* passes, uint32_t flags)
{
    const SHandle* technique = FindHandle(m_Technique, HANDLE_TECHNIQUE);
    if (m_InBlock || technique == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (m_Lost) {
        return D3DERR_DEVICELOST;
    }
    m_InBlock = true;
    m_InPass = false;
    m_BeginFlags = flags;
    if (passes != nullptr) {
        *passes = uint32_t(m_Data.techniques[technique->index].passes.size());
    }
    return S_OK;
}

// Records a device state before it is first changed in the block, so that End can restore it. It
// must be called ahead of the matching set call, or it would record the pass's own value.
void CGFXEffectRuntime::SaveState(EGFXEffectStateKind kind, uint32_t index, uint32_t type)
{
    const bool saveNothing = (m_BeginFlags & (GFXFX_DONOTSAVESTATE | GFXFX_DONOTSAVESTATE2)) != 0;
    const bool saveNoSamplers =
        (m_BeginFlags & (GFXFX_DONOTSAVESAMPLERSTATE | GFXFX_DONOTSAVESAMPLERSTATE2)) != 0;
    if (saveNothing || (kind == GFXFX_STATE_SAMPLER && saveNoSamplers)) {
        return;
    }
    // If pass 0 changes a state from 1 to 2 and pass 1 changes it to 3, only the 1 is recorded,
    // because the list lives for the whole block and not for one pass.
    for (const SSavedState& saved : m_Saved) {
        if (saved.kind == kind && saved.index == index && saved.type == type) {
            return;   // the value before the block is the one to restore
        }
    }
    SSavedState saved;
    saved.kind = kind;
    saved.index = index;
    saved.type = type;
    HRESULT result = E_FAIL;
    switch (kind) {
    case GFXFX_STATE_RENDER: result = m_Device->GetRenderState(type, &saved.value); break;
    case GFXFX_STATE_SAMPLER: result = m_Device->GetSamplerState(index, type, &saved.value); break;
    case GFXFX_STATE_STAGE: result = m_Device->GetTextureStageState(index, type, &saved.value); break;
    }
    // A state that could not be read is left out, so End does not write back a meaningless value.
    if (SUCCEEDED(result)) {
        m_Saved.push_back(saved);
    }
}

// Sends the current pass to the device: with states for BeginPass, and only textures and uniforms
// for CommitChanges. The callers must have made sure that m_Technique and m_Pass are valid, as
// neither is checked here. The first failing state, program or texture call gives the result, but
// the remaining steps still run.
HRESULT CGFXEffectRuntime::ApplyPass(bool withStates)
{
    const SHandle* technique = FindHandle(m_Technique, HANDLE_TECHNIQUE);
    const SGFXEffectPassData& pass = m_Data.techniques[technique->index].passes[m_Pass];
    SPassProgram* program = FindPassProgram(technique->index, m_Pass);
    // Stops before anything is saved or set, so a pass that did not link leaves the device as it
    // was.
    if (program == nullptr || !program->linked) {
        return E_FAIL;
    }
    const bool saveNothing = (m_BeginFlags & (GFXFX_DONOTSAVESTATE | GFXFX_DONOTSAVESTATE2)) != 0;
    const bool saveNoShader = (m_BeginFlags & (GFXFX_DONOTSAVESHADERSTATE | GFXFX_DONOTSAVESHADERSTATE2)) != 0;
    // The program is saved once per block. A separate flag is needed because a null m_SavedProgram
    // can also mean that no program was bound, and that too has to be restored.
    if (!saveNothing && !saveNoShader && !m_ProgramSaved) {
        m_ProgramSaved = true;
        m_Device->GetProgram(&m_SavedProgram);
    }
    HRESULT result = S_OK;
    // CommitChanges passes only values on: the states and the program are
    // the pass's own and cannot have changed since it began.
    static const std::vector<SGFXEffectState> NO_STATES;
    if (withStates) {
        result = m_Device->SetProgram(program->program);
    }
    for (const SGFXEffectState& state : withStates ? pass.states : NO_STATES) {
        SaveState(state.kind, state.index, state.type);
        HRESULT stateResult = S_OK;
        switch (state.kind) {
        case GFXFX_STATE_RENDER: stateResult = m_Device->SetRenderState(state.type, state.value); break;
        case GFXFX_STATE_SAMPLER: stateResult = m_Device->SetSamplerState(state.index, state.type, state.value); break;
        case GFXFX_STATE_STAGE:
            stateResult = m_Device->SetTextureStageState(state.index, state.type, state.value);
            break;
        }
        // Keeps the first error; a later success or a second error does not replace it.
        if (SUCCEEDED(result) && FAILED(stateResult)) {
            result = stateResult;
        }
    }
    for (const SGFXEffectSamplerBinding& binding : pass.samplers) {
        // As with states, only the texture bound before the block is kept for a stage, and null
        // counts as a value to restore. The saved reference is held until End. Only the flags that
        // save nothing at all turn this off, not those for sampler states.
        const bool known = std::any_of(m_SavedTextures.begin(), m_SavedTextures.end(),
                                       [&](const auto& saved) { return saved.first == binding.stage; });
        if (!saveNothing && !known) {
            platform::IGfxBaseTexture* previous = nullptr;
            m_Device->GetTexture(binding.stage, &previous);
            m_SavedTextures.emplace_back(binding.stage, previous);
        }
        // The binding's parameter number indexes m_Variables directly, which works because
        // parameters take the first variables. A parameter without a device texture yields null,
        // and the stage is then set to null.
        platform::IGfxBaseTexture* texture = GetDeviceTexture(m_Variables[binding.parameter].texture);
        const HRESULT textureResult = m_Device->SetTexture(binding.stage, texture);
        if (texture != nullptr) {
            texture->Release();
        }
        if (SUCCEEDED(result) && FAILED(textureResult)) {
            result = textureResult;
        }
        if (program->program != nullptr && !binding.uniform.empty()) {
            // Links the sampler uniform to the stage its texture was just set on.
            program->program->SetSamplerStageByName(binding.uniform.c_str(), binding.stage);
        }
    }
    if (program->program == nullptr) {
        return result;
    }
    // Every parameter that feeds a uniform of this program; the rest of the
    // program's uniforms keep what they held.
    for (const SUniformFeed& feed : program->feeds) {
        const SVariable& variable = m_Variables[feed.parameter];
        const SGFXEffectVariable& desc = *variable.desc;
        const uint32_t count = uint32_t(variable.words.size());
        // Only 4x4 float parameters go through SetMatrices: an array of 3 has 48 words and is sent
        // as 48 / 16 = 3 matrices. Other shapes, a 3x3 matrix among them, go out as a plain run of
        // floats, 9 for that one.
        if (desc.type == GFXPT_FLOAT && desc.rows == 4 && desc.columns == 4) {
            m_MatrixScratch.resize(count / 16);
            for (size_t m = 0; m < m_MatrixScratch.size(); ++m) {
                std::memcpy(m_MatrixScratch[m].m, variable.words.data() + m * 16, sizeof(m_MatrixScratch[m].m));
            }
            program->program->SetMatrices(feed.location, m_MatrixScratch.data(), uint32_t(m_MatrixScratch.size()));
        } else if (desc.type == GFXPT_FLOAT) {
            m_FloatScratch.resize(count);
            std::memcpy(m_FloatScratch.data(), variable.words.data(), size_t(count) * 4);
            program->program->SetFloats(feed.location, m_FloatScratch.data(), count);
        } else {
            // Ints and bools are left here, and both are sent as 32-bit ints.
            m_IntScratch.resize(count);
            std::memcpy(m_IntScratch.data(), variable.words.data(), size_t(count) * 4);
            program->program->SetInts(feed.location, m_IntScratch.data(), count);
        }
    }
    return result;
}

// Applies a pass of the open block. Passes cannot be nested, and the index must lie within the
// technique.
HRESULT CGFXEffectRuntime::BeginPass(uint32_t pass)
{
    const SHandle* technique = FindHandle(m_Technique, HANDLE_TECHNIQUE);
    if (!m_InBlock || m_InPass || technique == nullptr || pass >= m_Data.techniques[technique->index].passes.size()) {
        return D3DERR_INVALIDCALL;
    }
    if (m_Lost) {
        return D3DERR_DEVICELOST;
    }
    // Set before ApplyPass, which reads the pass number from here.
    m_Pass = pass;
    const HRESULT result = ApplyPass(true);
    // On failure the pass does not count as begun, so EndPass and CommitChanges would be refused.
    // States already changed remain until End restores them.
    if (FAILED(result)) {
        return result;
    }
    m_InPass = true;
    return S_OK;
}

// Sends parameter values set since BeginPass. Without this call a setter used inside a pass has no
// effect on the device until the next BeginPass.
HRESULT CGFXEffectRuntime::CommitChanges()
{
    if (!m_InPass) {
        return D3DERR_INVALIDCALL;
    }
    return ApplyPass(false);
}

// Only marks the pass as closed. Its states stay on the device until another pass overwrites them
// or End restores them.
HRESULT CGFXEffectRuntime::EndPass()
{
    if (!m_InPass) {
        return D3DERR_INVALIDCALL;
    }
    m_InPass = false;
    return S_OK;
}

// Writes the saved states, textures and program back. It leaves the lists and references alone,
// which End clears afterwards. Results are ignored, so one failing call does not keep the rest
// from being restored.
void CGFXEffectRuntime::RestoreStates()
{
    // Latest first, so a state saved twice would end at its oldest value.
    for (auto saved = m_Saved.rbegin(); saved != m_Saved.rend(); ++saved) {
        switch (saved->kind) {
        case GFXFX_STATE_RENDER: m_Device->SetRenderState(saved->type, saved->value); break;
        case GFXFX_STATE_SAMPLER: m_Device->SetSamplerState(saved->index, saved->type, saved->value); break;
        case GFXFX_STATE_STAGE: m_Device->SetTextureStageState(saved->index, saved->type, saved->value); break;
        }
    }
    for (const auto& [stage, texture] : m_SavedTextures) {
        m_Device->SetTexture(stage, texture);
    }
    if (m_ProgramSaved) {
        m_Device->SetProgram(m_SavedProgram);
    }
}

// Closes the block, and an open pass with it, so EndPass need not have been called. The destructor
// and OnLostDevice rely on that.
HRESULT CGFXEffectRuntime::End()
{
    if (!m_InBlock) {
        return D3DERR_INVALIDCALL;
    }
    // On a lost device nothing is written back, but the saved references below are still released,
    // so the block does not hold on to textures or a program.
    if (!m_Lost) {
        RestoreStates();
    }
    m_Saved.clear();
    // Released only after the restore above, which still needs these textures to set them on their
    // stages.
    for (auto& saved : m_SavedTextures) {
        if (saved.second != nullptr) {
            saved.second->Release();
        }
    }
    m_SavedTextures.clear();
    if (m_SavedProgram != nullptr) {
        m_SavedProgram->Release();
        m_SavedProgram = nullptr;
    }
    m_ProgramSaved = false;
    m_InPass = false;
    m_InBlock = false;
    return S_OK;
}

// Reports whether all passes of the technique have linked; it makes no call to the device.
HRESULT CGFXEffectRuntime::ValidateTechnique(GFXEffectHandle technique) const
{
    const SHandle* found = FindHandle(technique, HANDLE_TECHNIQUE);
    if (found == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // This test must come before the loop: while the device is lost m_Programs is empty, and
    // indexing it would read out of range.
    if (m_Lost) {
        return D3DERR_DEVICELOST;
    }
    for (const SPassProgram& program : m_Programs[found->index]) {
        if (!program.linked) {
            return E_FAIL;
        }
    }
    return S_OK;
}

// Returns the message of the first pass that failed to link. An empty string can mean no error, a
// bad handle, or a lost device whose programs are gone.
std::string CGFXEffectRuntime::GetTechniqueErrors(GFXEffectHandle technique) const
{
    const SHandle* found = FindHandle(technique, HANDLE_TECHNIQUE);
    if (found == nullptr || found->index >= m_Programs.size()) {
        return std::string();
    }
    for (const SPassProgram& program : m_Programs[found->index]) {
        if (!program.linked) {
            return program.errors;
        }
    }
    return std::string();
}

// Lets go of what the effect holds on the device ahead of a reset. A second call while already
// lost does nothing.
HRESULT CGFXEffectRuntime::OnLostDevice()
{
    if (m_Lost) {
        return S_OK;
    }
    // Set before End is called, so that End drops the saved references without writing states to
    // the lost device.
    m_Lost = true;
    if (m_InBlock) {
        End();
    }
    // The device's own binding would keep a program alive across the reset.
    platform::IGfxProgram* bound = nullptr;
    if (SUCCEEDED(m_Device->GetProgram(&bound)) && bound != nullptr) {
        // The device's program is cleared only if it is one of this effect's; a program bound by
        // other code is left in place. The search has to run before ReleasePrograms empties the
        // list.
        for (const std::vector<SPassProgram>& passes : m_Programs) {
            for (const SPassProgram& program : passes) {
                if (program.program == bound) {
                    m_Device->SetProgram(nullptr);
                }
            }
        }
        // Gives back the reference that GetProgram handed out, whether or not the program was
        // ours.
        bound->Release();
    }
    ReleasePrograms();
    return S_OK;
}

// Links the programs again after a loss; without a loss before it, it does nothing. Handles,
// parameter values and the chosen technique are still in place, but a block that was open has
// ended and needs a new Begin. Link failures do not show in the result: as at creation, they are
// kept with the pass.
HRESULT CGFXEffectRuntime::OnResetDevice()
{
    if (!m_Lost) {
        return S_OK;
    }
    m_Lost = false;
    MakePrograms();
    return S_OK;
}
