#pragma once

#include <cstdint>
#include <string>

class MWin;

// The shell's snapshot for a social post: draws a window (and what it
// holds) into a texture of its size and saves it as the user folder's
// "facebook_N.png", N counted by [FacebookSettings] "SnapshotCount" of the
// preferences; once the picture is there, the post window is offered it
// (FacebookSnapshotPopupTask) and its Post uploads that very file.
//
// The counter goes up for every snapshot asked for, also when the drawing
// fails later. A file left under the new name (the preferences were reset)
// is removed first: a drawing that fails then offers nothing rather than an
// older picture.
//
// Threads: main thread; the drawing runs where the draw manager performs
// its tasks.

// 1 when the drawing is queued, with the file's path in filePath; 0 with a
// "WARNING: " line for a null window or without a shell or draw manager.
int SnapshotForFacebook(MWin* window, std::string* filePath = nullptr);

// The user folder's snapshot file of number n: "<folder>/facebook_<n>.png".
std::string MakeSocialSnapshotPath(const std::string& userFolder, int32_t n);
