/*
 * Checks how a material is built from a kit record: file names per stage, the material ID, a key
 * for comparing looks, and shared textures. The ID comes from the attribute groups first, then
 * from the upper-cased name through the channel table, then from the table's default. That table
 * is global, so the fixtures fill it on construction and empty it on destruction. Many records are
 * temporaries that die right after the material is constructed, so a material has to copy what it
 * needs.
 */
#include "engine/Animation/MeshMaterial.h"

#include "engine/Animation/MaterialChannels.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "platform/anim/AnimScene.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// Kit records are reference counted, so the pointer gives back its reference instead of deleting a
// record that others may still hold.
struct SKitMaterialRelease
{
    void operator()(platform::anim::CAnimMaterial* material) const { material->RemoveReference(); }
};
using KitMaterialPtr = std::unique_ptr<platform::anim::CAnimMaterial, SKitMaterialRelease>;

// A kit material record of the name; one stage a file, an empty file name
// giving a stage without a texture file; one sub-material a name.
KitMaterialPtr MakeMeshMaterialSource(const char* name, std::vector<std::string> stages = {},
                                      std::vector<const char*> subNames = {})
{
    KitMaterialPtr source(new platform::anim::CAnimMaterial);
    source->name = name;
    for (const std::string& file : stages) {
        platform::anim::SAnimTextureStage stage;
        if (!file.empty()) {
            stage.texture = new platform::anim::CAnimTextureFile;
            stage.texture->filename = file;
        }
        source->stages.push_back(stage);
    }
    for (const char* sub : subNames) {
        // release() passes the child's reference to the parent's list; if the temporary kept it,
        // the list would be left with a dangling pointer. Children made here have a name but no
        // stages of their own.
        source->subMaterials.push_back(MakeMeshMaterialSource(sub).release());
    }
    return source;
}

// The attribute kinds; Other stands for those no material ID is read from
// (floats, vectors, texts).
namespace MeshMaterialKind
{
constexpr uint8_t Int = platform::anim::ANIM_ATTRIBUTE_INT;
constexpr uint8_t Enum = platform::anim::ANIM_ATTRIBUTE_ENUM;
constexpr uint8_t Other = 0;
} // namespace MeshMaterialKind

platform::anim::SAnimAttributeGroup MakeMaterialIdGroup(uint8_t kind, std::vector<int32_t> values,
                                                        std::vector<platform::anim::SAnimEnumItem> table = {},
                                                        const char* attributeName = "Tellmar3DMaterialID")
{
    platform::anim::SAnimAttribute attribute;
    attribute.name = attributeName;
    attribute.kind = kind;
    attribute.values = std::move(values);
    // Read before the move on the next line, which may leave table empty. An empty table passed in
    // thus means an enumeration without one.
    attribute.hasEnumTable = !table.empty();
    attribute.enumItems = std::move(table);
    platform::anim::SAnimAttributeGroup group;
    group.name = "Tellmar";
    group.attributes.push_back(attribute);
    return group;
}

// The channel table as the game fills it at start-up, emptied again after.
class MeshMaterialIds : public ::testing::Test
{
protected:
    MeshMaterialIds() { RegisterStandardMaterialChannels(); }
    ~MeshMaterialIds() override { ClearMaterialChannelNames(); }
};
} // namespace

TEST(MeshMaterial, SpecularAndNormalNamesSitBesideTheDiffuseFile)
{
    CMeshMaterial material(*MakeMeshMaterialSource("knight", {"c:\\art\\knight.dds", "", "gfx/unit.png", "rock"}));
    EXPECT_EQ(material.GetName(), "KNIGHT");
    ASSERT_EQ(material.GetStageCount(), 4u);
    struct SCase { uint32_t stage; const char* diffuse; const char* specular; const char* normal; };
    const SCase cases[] = {
        {0, "c:\\art\\knight.dds", "c:\\art\\knight_s.dds", "c:\\art\\knight_n.dds"},
        {1, "", "", ""},   // a stage without a texture file
        {2, "gfx/unit.png", "gfx/unit_s.png", "gfx/unit_n.png"},
        {3, "rock", "rock_s", "rock_n"},
        {4, "", "", ""},   // past the count
    };
    // The suffix goes before the extension, or at the end when there is none: gfx/unit.png gives
    // gfx/unit_s.png, rock gives rock_s. An empty name stays empty instead of turning into _s.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(material.GetDiffuseFileName(c.stage), c.diffuse);
        EXPECT_EQ(material.GetSpecularFileName(c.stage), c.specular);
        EXPECT_EQ(material.GetNormalFileName(c.stage), c.normal);
    }
}

