/*
 * Checks the lookup of layout files by bare name and the numbering of user types that layouts
 * refer to by name. The fixture builds a small folder tree, one scan fills an index, and the
 * lookups turn names into paths of files that exist. Index and type registry are shared by the
 * whole process, so both tests clear them before and after use.
 */
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/DataFileIndex.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// A data folder of its own with a pack, a loose layout and its atlas, and a
// pack placed where no scan looks.
class CDataFileIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Entries left by an earlier test could answer the lookups below.
        ClearDataFileIndex();
        std::error_code error;
        // The fixture's address is part of the folder name, so two fixtures alive at once in one
        // process do not share files.
        m_Root = std::filesystem::temp_directory_path(error) /
                 ("sundermoor_dfi_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(m_Root / "Screens", error);
        std::filesystem::create_directories(m_Root / "Hidden", error);
        // One byte of content will do, because the scan and the lookups are judged by name and
        // existence.
        for (const char* file : {"MainWnd.zudedo", "Screens/HelpWnd.dxscreen", "Screens/Atlas.dodurur",
                                 "Screens/NotALayout.txt", "Hidden/Secret.zudedo"}) {
            std::ofstream(m_Root / file) << "x";
        }
    }
    void TearDown() override
    {
        ClearDataFileIndex();
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }

    std::filesystem::path m_Root;
};
} // namespace

TEST_F(CDataFileIndexTest, FindsScannedFilesByBareNameOnly)
{
    EXPECT_EQ(ScanLayoutFolder(nullptr, 1), E_INVALIDARG);
    ASSERT_EQ(ScanLayoutFolder(m_Root.string().c_str(), 7), S_OK);

    struct SCase { const char* name; const char* file; };
    // Letter case is ignored and a folder part in the asked name is dropped. So
    // "../Hidden/Secret.zudedo" is looked up like "Secret" and stays unknown, although that path
    // does lead to a file on disk.
    const SCase cases[] = {
        {"MainWnd",                       "MainWnd.zudedo"},
        {"mainwnd.ZUDEDO",                "MainWnd.zudedo"},
        {"screens\\HelpWnd.dxscreen",     "HelpWnd.dxscreen"},
        {"Atlas.dodurur",                 "Atlas.dodurur"},
        {"NotALayout",                    nullptr},
        {"Secret",                        nullptr},
        {"../Hidden/Secret.zudedo",       nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        const HRESULT hr = ResolveFilePath(path, c.name);
        if (c.file == nullptr) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(path, c.name);   // unknown names come back unchanged
        } else {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(std::filesystem::path(path).filename().string(), c.file);
            // The file name alone would also match a bare name; existence shows that the folder
            // was put in front.
            EXPECT_TRUE(std::filesystem::exists(path));
        }
    }
    std::string path = "kept";
    EXPECT_EQ(ResolveFilePath(path, ""), E_FAIL);
    EXPECT_FALSE(IsTextureResourceLoaded("MainWnd"));   // no resource cache here
}

TEST(EFUserTypes, NumberedFrom48InRegistrationOrder)
{
    CTestLog log;
    ClearEFUserTypes();
    EXPECT_EQ(RegisterEFUserType("ColorPalette", nullptr), S_OK);
    EXPECT_EQ(RegisterEFUserType("Bink", nullptr), S_OK);
    // Duplicate, empty and null names are refused, and the two types registered before keep their
    // numbers 48 and 49.
    EXPECT_EQ(RegisterEFUserType("ColorPalette", nullptr), E_FAIL);
    EXPECT_EQ(RegisterEFUserType("", nullptr), E_FAIL);
    EXPECT_EQ(RegisterEFUserType(nullptr, nullptr), E_FAIL);

    const EFUserType* palette = FindEFUserType("ColorPalette");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->typeId, 48);
    EXPECT_EQ(FindEFUserType("Bink")->typeId, 49);
    // Unlike file names, type names are matched with their letter case.
    EXPECT_EQ(FindEFUserType("colorpalette"), nullptr);
    EXPECT_EQ(FindEFUserType(""), nullptr);

    // The type was registered with a null create function, so Create logs that and returns null
    // instead of calling it.
    EXPECT_EQ(palette->Create(nullptr, nullptr, 3), nullptr);
    EXPECT_EQ(log.Count("EFUserType ColorPalette has no CreateFn"), 1u);
    ClearEFUserTypes();
    EXPECT_EQ(FindEFUserType("Bink"), nullptr);
}
