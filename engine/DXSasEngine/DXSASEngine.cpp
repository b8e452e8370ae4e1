#include "engine/DXSasEngine/DXSASEngine.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IRenderer.h"

int CDXSASEngine::SetBasePath(const std::string& path)
{
    m_BasePath = path;
    return 0;
}

HRESULT CDXSASEngine::GetViewport(GFXViewport* viewport) const
{
    if (viewport == nullptr || GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    *viewport = m_Viewport;
    return S_OK;
}

void CDXSASEngine::SetMultisampleSettings(int enabled, int32_t type)
{
    m_MultisampleEnabled = enabled;
    m_MultisampleType = type;
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    if (renderer && m_MultisampleType > int32_t(renderer->GetMaxMultisampleType())) {
        m_MultisampleType = int32_t(renderer->GetMaxMultisampleType());
    }
}

CDXSASScript* CDXSASEngine::ParseScript(const char* text, CEffectWrapper* wrapper, int32_t techniqueIndex)
{
    // Waits for: CDXSASScriptInterpreter
    DXSASLogMessage("CDXSASEngine ERROR: ParseScript failed because script interpreter was not initialized");
    return nullptr;
}
