/*
 * Turns key releases on the root window into shell actions. HandleRootKeyRelease splits the key
 * word into a key code and a Ctrl bit, then passes the work to the shell's debug switches, the
 * screenshot queue, the clipboard exchange or the chat dialog. The shell, the focused field and
 * the dialog are looked up afresh on each release, and a missing one means that nothing happens;
 * the chat key alone is cached. Print Screen ends the handling early, while the other keys run
 * through to the end and go on.
 */
#include "game/Shell/RootWindowKeys.h"

#include "engine/DrawManager.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/MWin.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/ScreenShotTask.h"
#include "engine/Shell/ShellSystemQueries.h"
#include "game/OrvaneShell.h"
#include "game/Screens/ChatDialogWnd.h"
#include "game/Shell/GameContext.h"
#include "platform/window/KeyMap.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace
{
constexpr uintptr_t ROOT_KEY_CONTROL = 0x4000;
constexpr uintptr_t ROOT_KEY_F3 = 0x112;
constexpr uintptr_t ROOT_KEY_PRINT_SCREEN = 0x2C;
// A letter's key code is its upper-case character, so Ctrl+D is 0x4000 | 0x44 = 0x4044.
constexpr uintptr_t ROOT_KEY_CTRL_D = ROOT_KEY_CONTROL | 'D';
constexpr uintptr_t ROOT_KEY_CTRL_X = ROOT_KEY_CONTROL | 'X';
constexpr uintptr_t ROOT_KEY_CTRL_C = ROOT_KEY_CONTROL | 'C';
constexpr uintptr_t ROOT_KEY_CTRL_V = ROOT_KEY_CONTROL | 'V';
constexpr uint32_t SCREENSHOT_WIDTH = 1024;
constexpr uint32_t SCREENSHOT_HEIGHT = 768;

// A row's index is the shell's format number, so moving a row changes which extension and encoder
// that number selects.
struct SScreenshotFormat
{
    const char* extension;
    uint32_t imageFormat;
};
// In the order of the options screen's choice.
constexpr SScreenshotFormat SCREENSHOT_FORMATS[] = {
    {"jpg", GFXIFF_JPG}, {"bmp", GFXIFF_BMP}, {"tga", GFXIFF_TGA}, {"png", GFXIFF_PNG}, {"dib", GFXIFF_DIB},
};
constexpr int32_t SCREENSHOT_FORMAT_COUNT = int32_t(sizeof(SCREENSHOT_FORMATS) / sizeof(SCREENSHOT_FORMATS[0]));

// The clipboard's text up to its first line break: an entry field holds one
// line.
std::string FirstClipboardLine()
{
    std::string text;
    if (!GetClipboardText(text)) {
        return std::string();
    }
    // The first CR or LF ends the line: "ab\r\ncd" gives "ab", and text that starts with a break
    // gives an empty string, which pastes nothing.
    const size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

void UseClipboardOnFocusField(uintptr_t key)
{
    // The cast gives null both when no window has the focus and when the focused one is not an
    // entry field.
    auto* field = dynamic_cast<EntryField*>(MWin::GetKeyboardFocus());
    if (field == nullptr) {
        return;
    }
    if (key == ROOT_KEY_CTRL_V) {
        const std::string line = field->IsReadOnly() ? std::string() : FirstClipboardLine();
        if (!line.empty()) {
            field->InsertText(line.c_str(), false);
        }
        return;
    }
    // A password never leaves its field.
    if (field->IsPrivate()) {
        return;
    }
    // The copy has to come before the cut empties the field. On a read-only field Ctrl+X stops
    // here and acts as Ctrl+C.
    SetClipboardText(field->GetBuffer());
    if (key == ROOT_KEY_CTRL_X && !field->IsReadOnly()) {
        field->SetText(nullptr);
        // Inserting nothing tells the field's owner of the change, as typing does.
        field->InsertText("", false);
    }
}

void ShowHiddenChat()
{
    const CGameContext& context = GetShellGameContext();
    CChatDialogWnd* chat = GetChatDialogWnd();
    if (!context.IsMultiplayer() || !context.IsWorldRunning() || chat == nullptr || !chat->IsHidden(false)) {
        return;
    }
    // Its controls are made from its layout the first time it is asked;
    // until its pictures are loaded it cannot show.
    if (chat->PollResources() == 0) {
        return;
    }
    chat->Show();
    chat->BringToFront(true);
}

uintptr_t ChatKey()
{
    // The layout decides which key types the apostrophe; it is asked once.
    static const uintptr_t key = platform::VirtualKeyForCharacter('\'');
    return key;
}
} // namespace

// The parts are joined as they are, so folder must end with its separator: "saves/", "Game",
// 1700000000 and 3 give "saves/Game_1700000000.png".
std::string FormatShellScreenshotName(const std::string& folder, const std::string& gameFolder, int64_t seconds,
                                      int32_t format)
{
    if (format < 0 || format >= SCREENSHOT_FORMAT_COUNT) {
        return std::string();
    }
    // The longest suffix is 26 bytes with its terminator: an underscore, up to 20 characters of
    // number, a dot and a three-letter extension.
    char name[64];
    std::snprintf(name, sizeof(name), "_%lld.%s", static_cast<long long>(seconds),
                  SCREENSHOT_FORMATS[format].extension);
    return folder + gameFolder + name;
}

std::string QueueShellScreenshot()
{
    COrvaneShell* shell = GetOrvaneShell();
    if (shell == nullptr || GetDrawManager() == nullptr) {
        return std::string();
    }
    const int32_t format = shell->GetScreenshotFormat();
    const std::string folder = shell->GetMyGamesDirectory() + "/ScreenShots/";
    const std::string file =
        FormatShellScreenshotName(folder, shell->GetGameFolderName(), int64_t(std::time(nullptr)), format);
    // An empty name means a format outside the table, so this return also guards the table lookup
    // below.
    if (file.empty()) {
        return std::string();
    }
    // With an error_code the call reports failure without throwing, and a folder that already
    // exists is no error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (FAILED(CreateDrawManagerScreenShot(file.c_str(), SCREENSHOT_FORMATS[format].imageFormat, true,
                                           SCREENSHOT_WIDTH, SCREENSHOT_HEIGHT))) {
        return std::string();
    }
    return file;
}

