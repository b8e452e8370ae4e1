#include "engine/DrawManager.h"

#include "platform/gfx/GfxTypes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Initialize2DScreenSpaceEffectTask.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A texture handle holding a blank texture of the device.
SmartPtr<CTextureWrapper> MakeTexture(IRenderer& renderer)
{
    IGFXTexture* texture = nullptr;
    renderer.CreateTexture(&texture, 4, 4, 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED);
    SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
    handle->SetTexture(texture);
    if (texture != nullptr) {
        texture->Release();
    }
    return handle;
}
} // namespace

// The draw manager over the null device, started as the game starts it: the
// resource cache indexes the install's effects first, and the working folder
// is the install folder, where the effects' include folders are.
class DrawManagerScreenSpaceTest : public NullDrawManagerTest
{
protected:
    DrawManagerScreenSpaceTest() : previousFolder(fs::current_path())
    {
        fs::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
    }

    ~DrawManagerScreenSpaceTest() override
    {
        drawManager.Uninitialize();
        fs::current_path(previousFolder);
    }

    void IndexFolder(const fs::path& folder) { AddResourceFilePath(folder.string().c_str(), "*.fxo"); }

    // The technique the effect began last.
    std::string LastTechnique()
    {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(drawManager.GetScreenSpaceEffect()->GetEffectObject());
        SmartPtr<IGFXEffectTechnique> technique;
        technique.Attach(effect->GetCurrentTechnique());
        return technique ? technique->GetName() : "";
    }

    float Parameter(const char* name)
    {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(drawManager.GetScreenSpaceEffect()->GetEffectObject());
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(name));
        float value = -1.0f;
        parameter->GetFloat(&value);
        return value;
    }

    fs::path previousFolder;
};

TEST_F(DrawManagerScreenSpaceTest, TexturesChooseTheTechnique)
{
    IndexFolder(fs::path(GetTestDataDir()) / "Gfx");
    ASSERT_TRUE(SUCCEEDED(Start()));
    ASSERT_NE(drawManager.GetScreenSpaceEffect(), nullptr);
    ASSERT_TRUE(drawManager.GetScreenSpaceEffect()->IsLoaded());
    // Loaded at once without the graphics thread: no task is left waiting.
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);

    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager.GetRenderer());
    SmartPtr<CTextureWrapper> texture = MakeTexture(*renderer);
    SmartPtr<CTextureWrapper> mask = MakeTexture(*renderer);
    CTextureWrapper* t = texture.Get();
    CTextureWrapper* m = mask.Get();

    enum EForm { FLAT, FLAT_3D, INDEXED, INDEXED_3D };
    struct SCase { const char* name; EForm form; CTextureWrapper* texture; CTextureWrapper* mask; bool wrapped;
                   const char* technique; };
    const SCase cases[] = {
        {"no texture",               FLAT,       nullptr, nullptr, false, "ScreenSpaceShader"},
        {"texture",                  FLAT,       t,       nullptr, false, "ScreenSpaceShaderTextured"},
        {"texture wrapped",          FLAT,       t,       nullptr, true,  "ScreenSpaceShaderTexturedWrapped"},
        {"mask wins over wrapped",   FLAT,       t,       m,       true,  "ScreenSpaceShaderMasked"},
        {"mask without texture",     FLAT,       nullptr, m,       false, "ScreenSpaceShader"},
        {"3D plain",                 FLAT_3D,    nullptr, nullptr, false, "ScreenSpace3DShader"},
        {"3D textured",              FLAT_3D,    t,       nullptr, false, "ScreenSpace3DShaderTextured"},
        {"3D masked",                FLAT_3D,    t,       m,       false, "ScreenSpace3DShaderMasked"},
        {"indexed ignores wrapped",  INDEXED,    t,       nullptr, true,  "ScreenSpaceShaderTextured"},
        {"indexed masked",           INDEXED,    t,       m,       false, "ScreenSpaceShaderMasked"},
        {"indexed 3D",               INDEXED_3D, t,       nullptr, false, "ScreenSpace3DShaderTextured"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT hr = E_FAIL;
        switch (c.form) {
        case FLAT: hr = drawManager.DrawScreenSpace(2, 0, c.texture, c.mask, c.wrapped); break;
        case FLAT_3D: hr = drawManager.DrawScreenSpace3D(2, 0, c.texture, c.mask); break;
        case INDEXED: hr = drawManager.DrawScreenSpaceIndexed(0, 0, 4, 2, c.texture, c.mask); break;
        case INDEXED_3D: hr = drawManager.DrawScreenSpaceIndexed3D(0, 0, 4, 2, c.texture, c.mask); break;
        }
        EXPECT_TRUE(SUCCEEDED(hr));
        EXPECT_EQ(LastTechnique(), c.technique);
    }

    // The effect holds no texture after a draw: one left there would keep
    // a default-pool texture alive through a device reset.
    SmartPtr<IGFXEffect> effect;
    effect.Attach(drawManager.GetScreenSpaceEffect()->GetEffectObject());
    for (const char* name : {"texTexture0", "texMaskTexture"}) {
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(name));
        IGFXTexture* held = nullptr;
        parameter->GetTexture(&held);
        EXPECT_EQ(held, nullptr) << name;
    }
}

