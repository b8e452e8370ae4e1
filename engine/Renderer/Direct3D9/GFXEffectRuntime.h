#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Renderer/Direct3D9/GFXEffectFileData.h"
#include "engine/Renderer/Direct3D9/IGFXEffect9.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "platform/gfx/GfxRecords.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class IGFXTexture;
struct GFXMatrix;
struct GFXVector4;

namespace platform
{
class IGfxBaseTexture;
class IGfxDevice;
class IGfxProgram;
} // namespace platform

// A loaded effect on a device: the values of its parameters and annotations,
// the GLSL program of every pass, and the rendering block
// (Begin, BeginPass, CommitChanges, EndPass, End). The effect objects the
// engine sees (CGFXEffect9 and its components) wrap it and address its
// parts by handle.
//
// Values are kept here and reach a pass's program when the pass begins and
// at CommitChanges: a change inside a pass waits for CommitChanges. Setters
// convert between float, int and bool as the value's type asks; counts
// beyond the value's size, a value of the wrong kind and calls out of order
// answer D3DERR_INVALIDCALL and change nothing.
//
// Begin saves, unless its flags say not to, every device state the block's
// passes change (render, sampler and stage states, stage textures, the
// program); End puts them back.
//
// Lifetime: reference counted (CCoreRefCount); holds a reference to the
// device and to every texture set into it. Threads: the graphics thread.
class CGFXEffectRuntime : public CCoreRefCount
{
public:
    // Makes the programs of every pass; one that does not link leaves its
    // technique invalid (ValidateTechnique) with the compiler's log in
    // GetTechniqueErrors. E_INVALIDARG without a device or out pointer.
    static HRESULT Create(platform::IGfxDevice* device, SGFXEffectFileData data, CGFXEffectRuntime** runtime);

    const SGFXEffectFileData& GetData() const { return m_Data; }

    // Handles; 0 for an index out of range or a name not found.
    GFXEffectHandle GetParameter(uint32_t index) const;
    GFXEffectHandle GetParameterBySemantic(const char* semantic) const;
    GFXEffectHandle GetTechnique(uint32_t index) const;
    GFXEffectHandle GetPass(GFXEffectHandle technique, uint32_t index) const;
    // owner 0 is the effect itself; owner may be a parameter, technique or pass.
    GFXEffectHandle GetAnnotation(GFXEffectHandle owner, uint32_t index) const;
    GFXEffectHandle GetAnnotationByName(GFXEffectHandle owner, const char* name) const;

    HRESULT GetDesc(GFXEffectDesc* desc) const;
    HRESULT GetParameterDesc(GFXEffectHandle parameter, GFXParameterDesc* desc) const;
    HRESULT GetTechniqueDesc(GFXEffectHandle technique, GFXTechniqueDesc* desc) const;
    HRESULT GetPassDesc(GFXEffectHandle pass, GFXPassDesc* desc) const;

