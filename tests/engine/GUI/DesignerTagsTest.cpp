/*
 * Checks when the list of custom tags is written for the layout designer and which registry values
 * are left behind. One test walks through the states in order: no designer path, an unusable path,
 * a valid folder, and a list removed after it was written. Each step builds on the registry values
 * of the one before. Registry and designer folder both lie in a temporary test folder, reached
 * through an environment variable.
 */
#include "engine/GUI/DesignerTags.h"

#include "engine/Core/RegistryFunctions.h"
#include "tests/engine/GUI/LayoutTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
const char DESIGNER_USER_KEY[] = "SOFTWARE\\Quentari\\Panelwright";
const char DESIGNER_MACHINE_KEY[] = "SOFTWARE\\Quentari\\Deskmosaic\\Panelwright";

// The registry files of the test live in the test's folder.
class CDesignerRegistryHere
{
public:
    explicit CDesignerRegistryHere(const std::string& folder)
    {
        const char* old = std::getenv("SUNDERMOOR_REGISTRY_DIR");
        m_Had = old != nullptr;
        // The text is copied because setenv may invalidate what getenv returned. m_Had keeps an
        // unset variable apart from an empty one, so the destructor can bring back either state.
        m_Old = old != nullptr ? old : "";
        setenv("SUNDERMOOR_REGISTRY_DIR", folder.c_str(), 1);
    }
    ~CDesignerRegistryHere()
    {
        if (m_Had) {
            setenv("SUNDERMOOR_REGISTRY_DIR", m_Old.c_str(), 1);
        } else {
            unsetenv("SUNDERMOOR_REGISTRY_DIR");
        }
    }

private:
    bool m_Had = false;
    std::string m_Old;
};

std::string ReadDesignerFile(const std::string& path)
{
    // Binary mode keeps line ends as they are, so the size compared below is the number of bytes
    // in the file.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

uint32_t DesignerUserValue(const char* name)
{
    uint32_t value = 0;
    // 99 stands for a value that is missing or cannot be read, so a result of 99 means that
    // nothing was written.
    return ReadRegistryDWORD(value, platform::REGISTRY_CURRENT_USER, DESIGNER_USER_KEY, name, 99) ? value : 99;
}
} // namespace

TEST(DesignerTags, WritesTheListOnceIntoAnExistingAbsoluteFolder)
{
    CLayoutTestFolder folder;
    // Declared after the folder and so destroyed before it: the variable is restored before the
    // folder it points into goes away.
    CDesignerRegistryHere registry(folder.Path("registry"));
    const std::string designer = folder.Path("designer");
    std::filesystem::create_directories(designer);
    const std::string list = designer + "/CustomTags.ini";

    // Not installed: only the user flag is made, nothing written.
    RegisterDesignerTags();
    EXPECT_EQ(DesignerUserValue("CustomTag"), 1u);
    EXPECT_EQ(DesignerUserValue("TagVersion"), 99u);
    EXPECT_FALSE(std::filesystem::exists(list));

    // A relative or missing folder is never written to.
    for (const char* path : {"designer", "/no/such/folder/anywhere"}) {
        ASSERT_EQ(WriteRegistryString(path, platform::REGISTRY_LOCAL_MACHINE, DESIGNER_MACHINE_KEY, "Path"), 1);
        RegisterDesignerTags();
        // The version stays unwritten after a refused path. The valid path further down is
        // therefore still treated as a first time.
        EXPECT_EQ(DesignerUserValue("TagVersion"), 99u);
    }

    ASSERT_EQ(WriteRegistryString(designer.c_str(), platform::REGISTRY_LOCAL_MACHINE, DESIGNER_MACHINE_KEY, "Path"), 1);
    RegisterDesignerTags();
    const std::string text = ReadDesignerFile(list);
    // Size, start and end are checked together: the names are parted by single newlines and none
    // follows the last one, "PieBar".
    EXPECT_EQ(text.size(), 237u);
    EXPECT_EQ(text.substr(0, 20), "StaticString\nString\n");
    EXPECT_EQ(text.substr(text.size() - 7), "\nPieBar");
    EXPECT_NE(text.find("\nMapWindow\nTransparent\nCameraControl\n"), std::string::npos);
    // The version is recorded along with the list, and it is what keeps the next call from writing
    // the names again.
    EXPECT_EQ(DesignerUserValue("TagVersion"), 7u);

    // At version 7 the list is not rewritten, only made empty when missing.
    std::filesystem::remove(list);
    RegisterDesignerTags();
    EXPECT_TRUE(std::filesystem::exists(list));
    EXPECT_EQ(std::filesystem::file_size(list), 0u);
}
