#pragma once

// What the developer programs' transcripts hear of the game events the
// game thread posts: the event's name, once per post, whether it is queued
// here or sent to the host. Posts of the computer players' own threads are
// not told, so that a transcript reads the same however those threads run.

// Called on the game thread with the event's name, never null.
using GameEventPostHook = void (*)(const char* name);

// One hook for the program; null removes it.
void SetGameEventPostHook(GameEventPostHook hook);
// The hook, when one is set and the caller is the game thread, hears the
// name; nothing for a null name.
void NotifyGameEventPosted(const char* name);
