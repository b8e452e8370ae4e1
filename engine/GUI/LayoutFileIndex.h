#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

// The data-file index of layouts: the ".zudedo" packs of each registered
// layout folder, its "screens/*.dxscreen" layouts and "screens/*.dodurur"
// atlases, found by their bare file name (without folder or extension)
// without regard to case. It also keeps the folders data may be read from
// (the data, user and mod folders): a layout's image files must lie inside
// one of them.
//
// Threads: any thread; one lock guards the index and the folders.

// Adds the folder's layout files to the index and the folder to the
// allowed ones; a name already indexed keeps its first file. Every file is
// filed under one category whatever fileType says. Returns the files added.
uint32_t ScanLayoutFolder(const char* folder, uint32_t fileType);

// Lets files below the folder be read as layout images. Empty or missing
// folders are ignored.
void AddLayoutRootFolder(const char* folder);

// The full path indexed for the name (its folder and extension are
// dropped first); false when it is not indexed.
bool ResolveLayoutFileName(const char* name, std::string& path);

// The same as an engine answer: S_OK with the path, or E_FAIL with out
// set to the name as given (an empty text for null).
HRESULT ResolveFilePath(std::string& out, const char* name);

// The image file of a layout in a folder: folder joined with the image
// name and made canonical. False when the name is empty or absolute, holds
// a ".." part, or the path lies outside every allowed folder; the reason
// goes to reason.
bool ResolveLayoutImagePath(const std::string& folder, const char* image, std::string& path, std::string& reason);

// Forgets the index and the allowed folders (tests, shut-down).
void ClearLayoutFileIndex();