TEST_F(MeshMaterialIds, TheAttributeOrTheNameGivesTheId)
{
    const std::vector<platform::anim::SAnimEnumItem> table = {{2, "HAIR"}, {5, "metal"}};
    struct SCase
    {
        const char* what;
        const char* name;
        std::vector<platform::anim::SAnimAttributeGroup> groups;
        int32_t id;
    };
    // The name skin alone gives 1, so another ID shows that an attribute outranked it. An
    // enumeration value goes through its table to a channel name: 5 is metal, and metal is channel
    // 5. When the table lacks the value, as with 40, the material's name decides: hair gives 2. Of
    // several integers in one attribute the first counts, 14 out of {14, 3}.
    const SCase cases[] = {
        {"name, upper-cased", "skin", {}, 1},
        {"unknown name: the default", "Plank", {}, 11},
        {"an integer", "skin", {MakeMaterialIdGroup(MeshMaterialKind::Int, {14, 3})}, 14},
        {"attribute name in any case", "skin", {MakeMaterialIdGroup(MeshMaterialKind::Int, {14}, {}, "TELLMAR3DMATERIALID")}, 14},
        {"an enumeration names the channel", "skin", {MakeMaterialIdGroup(MeshMaterialKind::Enum, {5}, table)}, 5},
        {"no value: next group", "skin",
         {MakeMaterialIdGroup(MeshMaterialKind::Int, {}), MakeMaterialIdGroup(MeshMaterialKind::Int, {7})}, 7},
        {"another attribute: the name", "hair", {MakeMaterialIdGroup(MeshMaterialKind::Int, {7}, {}, "Colour")}, 2},
        // The scan goes on, but a later table's name is looked up only for a
        // material still without an ID.
        {"an enumeration without table: its value stands", "skin",
         {MakeMaterialIdGroup(MeshMaterialKind::Enum, {9}), MakeMaterialIdGroup(MeshMaterialKind::Enum, {2}, table)}, 9},
        {"an enumeration without table, then an integer", "skin",
         {MakeMaterialIdGroup(MeshMaterialKind::Enum, {9}), MakeMaterialIdGroup(MeshMaterialKind::Int, {12})}, 12},
        {"an enumeration without table alone", "skin", {MakeMaterialIdGroup(MeshMaterialKind::Enum, {9})}, 9},
        {"the first integer stops the scan", "skin",
         {MakeMaterialIdGroup(MeshMaterialKind::Int, {4}), MakeMaterialIdGroup(MeshMaterialKind::Int, {8})}, 4},
        {"a value the table lacks: the name", "hair", {MakeMaterialIdGroup(MeshMaterialKind::Enum, {40}, table)}, 2},
        {"other kinds are passed over", "skin",
         {MakeMaterialIdGroup(MeshMaterialKind::Other, {3}), MakeMaterialIdGroup(MeshMaterialKind::Int, {6})}, 6},
    };
    CTestLog log;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        KitMaterialPtr source = MakeMeshMaterialSource(c.name);
        source->attributeGroups = c.groups;
        CMeshMaterial material(*source);
        EXPECT_EQ(material.GetMaterialID(), c.id);
    }
    // Unknown names count as found too, since the default channel 11 gives them an ID.
    EXPECT_EQ(log.Count("could not find material ID"), 0u);
    CMeshMaterial material;
    // A null record is accepted and gives 0.
    EXPECT_EQ(material.InitMaterialIDs(nullptr), 0);
}

TEST_F(MeshMaterialIds, AMaterialWithoutIdKeepsMinusOneAndSaysWhy)
{
    // Normally an unknown name falls back to channel 11; a default of -1 takes that away, so a
    // material can end without an ID.
    SetDefaultMaterialChannel(-1);
    CTestLog log;
    CMeshMaterial bare(*MakeMeshMaterialSource("Plank"));
    EXPECT_EQ(bare.GetMaterialID(), -1);
    EXPECT_EQ(log.Count("could not find material ID for material 'PLANK'.  No attributes have been applied"), 1u);

    KitMaterialPtr tagged = MakeMeshMaterialSource("Plank");
    tagged->attributeGroups.push_back(MakeMaterialIdGroup(platform::anim::ANIM_ATTRIBUTE_INT, {3}, {}, "SomethingElse"));
    CMeshMaterial withGroups(*tagged);
    EXPECT_EQ(withGroups.GetMaterialID(), -1);
    // The log adds up over the test: both materials match the shorter text, but only the one
    // without attribute groups gets the closing sentence.
    EXPECT_EQ(log.Count("could not find material ID for material 'PLANK'"), 2u);
    EXPECT_EQ(log.Count("No attributes have been applied"), 1u);
    // Still usable: its key starts from -1.
    EXPECT_NE(withGroups.GetKey(), -1);
}

