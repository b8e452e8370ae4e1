#pragma once

#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/TileDesigns/TileDesign.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The pedestrians' files under their own names in a scratch install: the
// sample walker as both figures, its second attack as the animation pack,
// the animation node's effect as the figures' effect. The draw manager runs
// on the null device without a graphics thread, so the effect loads and
// its parameter task runs at once.
class PedestrianTestFixture : public NullDrawManagerTest
{
protected:
    PedestrianTestFixture()
        : previousFolder(std::filesystem::current_path()),
          folder(std::filesystem::temp_directory_path() /
                 (std::string("sundermoor_pedestrians_") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                  std::to_string(reinterpret_cast<uintptr_t>(this))))
    {
        const std::filesystem::path data(GetTestDataDir());
        const std::filesystem::path models = data / "Gfx" / "Models";
        const std::filesystem::path people = folder / "gfx" / "pedestrians";
        std::filesystem::create_directories(people);
        std::filesystem::create_directories(folder / "gfx" / "fx" / "fxo");
        const auto copy = [](const std::filesystem::path& from, const std::filesystem::path& to) {
            std::filesystem::copy(from, to, std::filesystem::copy_options::recursive |
                                                std::filesystem::copy_options::overwrite_existing);
        };
        copy(models / "Walker.hkb", people / "F_Citizen_M.x");
        copy(models / "Walker.hkb", people / "Citizen_M.x");
        copy(models / "WalkerAttack2.hkb", people / "Citizen_AP.x");
        for (const char* texture : {"Walker_Skin.png", "Walker_Skin_n.png", "Walker_Skin_s.png"}) {
            copy(models / texture, people / texture);
        }
        copy(data / "Gfx" / "fx" / "fxo" / "AnimationNode.fxo", folder / "gfx" / "fx" / "fxo" / "skinned_character.fxo");
        copy(data / "Gfx" / "fx" / "include", folder / "gfx" / "fx" / "include");
        std::filesystem::current_path(folder);
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("gfx", "*.x");
        AddResourceFilePath("gfx", "*.fxo");
        AddResourceFilePath("gfx", "*.png");
    }

    ~PedestrianTestFixture() override
    {
        scene.reset();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Starts the device and makes the scene the figures are made in.
    void StartScene()
    {
        ASSERT_TRUE(SUCCEEDED(Start()));
        ASSERT_TRUE(SUCCEEDED(drawManager.InstallAnimationCore()));
        scene.reset(CreateScene());
        ASSERT_TRUE(scene);
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    std::unique_ptr<CScene> scene;
};

// A design of the given paths held by the test alone, emptied before its
// last release; each path is a straight walk of waypoints (x, height, z)
// two seconds apart.
struct SPedestrianDesign
{
    CTileDesign* design = new CTileDesign();
    explicit SPedestrianDesign(const char* name, uint32_t paths = 0)
    {
        design->SetKeepAlive(0);
        design->AddRef();
        design->SetInternalName(name, 1);
        for (uint32_t i = 0; i < paths; ++i) {
            AddStraightPath(("Walk" + std::to_string(i)).c_str(), SVector3{0, 0, 0}, SVector3{0, 0, 10.0f}, 2.0f);
        }
    }
    ~SPedestrianDesign()
    {
        design->Clear();
        design->Release();
    }
    SPedestrianDesign(const SPedestrianDesign&) = delete;
    SPedestrianDesign& operator=(const SPedestrianDesign&) = delete;

    // Six points from start, step apart, each reached after seconds.
    void AddStraightPath(const char* name, const SVector3& start, const SVector3& step, float seconds)
    {
        design->AddPath(name);
        const int32_t index = int32_t(design->GetPathCount()) - 1;
        for (int point = 0; point < 6; ++point) {
            const SVector3 at{start.x + step.x * float(point), start.y + step.y * float(point),
                              start.z + step.z * float(point)};
            design->AddWaypointToPath(index, at, step, seconds, -1);
        }
    }
    CTileDesign* operator->() const { return design; }
};
