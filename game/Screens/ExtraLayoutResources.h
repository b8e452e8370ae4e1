#pragma once

// A second layout a window loads beside its own (the rows or lines it
// makes later): its records parsed into the layout cache and its texture
// pack queued with the draw manager, as an edit-field window does for its
// own layout. Main thread.

#include <initializer_list>
#include <string>

// Once per call; nothing more for a name that does not resolve.
void QueueExtraLayout(const char* layoutName);
// True once the pack's textures are loaded, and at once without a draw
// manager: nothing would ever load them then.
bool IsExtraLayoutReady(const char* layoutName);

// A window's row layouts from its LoadResources: each queued on the first
// call (queued, the window's flag, false), nothing on later ones.
void QueueExtraLayouts(bool& queued, std::initializer_list<const char*> layoutNames);
// Its PollResources: true once every one of them is ready.
bool AreExtraLayoutsReady(std::initializer_list<const char*> layoutNames);

// A picture's name as the resource index knows it: the name itself when
// indexed with its folders, else its file name alone (the index files
// every picture of the graphics folders under its name too).
std::string FindPictureName(const std::string& name);
