#pragma once

// What the developer programs' transcripts hear of the game's sounds: the
// name of each sound the game presentation was asked to play (the
// interface's clicks, a refused order's sound, a unit's), as asked, whether
// or not a sound device plays it. A run without an audio device, or one
// whose effect the sound system plays once a tick, tells the same names.

// Called on the game thread with the name as asked, never null or empty.
using SoundRequestHook = void (*)(const char* name);

// One hook for the program; null removes it.
void SetSoundRequestHook(SoundRequestHook hook);
// The hook, when one is set, hears the name; nothing for a null or empty
// name.
void NotifySoundRequested(const char* name);
