#pragma once

#include <cstdint>
#include <string>

class CUnit;
class classEditFieldWin;

// Picture names that the screens take from data (a resource type's icon, an
// ability's, a report item's image) before they hand them to a picture
// control. Such a name may only name a file the resource manager indexed from
// the game's data folders: an absolute path or one that climbs out with ".."
// is refused, and a name the index does not know is left out, each with one
// WARNING, so that bad data shows an empty picture and never opens a file
// elsewhere on the machine.
//
// Threads: the game thread (the resource manager's index is read).

// The name as given when the resource manager's file map knows it (the
// picture control resolves the same key), else "" after one line:
//   "WARNING: <what>: picture '<name>' refused: a data picture must stay inside the data folders"
//   "WARNING: <what>: picture '<name>' not found, left out"
// An empty name gives "" without a line. Without a resource manager (tools,
// unit tests) a plain relative name is accepted as it is.
std::string ResolveScreenPicture(const char* what, const std::string& name);

// The unit's portrait in a picture control of the window: its type's
// medallion picture (resolved as above), else the portrait the generator
// made for it, by its texture (a generated portrait is no file). Empty
// without either, and for a null unit.
void ShowUnitPortrait(classEditFieldWin& window, uint32_t control, CUnit* unit, bool clearName, const char* what);
