/*
 * Holds the mesh of a 3D text, and a second object beside it, through the loss and return of the
 * device. SetText records what to build and CreateResource passes this wrapper to the draw
 * manager. Device loss drops the objects but keeps the text, so that a reset can build them again.
 */
#include "engine/Renderer/Handles/3DFontWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"

C3DFontWrapper::~C3DFontWrapper()
{
    ReleaseObjects();
}

void C3DFontWrapper::ReleaseObjects()
{
    // Clearing each pointer after its release lets this run repeatedly, as when the destructor
    // follows Unload, without releasing a reference twice.
    if (m_Mesh != nullptr) {
        m_Mesh->Release();
        m_Mesh = nullptr;
    }
    if (m_SecondObject != nullptr) {
        m_SecondObject->Release();
        m_SecondObject = nullptr;
    }
}

void C3DFontWrapper::ResetDescription()
{
    ReleaseObjects();
    m_Deviation = 0.0f;
    m_Extrusion = 0.0f;
    m_Text.clear();
}

void C3DFontWrapper::Unload()
{
    ReleaseObjects();
    SetLoaded(false);
    CGraphicWrapper::Unload();
    // Unlike ReleaseResource, unloading forgets the description too, so SetText must come before
    // the next creation.
    m_Deviation = 0.0f;
    m_Extrusion = 0.0f;
    m_Text.clear();
}

HRESULT C3DFontWrapper::OnDeviceReset()
{
    return CreateResource();
}

HRESULT C3DFontWrapper::OnDeviceLost()
{
    ReleaseResource();
    return S_OK;
}

void C3DFontWrapper::ReleaseResource()
{
    if (!IsLoaded()) {
        return;
    }
    ReleaseObjects();
    SetLoaded(false);
}

HRESULT C3DFontWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: C3DFontWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    // The creation's own result: a failed mesh must not pass for a made one.
    return drawManager->Create3DText(this);
}

void C3DFontWrapper::SetText(const std::string& text, float deviation, float extrusion)
{
    // Only records the values; a mesh already held stays as it is.
    m_Text = text;
    m_Deviation = deviation;
    m_Extrusion = extrusion;
}

void C3DFontWrapper::SetMesh(IGFXMesh* mesh)
{
    // The new reference is taken before the old one goes, so setting the same mesh again cannot
    // destroy it.
    if (mesh != nullptr) {
        mesh->AddRef();
    }
    if (m_Mesh != nullptr) {
        m_Mesh->Release();
    }
    m_Mesh = mesh;
}

void C3DFontWrapper::SetSecondObject(IGFXMeshBuffer* adjacency)
{
    if (adjacency != nullptr) {
        adjacency->AddRef();
    }
    if (m_SecondObject != nullptr) {
        m_SecondObject->Release();
    }
    m_SecondObject = adjacency;
}

IGFXMesh* C3DFontWrapper::GetMesh() const
{
    // The caller receives a reference of its own and must release it; null when no mesh is held.
    if (m_Mesh != nullptr) {
        m_Mesh->AddRef();
    }
    return m_Mesh;
}
