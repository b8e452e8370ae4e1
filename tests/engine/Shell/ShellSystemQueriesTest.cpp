#include "engine/Shell/ShellSystemQueries.h"

#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Without a display: SDL's dummy driver keeps the clipboard inside the
// process, which is the same text path a desktop's clipboard takes.
TEST(ShellSystemQueries, TheClipboardKeepsTextBeyondAscii)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(platform::InitializeWindowSystem()) << platform::GetWindowSystemError();
    const std::string copied = "Gr\xC3\xBC\xC3\x9F" "e aus Sundermoor \xE2\x9C\x93";
    ASSERT_TRUE(SetClipboardText(copied.c_str()));
    std::string text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, copied);
    EXPECT_FALSE(SetClipboardText(nullptr));
    ASSERT_TRUE(GetClipboardText(text)) << "a null text leaves the clipboard as it was";
    EXPECT_EQ(text, copied);
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_FALSE(GetClipboardText(text)) << "an empty clipboard holds no text";
    platform::ShutdownWindowSystem();
}