TEST_F(DrawManagerScreenSpaceTest, DrawsOnceAPassWithTheScreenSize)
{
    IndexFolder(fs::path(GetTestDataDir()) / "Gfx");
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager.GetRenderer());

    // Primitives become the topology's vertices: a strip of 2 triangles is 4.
    renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    device->ResetCallRecords();
    EXPECT_TRUE(SUCCEEDED(drawManager.DrawScreenSpace(2, 6, nullptr, nullptr, false)));
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
    EXPECT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(draw.args[1], 6u);
    EXPECT_EQ(draw.args[2], 2u);
    EXPECT_FLOAT_EQ(Parameter("fHalfViewportWidth"), 512.0f);
    EXPECT_FLOAT_EQ(Parameter("fHalfViewportHeight"), 384.0f);

    // A window drawn into a texture of its own size draws with that size.
    drawManager.SetScreenSize(300, 100);
    EXPECT_TRUE(SUCCEEDED(drawManager.DrawScreenSpaceIndexed(0, 3, 4, 2, nullptr, nullptr)));
    EXPECT_FLOAT_EQ(Parameter("fHalfViewportWidth"), 150.0f);
    EXPECT_FLOAT_EQ(Parameter("fHalfViewportHeight"), 50.0f);
    const platform::SNullGfxCallRecord& indexed = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    EXPECT_EQ(indexed.count, 1u);
    EXPECT_EQ(indexed.args[4], 3u);   // the first index, passed on unchanged
    EXPECT_EQ(indexed.args[5], 2u);

    // No primitive: refused before the effect is touched.
    EXPECT_EQ(drawManager.DrawScreenSpace(0, 0, nullptr, nullptr, false), E_FAIL);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count, 1u);
}

TEST_F(DrawManagerScreenSpaceTest, DrawingWaitsForTheEffectAndTheTaskRetries)
{
    // An effect that never loads: the task stays, one attempt more a pass.
    const fs::path folder = fs::temp_directory_path() / ("sundermoor_ss_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "ScreenSpace.fxo") << "<Effect><Technique";
    IndexFolder(folder);
    drawManager.SetGraphicsThreadEnabled(true);
    ASSERT_TRUE(SUCCEEDED(Start()));
    EXPECT_EQ(drawManager.DrawScreenSpace(2, 0, nullptr, nullptr, false), E_FAIL);
    EXPECT_EQ(drawManager.DrawScreenSpaceIndexed3D(0, 0, 4, 2, nullptr, nullptr), E_FAIL);
    for (uint32_t pass = 1; pass <= 12; ++pass) {
        drawManager.RunTaskPass();
    }
    // The reload gave up after ten; the initialisation task waits on.
    ASSERT_EQ(drawManager.GetTaskCount(), 1u);
    EXPECT_STREQ(drawManager.GetTask(0)->GetTaskName(), "Initialize2DScreenSpaceEffectTask");
    EXPECT_EQ(drawManager.GetTask(0)->GetAttempts(), 12u);
    EXPECT_EQ(drawManager.DrawScreenSpace3D(2, 0, nullptr, nullptr), E_FAIL);
    std::error_code error;
    fs::remove_all(folder, error);
}

TEST_F(DrawManagerScreenSpaceTest, TheGraphicsThreadsPassTakesTheHandlesOnceTheEffectLoads)
{
    IndexFolder(fs::path(GetTestDataDir()) / "Gfx");
    drawManager.SetGraphicsThreadEnabled(true);
    ASSERT_TRUE(SUCCEEDED(Start()));
    // The reload of the effect, then the initialisation that waits for it.
    ASSERT_EQ(drawManager.GetTaskCount(), 0u);
    EXPECT_EQ(drawManager.DrawScreenSpace(2, 0, nullptr, nullptr, false), E_FAIL);
    drawManager.RunTaskPass();
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);
    EXPECT_TRUE(SUCCEEDED(drawManager.DrawScreenSpace(2, 0, nullptr, nullptr, false)));
}

TEST_F(DrawManagerScreenSpaceTest, AnEffectNobodyIndexedQueuesNoTask)
{
    drawManager.SetGraphicsThreadEnabled(true);
    ASSERT_TRUE(SUCCEEDED(Start()));
    drawManager.RunTaskPass();
    EXPECT_EQ(drawManager.GetScreenSpaceEffect(), nullptr);
    EXPECT_EQ(drawManager.GetTaskCount(), 0u);
    EXPECT_EQ(drawManager.InitScreenSpaceEffect(), E_FAIL);
    EXPECT_EQ(drawManager.DrawScreenSpace(2, 0, nullptr, nullptr, false), E_FAIL);
}
