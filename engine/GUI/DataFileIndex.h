#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class CFileFinder;

// The index of the GUI's data files (layout packs, loose layouts and their
// atlases) by bare file name: "GuiTestWnd" finds ".../Screens/GuiTestWnd.zudedo"
// without folder or extension and without regard to case. A look-up only
// answers a path the index collected from a scanned folder, so a name read
// from a layout never leads outside the data, user and mod folders.
//
// Threads: folders are scanned on the main thread while the shell sets up
// its resource folders, before any window asks; after that the index is only
// read, from any thread. Paths stay valid until the next scan.

// The process-wide index.
CFileFinder& GetDataFileIndex();

// Adds the folder's "*.zudedo", "screens/*.dxscreen" and "screens/*.dodurur"
// files. The first call switches the index to bare-name look-ups with every
// file under one category, so fileType has no effect. A name found twice
// keeps the file scanned first. S_OK; E_INVALIDARG for a null or empty folder.
HRESULT ScanLayoutFolder(const char* folder, uint32_t fileType);

// out = the indexed full path and S_OK; E_FAIL for a null or empty name, and
// for a name the index does not hold, with out = the name.
HRESULT ResolveFilePath(std::string& out, const char* name);

// The indexed full path, borrowed until the next scan; null when unknown.
const char* FindDataFilePath(const char* name);

// True when the name resolves (else is taken as it is) and the resource
// cache holds every texture of that pack.
bool IsTextureResourceLoaded(const char* name);

// Forgets every file and the switches of the first scan (tests, shut-down).
void ClearDataFileIndex();