    // Values, for parameters and annotations alike.
    HRESULT GetValue(GFXEffectHandle handle, void* data, uint32_t bytes) const;
    HRESULT SetValue(GFXEffectHandle handle, const void* data, uint32_t bytes);
    HRESULT GetBool(GFXEffectHandle handle, int32_t* value) const;
    HRESULT GetBoolArray(GFXEffectHandle handle, int32_t* values, uint32_t count) const;
    HRESULT GetFloat(GFXEffectHandle handle, float* value) const;
    HRESULT GetFloatArray(GFXEffectHandle handle, float* values, uint32_t count) const;
    HRESULT GetInt(GFXEffectHandle handle, int32_t* value) const;
    HRESULT GetIntArray(GFXEffectHandle handle, int32_t* values, uint32_t count) const;
    // Matrices fill the top-left rows x columns of a zeroed 4 x 4 matrix.
    HRESULT GetMatrix(GFXEffectHandle handle, GFXMatrix* value) const;
    HRESULT GetMatrixArray(GFXEffectHandle handle, GFXMatrix* values, uint32_t count) const;
    HRESULT GetMatrixPointerArray(GFXEffectHandle handle, GFXMatrix** values, uint32_t count) const;
    HRESULT GetMatrixTranspose(GFXEffectHandle handle, GFXMatrix* value) const;
    HRESULT GetMatrixTransposeArray(GFXEffectHandle handle, GFXMatrix* values, uint32_t count) const;
    HRESULT GetMatrixTransposePointerArray(GFXEffectHandle handle, GFXMatrix** values, uint32_t count) const;
    HRESULT GetString(GFXEffectHandle handle, const char** value) const;
    // The texture with a reference added, or null (S_OK) when none is set.
    HRESULT GetTexture(GFXEffectHandle handle, IGFXTexture** texture) const;
    HRESULT GetVector(GFXEffectHandle handle, GFXVector4* value) const;
    HRESULT GetVectorArray(GFXEffectHandle handle, GFXVector4* values, uint32_t count) const;
    HRESULT SetBool(GFXEffectHandle handle, int32_t value);
    HRESULT SetBoolArray(GFXEffectHandle handle, const int32_t* values, uint32_t count);
    HRESULT SetFloat(GFXEffectHandle handle, float value);
    HRESULT SetFloatArray(GFXEffectHandle handle, const float* values, uint32_t count);
    HRESULT SetInt(GFXEffectHandle handle, int32_t value);
    HRESULT SetIntArray(GFXEffectHandle handle, const int32_t* values, uint32_t count);
    HRESULT SetMatrix(GFXEffectHandle handle, const GFXMatrix* value);
    HRESULT SetMatrixArray(GFXEffectHandle handle, const GFXMatrix* values, uint32_t count);
    HRESULT SetMatrixPointerArray(GFXEffectHandle handle, const GFXMatrix** values, uint32_t count);
    HRESULT SetMatrixTranspose(GFXEffectHandle handle, const GFXMatrix* value);
    HRESULT SetMatrixTransposeArray(GFXEffectHandle handle, const GFXMatrix* values, uint32_t count);
    HRESULT SetMatrixTransposePointerArray(GFXEffectHandle handle, const GFXMatrix** values, uint32_t count);
    HRESULT SetString(GFXEffectHandle handle, const char* value);
    // Null clears; the runtime holds a reference to the texture set.
    HRESULT SetTexture(GFXEffectHandle handle, IGFXTexture* texture);
    HRESULT SetVector(GFXEffectHandle handle, const GFXVector4* value);
    HRESULT SetVectorArray(GFXEffectHandle handle, const GFXVector4* values, uint32_t count);

    // The technique Begin draws with; refused inside a block.
    HRESULT SetTechnique(GFXEffectHandle technique);
    GFXEffectHandle GetCurrentTechnique() const { return m_Technique; }
    // passes (may be null) receives the technique's pass count.
    HRESULT Begin(uint32_t* passes, uint32_t flags);
    HRESULT BeginPass(uint32_t pass);
    HRESULT CommitChanges();
    HRESULT EndPass();
    HRESULT End();
    bool IsInBlock() const { return m_InBlock; }
    // S_OK when every pass's program linked on this device.
    HRESULT ValidateTechnique(GFXEffectHandle technique) const;
    // The compiler's log of the technique's first pass that did not link; "" when all did.
    std::string GetTechniqueErrors(GFXEffectHandle technique) const;

