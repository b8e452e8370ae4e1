#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

struct GFXMatrix;
struct GFXVector2;
struct GFXVector3;

// Draws wide lines as screen-space triangle strips: outlines, selection
// boxes, debug paths. A polyline of n points is one strip of 2n vertices;
// inner corners are mitred, so a bent line keeps its width. Points are
// pixels with Direct3D's pixel centres on whole numbers: a line of width 1
// from (10, 20) to (30, 20) covers exactly pixels 10 to 29 of row 20.
//
// Made by CreateGFXLine (GFXLine9.h) on a device, cached by name in the
// resource manager. It holds no device object, but its drawing block does
// hold device states; a device loss ends an open block (OnLostDevice) and
// Begin is refused until OnResetDevice.
//
// Threads: the graphics thread.
class IGFXLine : public ICoreUnknown
{
public:
    // Pixels; 1 at first. E_INVALIDARG (width unchanged) for a width that is
    // not above 0.
    virtual HRESULT SetWidth(float width) = 0;
    virtual float GetWidth() const = 0;
    // Saves the device states the lines change and sets theirs; Draw may
    // also be called without Begin, which then brackets that one call.
    // D3DERR_INVALIDCALL inside a block or while lost.
    virtual HRESULT Begin() = 0;
    // count points (2 or more) in pixels; colour packed ARGB.
    // D3DERR_INVALIDCALL for a null list, fewer than 2 points or while lost.
    virtual HRESULT Draw(const GFXVector2* points, uint32_t count, uint32_t colour) = 0;
    // Points in 3D, carried to the screen by the matrix (a world-view-
    // projection) and the device's viewport; a run of points behind the eye
    // breaks the line there.
    virtual HRESULT DrawTransform(const GFXVector3* points, uint32_t count, const GFXMatrix& transform,
                                  uint32_t colour) = 0;
    // Puts the saved states back. D3DERR_INVALIDCALL outside a block.
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
