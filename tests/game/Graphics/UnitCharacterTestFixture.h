#pragma once

#include "engine/Camera.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/CharacterGraphicFactory.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

// Characters of the install's sample models with the character effect,
// made by the factory in a scene with a camera over the null device, the
// scene-node registry running and a display option table of the shadows
// (on) and the unit size (2, which changes no scale).
class UnitCharacterTestFixture : public SceneNodeGraphicsTest
{
protected:
    static constexpr const char* EFFECT = "gfx/fx/fxo/OrvaneAnimationNode.fxo";
    static constexpr const char* CRATE = "Gfx\\Models\\Camp_Crate.hkb";
    static constexpr int32_t SHADOWS_OPTION = 13;
    static constexpr int32_t UNIT_SCALE_OPTION = 15;

    UnitCharacterTestFixture() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
        AddResourceFilePath("Gfx", "*.hkb");
        EXPECT_EQ(drawManager.InstallAnimationCore(), S_OK);
        InitializeSceneNodeRegistry();
        auto options = std::make_unique<CPrefsOptionTable>(20);
        options->RegisterBoolOption("Display", "Shadows", SHADOWS_OPTION, 1);
        options->RegisterIntOption("Display", "UnitScale", UNIT_SCALE_OPTION, 2);
        SetPrefsOptionTable(std::move(options));
        scene.reset(CreateScene());
        auto* camera = new CCamera();
        camera->SetView({0.0f, 300.0f, -400.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
        scene->SetActiveCamera(scene->AddCamera(camera));
    }

    ~UnitCharacterTestFixture() override
    {
        scene.reset();
        // The characters' shadow decals share index buffers the process keeps.
        ReleaseDecalIndexBuffers();
        ShutdownSceneNodeRegistry();
        SetPrefsOptionTable(nullptr);
        ResetCharacterGraphicSettings();
        std::filesystem::current_path(previousFolder);
    }

    // The callers' usual arguments: 18 white colours, the unit shadow,
    // shadows and blinking on, no spin.
    SmartPtr<CCharacterGraphic> Make(const char* model = CRATE, const char* pack = nullptr,
                                     const SCharacterMaterialTexture* textures = nullptr, int32_t textureCount = 0,
                                     float spin = 0.0f, float bob = 0.0f)
    {
        float colours[18][4];
        for (auto& colour : colours) {
            colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
        }
        SmartPtr<CCharacterGraphic> node;
        node.Attach(CreateCharacterGraphic(scene.get(), model, nullptr, "Gfx/Models/Walker_Skin.png", nullptr,
                                           nullptr, 1.0f, pack, EFFECT, 0, colours, 18, 0, bob, 0, 1,
                                           textureCount, textures, 1, "Game/Gfx/Decals/UnitShadow.png", -1,
                                           nullptr, 0.0f, 0.0f, spin, 0.0f, 0.0f, 0.0f, 1.0f, 0));
        return node;
    }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};
