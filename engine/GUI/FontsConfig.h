#pragma once

#include "platform/os/HResult.h"

#include <string>
#include <vector>

class CFontManager;

// The GUI's faces, as the fonts config ("Data/Fonts.ini" of the install)
// names them: the default face ([Default]: File, Points) and the title face
// ([Title]: File, Points as a list such as "12,10", Bold). Each file is a
// bare file name looked for in the given folders in order (the install's
// "Fonts" folder first, then the system's font folders), registered with
// the font manager, and its family used as the face.
struct SFontsConfigResult
{
    std::string defaultKey;
    std::vector<std::string> titleKeys;   // one per point size, in the config's order
};

// Sets the default font and adds the title fonts. A missing config, or a
// missing key, takes the built-in choice (DejaVuSans.ttf at 10 points,
// DejaVuSans-Bold.ttf bold at 12 and 10); a file that cannot be found or is
// refused is logged with "ERROR: " and its face skipped. S_OK when the
// default font was set, E_FAIL when it could not be.
HRESULT LoadFontsConfig(CFontManager& fonts, const std::string& configPath, const std::vector<std::string>& folders,
                        SFontsConfigResult& result);