int HandleRootKeyRelease(uintptr_t keyParam)
{
    // The mask keeps the code and the Ctrl bit; code then drops Ctrl. Ctrl+F3 arrives as 0x4112
    // and gives code 0x112, so tests on code ignore Ctrl and tests on key do not.
    const uintptr_t key = keyParam & 0xFFFF;
    const uintptr_t code = key & ~ROOT_KEY_CONTROL;
    COrvaneShell* shell = GetOrvaneShell();
    if (code == ROOT_KEY_F3 && shell != nullptr) {
        shell->SetEffectDebug(shell->IsEffectDebugOn() == 0 ? 1 : 0);
    }
    if (key == ROOT_KEY_CTRL_D) {
        if (shell != nullptr) {
            shell->SetStatisticsDisplay(shell->IsStatisticsDisplayOn() == 0 ? 1 : 0);
        }
    } else if (code == ROOT_KEY_PRINT_SCREEN) {
        QueueShellScreenshot();
        // The key is used up even when no screenshot could be queued.
        return 1;
    }
    if (key == ROOT_KEY_CTRL_X || key == ROOT_KEY_CTRL_C || key == ROOT_KEY_CTRL_V) {
        UseClipboardOnFocusField(key);
    }
    // Without the zero test, a chat key of 0 would match a release whose code is 0.
    if (code == ChatKey() && code != 0) {
        ShowHiddenChat();
    }
    return 0;
}
