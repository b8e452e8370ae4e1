#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CWebBrowserLauncher;
class FormattedTextWin;

// The credits screen (popup kind 4, "CreditsWnd"): "Credits.txt" of the
// language folder crawling up a framed panel over the title movie, with
// Done (back to the title menu) and Buy the Book (the book's page in the
// web browser). Made hidden by the shell's front-end creation and
// registered as the kind's window.
//
// The file is read once, when the window is initialised; every Show starts
// the crawl again from its first line. The credits are shown as plain
// text: nothing in them is taken as a format.
//
// Threads: the game thread.
class CCreditsWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TEXT = 1;
    static constexpr uint32_t CONTROL_DONE = 2;
    static constexpr uint32_t CONTROL_BUY_BOOK = 3;

    // The crawl's speeds in pixels per second: the first when the window
    // is initialised, the second at every Show.
    static constexpr int32_t FIRST_CRAWL_SPEED = 45;
    static constexpr int32_t CRAWL_SPEED = 32;
    // Longer lines are cut to this many bytes (at a character's start).
    static constexpr size_t MAX_LINE_BYTES = 1024;
    // A file longer than this is read this far only.
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;
    // The book's page; the launcher opens web addresses only.
    static constexpr const char* BOOK_PAGE = "https://www.sundermoor.example/book";

    // Registers as the kind's window.
    explicit CCreditsWnd(MWin* parent);
    ~CCreditsWnd() override;

    // Once: the controls from the layout, the crawl started, the timer
    // registered and the credits read.
    void Initialize() override;
    // The controls are made the first time the popup manager asks, once
    // the layout is there.
    int PollResources() override;
    void OnFirstShow() override;
    // Initialised when needed; the base show, then the crawl restarted on
    // the credits from the first line.
    void Show() override;
    // Done hides the screen and queues the title menu (kind 3); Buy the
    // Book opens BOOK_PAGE; each plays the button sound and answers 1. The
    // timer's tick moves the crawl and answers 0; the rest 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The credits file of the shell's language folder, else of the English
    // folder when the language has none; "" without a shell.
    static std::string FindCreditsFile();
    // The file line by line, each line followed by "\n"; the piece after
    // the last line break counts as a line too, so a file ending in a
    // break gives one more empty line and an empty file gives "\n". A
    // carriage return before a break goes. "" when the file cannot be
    // opened. Over-long lines are cut and an over-long file read to
    // MAX_FILE_BYTES, each with a "WARNING: " line.
    static std::string ReadCreditsFile(const std::string& path);

    const std::string& GetCreditsText() const { return m_Credits; }
    // Null before the controls are made.
    FormattedTextWin* GetTextControl() const;

private:
    std::string m_Credits;
    std::unique_ptr<CWebBrowserLauncher> m_Browser;
};

// The one credits screen; null before the shell made it and once it is deleted.
CCreditsWnd* GetCreditsWnd();
