/*
 * Checks picture names from data before a control opens them, and picks the picture for a unit's
 * portrait. ShowUnitPortrait asks the generator for a texture first and falls back to a file name
 * passed through ResolveScreenPicture.
 */
#include "game/Screens/ScreenPictures.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/PortraitGenerator.h"

namespace
{
// A leading "/" or "\", a drive ("X:"), or a ".." part anywhere.
bool IsScreenPictureOutsideData(const std::string& name)
{
    // An empty name would be harmless here, since name[0] then reads the terminator.
    if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) {
        return true;
    }
    // Both dots must fill a whole path part. In "a/../b" the match is at 2, between the slashes at
    // 1 and 4; "a..b" passes because neither side is a separator.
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

void ShowUnitPortrait(classEditFieldWin& window, uint32_t control, CUnit* unit, bool clearName, const char* what)
{
    std::string name;
    if (unit != nullptr) {
        unit->GetPortraitImage(name);
    }
    SmartPtr<CTextureWrapper> generated;
    // Must come before the file lookup: a generated portrait's name is no file and would be logged
    // as not found.
    generated.Attach(PortraitGenerator::FindPortraitTexture(name.c_str()));
    if (generated) {
        window.SetPictureFrameTexture(control, generated.Get(), clearName);
        return;
    }
    // For a null unit the name is still empty, which resolves to an empty picture without a log
    // line.
    window.SetPictureFrame(control, ResolveScreenPicture(what, name).c_str(), clearName);
}
