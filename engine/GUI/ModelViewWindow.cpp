#include "engine/GUI/ModelViewWindow.h"

#include "engine/BackgroundNode.h"
#include "engine/Scene.h"

#include <vector>

CModelViewWindow::CModelViewWindow(MWin* parent) : CSceneViewWindow(parent)
{
    SetName("CModelViewWindow");
}

CModelViewWindow::~CModelViewWindow() = default;

HRESULT CModelViewWindow::AddSceneNode(CSceneNode* node)
{
    const HRESULT hr = CSceneViewWindow::AddSceneNode(node);
    if (SUCCEEDED(hr) && m_Foreground) {
        RestackPictures();
    }
    return hr;
}

HRESULT CModelViewWindow::SetBackgroundImage(const char* imageName, int32_t flag, int32_t mode)
{
    return SetPicture(m_Background, "Background", imageName, flag, mode);
}

HRESULT CModelViewWindow::SetForegroundImage(const char* imageName, int32_t flag, int32_t mode)
{
    return SetPicture(m_Foreground, "Foreground", imageName, flag, mode);
}

HRESULT CModelViewWindow::SetPicture(SmartPtr<CBackgroundNode>& picture, const char* name, const char* imageName,
                                     int32_t flag, int32_t mode)
{
    if (imageName == nullptr || imageName[0] == '\0') {
        return E_INVALIDARG;
    }
    if (GetScene() == nullptr) {
        return E_FAIL;
    }
    if (!picture) {
        picture.Reset(new CBackgroundNode());
        picture->SetName(name);
    }
    const GFXRect rect = GetWindowRect();
    // The upright value first: Set's upload then carries the turned quad.
    picture->SetUpright(mode);
    picture->Set(&rect, imageName, flag);
    RestackPictures();
    return S_OK;
}

void CModelViewWindow::RestackPictures()
{
    CSceneNode* root = GetScene() != nullptr ? GetScene()->GetRoot() : nullptr;
    if (root == nullptr) {
        return;
    }
    // Taken out with a reference each, then put back in the new order.
    std::vector<SmartPtr<CSceneNode>> others;
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        CSceneNode* child = root->GetChild(i);
        if (child != m_Background.Get() && child != m_Foreground.Get()) {
            others.emplace_back(child);
        }
    }
    SmartPtr<CSceneNode> background(m_Background.Get());
    SmartPtr<CSceneNode> foreground(m_Foreground.Get());
    while (root->GetChildCount() > 0) {
        root->RemoveChild(root->GetChild(0));
    }
    if (background) {
        root->AddChild(background.Get());
    }
    for (const SmartPtr<CSceneNode>& other : others) {
        root->AddChild(other.Get());
    }
    if (foreground) {
        root->AddChild(foreground.Get());
    }
}
