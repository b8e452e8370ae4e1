/*
 * Loads the sample models through a real animation core and compares what comes out with how the
 * models were made. The fixture indexes the model and texture folders and creates the core;
 * LoadSample then reads one file by its full path, and SectionMaterials reduces its first mesh to
 * a list of material names. One test covers the files singly, the other merges two of them into
 * one record and checks that sections of the same material become one.
 */
#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/HavokAnimationCore.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/MeshMaterial.h"
#include "tests/TestPaths.h"
#include "tests/engine/Animation/KitMeshSections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The core over the null device with data/Gfx/Models and the props' textures
// indexed, as the game's install is.
class SampleModelsTest : public KitMeshTest
{
protected:
    SampleModelsTest()
    {
        SetResourceBaseDirectory(nullptr);
        const std::string gfx = std::string(GetTestDataDir()) + "/Gfx";
        AddResourceFilePath((gfx + "/Models").c_str(), "*.hkb");
        AddResourceFilePath((gfx + "/Models").c_str(), "*.png");
        AddResourceFilePath((gfx + "/Props").c_str(), "*.png");
        IAnimationCore* made = nullptr;
        // EXPECT and not ASSERT: gtest's fatal checks return from the function and cannot be used
        // in a constructor.
        EXPECT_EQ(CreateHavokAnimationCore(&made), S_OK);
        m_Core.Attach(made);
    }

    // Gives an empty pointer when the load fails, so callers check the record before reading it.
    // On success the record takes over the reference LoadHKB handed out.
    SmartPtr<CAnimationHKBFileData> LoadSample(const char* file)
    {
        CAnimationHKBFileData* out = nullptr;
        SmartPtr<CAnimationHKBFileData> record;
        const std::string path = std::string(GetTestDataDir()) + "/Gfx/Models/" + file;
        if (SUCCEEDED(m_Core->LoadHKB(path.c_str(), &out, nullptr, false, nullptr, true, false))) {
            record.Attach(out);
        }
        return record;
    }

    // The material names of the first mesh's sections, in order.
    static std::vector<std::string> SectionMaterials(const CAnimationHKBFileData& record)
    {
        std::vector<std::string> names;
        SmartPtr<IMesh> mesh;
        mesh.Attach(record.GetMesh(0));
        // A record without a mesh leaves the list empty, which is what the animation file's case
        // expects. A section without a material still adds an empty name, so the list stays as
        // long as the section count.
        for (uint32_t i = 0; mesh && i < mesh->GetSectionCount(); ++i) {
            SmartPtr<IMeshSection> section;
            section.Attach(mesh->GetSection(i));
            names.push_back(section->GetMaterial() != nullptr ? section->GetMaterial()->GetName() : "");
        }
        return names;
    }

    SmartPtr<IAnimationCore> m_Core;
};
} // namespace

TEST_F(SampleModelsTest, RigidModelsAndTheSecondAttackLoadAsMade)
{
    struct SCase
    {
        const char* file;
        std::vector<std::string> materials;
        uint32_t skeletons;
        uint32_t animations;
    };
    // Material names are kept in capitals.
    const SCase cases[] = {
        {"Sword.hkb", {"STEEL"}, 0, 0},
        {"Tree.hkb", {"BARK", "LEAVES"}, 0, 0},
        {"Camp_Crate.hkb", {"WOOD"}, 0, 0},
        {"Camp_Barrel.hkb", {"WOOD", "IRON"}, 0, 0},
        {"WalkerAttack2.hkb", {}, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file);
        SmartPtr<CAnimationHKBFileData> record = LoadSample(c.file);
        ASSERT_TRUE(record);
        EXPECT_EQ(SectionMaterials(*record), c.materials);
        EXPECT_EQ(record->GetSkeletonCount(), c.skeletons);
        EXPECT_EQ(record->GetAnimationCount(), c.animations);
    }
    // Loaded again, since the loop's record is gone by now, to check the length of its one
    // animation.
    SmartPtr<CAnimationHKBFileData> attack = LoadSample("WalkerAttack2.hkb");
    ASSERT_TRUE(attack);
    SmartPtr<ISkeletalAnimation> sweep;
    sweep.Attach(attack->GetAnimation(0));
    EXPECT_FLOAT_EQ(sweep->GetDuration(), 1.5f);
}

TEST_F(SampleModelsTest, CampPropsMergeIntoAWoodAndAnIronSection)
{
    SMergedHKBPart parts[2];
    // Bare file names, where LoadSample passes full paths; the fixture has indexed *.hkb in the
    // models folder.
    parts[0].fileName = "Camp_Crate.hkb";
    parts[1].fileName = "Camp_Barrel.hkb";
    // Element 12 begins the fourth row, the x translation in Direct3D's row-vector layout, so the
    // barrel stands 0.8 beside the crate.
    parts[1].matrix[12] = 0.8f;
    CAnimationHKBFileData* out = nullptr;
    ASSERT_EQ(m_Core->LoadMergedHKB("CampSupplies", &out, parts, 2), S_OK);
    SmartPtr<CAnimationHKBFileData> merged;
    merged.Attach(out);
    ASSERT_EQ(merged->GetMeshCount(), 1u);
    std::vector<std::string> materials = SectionMaterials(*merged);
    // Sorted, so that the test does not depend on the order in which the merge puts its sections.
    // The parts bring WOOD, WOOD and IRON: three sections become two.
    std::sort(materials.begin(), materials.end());
    EXPECT_EQ(materials, (std::vector<std::string>{"IRON", "WOOD"}));
    // The crate's box with the barrel's staves (24 + 24 vertices), and the
    // barrel's two hoops (2 x 24).
    SmartPtr<IMesh> mesh;
    mesh.Attach(merged->GetMesh(0));
    for (uint32_t i = 0; i < mesh->GetSectionCount(); ++i) {
        SmartPtr<IMeshSection> section;
        section.Attach(mesh->GetSection(i));
        EXPECT_EQ(section->GetVertexCount(), 48u) << section->GetMaterial()->GetName();
    }
}
