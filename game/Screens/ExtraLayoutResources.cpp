/*
 * Loads the layouts a window needs for the rows it makes later, and tells when they are usable. A
 * window calls QueueExtraLayouts from its LoadResources and then asks AreExtraLayoutsReady on each
 * poll, passing the same names to both. FindPictureName stands apart and turns a picture path into
 * a name the resource index can find.
 */
#include "game/Screens/ExtraLayoutResources.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/LoadTexturePack.h"
#include "engine/ResourceManager.h"

#include <string>

void QueueExtraLayout(const char* layoutName)
{
    // The path the pack is filed under is the one the loaded check
    // resolves: the layout index's, as for a window's own layout.
    std::string path;
    if (FAILED(ResolveFilePath(path, layoutName))) {
        return;
    }
    LoadCachedLayout(path.c_str());
    if (CDrawManager* drawManager = GetDrawManager()) {
        SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(path.c_str(), nullptr));
        // A pack that can complete at once needs no task; 0 means there is still work for the draw
        // manager.
        if (task->CompleteIfReady() == 0) {
            drawManager->AddTask(task.Get());
        }
    }
}

bool IsExtraLayoutReady(const char* layoutName)
{
    return GetDrawManager() == nullptr || IsTextureResourceLoaded(layoutName);
}

void QueueExtraLayouts(bool& queued, std::initializer_list<const char*> layoutNames)
{
    if (queued) {
        return;
    }
    // Set before the loop, so a name that fails to resolve is not tried again on later calls.
    queued = true;
    for (const char* layoutName : layoutNames) {
        QueueExtraLayout(layoutName);
    }
}

bool AreExtraLayoutsReady(std::initializer_list<const char*> layoutNames)
{
    for (const char* layoutName : layoutNames) {
        if (!IsExtraLayoutReady(layoutName)) {
            return false;
        }
    }
    return true;
}

std::string FindPictureName(const std::string& name)
{
    if (name.empty() || CResourceManager::GetGlobal() == nullptr || FindResourceFilePath(name.c_str()) != nullptr) {
        return name;
    }
    // "a/b/c.tga" not indexed by its path gives "c.tga"; a name without a slash or backslash comes
    // back unchanged.
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
