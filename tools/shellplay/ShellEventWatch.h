#pragma once

#include <cstdint>

// The line of each game event the game thread posts ("event:
// Event_DisbandUnit posted"), printed at once on stdout, without a turn,
// while one of the script's watchers watches: "cards" tells them so that a
// script shows that looking at cards asks nothing of the game, "events" to
// show what an answer or a click asked of it. Both at once print one line a
// post. The posts of the computer players' own threads are not told (see
// GameEventPostHook.h): with --inline-turns their turns run on the game
// thread and are told in the order they post.
//
// Threads: the game thread.
enum class EShellEventWatcher : uint32_t
{
    Cards = 1,
    Events = 2,
};

// Watching twice goes on watching; the lines end once no watcher is left.
void SetShellEventWatcher(EShellEventWatcher watcher, bool watching);
