#pragma once

#include "engine/DrawManager.h"
#include "engine/IEffectRenderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererDriver.h"
#include "engine/ResourceManager.h"
#include "platform/gfx/NullGfxAdapter.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"

#include <filesystem>

// The global effect renderer (CreateEffectRenderer, as the shell makes it)
// on a draw manager over the recording device, with the install's effect
// shader and pictures, for tests of code that starts real effects. Start
// in SetUp, Stop in TearDown; the destructor stops what is left.
class CNullEffectRendering
{
public:
    ~CNullEffectRendering() { Stop(); }

    bool Start()
    {
        m_PreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(GetTestDataDir());
        m_Adapter = new platform::CNullGfxAdapter();
        s_Adapter = m_Adapter;
        CD3D9RendererDriver::SetAdapterFactory([]() -> platform::IGfxAdapter* {
            s_Adapter->AddRef();
            return s_Adapter;
        });
        SetDrawManager(&m_DrawManager);
        bool windowed = true;
        uint32_t samples = 0;
        if (FAILED(m_DrawManager.Initialize(nullptr, 1024, 768, windowed, samples))) {
            return false;
        }
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        m_Started = true;
        return CreateEffectRenderer("gfx/fx/fxo/effectSystemShaders.fxo", 0.0f) == 1 && GetEffectRenderer() != nullptr;
    }

    void Stop()
    {
        if (m_Adapter == nullptr) {
            return;
        }
        DestroyEffectRenderer();
        m_DrawManager.Uninitialize();
        SetDrawManager(nullptr);
        CD3D9RendererDriver::SetAdapterFactory(nullptr);
        s_Adapter = nullptr;
        m_Adapter->Release();
        m_Adapter = nullptr;
        if (m_Started) {
            std::filesystem::current_path(m_PreviousFolder);
        }
        m_Started = false;
    }

private:
    inline static platform::CNullGfxAdapter* s_Adapter = nullptr;
    platform::CNullGfxAdapter* m_Adapter = nullptr;   // one reference
    CNullDrawManager m_DrawManager;
    std::filesystem::path m_PreviousFolder;
    bool m_Started = false;
};