TEST_F(MeshMaterialIds, EqualIdsAndFileNamesGiveEqualKeys)
{
    // Record and material are temporaries that live until the end of the return statement; the key
    // is a plain number and outlasts them.
    const auto key = [](const char* name, std::vector<std::string> stages, std::vector<const char*> subs = {}) {
        return CMeshMaterial(*MakeMeshMaterialSource(name, std::move(stages), std::move(subs))).GetKey();
    };
    const int32_t skin = key("skin", {"gfx/units/walker.png"});
    EXPECT_NE(skin, -1);
    // The folder and the name's case are not part of the key.
    EXPECT_EQ(key("SKIN", {"c:\\other\\place\\Walker.PNG"}), skin);
    // A name that maps to the same channel looks the same.
    EXPECT_EQ(key("skin", {"walker.png"}), key("SKIN", {"walker.png"}));
    EXPECT_NE(key("hair", {"walker.png"}), skin);
    EXPECT_NE(key("skin", {"walker.dds"}), skin);
    // An extra stage changes the key even without a file, and so does a sub-material.
    EXPECT_NE(key("skin", {"walker.png", ""}), skin);
    EXPECT_NE(key("skin", {"walker.png"}, {"metal"}), skin);
    EXPECT_EQ(key("skin", {"walker.png"}, {"metal"}),
              key("skin", {"walker.png"}, {"METAL"}));
}

// Textures of an indexed folder of the test's own over the null device.
class MeshMaterialTextures : public NullDrawManagerTest
{
protected:
    MeshMaterialTextures()
    {
        // The process ID keeps test runs side by side from sharing, and deleting, one folder.
        folder = std::filesystem::temp_directory_path() / ("sundermoor_meshmaterial_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Art");
        for (const char* name : {"Art/unit.png", "Art/unit_n.png", "Art/cape.png"}) {
            // Each stream is a temporary, closed at the end of the statement, so the files are
            // complete before the folder is registered below.
            std::ofstream(folder / name) << "not read: the textures load later";
        }
        EXPECT_EQ(Start(), S_OK);
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath(folder.string().c_str(), "*.png");
        RegisterStandardMaterialChannels();
    }

    ~MeshMaterialTextures() override
    {
        ClearMaterialChannelNames();
        CResourceManager::ReleaseGlobal();
        // With an error code remove_all reports a file system failure instead of throwing; an
        // exception leaving a destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path folder;
};

TEST_F(MeshMaterialTextures, StagesTakeTheirTexturesAndCopiesShareThem)
{
    // The test folder has no Gfx/Units; the texture is found by its bare file name, as
    // Art/unit.png.
    KitMaterialPtr source = MakeMeshMaterialSource("skin", {"Gfx\\Units\\unit.png", "missing.png"});
    source->subMaterials.push_back(MakeMeshMaterialSource("clothing1", {"cape.png"}).release());
    // A null entry (possible only in a record made in code) makes no child.
    source->subMaterials.push_back(nullptr);
    // Held by pointer so that it can be destroyed halfway, before its copy is examined.
    auto material = std::make_unique<CMeshMaterial>(*source);

    SmartPtr<CTextureWrapper> diffuse;
    diffuse.Attach(material->GetDiffuseTexture(0));
    SmartPtr<CTextureWrapper> normal;
    normal.Attach(material->GetNormalTexture(0));
    ASSERT_TRUE(diffuse);
    ASSERT_TRUE(normal);
    EXPECT_NE(diffuse.Get(), normal.Get());
    // No unit_s.png, no missing.png: those stay empty.
    EXPECT_EQ(material->GetSpecularTexture(0), nullptr);
    EXPECT_EQ(material->GetDiffuseTexture(1), nullptr);
    EXPECT_EQ(material->GetDiffuseTexture(2), nullptr);

    // The sub-material keeps its own texture and ID.
    ASSERT_EQ(material->GetChildCount(), 1u);
    SmartPtr<CTextureWrapper> cape;
    cape.Attach(material->GetChild(0)->GetDiffuseTexture(0));
    ASSERT_TRUE(cape);
    EXPECT_NE(cape.Get(), diffuse.Get());
    EXPECT_EQ(material->GetChild(0)->GetMaterialID(), 3);

    const int32_t before = diffuse->GetRefCount();
    auto copy = std::make_unique<CMeshMaterial>(*material);
    // The copy adds one reference to the same wrapper rather than making a texture of its own.
    EXPECT_EQ(diffuse->GetRefCount(), before + 1);
    material.reset();
    SmartPtr<CTextureWrapper> copied;
    copied.Attach(copy->GetDiffuseTexture(0));
    EXPECT_EQ(copied.Get(), diffuse.Get());
    EXPECT_EQ(copy->GetMaterialID(), 1);
    ASSERT_EQ(copy->GetChildCount(), 1u);
    SmartPtr<CTextureWrapper> copiedCape;
    copiedCape.Attach(copy->GetChild(0)->GetDiffuseTexture(0));
    EXPECT_EQ(copiedCape.Get(), cape.Get());
    // A key built afresh from the record matches the copied child's, so its ID and file names
    // survived the copying.
    EXPECT_EQ(copy->GetChild(0)->GetKey(), CMeshMaterial(*source->subMaterials[0]).GetKey());
}
