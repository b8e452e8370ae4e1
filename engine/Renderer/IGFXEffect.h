#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IGFXTexture;
struct GFXMatrix;
struct GFXVector4;

// An effect and its parts: parameters (and annotations, which are
// parameters of a component), techniques and their passes. Every object
// handed out by a lookup carries one reference for the caller unless the
// operation says otherwise. Operations that reach the device belong to the
// graphics thread (another thread gets a warning line, not a refusal).

// Opens the files an effect includes; the effect calls Close for every
// successful Open. Implemented by the effect's user.
class IGFXEffectInclude
{
public:
    // includeType: 0 a local include ("name"), 1 a system one (<name>).
    // parentData: the bytes of the including file, null for the effect itself.
    // *data stays valid until Close.
    virtual HRESULT Open(uint32_t includeType, const char* fileName, const void* parentData, const void** data,
                         uint32_t* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    ~IGFXEffectInclude() = default;
};

// The kinds GetComponentKind answers; an annotation is a parameter.
constexpr uint32_t GFXCOMPONENT_PARAMETER = 2;
constexpr uint32_t GFXCOMPONENT_PASS = 3;
constexpr uint32_t GFXCOMPONENT_TECHNIQUE = 4;

class IGFXEffectComponent : public ICoreUnknown
{
public:
    virtual void SetName(const char* name) = 0;
    // Never null; valid until the name changes or the object goes.
    virtual const char* GetName() const = 0;
    virtual uint32_t GetComponentKind() const = 0;
};

// Each value operation gives E_FAIL when the parameter has lost its effect
// (after ReleaseComponents) and the effect's result otherwise. Booleans are
// 32-bit, 0 or 1.
class IGFXEffectParameter : public IGFXEffectComponent
{
public:
    virtual GFXPARAMETERTYPE GetParameterType() const = 0;
    virtual HRESULT GetDesc(GFXParameterDesc* desc) = 0;

