#pragma once

#include "engine/DrawManager.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"

// A draw manager whose renderer runs over the display device the bench
// installs (the recording null device): the benches time the engine's own
// work, not a driver's.
class CBenchNullDrawManager : public CDrawManager
{
protected:
    HRESULT CreateRenderer(platform::SWindow* window, IRenderer** renderer) override
    {
        auto* made = new CD3D9Renderer();
        made->AddRef();
        if (FAILED(made->Create(window))) {
            made->Release();
            *renderer = nullptr;
            return E_FAIL;
        }
        *renderer = made;
        return S_OK;
    }
};
