/*
 * Keeps a vertex declaration together with its own copy of the input elements, closed by an end
 * marker.
 */
#include "engine/Renderer/Direct3D9/GFXInputLayout9.h"

#include "engine/Renderer/GFXInterfaceIds.h"
#include "platform/gfx/IGfxResources.h"

// Takes over the caller's reference to the declaration: none is added here, yet the destructor
// releases one. Null elements leave just the end marker.
CGFXInputLayout9::CGFXInputLayout9(platform::IGfxVertexDeclaration* declaration, const GFXInputElement* elements,
                                   uint32_t elementCount)
    : m_Declaration(declaration)
{
    if (elements != nullptr) {
        m_Elements.assign(elements, elements + elementCount);
    }
    m_Elements.push_back(GFXInputElementEnd());
}

CGFXInputLayout9::~CGFXInputLayout9()
{
    if (m_Declaration != nullptr) {
        m_Declaration->Release();
        m_Declaration = nullptr;
    }
}

bool CGFXInputLayout9::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != GFXIID_INPUT_LAYOUT9) {
        *out = nullptr;
        return false;
    }
    AddRef();
    *out = static_cast<IGFXInputLayout9*>(this);
    return true;
}

const GFXInputElement* CGFXInputLayout9::GetElements() const
{
    return m_Elements.data();
}

uint32_t CGFXInputLayout9::GetElementCount() const
{
    // The end marker is not counted; the constructor always adds it, so this cannot drop below 0.
    return uint32_t(m_Elements.size() - 1);
}

platform::IGfxVertexDeclaration* CGFXInputLayout9::GetD3DVertexDeclaration()
{
    // The caller gets a reference of its own to release, or null when there is no declaration.
    if (m_Declaration != nullptr) {
        m_Declaration->AddRef();
    }
    return m_Declaration;
}
