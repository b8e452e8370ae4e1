#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>

// The draw manager over the null device as the game starts it, with the
// install's screen-space effect, a scene begun (draws count only inside
// one) and the program's strip engine of the given capacity.
class GuiDrawTest : public NullDrawManagerTest
{
protected:
    explicit GuiDrawTest(uint32_t stripCapacity = 64) : m_PreviousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath((std::filesystem::path(GetTestDataDir()) / "Gfx").string().c_str(), "*.fxo");
        EXPECT_TRUE(SUCCEEDED(Start()));
        renderer.Attach(drawManager.GetRenderer());
        renderer->BeginScene();
        EXPECT_EQ(CreateStripEngine(stripCapacity), 1);
        strips = GetMWinStripEngine();
    }

    ~GuiDrawTest() override
    {
        ReleaseMWinStripEngine();
        renderer->EndScene();
        renderer.Reset();
        drawManager.Uninitialize();
        CResourceManager::ReleaseGlobal();
        std::filesystem::current_path(m_PreviousFolder);
    }

    // A texture handle holding a blank texture of the device.
    SmartPtr<CTextureWrapper> MakeTexture(const char* name = "Gfx/Atlas.png")
    {
        IGFXTexture* texture = nullptr;
        renderer->CreateTexture(&texture, 64, 64, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED);
        SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
        handle->SetName(name);
        handle->SetTexture(texture);
        handle->SetImageSize(64, 64);
        if (texture != nullptr) {
            texture->Release();
        }
        return handle;
    }

    uint32_t DrawCalls() { return device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count; }
    uint32_t IndexedDrawCalls() { return device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count; }

    SmartPtr<IRenderer> renderer;
    CMWinStripEngine* strips = nullptr;   // borrowed: the global

private:
    std::filesystem::path m_PreviousFolder;
};
