#pragma once

// The online library's log lines ("ERROR: ...", "WARNING: "). A program or
// test routes them with SetOnlineLogSink; until then they go to standard
// error. Keys and passwords are never among them.
//
// Threads: set the sink before the library starts; lines come from the
// calling thread and from the library's reader and event threads.
using OnlineLogSink = void (*)(const char* line);

// Null restores standard error.
void SetOnlineLogSink(OnlineLogSink sink);
void OnlineLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
