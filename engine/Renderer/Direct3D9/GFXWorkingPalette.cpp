/*
 * Keeps the shared matrix array's size under a fixed cap and answers every interface query with
 * null.
 */
#include "engine/Renderer/Direct3D9/GFXWorkingPalette.h"

bool CGFXWorkingPalette::QueryInterface(uint32_t /*interfaceId*/, void** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    return false;
}

HRESULT CGFXWorkingPalette::Resize(uint32_t size)
{
    if (size > MAX_SIZE) {
        return E_OUTOFMEMORY;
    }
    m_Matrices.resize(size);
    return S_OK;
}
