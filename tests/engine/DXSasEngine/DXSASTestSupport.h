/*
 * Sets up and clears the surroundings that the DXSAS tests share. SetUp starts the device first,
 * then the resource cache and the engine; TearDown releases the engine, the DXSAS objects and the
 * cache before it deletes the test's folder. In between, MakeEffect turns a piece of effect text
 * into a wrapper, and Parameter looks up one of its parameters for the test to use.
 */
#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectFactory.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The draw manager over the null device (1024 x 768), the global resource
// cache, an engine whose viewport is the screen, and effect handles made
// from effect text written to a file of the test's own (texture functions
// are read from the file).
class DXSASTestBase : public NullDrawManagerTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Start(), S_OK);
        CResourceManager::CreateGlobal();
        m_Engine.Attach(CreateDXSASEngine());
        GFXViewport viewport;
        viewport.width = 1024;
        viewport.height = 768;
        m_Engine->SetViewport(viewport);
        // Suite and test name both go into the folder name, so tests that run at the same time in
        // separate processes do not overwrite each other's Test.fxo.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::error_code error;
        m_Folder = std::filesystem::temp_directory_path(error) /
                   (std::string("sundermoor_dxsas_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::create_directories(m_Folder, error);
    }

    void TearDown() override
    {
        m_Engine.Reset();
        ReleaseAllDXSASObjects();
        CResourceManager::ReleaseGlobal();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // body: the elements inside <Effect>; the file is named title.fxo.
    SmartPtr<CEffectWrapper> MakeEffect(const std::string& body, const std::string& title = "Test")
    {
        const std::string text = "<?xml version=\"1.0\"?>\n<Effect creator=\"test\">\n" + body + "\n</Effect>\n";
        const std::filesystem::path path = m_Folder / (title + ".fxo");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(path) << text;
        IGFXEffect* effect = nullptr;
        EXPECT_EQ(CreateGFXEffectFromFile(device, &effect, path.string().c_str(), nullptr, 0), S_OK);
        SmartPtr<CEffectWrapper> wrapper(new CEffectWrapper());
        wrapper->SetName(path.string());
        wrapper->SetEffect(effect);
        // After a failed load there is nothing to release; the wrapper still comes back, and
        // Parameter then reports the name it could not find.
        if (effect != nullptr) {
            effect->Release();
        }
        return wrapper;
    }

    SmartPtr<IGFXEffectParameter> Parameter(CEffectWrapper* wrapper, const char* name)
    {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(wrapper->GetEffectObject());
        SmartPtr<IGFXEffectParameter> parameter;
        if (effect) {
            parameter.Attach(effect->GetParameterByName(name));
        }
        EXPECT_TRUE(parameter) << name;
        return parameter;
    }

    SmartPtr<CDXSASEngine> m_Engine;
    std::filesystem::path m_Folder;
};
