#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXInputLayout9.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/IGFXInputLayout.h"

#include <vector>

// A vertex layout behind the engine's interface: the device declaration
// (one reference) and the engine elements it was made from. The elements
// are copied: a caller's list freed after creation must not leave the
// layout pointing at it.
//
// Threads: graphics thread only.
class CGFXInputLayout9 : public CCoreUnknownImpl<IGFXInputLayout, IGFXInputLayout9>
{
public:
    // Takes over the caller's reference; copies elementCount elements and
    // adds the end element.
    CGFXInputLayout9(platform::IGfxVertexDeclaration* declaration, const GFXInputElement* elements,
                     uint32_t elementCount);
    ~CGFXInputLayout9() override;
    CGFXInputLayout9(const CGFXInputLayout9&) = delete;
    CGFXInputLayout9& operator=(const CGFXInputLayout9&) = delete;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // The copy, ended by the end element.
    const GFXInputElement* GetElements() const override;
    uint32_t GetElementCount() const override;
    platform::IGfxVertexDeclaration* GetD3DVertexDeclaration() override;

private:
    platform::IGfxVertexDeclaration* m_Declaration = nullptr;   // one reference
    std::vector<GFXInputElement> m_Elements;                    // end element included
};
