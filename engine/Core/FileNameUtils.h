#pragma once

#include <string>

// Turning free text (a player's save name, a caption) into a name that every
// file system accepts, and anchoring bare file names in the working folder.

// The characters no file name may hold, in this order: < > : " / \ % ? | . , *
std::string& FillInvalidFileNameChars(std::string& text);

// 1, or 0 with an empty result for a null or empty text. The result is the
// folder (when given and not empty) with a "\" unless it already ends in "\"
// or "/", then the text with control bytes 1..31 and " % * , . / < > ? \ |
// turned into "_", each ":" into " -", and blanks dropped unless keepBlanks,
// then the extension (a "." first when it holds none).
int MakeSafeFileName(const char* text, std::string& result, bool keepBlanks, const char* folder,
                     const char* extension);

// A bare name (no "\" and no "/") is placed in the working folder; any other
// path, and a bare name when the working folder cannot be read, stays as it
// is. 1 when the result is not empty.
int MakeAbsolutePath(const char* path, std::string& result);

// Whether a name taken from data or a player stays inside the folder it is
// joined to: not empty, no "/", "\\" or ":" (no folder part, drive or root)
// and no "..".
bool IsPlainFileName(const std::string& name);

// The name inside the folder: an empty folder gives the name alone, and a
// folder that ends in "/" or "\" gets no second separator.
std::string JoinPath(const std::string& folder, const std::string& name);
