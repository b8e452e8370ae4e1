#pragma once

#include <cstdint>

class CCustomListBoxEntry;
class CDataDefObject;
class classEditFieldWin;

// What the tile editor's list and grid rows share in building and showing
// themselves.
//
// Threads: main thread.

// The row's layout loaded (its control names filled first): the row no
// longer resizes itself, it takes the size of its back, and it is
// initialised. With backTakesClicks the back and the row take the mouse
// (the back's click selects the row). False when the layout did not load
// (LoadRowLayout logs it); the row is then left as it was.
bool LoadTileEditorRowLayout(CCustomListBoxEntry& row, const char* layoutName, uint32_t backControl,
                             bool backTakesClicks);

// The picture control shows the image; an empty or null name clears it, as
// an empty name would be looked up as a texture. Nothing without the
// control.
void ShowTileEditorRowImage(classEditFieldWin& row, uint32_t pictureControl, const char* image);

// The prop model type's "Thumb" for a definition that is one; "" for any
// other or null.
const char* GetTileEditorRowThumb(const CDataDefObject* definition);
