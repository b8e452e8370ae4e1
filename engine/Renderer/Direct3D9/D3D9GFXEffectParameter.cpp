/*
 * Forwards parameter reads and writes to the effect runtime, with this object's handle put in
 * front of the caller's arguments. Nothing is cached here: each read asks the runtime again, and
 * each write hands the value straight on. The runtime is looked up through the owning effect on
 * every call, so detaching the component cuts off all value operations at once. GetDesc is the
 * exception, since it goes to the effect itself.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXEffectParameter.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffect.h"
#include "engine/Renderer/Direct3D9/GFXEffectRuntime.h"
#include "engine/Renderer/GFXInterfaceIds.h"

// The kind and interface id given to the base make QueryInterface answer for
// GFXIID_EFFECT_PARAMETER9 only. The base also takes the reference to the effect.
CGFXEffectParameter9::CGFXEffectParameter9(CGFXEffect9* effect, GFXEffectHandle handle, GFXPARAMETERTYPE type)
    : CGFXEffectComponentImpl(GFXCOMPONENT_PARAMETER, GFXIID_EFFECT_PARAMETER9, effect, handle), m_Type(type)
{
}

HRESULT CGFXEffectParameter9::GetDesc(GFXParameterDesc* desc)
{
    // The effect is borrowed for the call. It gets this object as the key to the description, and
    // the handle is not checked here.
    CGFXEffect9* effect = GetEffect();
    return effect != nullptr ? effect->GetParameterDesc(this, desc) : E_FAIL;
}

// Every value operation: E_FAIL without an effect or handle, else the runtime's answer.
#define FORWARD_TO_RUNTIME(call) \
    GFX_THREAD_ONLY(); \
    CGFXEffectRuntime* runtime = GetRuntime(); \
    if (runtime == nullptr || GetD3DXHandle() == 0) { \
        return E_FAIL; \
    } \
    return runtime->call

HRESULT CGFXEffectParameter9::GetValue(void* data, uint32_t bytes)
{
    // The macro expands to several statements that declare a local and end in a return, so it has
    // to be the last thing in a function body and cannot follow an if without braces. The commas
    // inside the call are shielded by its parentheses, so it still counts as one macro argument.
    FORWARD_TO_RUNTIME(GetValue(GetD3DXHandle(), data, bytes));
}

HRESULT CGFXEffectParameter9::SetValue(const void* data, uint32_t bytes)
{
    FORWARD_TO_RUNTIME(SetValue(GetD3DXHandle(), data, bytes));
}

// Bool values travel as int32_t, four bytes each, so an array of C++ bool cannot stand in for the
// array form. As in the other plain getters, a detached parameter returns before the output is
// touched, and the caller's variable keeps its old content.
HRESULT CGFXEffectParameter9::GetBool(int32_t* value)
{
    FORWARD_TO_RUNTIME(GetBool(GetD3DXHandle(), value));
}

// count is a number of elements, unlike the byte count of GetValue: three bools are count 3, held
// in 12 bytes.
HRESULT CGFXEffectParameter9::GetBoolArray(int32_t* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(GetBoolArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::GetFloat(float* value)
{
    FORWARD_TO_RUNTIME(GetFloat(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::GetFloatArray(float* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(GetFloatArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::GetInt(int32_t* value)
{
    FORWARD_TO_RUNTIME(GetInt(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::GetIntArray(int32_t* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(GetIntArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::GetMatrix(GFXMatrix* value)
{
    FORWARD_TO_RUNTIME(GetMatrix(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::GetMatrixArray(GFXMatrix* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(GetMatrixArray(GetD3DXHandle(), values, count));
}

// Takes an array of pointers, one for each matrix, so the matrices need not lie side by side in
// memory as they must for GetMatrixArray.
HRESULT CGFXEffectParameter9::GetMatrixPointerArray(GFXMatrix** values, uint32_t count)
{
    FORWARD_TO_RUNTIME(GetMatrixPointerArray(GetD3DXHandle(), values, count));
}

// The transposed forms have runtime calls of their own; no matrix is turned around in this class.
HRESULT CGFXEffectParameter9::GetMatrixTranspose(GFXMatrix* value)
{
    FORWARD_TO_RUNTIME(GetMatrixTranspose(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::GetMatrixTransposeArray(GFXMatrix* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(GetMatrixTransposeArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::GetMatrixTransposePointerArray(GFXMatrix** values, uint32_t count)
{
    FORWARD_TO_RUNTIME(GetMatrixTransposePointerArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::GetString(const char** value)
{
    FORWARD_TO_RUNTIME(GetString(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::GetTexture(IGFXTexture** texture)
{
    // Cleared before the forward so that a detached parameter, which returns E_FAIL without
    // reaching the runtime, still leaves null and no stale pointer to release. A null slot skips
    // this and is passed on as it is.
    if (texture != nullptr) {
        *texture = nullptr;
    }
    FORWARD_TO_RUNTIME(GetTexture(GetD3DXHandle(), texture));
}
HRESULT CGFXEffectParameter9::GetVector(GFXVector4* value)
{
    FORWARD_TO_RUNTIME(GetVector(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::GetVectorArray(GFXVector4* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(GetVectorArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::SetBool(int32_t value)
{
    FORWARD_TO_RUNTIME(SetBool(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::SetBoolArray(const int32_t* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(SetBoolArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::SetFloat(float value)
{
    FORWARD_TO_RUNTIME(SetFloat(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::SetFloatArray(const float* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(SetFloatArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::SetInt(int32_t value)
{
    FORWARD_TO_RUNTIME(SetInt(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::SetIntArray(const int32_t* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(SetIntArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::SetMatrix(const GFXMatrix* value)
{
    FORWARD_TO_RUNTIME(SetMatrix(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::SetMatrixArray(const GFXMatrix* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(SetMatrixArray(GetD3DXHandle(), values, count));
}

// The const covers the matrices and not the pointer array, so a caller needs an array of const
// GFXMatrix pointers.
HRESULT CGFXEffectParameter9::SetMatrixPointerArray(const GFXMatrix** values, uint32_t count)
{
    FORWARD_TO_RUNTIME(SetMatrixPointerArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::SetMatrixTranspose(const GFXMatrix* value)
{
    FORWARD_TO_RUNTIME(SetMatrixTranspose(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::SetMatrixTransposeArray(const GFXMatrix* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(SetMatrixTransposeArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::SetMatrixTransposePointerArray(const GFXMatrix** values, uint32_t count)
{
    FORWARD_TO_RUNTIME(SetMatrixTransposePointerArray(GetD3DXHandle(), values, count));
}

HRESULT CGFXEffectParameter9::SetString(const char* value)
{
    FORWARD_TO_RUNTIME(SetString(GetD3DXHandle(), value));
}

// No reference to the texture is added or dropped here; the pointer goes to the runtime unchanged.
HRESULT CGFXEffectParameter9::SetTexture(IGFXTexture* texture)
{
    FORWARD_TO_RUNTIME(SetTexture(GetD3DXHandle(), texture));
}

HRESULT CGFXEffectParameter9::SetVector(const GFXVector4* value)
{
    FORWARD_TO_RUNTIME(SetVector(GetD3DXHandle(), value));
}

HRESULT CGFXEffectParameter9::SetVectorArray(const GFXVector4* values, uint32_t count)
{
    FORWARD_TO_RUNTIME(SetVectorArray(GetD3DXHandle(), values, count));
}

#undef FORWARD_TO_RUNTIME
