/*
 * Sets up text and strip drawing for a tool's GUI in one pass, fonts and layouts first and then
 * the two renderers, where only a renderer that cannot be made fails the start.
 */
#include "tools/gamedraw/GameDrawGuiStart.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontsConfig.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinStripEngine.h"
#include "platform/font/FontRegistry.h"

#include <vector>

namespace
{
// As the shell makes them.
constexpr uint32_t TOOL_GUI_STRIP_CAPACITY = 3000;
constexpr uint32_t TOOL_GUI_TEXT_CAPACITY = 100;

void LoadToolGuiFonts(const std::string& installFolder, const char* program)
{
    CFontManager* fonts = GetDrawManager() != nullptr ? GetDrawManager()->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        EchoDebugMessage("WARNING: %s: no font manager, the badges draw no text", program);
        return;
    }
    // The install's own folder heads the list and the system's follow in their given order, so two
    // system folders make a list of three.
    std::vector<std::string> folders{installFolder + "/Fonts"};
    for (const std::string& folder : platform::GetSystemFontFolders()) {
        folders.push_back(folder);
    }
    SFontsConfigResult loaded;
    LoadFontsConfig(*fonts, installFolder + "/Data/Fonts.ini", folders, loaded);
}
} // namespace

// Call it once the draw manager is up, since the fonts come from it; after true, the caller
// releases both renderers, as ReleaseGameDrawHud does.
bool StartToolGui(const std::string& installFolder, const char* program)
{
    LoadToolGuiFonts(installFolder, program);
    ScanLayoutFolder((installFolder + "/Screens").c_str(), 0);
    if (CreateStripEngine(TOOL_GUI_STRIP_CAPACITY) == 0 || FAILED(CreateDeferredTextRenderer(TOOL_GUI_TEXT_CAPACITY))) {
        EchoDebugMessage("ERROR: %s: the strip engine or the deferred text renderer could not be made", program);
        // A failed strip engine skips the text renderer's creation, yet both releases run in
        // either case, in reverse order of creation.
        ReleaseDeferredTextRenderer();
        ReleaseMWinStripEngine();
        return false;
    }
    return true;
}
