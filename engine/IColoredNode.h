#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

struct GFXColorValue;

// The interface id of a node tinted by colours of its own.
constexpr uint32_t IID_COLORED_NODE = 61;   // '='

// A node whose drawing is multiplied by one or more colours (red, green,
// blue, alpha, 0..1), addressed by index.
class IColoredNode : public ICoreUnknown
{
public:
    // E_INVALIDARG, nothing changed, for a null colour or an index outside
    // 0 .. GetColorCount() - 1.
    virtual HRESULT SetColor(int32_t index, const GFXColorValue* color) = 0;
    // For a valid index and an out pointer: the colour copied there and out
    // returned. Otherwise the node's first colour, out left untouched.
    virtual const GFXColorValue* GetColor(int32_t index, GFXColorValue* out) = 0;
    virtual int32_t GetColorCount() = 0;
};
