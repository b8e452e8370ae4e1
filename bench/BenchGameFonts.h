#pragma once

#include "engine/DrawManager.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontsConfig.h"
#include "platform/font/FontRegistry.h"
#include "tools/common/ToolGraphics.h"

#include <string>
#include <vector>

// The game's fonts (Data/Fonts.ini) on the draw manager, as the shell loads
// them, for the benches that draw texts.
inline void LoadGameFonts(SToolGraphics& graphics)
{
    CFontManager* fonts = graphics.drawManager != nullptr ? graphics.drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        return;
    }
    std::vector<std::string> folders{std::string(SUNDERMOOR_DATA_DIR) + "/Fonts"};
    for (const std::string& folder : platform::GetSystemFontFolders()) {
        folders.push_back(folder);
    }
    SFontsConfigResult loaded;
    LoadFontsConfig(*fonts, std::string(SUNDERMOOR_DATA_DIR) + "/Data/Fonts.ini", folders, loaded);
}
