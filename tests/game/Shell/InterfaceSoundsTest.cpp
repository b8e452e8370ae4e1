/*
 * Checks the interface sound helpers by the text a recording presentation writes down for a sound
 * played. The scoped recorder stands in for the real presentation while a test runs, so no audio
 * is needed. One test draws the random click sounds many times and compares the set heard with the
 * full numbered range; the other compares the exact list of calls for fixed and named sounds.
 */
#include "game/Shell/InterfaceSounds.h"

#include "platform/os/CrtRandom.h"
#include "game/Shell/RecordingPresentation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Over enough draws every numbered sound comes up; only the fourth button
// has a sixth.
TEST(InterfaceSounds, EachClickDrawsFromItsOwnRange)
{
    struct SCase
    {
        const char* prefix;
        void (*play)();
        int32_t count;
    };
    const SCase cases[] = {
        {"Click_Paper_", &PlayPaperClickSound, 5},     {"Click_Button2_", &PlayButton2ClickSound, 5},
        {"Click_Button4_", &PlayButton4ClickSound, 6}, {"Click_Button5_", &PlayButton5ClickSound, 5},
        {"TurnPage_", &PlayTurnPageSound, 5},
    };
    CScopedRecordingPresentation recording;
    // A fixed seed makes the draws the same on each run.
    platform::CrtSrand(7);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.prefix);
        recording.m_Presentation.m_Calls.clear();
        for (int i = 0; i < 200; ++i) {
            c.play();
        }
        // Sets drop repeats and order, so the comparison fails both for a number that did not come
        // up in 200 draws and for one outside 1 to count.
        std::set<std::string> heard(recording.m_Presentation.m_Calls.begin(),
                                    recording.m_Presentation.m_Calls.end());
        std::set<std::string> expected;
        for (int32_t number = 1; number <= c.count; ++number) {
            expected.insert("PlaySound " + std::string(c.prefix) + std::to_string(number) + "|1|1");
        }
        EXPECT_EQ(heard, expected);
    }
}

TEST(InterfaceSounds, FixedAndNamedSounds)
{
    CScopedRecordingPresentation recording;
    PlayButton4ClickSoundNumber(6);
    PlayButton4ClickSoundNumber(0);
    PlayButton4ClickSoundNumber(7);
    PlayButtonClickSound();
    PlayQuestFailedSound();
    PlayNamedSound("Horn");
    PlayNamedSoundFlagged("click_equip");
    PlayNamedSound("");
    PlayNamedSound(nullptr);
    // Nine calls leave five records. Numbers 0 and 7 lie outside the fourth button's 1 to 6 and
    // play nothing, as does the null name. The plain named sound is recorded with flags 0|0, the
    // flagged one with 1|1.
    EXPECT_EQ(recording.m_Presentation.m_Calls,
              std::vector<std::string>({"PlaySound Click_Button4_6|1|1", "PlaySound TEMP_BTN_BIG1|1|1",
                                        "PlaySound Quest_Failed_K_1|1|1", "PlaySound Horn|0|0",
                                        "PlaySound click_equip|1|1"}));
}
