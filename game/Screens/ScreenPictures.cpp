#include "game/Screens/ScreenPictures.h"

#include "engine/Core/DebugLog.h"
#include "engine/ResourceManager.h"

namespace
{
// A leading "/" or "\", a drive ("X:"), or a ".." part anywhere.
bool IsScreenPictureOutsideData(const std::string& name)
{
    if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) {
        return true;
    }
    for (size_t at = 0; at + 1 < name.size(); ++at) {
        const bool partStart = at == 0 || name[at - 1] == '/' || name[at - 1] == '\\';
        const bool partEnd = at + 2 == name.size() || name[at + 2] == '/' || name[at + 2] == '\\';
        if (partStart && partEnd && name[at] == '.' && name[at + 1] == '.') {
            return true;
        }
    }
    return false;
}
} // namespace

std::string ResolveScreenPicture(const char* what, const std::string& name)
{
    if (name.empty()) {
        return std::string();
    }
    const char* owner = what != nullptr ? what : "screen picture";
    // Tested before the lookup: the index may key a name by its file part
    // alone, so "../x/Icon.png" could otherwise match a data file.
    if (IsScreenPictureOutsideData(name)) {
        EchoDebugMessage("WARNING: %s: picture '%s' refused: a data picture must stay inside the data folders",
                         owner, name.c_str());
        return std::string();
    }
    if (FindResourceFilePath(name.c_str()) == nullptr) {
        EchoDebugMessage("WARNING: %s: picture '%s' not found, left out", owner, name.c_str());
        return std::string();
    }
    return name;
}
