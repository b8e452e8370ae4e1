#pragma once

#include <cstdint>

class CMWinHandle;
class MWin;
class classEditFieldWin;

// What the frame popups share that show one book window in their container
// control (the lore book's and the spell book's). The frame makes its book
// without a parent; once set up the book is the container's child, so the
// window tree deletes it, and a book never attached is the frame's to
// delete. Main thread.

// The frame's controls from its layout (the names warned about under
// className); the container shown and the book put into it at (0, 0) and
// initialised, not shown. Returns the container, null when the layout
// lacks it (the book then stays unattached).
MWin* SetUpBookFrame(classEditFieldWin& frame, const char* className, const char* const* controlNames,
                     uint32_t controlCount, uint32_t containerControl, classEditFieldWin* book);
// The first call (started false) starts the book's resources; none without
// a book.
void StartBookFrameResources(classEditFieldWin* book, bool& started);
// The frame's PollResources: the frame initialised once its layout is in
// (which sets the book up), then 0 until the book's resources are ready,
// then the frame's own.
int PollBookFrameResources(classEditFieldWin& frame, classEditFieldWin* book);
// The frame's destructor: deletes the book when it still lives (bookLife)
// and never got a parent.
void DeleteUnattachedBook(classEditFieldWin* book, const CMWinHandle& bookLife);
