/*
 * Keeps one process-wide file index that ScanLayoutFolder fills and the look-ups search by name.
 */
#include "engine/GUI/DataFileIndex.h"

#include "engine/Core/FileFinder.h"
#include "engine/ResourceManager.h"

namespace
{
// Built on first use, so it does not depend on the order in which other static objects are
// constructed.
CFileFinder& Index()
{
    static CFileFinder index;
    return index;
}

bool g_Scanned = false;   // main thread
} // namespace

CFileFinder& GetDataFileIndex()
{
    return Index();
}

HRESULT ScanLayoutFolder(const char* folder, uint32_t fileType)
{
    if (folder == nullptr || *folder == '\0') {
        return E_INVALIDARG;
    }
    CFileFinder& index = Index();
    // The switches are set before the first folder is searched and left alone for later folders.
    if (!g_Scanned) {
        index.SetUseCategories(false);
        index.SetQueryIsPath(true);
        g_Scanned = true;
    }
    for (const char* mask : {"*.zudedo", "screens/*.dxscreen", "screens/*.dodurur"}) {
        index.FindFilesInDirectory(folder, mask, false, fileType, false);
    }
    return S_OK;
}

HRESULT ResolveFilePath(std::string& out, const char* name)
{
    if (name == nullptr || *name == '\0') {
        out.clear();
        return E_FAIL;
    }
    const char* path = FindDataFilePath(name);
    if (path == nullptr) {
        out = name;
        return E_FAIL;
    }
    out = path;
    return S_OK;
}

const char* FindDataFilePath(const char* name)
{
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    return Index().Find(name, CFileFinder::CATEGORY_ALL);
}

bool IsTextureResourceLoaded(const char* name)
{
    std::string path;
    // The result can be ignored: on failure path holds the name itself, or nothing for a null or
    // empty name, which the test below rejects.
    ResolveFilePath(path, name);
    const CResourceManager* resources = CResourceManager::GetGlobal();
    return resources != nullptr && !path.empty() && resources->IsTexturePackLoaded(path.c_str()) != 0;
}

void ClearDataFileIndex()
{
    // Replacing the finder ends the life of paths handed out earlier; clearing the flag makes the
    // next scan set the switches again.
    Index() = CFileFinder();
    g_Scanned = false;
}
