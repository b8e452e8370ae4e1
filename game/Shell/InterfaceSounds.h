#pragma once

#include <cstdint>

// The interface's own sounds: the random clicks of paper and buttons, the
// page turn, the fixed button and quest sounds and sounds by name. Each
// goes out through the game presentation (GetGamePresentation().PlaySound),
// which plays it on the sound system (CSoundSystem); the random number
// comes from the game's generator (platform::CrtRand).
//
// Threads: the game thread.

// "Click_Paper_1".."Click_Paper_5": the set-up screens, the faction
// customisation, the build list and the units.
void PlayPaperClickSound();
// "Click_Button2_1".."_5": the load screen and the kingdom window.
void PlayButton2ClickSound();
// "Click_Button4_1".."_6": the end of the turn.
void PlayButton4ClickSound();
// "Click_Button5_1".."_5": the tactical map view.
void PlayButton5ClickSound();
// "TurnPage_1".."_5": the campaign windows and the faction customisation.
void PlayTurnPageSound();
// The fourth button's click of that number (1..6), drawn by the caller;
// any other number plays nothing.
void PlayButton4ClickSoundNumber(int32_t number);

// "TEMP_BTN_BIG1", "TEMP_BTN_SMALL1" and the quest sounds, with the flags
// 1 and 1.
void PlayButtonClickSound();
void PlaySmallButtonSound();
void PlayQuestStartedSound();
void PlayQuestUpdatedSound();
void PlayQuestSuccessfulSound();
void PlayQuestFailedSound();
// A sound by name with the flags 0 and 0, or (Flagged) 1 and 1; nothing
// for a null or empty name.
void PlayNamedSound(const char* name);
void PlayNamedSoundFlagged(const char* name);
