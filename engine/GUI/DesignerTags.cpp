#include "engine/GUI/DesignerTags.h"

#include "engine/Core/RegistryFunctions.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
const char USER_KEY[] = "SOFTWARE\\Quentari\\Panelwright";
const char MACHINE_KEY[] = "SOFTWARE\\Quentari\\Deskmosaic\\Panelwright";
constexpr uint32_t TAG_VERSION = 7;

// The tags the designer offers, one a line, no line feed after the last.
const char TAG_LIST[] = "StaticString\nString\nFont\nDynamicFont\nButton\nPictureFrame\nListBox\nCustomListBox\n"
                        "ListBoxEntry\nScrollBar\nSlider\nTab\nSpinner\nStatusBar\nCheckBox\nModelViewWindow\n"
                        "SceneViewWindow\nFormattedText\nMapWindow\nTransparent\nCameraControl\nListGrid\nPieBar";

// Only an existing absolute folder: the registry value is another
// program's, and a relative or missing one would have the game write
// wherever it happens to run.
bool IsUsableFolder(const std::string& folder)
{
    std::error_code error;
    const fs::path path(folder);
    return path.is_absolute() && fs::is_directory(path, error);
}
} // namespace

void RegisterDesignerTags()
{
    uint32_t customTag = 0;
    if (!ReadRegistryDWORD(customTag, platform::REGISTRY_CURRENT_USER, USER_KEY, "CustomTag", 0)) {
        WriteRegistryDWORD(1, platform::REGISTRY_CURRENT_USER, USER_KEY, "CustomTag");
    }
    std::string folder;
    if (!ReadRegistryString(folder, platform::REGISTRY_LOCAL_MACHINE, MACHINE_KEY, "Path") ||
        !IsUsableFolder(folder)) {
        return;
    }
    const fs::path file = fs::path(folder) / "CustomTags.ini";
    {
        // Made when missing, left as it is otherwise.
        std::ofstream touch(file, std::ios::binary | std::ios::app);
        if (!touch) {
            return;
        }
    }
    uint32_t version = 0;
    if (ReadRegistryDWORD(version, platform::REGISTRY_CURRENT_USER, USER_KEY, "TagVersion", 0) &&
        version == TAG_VERSION) {
        return;
    }
    WriteRegistryDWORD(TAG_VERSION, platform::REGISTRY_CURRENT_USER, USER_KEY, "TagVersion");
    std::ofstream list(file, std::ios::binary | std::ios::trunc);
    if (!list) {
        return;
    }
    list.write(TAG_LIST, std::streamsize(sizeof(TAG_LIST) - 1));
    list.flush();
    if (!list) {
        // The next start tries again.
        WriteRegistryDWORD(0, platform::REGISTRY_CURRENT_USER, USER_KEY, "TagVersion");
    }
}
