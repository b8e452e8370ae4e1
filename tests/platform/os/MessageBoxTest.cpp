/*
 * Checks when message boxes are replaced by a line on stderr, and what that line and the answer
 * are. The decision is read from environment variables, so each case sets or clears all five that
 * the table names.
 */
#include "platform/os/MessageBox.h"

#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

TEST(MessageBox, DecidesHeadlessFromTheEnvironment)
{
    struct SCase { const char* name; const char* headless; const char* ci; const char* display; const char* wayland;
                   const char* driver; bool expected; };
    // A display from X11 or from Wayland is enough on its own, and with neither the answer is
    // headless. The rows with a switch, CI or the offscreen driver keep DISPLAY at ":0", so their
    // result comes from that one setting and not from a missing display.
    const SCase cases[] = {
        {"display, nothing else",     nullptr, nullptr, ":0",    nullptr,  nullptr,     false},
        {"wayland only",              nullptr, nullptr, nullptr, "wl-0",   nullptr,     false},
        {"no display at all",         nullptr, nullptr, nullptr, nullptr,  nullptr,     true},
        {"asked for",                 "1",     nullptr, ":0",    nullptr,  nullptr,     true},
        {"explicitly not headless",   "0",     nullptr, ":0",    nullptr,  nullptr,     false},
        {"empty switch is unset",     "",      nullptr, ":0",    nullptr,  nullptr,     false},
        {"continuous integration",    nullptr, "true",  ":0",    nullptr,  nullptr,     true},
        {"offscreen video driver",    nullptr, nullptr, ":0",    nullptr,  "offscreen", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry unsets the variable. Without that, a CI value from the machine running the
        // tests would make the false rows fail.
        CScopedEnvironment headless("SUNDERMOOR_HEADLESS", c.headless);
        CScopedEnvironment ci("CI", c.ci);
        CScopedEnvironment display("DISPLAY", c.display);
        CScopedEnvironment wayland("WAYLAND_DISPLAY", c.wayland);
        CScopedEnvironment driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(platform::IsHeadless(), c.expected);
    }
}

TEST(MessageBox, HeadlessBoxGoesToStderrAndReturnsAtOnce)
{
    // A display is named, but the switch must win: a box here would wait for a click forever.
    CScopedEnvironment headless("SUNDERMOOR_HEADLESS", "1");
    CScopedEnvironment display("DISPLAY", ":0");
    // Capturing has to begin before the call and lasts until GetCapturedStderr, which returns the
    // text and ends it.
    testing::internal::CaptureStderr();
    const int answer = platform::ShowMessageBox("Error", "Incorrect working directory /nowhere",
                                                platform::MESSAGE_BOX_WARNING);
    const std::string printed = testing::internal::GetCapturedStderr();
    // With nobody there to click, the caller gets the OK answer, also for a warning.
    EXPECT_EQ(answer, platform::MESSAGE_BOX_OK);
    EXPECT_EQ(printed, "Message box: Error: Incorrect working directory /nowhere\n");
}
