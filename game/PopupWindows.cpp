/*
 * Keeps a map from class name to window handle, through which windows register themselves and are
 * found again.
 */
#include "game/PopupWindows.h"

#include "engine/GUI/MWinHandle.h"

#include <map>
#include <string>

namespace
{
std::map<std::string, CMWinHandle>& Registry()
{
    // Built on first use, so a call made during static initialisation also finds it ready.
    static std::map<std::string, CMWinHandle> registry;
    return registry;
}
} // namespace

void RegisterPopupWindow(const char* className, MWin* window)
{
    if (className == nullptr || className[0] == '\0') {
        return;
    }
    if (window == nullptr) {
        Registry().erase(className);
        return;
    }
    Registry()[className].Reset(window);
}

void UnregisterPopupWindow(const char* className, const MWin* window)
{
    if (className == nullptr) {
        return;
    }
    auto found = Registry().find(className);
    // A replaced window may unregister after its successor has registered; comparing the windows
    // keeps the newer entry.
    if (found != Registry().end() && found->second.Get() == window) {
        Registry().erase(found);
    }
}

MWin* FindPopupWindow(const char* className)
{
    if (className == nullptr || className[0] == '\0') {
        return nullptr;
    }
    auto found = Registry().find(className);
    return found != Registry().end() ? found->second.Get() : nullptr;
}

void ClearPopupWindows()
{
    Registry().clear();
}
