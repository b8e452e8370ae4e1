#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

struct GFXRect;

// The interface id of a background node.
constexpr uint32_t IID_BACKGROUND = 59;   // ';'

// A picture laid over a screen rectangle behind (or before) a 3D view: a
// scene node drawn in screen space. The rectangle is in pixels, right and
// bottom outside.
class IBackground : public ICoreUnknown
{
public:
    // S_OK; E_POINTER for null.
    virtual HRESULT SetRect(const GFXRect* rect) = 0;
    // The rectangle as stored (see the node's SetRect); E_POINTER for null.
    virtual HRESULT GetRect(GFXRect* out) = 0;
    // Shifts the texture coordinates so the image keeps its proportions
    // over rect; E_NOTIMPL where the node repeats its image instead.
    virtual HRESULT FitTextureToRect(const GFXRect* rect) = 0;
    virtual void SetFitFlag(int32_t fit) = 0;
    // 0: the image mirrored left for right; 1: upright.
    virtual void SetUpright(int32_t upright) = 0;
    // A value kept for the node's owner.
    virtual void SetBackgroundValue(int32_t value) = 0;
    virtual int32_t GetBackgroundValue() = 0;
};
