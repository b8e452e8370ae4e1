#pragma once

#include <cstdint>
#include <string>

class CUnitType;

// Retiring a player's unit design: the design is marked for the registry's
// purge (no player may use it from now on; the registry drops it at an end
// of turn once no unit of it is left) and its files leave the user folder,
// so that the next start does not read it again.
//
// Only what the design made is deleted: its design file in the user
// folder's "Units" folder (the name the writer gives its internal name, and
// the file it was read from when that lies there too), then, once that is
// gone, the picture its medallion names when that picture is a file of the
// user folder's "Units/Icons" folder and no other unit type names it. A
// picture named with a path outside that folder, with ".." or as an
// absolute path is never touched: a design file may be hand-edited or come
// from another player, and the game's own pictures are not the design's.
//
// Threads: game thread (reads the unit type registry).

// What RetireUnitDesign deleted, as bits.
inline constexpr int32_t RETIRED_DESIGN_FILE = 1;
inline constexpr int32_t RETIRED_DESIGN_PICTURE = 2;

// Marks the design retired and deletes its files from userFolder (nothing
// on disk for an empty folder). 0 and nothing done for a type that is not
// a player's design ("UserDesigned"). A design file that exists but cannot
// be deleted gives an "ERROR: " line and keeps the picture; the type stays
// retired either way.
int32_t RetireUnitDesign(CUnitType& type, const std::string& userFolder);

// The user-folder picture that a medallion picture name stands for when it
// names a file of <userFolder>/Units/Icons ("Name.png", "Icons/Name.png" or
// "Units/Icons/Name.png", either slash, any letter case of the folders);
// empty for any other name.
std::string FindDesignPicturePath(const std::string& userFolder, const std::string& picture);