    virtual HRESULT GetValue(void* data, uint32_t bytes) = 0;
    virtual HRESULT SetValue(const void* data, uint32_t bytes) = 0;
    virtual HRESULT GetBool(int32_t* value) = 0;
    virtual HRESULT GetBoolArray(int32_t* values, uint32_t count) = 0;
    virtual HRESULT GetFloat(float* value) = 0;
    virtual HRESULT GetFloatArray(float* values, uint32_t count) = 0;
    virtual HRESULT GetInt(int32_t* value) = 0;
    virtual HRESULT GetIntArray(int32_t* values, uint32_t count) = 0;
    virtual HRESULT GetMatrix(GFXMatrix* value) = 0;
    virtual HRESULT GetMatrixArray(GFXMatrix* values, uint32_t count) = 0;
    virtual HRESULT GetMatrixPointerArray(GFXMatrix** values, uint32_t count) = 0;
    virtual HRESULT GetMatrixTranspose(GFXMatrix* value) = 0;
    virtual HRESULT GetMatrixTransposeArray(GFXMatrix* values, uint32_t count) = 0;
    virtual HRESULT GetMatrixTransposePointerArray(GFXMatrix** values, uint32_t count) = 0;
    // *value is the effect's text, valid while the effect lives.
    virtual HRESULT GetString(const char** value) = 0;
    // A new texture object with one reference for the caller; null (and the
    // effect's result) when the parameter holds none.
    virtual HRESULT GetTexture(IGFXTexture** texture) = 0;
    virtual HRESULT GetVector(GFXVector4* value) = 0;
    virtual HRESULT GetVectorArray(GFXVector4* values, uint32_t count) = 0;
    virtual HRESULT SetBool(int32_t value) = 0;
    virtual HRESULT SetBoolArray(const int32_t* values, uint32_t count) = 0;
    virtual HRESULT SetFloat(float value) = 0;
    virtual HRESULT SetFloatArray(const float* values, uint32_t count) = 0;
    virtual HRESULT SetInt(int32_t value) = 0;
    virtual HRESULT SetIntArray(const int32_t* values, uint32_t count) = 0;
    virtual HRESULT SetMatrix(const GFXMatrix* value) = 0;
    virtual HRESULT SetMatrixArray(const GFXMatrix* values, uint32_t count) = 0;
    virtual HRESULT SetMatrixPointerArray(const GFXMatrix** values, uint32_t count) = 0;
    virtual HRESULT SetMatrixTranspose(const GFXMatrix* value) = 0;
    virtual HRESULT SetMatrixTransposeArray(const GFXMatrix* values, uint32_t count) = 0;
    virtual HRESULT SetMatrixTransposePointerArray(const GFXMatrix** values, uint32_t count) = 0;
    virtual HRESULT SetString(const char* value) = 0;
    // Null clears the parameter's texture.
    virtual HRESULT SetTexture(IGFXTexture* texture) = 0;
    virtual HRESULT SetVector(const GFXVector4* value) = 0;
    virtual HRESULT SetVectorArray(const GFXVector4* values, uint32_t count) = 0;
};

class IGFXEffectPass : public IGFXEffectComponent
{
public:
    virtual HRESULT BeginPass() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT GetDesc(GFXPassDesc* desc) = 0;
};

class IGFXEffectTechnique : public IGFXEffectComponent
{
public:
    // flags: GFXFX state-saving bits; GFXFX_SETTECHNIQUEONLY only selects the
    // technique. Otherwise a rendering block begins and this technique
    // becomes the effect's current one.
    virtual HRESULT Begin(uint32_t flags) = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT GetDesc(GFXTechniqueDesc* desc) = 0;
    // Null at or beyond the pass count; a reference is added only when asked.
    virtual IGFXEffectPass* GetPass(uint32_t index, bool addRef) = 0;
    virtual uint32_t GetPassCount() const = 0;
    virtual HRESULT CommitChanges() = 0;
};

// An effect loaded by the renderer's CreateEffectFromFile. Its parameter and
// technique tables are built on first use and kept until ReleaseComponents.
class IGFXEffect : public ICoreUnknown
{
public:
    // Detaches and releases every component (they hold the effect, it holds
    // them: this breaks the cycle); the tables are built again on next use.
    virtual void ReleaseComponents() = 0;
    virtual HRESULT GetDesc(GFXEffectDesc* desc) = 0;
    // An annotation of the owner (of the effect itself for a null owner), as
    // a new parameter object; null when there is none.
    virtual IGFXEffectParameter* GetAnnotation(IGFXEffectComponent* owner, uint32_t index) = 0;
    virtual IGFXEffectParameter* GetAnnotationByName(IGFXEffectComponent* owner, const char* name) = 0;
    // Null at or beyond the count.
    virtual IGFXEffectParameter* GetParameter(uint32_t index) = 0;
    // The first whose name matches without regard to case; null if none.
    virtual IGFXEffectParameter* GetParameterByName(const char* name) = 0;
    virtual HRESULT GetParameterDesc(IGFXEffectParameter* parameter, GFXParameterDesc* desc) = 0;
    virtual IGFXEffectTechnique* GetTechnique(uint32_t index) = 0;
    virtual IGFXEffectTechnique* GetTechniqueByName(const char* name) = 0;
    // Searches from the first technique, or from just behind the one named
    // like after. The first that validates replaces *technique (the old
    // value's reference is released) with a reference added: S_OK. None:
    // E_FAIL. A null technique pointer: E_INVALIDARG.
    virtual HRESULT FindNextValidTechnique(IGFXEffectTechnique* after, IGFXEffectTechnique** technique) = 0;
    // The technique that began last, else the first; null without any.
    virtual IGFXEffectTechnique* GetCurrentTechnique() = 0;
    virtual HRESULT GetTechniqueDesc(IGFXEffectTechnique* technique, GFXTechniqueDesc* desc) = 0;
    // S_OK when the technique's programs can run on this device.
    virtual HRESULT ValidateTechnique(IGFXEffectTechnique* technique) = 0;
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
    virtual HRESULT GetPassDesc(IGFXEffectPass* pass, GFXPassDesc* desc) = 0;
};