    // Loss ends an open block without restoring (Reset puts the device's
    // states back itself) and drops the programs; reset makes them again.
    // Values are kept across both.
    HRESULT OnLostDevice();
    HRESULT OnResetDevice();

private:
    enum EHandleKind : uint32_t
    {
        HANDLE_VARIABLE,
        HANDLE_TECHNIQUE,
        HANDLE_PASS,
    };
    struct SHandle
    {
        EHandleKind kind = HANDLE_VARIABLE;
        uint32_t index = 0;       // variable or technique
        uint32_t pass = 0;        // for passes
        std::vector<GFXEffectHandle> annotations;
    };
    struct SVariable
    {
        const SGFXEffectVariable* desc = nullptr;
        bool annotation = false;
        std::vector<uint32_t> words;
        std::string text;
        IGFXTexture* texture = nullptr;   // one reference
    };
    // A parameter and the program location it feeds.
    struct SUniformFeed
    {
        uint32_t parameter = 0;
        int32_t location = -1;
    };
    struct SPassProgram
    {
        platform::IGfxProgram* program = nullptr;   // one reference; null: fixed pipeline or not linked
        bool linked = true;
        std::string errors;
        // Found once when the program is made: passes begin for every draw.
        std::vector<SUniformFeed> feeds;
    };
    struct SSavedState
    {
        EGFXEffectStateKind kind = GFXFX_STATE_RENDER;
        uint32_t index = 0;
        uint32_t type = 0;
        uint32_t value = 0;
    };

    explicit CGFXEffectRuntime(platform::IGfxDevice* device, SGFXEffectFileData data);
    ~CGFXEffectRuntime() override;

    void BuildHandles();
    GFXEffectHandle AddHandle(EHandleKind kind, uint32_t index, uint32_t pass);
    void AddAnnotations(GFXEffectHandle owner, const std::vector<SGFXEffectVariable>& annotations);
    void MakePrograms();
    void ReleasePrograms();
    const SHandle* FindHandle(GFXEffectHandle handle, EHandleKind kind) const;
    const SVariable* FindVariable(GFXEffectHandle handle) const;
    SVariable* FindVariable(GFXEffectHandle handle);
    SPassProgram* FindPassProgram(uint32_t technique, uint32_t pass);
    HRESULT ReadWords(GFXEffectHandle handle, GFXPARAMETERTYPE as, void* out, uint32_t count) const;
    HRESULT WriteWords(GFXEffectHandle handle, GFXPARAMETERTYPE as, const void* in, uint32_t count);
    HRESULT ReadMatrices(GFXEffectHandle handle, GFXMatrix* const* out, uint32_t count, bool transpose) const;
    HRESULT WriteMatrices(GFXEffectHandle handle, const GFXMatrix* const* in, uint32_t count, bool transpose);
    // withStates: the pass begins (states and program too), else only values.
    HRESULT ApplyPass(bool withStates);
    void SaveState(EGFXEffectStateKind kind, uint32_t index, uint32_t type);
    void RestoreStates();

    platform::IGfxDevice* m_Device = nullptr;   // one reference
    SGFXEffectFileData m_Data;
    std::vector<SHandle> m_Handles;             // handle h is m_Handles[h - 1]
    std::vector<SVariable> m_Variables;         // the parameters first, in file order
    std::vector<GFXEffectHandle> m_Techniques;
    std::vector<std::vector<SPassProgram>> m_Programs;   // [technique][pass]
    GFXEffectHandle m_EffectAnnotations = 0;    // a handle record holding the effect's own annotations
    GFXEffectHandle m_Technique = 0;
    bool m_Lost = false;
    bool m_InBlock = false;
    bool m_InPass = false;
    uint32_t m_Pass = 0;
    uint32_t m_BeginFlags = 0;
    std::vector<SSavedState> m_Saved;
    bool m_ProgramSaved = false;
    platform::IGfxProgram* m_SavedProgram = nullptr;            // one reference
    std::vector<std::pair<uint32_t, platform::IGfxBaseTexture*>> m_SavedTextures;   // one reference each
    // Reused by the uploads, which run for every draw.
    std::vector<float> m_FloatScratch;
    std::vector<int32_t> m_IntScratch;
    std::vector<platform::D3DMATRIX> m_MatrixScratch;
};
