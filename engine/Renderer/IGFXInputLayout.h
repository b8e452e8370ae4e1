#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

struct GFXInputElement;

// A vertex layout on the device, made by the renderer's CreateInputLayout
// from a list of engine input elements.
class IGFXInputLayout : public ICoreUnknown
{
public:
    // The object's own copy of the list, end element included; valid while
    // the object lives.
    virtual const GFXInputElement* GetElements() const = 0;
    // End element not counted.
    virtual uint32_t GetElementCount() const = 0;
};
