/*
 * Cuts a path into four pieces that, joined in order, give the input back; it works on the text
 * alone.
 */
#include "engine/Core/PathParts.h"

SPathParts SplitPath(const std::string& path)
{
    SPathParts parts;
    size_t start = 0;
    const bool letter = path.size() >= 2 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (letter && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        start = 2;
    }
    const size_t slash = path.find_last_of("\\/");
    size_t fileStart = start;
    if (slash != std::string::npos && slash >= start) {
        parts.folder = path.substr(start, slash + 1 - start);
        fileStart = slash + 1;
    }
    const size_t dot = path.rfind('.');
    // A dot inside the folder starts no extension: in "a.b/c" the dot is at 1 and fileStart is 4,
    // so the name is "c".
    if (dot != std::string::npos && dot >= fileStart) {
        parts.name = path.substr(fileStart, dot - fileStart);
        parts.extension = path.substr(dot);
    } else {
        parts.name = path.substr(fileStart);
    }
    return parts;
}
