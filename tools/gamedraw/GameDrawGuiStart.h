#pragma once

#include <string>

// What the developer programs' badges and windows draw with, started as the
// shell starts it: the game's fonts (Data/Fonts.ini over the install's and
// the system's font folders), the layout index of Screens/, the strip engine
// and the deferred text renderer. False, with an "ERROR: " line naming the
// program, when the strip engine or the text renderer cannot be made (both
// released again); a missing font manager only warns (no text then).
bool StartToolGui(const std::string& installFolder, const char* program);
