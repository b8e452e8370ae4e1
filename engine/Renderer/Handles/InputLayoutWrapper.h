#pragma once

#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/Handles/GraphicWrapper.h"

#include <cstdint>
#include <vector>

class IGFXInputLayout;

// The handle of an input layout. A layout is no pool resource: it survives
// a device loss, so the loss and the reset leave it alone. The handle keeps
// its own copy of the element list it is made from.
class CInputLayoutWrapper : public CGraphicWrapper
{
public:
    CInputLayoutWrapper() = default;
    ~CInputLayoutWrapper() override;

    void ResetDescription() override;
    void Unload() override;
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    void ReleaseResource() override;
    // E_FAIL when loaded; else the creation's result (loaded on success).
    HRESULT CreateResource() override;

    // count -1 counts up to the end element; the list is copied.
    void SetElements(const GFXInputElement* elements, int32_t count);
    const GFXInputElement* GetElements() const { return m_Elements.empty() ? nullptr : m_Elements.data(); }
    // -1 until elements are given.
    int32_t GetElementCount() const { return m_ElementCount; }

    // Keeps layout with a reference, releasing the old one.
    void SetLayout(IGFXInputLayout* layout);
    // With a reference for the caller; null when unloaded.
    IGFXInputLayout* GetLayout() const;

private:
    IGFXInputLayout* m_Layout = nullptr;      // one reference
    std::vector<GFXInputElement> m_Elements;  // the end element included
    int32_t m_ElementCount = -1;
};
