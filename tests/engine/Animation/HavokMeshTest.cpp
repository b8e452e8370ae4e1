/*
 * Exercises CHavokMesh as the owner of a list of sections: building them from a kit mesh,
 * reporting those that fail, passing rays on and sorting by material. One test loads the walker
 * model through a file reader; the others mostly use kit sections made in memory. Initialize turns
 * the kit mesh's sections into mesh sections, while AddSection fills a mesh that has no kit mesh.
 * The file reader is set before Initialize because its file name goes into the error message.
 */
#include "engine/Animation/HavokMesh.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/HavokAnimationHKBFileReader.h"
#include "engine/Animation/HavokMeshSection.h"
#include "engine/Animation/MeshMaterial.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/TestPaths.h"
#include "tests/engine/Animation/KitMeshSections.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The kit mesh of a sample file, with the reader that holds it.
struct SSampleMesh
{
    explicit SSampleMesh(const char* file)
        : reader(new CHavokAnimationHKBFileReader(std::string(GetTestDataDir()) + "/Gfx/Models/" + file))
    {
        platform::anim::CHkbPackfile* packfile = reader->GetHavokObject();
        // A constructor cannot use the fatal ASSERT macros. If loading fails, root stays null,
        // Mesh() returns null and the test using it stops at its own check.
        EXPECT_NE(packfile, nullptr);
        if (packfile != nullptr) {
            root = packfile->GetRootContainer();
            // The reader still holds the file, so root stays valid after this, but only as long as
            // this struct keeps its reader.
            packfile->RemoveReference();
        }
    }

    // Gives the first mesh of the scene, or null if the root, the scene or the meshes are missing.
    // The pointer is borrowed, so the caller must not release it.
    platform::anim::CAnimMesh* Mesh() const
    {
        return root != nullptr && root->scene != nullptr && !root->scene->meshes.empty() ? root->scene->meshes[0]
                                                                                          : nullptr;
    }

    SmartPtr<CHavokAnimationHKBFileReader> reader;
    platform::anim::CAnimRootContainer* root = nullptr;   // borrowed from the reader's file
};

// Meshes over the null device with the sample models' textures indexed.
class HavokMeshTest : public KitMeshTest
{
protected:
    HavokMeshTest()
    {
        SetResourceBaseDirectory(nullptr);
        // Runs anew for each test, since the fixture is constructed for each one, so textures
        // named by the models can be found by file name in this folder.
        AddResourceFilePath((std::string(GetTestDataDir()) + "/Gfx/Models").c_str(), "*.png");
    }
};

// The section pointers are moved in without adding references, so the mesh takes over those of the
// caller. The caller gets the mesh with one reference to release.
platform::anim::CAnimMesh* MakeKitMesh(std::vector<platform::anim::CAnimMeshSection*> sections)
{
    auto* mesh = new platform::anim::CAnimMesh;
    mesh->sections = std::move(sections);
    return mesh;
}
} // namespace

TEST_F(HavokMeshTest, TheWalkersMeshBecomesOneSkinnedSectionWithAllThreeTextures)
{
    SSampleMesh walker("Walker.hkb");
    ASSERT_NE(walker.Mesh(), nullptr);
    SmartPtr<CHavokMesh> mesh(new CHavokMesh(walker.Mesh(), 0));
    mesh->SetFileReader(walker.reader.Get());
    ASSERT_TRUE(mesh->Initialize(true, true, nullptr));
    ASSERT_EQ(mesh->GetSectionCount(), 1u);
    // The walker has a single section, so index 1 is the first past the end and gives null.
    EXPECT_EQ(mesh->GetSection(1), nullptr);
    SmartPtr<IMeshSection> section;
    section.Attach(mesh->GetSection(0));
    EXPECT_EQ(section->GetVertexType(), 4);
    EXPECT_EQ(section->GetBonesPerVertex(), 4u);
    EXPECT_GT(section->GetTriangleCount(), 0u);
    ASSERT_NE(section->GetMaterial(), nullptr);
    EXPECT_EQ(section->GetMaterial()->GetName(), "SKIN");
    EXPECT_TRUE(mesh->HasDiffuseTexture());
    EXPECT_TRUE(mesh->HasSpecularTexture());
    EXPECT_TRUE(mesh->HasNormalTexture());
    // The kit mesh goes out borrowed; the section hands its kit section out with a kit reference.
    void* out = nullptr;
    ASSERT_TRUE(mesh->QueryInterface(ANIMIID_HAVOK_MESH, &out));
    EXPECT_EQ(static_cast<IHavokMesh*>(out)->GetHavokObject(), walker.Mesh());
    static_cast<IHavokMesh*>(out)->Release();
    EXPECT_FALSE(mesh->QueryInterface(ANIMIID_HAVOK_MESH_SECTION, &out));

    // A ray down through the body meets the front and the back of a box at least.
    const float from[3] = {0.0f, 1.2f, -5.0f};
    const float along[3] = {0.0f, 0.0f, 1.0f};
    std::vector<SMeshRayHit> hits(3);
    EXPECT_TRUE(mesh->IntersectRay(from, along, hits));
    EXPECT_GE(hits.size(), 2u);
}

