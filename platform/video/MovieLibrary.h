#pragma once

#include <string>

// What the movie reader and the clip writer share about the decoding
// libraries, kept out of their public headers.
namespace platform
{
// The libraries' text for one of their error codes.
std::string MovieLibraryErrorText(int code);
// The libraries print their own complaints to standard error; the movie
// code reports failures through its own error texts instead, so only fatal
// library messages are let through. Safe to call more than once.
void QuietMovieLibraryLog();
} // namespace platform
