#pragma once

#include "platform/os/HResult.h"

#include <string>

// Keeps the definition image "Data.zip" of an install up to date, in the
// program itself: the image is rebuilt only when its stamp
// ("Data.zip.sources" beside it) does not match the definition files it
// stands in for (their names, sizes and times), the program, or the image.
// A rebuild reads those files with the folder loader on its threads, runs
// the end-of-load steps, writes the image and its stamp, and unloads every
// definition again: the caller then loads from the image as usual.
//
// Threads: the game thread, while no definition loader runs.

constexpr const char* DEFINITION_IMAGE_STAMP_NAME = "Data.zip.sources";

// The stamp the image of these files would carry now.
std::string ComputeDefinitionImageStamp(const std::string& installFolder, const std::string& language);

// S_OK when the image is current (as it was, or rebuilt now). E_FAIL when a
// definition file cannot be read ("WARNING: " line naming the files; the old
// image and its stamp stay, the stamp no longer matching) or the image
// cannot be written. built (may be null) tells whether it was rebuilt.
HRESULT UpdateDefinitionImage(const std::string& installFolder, const std::string& language, bool* built);
