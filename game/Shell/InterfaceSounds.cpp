/*
 * Turns each interface sound into a name and hands it to the game presentation. Numbered sounds
 * draw a number, format it into a name pattern and then join the fixed names in one helper that
 * passes the flags 1 and 1. PlayNamedSound alone bypasses that helper, to pass 0 and 0.
 */
#include "game/Shell/InterfaceSounds.h"

#include "engine/Core/RandomHelpers.h"
#include "game/Shell/IGamePresentation.h"

#include <cstdio>

namespace
{
constexpr int32_t CLICK_SOUNDS_FIVE = 5;
constexpr int32_t CLICK_SOUNDS_SIX = 6;

void PlayInterfaceSoundFlagged(const char* name)
{
    GetGamePresentation().PlaySound(name, 1, 1);
}

// One of the numbered sounds 1..count of the pattern.
void PlayNumberedInterfaceSound(const char* pattern, int32_t number)
{
    // The pattern must hold exactly one %d, matching the single int argument. A name longer than
    // 63 characters would be cut, not written past the buffer.
    char name[64];
    std::snprintf(name, sizeof(name), pattern, int(number));
    PlayInterfaceSoundFlagged(name);
}

// What the player only hears (a click in a game's handler) leaves a
// recorded game's numbers alone (RandomHelpers.h).
int32_t DrawInterfaceSoundNumber(int32_t count)
{
    // The remainder runs from 0 to count - 1, so 1 is added to match the sound names: a draw of 13
    // with count 5 gives 3, then sound 4. count is the divisor and must not be zero.
    return int32_t(EyeRand() % count) + 1;
}
} // namespace

void PlayPaperClickSound()
{
    PlayNumberedInterfaceSound("Click_Paper_%d", DrawInterfaceSoundNumber(CLICK_SOUNDS_FIVE));
}

void PlayButton2ClickSound()
{
    PlayNumberedInterfaceSound("Click_Button2_%d", DrawInterfaceSoundNumber(CLICK_SOUNDS_FIVE));
}

void PlayButton4ClickSound()
{
    PlayButton4ClickSoundNumber(DrawInterfaceSoundNumber(CLICK_SOUNDS_SIX));
}

void PlayButton5ClickSound()
{
    PlayNumberedInterfaceSound("Click_Button5_%d", DrawInterfaceSoundNumber(CLICK_SOUNDS_FIVE));
}

void PlayTurnPageSound()
{
    PlayNumberedInterfaceSound("TurnPage_%d", DrawInterfaceSoundNumber(CLICK_SOUNDS_FIVE));
}

void PlayButton4ClickSoundNumber(int32_t number)
{
    // The limit is the same constant the random draw uses, so changing it moves both together.
    if (number < 1 || number > CLICK_SOUNDS_SIX) {
        return;
    }
    PlayNumberedInterfaceSound("Click_Button4_%d", number);
}

void PlayButtonClickSound()
{
    PlayInterfaceSoundFlagged("TEMP_BTN_BIG1");
}

void PlaySmallButtonSound()
{
    PlayInterfaceSoundFlagged("TEMP_BTN_SMALL1");
}

void PlayQuestStartedSound()
{
    PlayInterfaceSoundFlagged("Quest_Started_K_1");
}

void PlayQuestUpdatedSound()
{
    PlayInterfaceSoundFlagged("Quest_Updated_K_1");
}

void PlayQuestSuccessfulSound()
{
    PlayInterfaceSoundFlagged("Quest_Successful_K_1");
}

void PlayQuestFailedSound()
{
    PlayInterfaceSoundFlagged("Quest_Failed_K_1");
}

void PlayNamedSound(const char* name)
{
    // The null test comes first because the second test reads the first character.
    if (name != nullptr && name[0] != '\0') {
        GetGamePresentation().PlaySound(name, 0, 0);
    }
}

void PlayNamedSoundFlagged(const char* name)
{
    if (name != nullptr && name[0] != '\0') {
        PlayInterfaceSoundFlagged(name);
    }
}
