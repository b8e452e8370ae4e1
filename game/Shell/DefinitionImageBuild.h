#pragma once

#include "platform/os/HResult.h"

#include <string>

// Keeps the definition image "Data.zip" of an install up to date, in the
// program itself, in the install's data folder or in the user's cache: the
// image is rebuilt only when its stamp ("Data.zip.sources" beside it) does
// not match the definition files it stands in for (their names, sizes and
// times), the program, or the image.
// A rebuild reads those files with the folder loader on its threads, runs
// the end-of-load steps, writes the image and its stamp, and unloads every
// definition again: the caller then loads from the image as usual.
//
// Threads: the game thread, while no definition loader runs.

constexpr const char* DEFINITION_IMAGE_STAMP_NAME = "Data.zip.sources";

// The stamp the image of these files would carry now.
std::string ComputeDefinitionImageStamp(const std::string& installFolder, const std::string& language);

// Where the image of an install may be kept. An install the player cannot
// write (a system prefix such as /usr) keeps its image in the user's cache,
// as it is a copy that can always be made again from the install's files;
// a folder of its own there for each install, so that two installs started
// in turn do not rebuild each other's image.
struct SDefinitionImagePlaces
{
    bool installWritable = true;   // the install's "Data/" can be written
    std::string cacheFolder;       // the user's cache folder for this install, with '/'
};

// "<cache>/DefinitionImages/<16 hex digits of the install folder's path>/".
std::string GetDefinitionImageCacheFolder(const std::string& installFolder, const std::string& cache);

// The places of this machine: the install's "Data/" tried for writing, the
// cache folder under the shared folder (platform::GetSharedFolder).
SDefinitionImagePlaces GetDefinitionImagePlaces(const std::string& installFolder);

// The data folder the image is read from and written to: the install's
// own "Data/" when it can be written or already holds an image current
// for its files (installCurrent: an install made with its image), else
// the cache folder.
std::string ChooseDefinitionImageFolder(const std::string& installFolder, const SDefinitionImagePlaces& places,
                                        bool installCurrent);

// S_OK when the image is current (as it was, or rebuilt now). E_FAIL when a
// definition file cannot be read ("WARNING: " line naming the files; the old
// image and its stamp stay, the stamp no longer matching) or the image
// cannot be written. built (may be null) tells whether it was rebuilt;
// imageFolder (may be null) is set to the data folder of the image
// (ChooseDefinitionImageFolder), on failure too. A cache folder is made when
// missing; the choice of it is logged as a plain line, as it is the normal
// case of a system install.
HRESULT UpdateDefinitionImage(const std::string& installFolder, const std::string& language,
                              const SDefinitionImagePlaces& places, bool* built, std::string* imageFolder);
// The same in the places of this machine.
HRESULT UpdateDefinitionImage(const std::string& installFolder, const std::string& language, bool* built,
                              std::string* imageFolder = nullptr);

// The data folder of the image without any rebuild: the install's own
// "Data/" when it can be written or holds an image, else the cache folder.
std::string FindDefinitionImageFolder(const std::string& installFolder, const SDefinitionImagePlaces& places);
