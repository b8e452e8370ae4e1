#pragma once

#include <memory>
#include <string>

class CPrefs;

namespace platform
{
class ISoundLibrary;
}

// The shell's steps for the game's one sound system (CSoundSystem): made and
// published in the first frame, given the [Sound] preferences and the sound
// folders, stepped by the 50 Hz tick before the game events, paused and
// resumed with the window's activation, and destroyed at the end. While it
// lives the movie windows read the movie volume from it.
//
// With the loopback output (SUNDERMOOR_AUDIO=loopback) nothing mixes by
// itself: each tick renders its 20 ms of the mix, 882 frames at 44,100 Hz,
// and with SUNDERMOOR_AUDIO_OUT set writes them to that WAV file, so a run
// without an audio device can still be listened to or measured.
//
// Threads: main thread.

// 20 ms of the loopback mix.
constexpr int32_t SHELL_SOUND_RATE = 44100;
constexpr int32_t SHELL_SOUND_FRAMES_PER_TICK = SHELL_SOUND_RATE / 50;

// "Initializing sound card.", the system made over the library and published,
// the library's folder "Miles" and its start-up; the speaker preference
// (when prefs is given) before anything opens the driver, so the driver opens
// with the preferred speakers; then "initailizing bink" and the driver opened
// for the movies, over the OpenAL library on the output SUNDERMOOR_AUDIO
// names. A system made before is destroyed first.
void StartShellSound(CPrefs* prefs);
// The same over the library given (the tests' recording one); null takes
// the OpenAL one.
void StartShellSound(CPrefs* prefs, std::unique_ptr<platform::ISoundLibrary> library);
// The volumes and switches of [Sound] (when prefs is given), the sound
// folders of the working directory and, with mods on, those of the mods
// folder. Nothing without a sound system.
void ConfigureShellSound(CPrefs* prefs, const std::string& modsFolder, bool modsEnabled);
// The tick's step: the system's update, then the loopback mix's 20 ms.
void TickShellSound();
// The window lost (0) or gained (1) activation.
void OnShellSoundActivate(int active);
// Destroys the system ("Shutting down sound system.") and clears the global;
// the movies fall back to their default sound. Nothing without a system.
void StopShellSound();

// A movie popup plays: the music is muted and the layered music stopped
// until RestoreMusicAfterMovie. A mute the player had set stays theirs: only
// a mute made here is lifted again. A second call before the restore changes
// nothing.
void MuteMusicForMovie();
void RestoreMusicAfterMovie();