TEST_F(HavokMeshTest, AFailedSectionIsReportedAndStaysListed)
{
    SSampleMesh walker("Walker.hkb");
    struct SCase
    {
        const char* what;
        // Borrowed from the walker above, which outlives the loop. It only supplies the file name
        // for the message and is not where the kit mesh comes from.
        IAnimationHKBFileReader* reader;
        std::string logged;
    };
    const SCase cases[] = {
        {"without a reader", nullptr, "ERROR: CHavokMesh failed to initialize mesh section for mesh"},
        {"with a reader", walker.reader.Get(),
         "ERROR: CHavokMesh failed to initialize mesh section for file " + std::string(walker.reader->GetFileName())},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTestLog log;
        // The first section has all it needs; the second lacks texture coordinates, so no vertex
        // type can be found for it. One bad section makes Initialize return false, yet both must
        // stay in the list.
        platform::anim::CAnimMesh* kit =
            MakeKitMesh({MakeKitSection(3, KIT_BASIC, {0, 1, 2}), MakeKitSection(3, KIT_NORMAL, {0, 1, 2})});
        SmartPtr<CHavokMesh> mesh(new CHavokMesh(kit, 0));
        // The test gives up its reference once the mesh is constructed, so Initialize below relies
        // on the one the mesh holds.
        kit->RemoveReference();
        mesh->SetFileReader(c.reader);
        EXPECT_FALSE(mesh->Initialize(true, false, nullptr));
        EXPECT_EQ(mesh->GetSectionCount(), 2u);
        EXPECT_NE(log.Read().find("could not determine vertex type - aborting"), std::string::npos);
        EXPECT_NE(log.Read().find(c.logged), std::string::npos) << log.Read();
    }
    SmartPtr<CHavokMesh> empty(new CHavokMesh(nullptr, 0));
    EXPECT_FALSE(empty->Initialize(true, true, nullptr));
    // Filled with two entries beforehand to show that the mesh empties the list even when it has
    // nothing to hit. A section's own IntersectRay leaves earlier hits in place on a miss.
    std::vector<SMeshRayHit> hits(2);
    const float ray[3] = {0.0f, 0.0f, 1.0f};
    EXPECT_FALSE(empty->IntersectRay(ray, ray, hits));
    EXPECT_TRUE(hits.empty());
}

TEST_F(HavokMeshTest, SectionsSortByMaterialKeyStablyWithoutMaterialLast)
{
    // The key follows the texture files: the two barks share one.
    const auto made = [](const char* texture) {
        platform::anim::CAnimMeshSection* kit = MakeKitSection(3, KIT_BASIC, {0, 1, 2});
        if (texture != nullptr) {
            kit->material = MakeKitMaterial("Tree", {texture});
        }
        SmartPtr<CHavokMeshSection> section = WrapKitSection(kit);
        // The material is read from the kit during Initialize, so this is needed before a key
        // exists to sort by. Device buffers and the triangle list are not needed for that.
        EXPECT_TRUE(section->Initialize(false, false, nullptr));
        return section;
    };
    // Positions 1 and 3 share the bark key although their folders differ, 2 and 5 share the leaf
    // key, and 0 and 4 have no material.
    const SmartPtr<CHavokMeshSection> sections[] = {made(nullptr), made("Art\\bark.png"), made("leaf.png"),
                                                     made("bark.png"), made(nullptr), made("leaf.png")};
    SmartPtr<CHavokMesh> mesh(new CHavokMesh(nullptr, 0));
    // A null section is refused and must not take up a place, or the six positions checked below
    // would shift.
    EXPECT_EQ(mesh->AddSection(nullptr), E_FAIL);
    for (const SmartPtr<CHavokMeshSection>& section : sections) {
        EXPECT_EQ(mesh->AddSection(section.Get()), S_OK);
    }
    mesh->SortSections();
    // Which of the two keys is smaller is not fixed here, so either group may come first. Within a
    // group the order of adding must hold, 1 before 3 and 2 before 5, and the sections without
    // material end up last as 0, 4.
    const bool barkFirst = sections[1]->GetMaterial()->GetKey() < sections[2]->GetMaterial()->GetKey();
    const std::vector<int> expected = barkFirst ? std::vector<int>{1, 3, 2, 5, 0, 4} : std::vector<int>{2, 5, 1, 3, 0, 4};
    for (uint32_t i = 0; i < 6; ++i) {
        SmartPtr<IMeshSection> at;
        at.Attach(mesh->GetSection(i));
        EXPECT_EQ(at.Get(), sections[expected[i]].Get()) << i;
    }
}
