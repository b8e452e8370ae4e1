#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

class IScene;

// The interface id of a selection ring's face.
constexpr uint32_t IID_SELECTION_GRAPHIC = 16;

// The face a selection ring answers for IID_SELECTION_GRAPHIC (16): the
// flat, pulsing ring under a selected object or at a moving object's
// destination (CSelectionGraphic). Sizes are in world units; colours RGBA
// from 0 to 1.
//
// Threads: the thread that owns the scene.
class ISelectionGraphic : public ICoreUnknown
{
public:
    // Each marks the mesh to be built again at the next update.
    virtual void SetWidth(float width) = 0;
    virtual float GetWidth() const = 0;
    virtual void SetDepth(float depth) = 0;
    virtual float GetDepth() const = 0;
    // With a scene the old texture is let go of and the named one loaded
    // (none for a null or empty name); without a scene nothing changes.
    virtual void SetDiffuseTexture(IScene* scene, const char* fileName) = 0;
    virtual void SetTintableTexture(IScene* scene, const char* fileName) = 0;
    // The owner's colour; the ring pulses its alpha between 0.6 and 0.9
    // from the value given.
    virtual void SetColor(float red, float green, float blue, float alpha) = 0;
    // Kept for the owner, read by nothing here.
    virtual void SetTag(int32_t tag) = 0;
    // Set: the ring grows and shrinks with the camera's zoom (the objects'
    // zoom-scale curve); owners pass 0 to keep it at its size.
    virtual void SetScaleWithZoom(int32_t scale) = 0;
    // Kept for the owner, read by nothing here.
    virtual void SetUserValue(int32_t value) = 0;
    // The map whose ground the ring lies on (GetMapHeightAtPosition's
    // kinds); 3 lays it flat, without sampling.
    virtual void SetHeightMapKind(int32_t kind) = 0;
};
