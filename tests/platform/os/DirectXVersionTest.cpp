/*
 * Runs GetDirectXVersion against a CDxDiagTreeProvider filled in memory, so the answers do not
 * depend on the machine. SetVersion plants the three version properties that the call turns into a
 * packed number and a short text. The cases cover good versions, sources that give no version, and
 * outputs that are null or too small.
 */
#include "platform/os/DirectXVersion.h"

#include "platform/os/DxDiagContainer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A provider whose system container holds the version properties given;
// a null text leaves that property out.
void SetVersion(platform::CDxDiagTreeProvider& provider, uint32_t major, uint32_t minor, const char* letter)
{
    platform::CDxDiagContainer& system = provider.Root().AddChild("DxDiag_SystemInfo");
    system.SetUInt("dwDirectXVersionMajor", major);
    system.SetUInt("dwDirectXVersionMinor", minor);
    if (letter != nullptr) {
        system.SetText("szDirectXVersionLetter", letter);
    }
}
} // namespace

TEST(DirectXVersion, BuildsTheNumberAndTextFromTheProvidersVersion)
{
    struct SCase
    {
        const char* name;
        uint32_t major;
        uint32_t minor;
        const char* letter;
        uint32_t number;
        const char* text;
    };
    // The number holds the major version from bit 16 up, the minor in the next byte down and the
    // letter's place in the alphabet in the lowest byte. So 9, 0, "c" gives 0x00090003, and a
    // capital letter gives the same number and a small letter in the text.
    const SCase cases[] = {
        {"letter c",          9, 0, "c", 0x00090003u, "9.0c"},
        {"capital letter",    9, 0, "C", 0x00090003u, "9.0c"},
        {"space: no letter",  9, 0, " ", 0x00090000u, "9.0"},
        {"empty: no letter",  9, 0, "",  0x00090000u, "9.0"},
        {"OpenGL 4.5",        4, 5, " ", 0x00040500u, "4.5"},
        {"OpenGL 4.6",        4, 6, " ", 0x00040600u, "4.6"},
        {"OpenGL 3.3",        3, 3, " ", 0x00030300u, "3.3"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CDxDiagTreeProvider provider;
        SetVersion(provider, c.major, c.minor, c.letter);
        uint32_t number = 0;
        // The old text must be replaced even when the new one is shorter, as "9.0" is.
        char text[20] = "stale";
        ASSERT_EQ(platform::GetDirectXVersion(provider, &number, text, sizeof(text)), S_OK);
        EXPECT_EQ(number, c.number);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(DirectXVersion, FailsWhenTheProviderTellsNoVersion)
{
    struct SCase { const char* name; bool letter; bool system; HRESULT initialize; };
    const SCase cases[] = {
        {"letter missing",        false, true,  S_OK},
        {"no system container",   true,  false, S_OK},
        {"provider fails to start", true, true, E_FAIL},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CDxDiagTreeProvider provider;
        if (c.system) {
            SetVersion(provider, 4, 6, c.letter ? " " : nullptr);
        }
        // The result is set after the tree is filled, so the last case has a complete version and
        // fails only because the provider does not start.
        provider.SetInitializeResult(c.initialize);
        uint32_t number = 7;
        char text[20] = "stale";
        EXPECT_EQ(platform::GetDirectXVersion(provider, &number, text, sizeof(text)), E_FAIL);
        // The outputs are cleared, not left as they were.
        EXPECT_EQ(number, 0u);
        EXPECT_STREQ(text, "");
    }
}

TEST(DirectXVersion, EitherOutputMayBeLeftOutAndTheTextIsCut)
{
    platform::CDxDiagTreeProvider provider;
    SetVersion(provider, 10, 12, "b");
    uint32_t number = 0;
    EXPECT_EQ(platform::GetDirectXVersion(provider, &number, nullptr, 0), S_OK);
    EXPECT_EQ(number, 0x000A0C02u);
    char text[4] = "xxx";
    // The full text would be "10.12b". Four bytes hold three characters and the terminator, so
    // "10." is left, and the cut still counts as success.
    EXPECT_EQ(platform::GetDirectXVersion(provider, nullptr, text, sizeof(text)), S_OK);
    EXPECT_STREQ(text, "10.");
}
