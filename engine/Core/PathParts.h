#pragma once

#include <string>

// A path taken apart the way Windows does it, so that data names written with
// '\' or '/' and a drive letter give the same parts on every machine.
struct SPathParts
{
    std::string drive;       // "C:" when the path starts with a letter and a colon, else empty
    std::string folder;      // everything up to and including the last '\' or '/'
    std::string name;        // the last part up to its last '.'
    std::string extension;   // from the last '.' of the last part, dot included; may be "."
};

SPathParts SplitPath(const std::string& path);
