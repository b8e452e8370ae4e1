#pragma once

#include <cstdint>
#include <string>

// The player's own item files: every "*.xml" of the "Items" folder in the
// user's folder, written by CGameItemType::WriteUserItemFile. They are read
// after the game's definitions (from the XML folders or the image), so an
// item of a built-in name replaces the built-in one; each such replacement
// is logged with a "WARNING: " line naming the file and the item.
//
// Threads: the loading thread, before the end-of-load steps run.

// Answers the number of files that could not be read; a missing folder has
// none.
uint32_t LoadUserItemFiles(const std::string& userFolder);
