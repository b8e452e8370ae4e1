#pragma once

#include "engine/Renderer/Handles/GraphicWrapper.h"

#include <string>

class IGFXMesh;
class IGFXMeshBuffer;

// The handle of an extruded text mesh: the mesh, the adjacency buffer made
// with it, and the text, deviation and extrusion it is made from. Dropped
// at a loss and made again after every reset.
class C3DFontWrapper : public CGraphicWrapper
{
public:
    C3DFontWrapper() = default;
    ~C3DFontWrapper() override;

    void ResetDescription() override;
    void Unload() override;
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    // Drops mesh and adjacency; the text stays, so the reset can make them again.
    void ReleaseResource() override;
    // S_OK without work when loaded; else the creation's result.
    HRESULT CreateResource() override;

    void SetText(const std::string& text, float deviation, float extrusion);
    const std::string& GetText() const { return m_Text; }
    float GetDeviation() const { return m_Deviation; }
    float GetExtrusion() const { return m_Extrusion; }

    // Both add a reference to the new object before releasing the old one.
    void SetMesh(IGFXMesh* mesh);
    void SetSecondObject(IGFXMeshBuffer* adjacency);
    // With a reference for the caller; null when unloaded.
    IGFXMesh* GetMesh() const;

private:
    void ReleaseObjects();

    IGFXMesh* m_Mesh = nullptr;                   // one reference
    IGFXMeshBuffer* m_SecondObject = nullptr;     // one reference
    std::string m_Text;
    float m_Deviation = 0.0f;
    float m_Extrusion = 0.0f;
};
