#include "game/Screens/FrontEnd/CreditsWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/platform/WebBrowserLauncher.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
constexpr const char* CREDITS_CLASS_NAME = "CCreditsWnd";
constexpr const char* CREDITS_FILE_NAME = "Credits.txt";
// The folder whose texts stand in for a language's missing ones.
constexpr const char* CREDITS_FALLBACK_LANGUAGE = "English";

CCreditsWnd* g_CreditsWnd = nullptr;

bool IsCreditsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Cut to at most limit bytes, never inside a UTF-8 sequence.
void CutCreditsLine(std::string& line, size_t limit)
{
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    line.resize(end);
}
} // namespace

CCreditsWnd::CCreditsWnd(MWin* parent) : classEditFieldWin(parent), m_Browser(std::make_unique<CWebBrowserLauncher>())
{
    SetName("CreditsWnd");
    SetLayoutFile("screens/CreditsWnd.zudedo");
    // The crawl is driven by the timer's ticks, not by the window itself.
    ClearFlags(FLAG_SELF_CHANGING);
    RegisterPopupWindow(CREDITS_CLASS_NAME, this);
    g_CreditsWnd = this;
}

CCreditsWnd::~CCreditsWnd()
{
    if (g_CreditsWnd == this) {
        g_CreditsWnd = nullptr;
    }
    UnregisterPopupWindow(CREDITS_CLASS_NAME, this);
}

void CCreditsWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Credits_Window_Back", CONTROL_BACK);
    SetControlName("Credits_Text", CONTROL_TEXT);
    SetControlName("Credits_Done_Button", CONTROL_DONE);
    SetControlName("Credits_BuyTheBook_Button", CONTROL_BUY_BOOK);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    if (FormattedTextWin* text = GetTextControl()) {
        text->StartCrawl(FIRST_CRAWL_SPEED, nullptr);
    }
    classEditFieldWin::Initialize();
    RegisterForUpdates();
    m_Credits = ReadCreditsFile(FindCreditsFile());
}

int CCreditsWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CCreditsWnd::OnFirstShow()
{
    classEditFieldWin::OnFirstShow();
    SetButtonText(CONTROL_DONE, GetString("Done", 0, 0));
    SetButtonText(CONTROL_BUY_BOOK, GetString("BuyBook", 0, 0));
}

void CCreditsWnd::Show()
{
    if (!IsInitialized()) {
        Initialize();
    }
    classEditFieldWin::Show();
    FormattedTextWin* text = GetTextControl();
    if (text == nullptr) {
        return;
    }
    // Starting the crawl again lays the text out anew, which puts every
    // line back below the panel: the next tick starts from the first.
    text->StartCrawl(CRAWL_SPEED, nullptr);
    text->SetText(m_Credits.c_str());
    text->Relayout();
}

intptr_t CCreditsWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code < MWIN_MOUSE_MOVE || code > MWIN_TICK) {
        return 0;
    }
    switch (code) {
    case MWIN_BUTTON_CLICKED: {
        PlayButtonClickSound();
        const uint32_t control = message & 0xFFFFu;
        if (control == CONTROL_DONE) {
            Hide();
            QueueGamePopup(POPUP_KIND_TITLE, nullptr, false);
        } else if (control == CONTROL_BUY_BOOK) {
            // The launcher says itself why a page could not be shown.
            m_Browser->Open(BOOK_PAGE);
        }
        return 1;
    }
    case MWIN_TICK:
        if (FormattedTextWin* text = GetTextControl()) {
            FormattedTextWinCallback(text, message, param, data);
        }
        return 0;
    default:
        return 0;
    }
}

std::string CCreditsWnd::FindCreditsFile()
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return std::string();
    }
    const std::string path = JoinPath(shell->GetLanguageDirectory(), CREDITS_FILE_NAME);
    if (IsCreditsFile(path)) {
        return path;
    }
    // A language folder holds only what it translates, as with the string
    // tables: the credits it leaves out are the English ones.
    const std::string fallback =
        JoinPath(JoinPath(shell->GetDataDirectory(), CREDITS_FALLBACK_LANGUAGE), CREDITS_FILE_NAME);
    return IsCreditsFile(fallback) ? fallback : path;
}

std::string CCreditsWnd::ReadCreditsFile(const std::string& path)
{
    if (path.empty()) {
        return std::string();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return std::string();
    }
    // One byte past the limit tells a file of exactly the limit from a
    // longer one; a size that cannot be read takes the limit.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    const size_t wanted = error ? MAX_FILE_BYTES + 1 : size_t(std::min<uintmax_t>(size, MAX_FILE_BYTES + 1));
    std::string content(wanted, '\0');
    file.read(content.data(), std::streamsize(content.size()));
    content.resize(size_t(file.gcount()));
    if (content.size() > MAX_FILE_BYTES) {
        content.resize(MAX_FILE_BYTES);
        EchoDebugMessage("WARNING: CCreditsWnd: %s is longer than %zu bytes; the rest is left out", path.c_str(),
                         MAX_FILE_BYTES);
    }

    std::string credits;
    credits.reserve(content.size() + 1);
    size_t start = 0;
    int32_t lineNumber = 1;
    // Every piece between breaks is a line, the one after the last break too.
    while (true) {
        const size_t end = content.find('\n', start);
        std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() > MAX_LINE_BYTES) {
            EchoDebugMessage("WARNING: CCreditsWnd: line %d of %s has %zu bytes; cut to %zu", lineNumber,
                             path.c_str(), line.size(), MAX_LINE_BYTES);
            CutCreditsLine(line, MAX_LINE_BYTES);
        }
        credits += line;
        credits += '\n';
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
        ++lineNumber;
    }
    return credits;
}

FormattedTextWin* CCreditsWnd::GetTextControl() const
{
    return dynamic_cast<FormattedTextWin*>(GetControl(CONTROL_TEXT));
}

CCreditsWnd* GetCreditsWnd()
{
    return g_CreditsWnd;
}
