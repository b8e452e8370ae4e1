/*
 * Declares the object through which callers read and write one effect parameter or annotation. It
 * stores only its type; name, handle and the link to the effect live in the component base, and
 * the values live in the runtime. Because the base drops that link on detach, a caller may hold
 * the object longer than the effect keeps it, but its value calls then fail.
 */
#pragma once

#include "engine/Renderer/Direct3D9/D3D9GFXEffectComponent.h"
#include "engine/Renderer/IGFXEffect.h"

#include <cstdint>

// A parameter or an annotation of an effect: every value operation goes to
// the effect runtime with this object's handle and returns the runtime's
// result; E_FAIL once the effect has let its components go.
//
// Threads: the graphics thread.
class CGFXEffectParameter9 final : public CGFXEffectComponentImpl<IGFXEffectParameter, IGFXEffectParameter9>
{
public:
    // type: the engine parameter type, GFXPT_UNSUPPORTED for annotations.
    CGFXEffectParameter9(CGFXEffect9* effect, GFXEffectHandle handle, GFXPARAMETERTYPE type);

    // Answered from the member, so it still works after the object is detached.
    GFXPARAMETERTYPE GetParameterType() const override { return m_Type; }
    // Goes through the effect and not straight to the runtime, and also gives E_FAIL once
    // detached.
    HRESULT GetDesc(GFXParameterDesc* desc) override;

    // Raw access sized in bytes; the array calls below are sized in elements.
    HRESULT GetValue(void* data, uint32_t bytes) override;
    HRESULT SetValue(const void* data, uint32_t bytes) override;
    HRESULT GetBool(int32_t* value) override;
    HRESULT GetBoolArray(int32_t* values, uint32_t count) override;
    HRESULT GetFloat(float* value) override;
    HRESULT GetFloatArray(float* values, uint32_t count) override;
    HRESULT GetInt(int32_t* value) override;
    HRESULT GetIntArray(int32_t* values, uint32_t count) override;
    HRESULT GetMatrix(GFXMatrix* value) override;
    HRESULT GetMatrixArray(GFXMatrix* values, uint32_t count) override;
    // The pointer forms take an array of matrix addresses, for matrices that are not contiguous.
    HRESULT GetMatrixPointerArray(GFXMatrix** values, uint32_t count) override;
    HRESULT GetMatrixTranspose(GFXMatrix* value) override;
    HRESULT GetMatrixTransposeArray(GFXMatrix* values, uint32_t count) override;
    HRESULT GetMatrixTransposePointerArray(GFXMatrix** values, uint32_t count) override;
    HRESULT GetString(const char** value) override;
    HRESULT GetTexture(IGFXTexture** texture) override;
    HRESULT GetVector(GFXVector4* value) override;
    HRESULT GetVectorArray(GFXVector4* values, uint32_t count) override;
    HRESULT SetBool(int32_t value) override;
    HRESULT SetBoolArray(const int32_t* values, uint32_t count) override;
    HRESULT SetFloat(float value) override;
    HRESULT SetFloatArray(const float* values, uint32_t count) override;
    HRESULT SetInt(int32_t value) override;
    HRESULT SetIntArray(const int32_t* values, uint32_t count) override;
    HRESULT SetMatrix(const GFXMatrix* value) override;
    HRESULT SetMatrixArray(const GFXMatrix* values, uint32_t count) override;
    HRESULT SetMatrixPointerArray(const GFXMatrix** values, uint32_t count) override;
    HRESULT SetMatrixTranspose(const GFXMatrix* value) override;
    HRESULT SetMatrixTransposeArray(const GFXMatrix* values, uint32_t count) override;
    HRESULT SetMatrixTransposePointerArray(const GFXMatrix** values, uint32_t count) override;
    HRESULT SetString(const char* value) override;
    HRESULT SetTexture(IGFXTexture* texture) override;
    HRESULT SetVector(const GFXVector4* value) override;
    HRESULT SetVectorArray(const GFXVector4* values, uint32_t count) override;

private:
    // Private, so the object cannot sit on the stack or be deleted by a caller; its life is ruled
    // by the reference count.
    ~CGFXEffectParameter9() override = default;

    // Set by the constructor and not changed afterwards.
    GFXPARAMETERTYPE m_Type;
};
