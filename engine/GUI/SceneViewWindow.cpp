#include "engine/GUI/SceneViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/CutScene.h"
#include "engine/DXSasEngine/DXSASDrawManagerNode.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"

#include <utility>

CSceneViewWindow::CSceneViewWindow(MWin* parent) : MWin(parent)
{
    SetName("CSceneViewWindow");
}

CSceneViewWindow::~CSceneViewWindow()
{
    ReleaseWindowScene();
}

HRESULT CSceneViewWindow::CreateWindowScene()
{
    if (m_Scene) {
        return S_OK;
    }
    m_Scene.reset(CreateScene());
    if (!m_Scene) {
        EchoDebugMessage("ERROR: CSceneViewWindow: the scene of window %s could not be made", GetName().c_str());
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void CSceneViewWindow::ReleaseWindowScene()
{
    LetGoOfCutScene();
    m_Scene.reset();
}

HRESULT CSceneViewWindow::AddSceneNode(CSceneNode* node)
{
    if (!m_Scene) {
        return E_FAIL;
    }
    if (node == nullptr) {
        return E_POINTER;
    }
    return m_Scene->AddNode(node);
}

GFXRect CSceneViewWindow::GetWindowRect() const
{
    int32_t left = 0;
    int32_t top = 0;
    for (const MWin* window = this; window != nullptr; window = window->GetParent()) {
        left += window->GetX();
        top += window->GetY();
    }
    return GFXRect{left, top, left + GetWidth(), top + GetHeight()};
}

HRESULT CSceneViewWindow::SetBackgroundImage(const char*, int32_t, int32_t)
{
    return E_NOTIMPL;
}

HRESULT CSceneViewWindow::SetForegroundImage(const char*, int32_t, int32_t)
{
    return E_NOTIMPL;
}

CDXSASDrawManagerNode* CSceneViewWindow::BuildViewNode(CDXSASEngine* engine, uint32_t* culled)
{
    if (!m_Scene) {
        return nullptr;
    }
    CDXSASDrawManagerNode* view = CreateDXSASDrawManagerNode(nullptr, engine);
    if (view == nullptr) {
        EchoDebugMessage("ERROR: CSceneViewWindow: no view node for window %s", GetName().c_str());
        return nullptr;
    }
    view->SetName(GetName().c_str());
    view->SetRenderContext(m_Scene.get());
    BuildSceneDrawTree(view, m_Scene.get(), culled);
    return view;
}

void CSceneViewWindow::KeepCutScene(CCutScene* cutScene)
{
    if (cutScene == m_CutScene.Get()) {
        return;
    }
    // Held before the old one goes: letting go of it may drop the last
    // reference of a cut scene that handed itself in.
    SmartPtr<CCutScene> next(cutScene);
    LetGoOfCutScene();
    m_CutScene = next;
}

void CSceneViewWindow::LetGoOfCutScene()
{
    if (!m_CutScene) {
        return;
    }
    // The cut scene owns its cameras: the scene only forgets them.
    if (m_Scene) {
        m_Scene->RemoveAllCameras();
    }
    SmartPtr<CCutScene> old(std::move(m_CutScene));
    old->ForgetSceneViewWindow(this);
}
