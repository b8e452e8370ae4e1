// The map editor's windows make their controls one way: names bound, the
// layout loaded, controls created, buttons routed, missing ones told.

#include "game/Editors/MapEditor/MapEditorControlNames.h"

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"

#include <vector>

void MakeMapEditorControls(classEditFieldWin& window, std::span<const SMapEditorControlName> names,
                           const char* owner)
{
    for (const SMapEditorControlName& control : names) {
        window.SetControlName(control.name, control.id);
    }
    if (!window.HasLayout()) {
        LoadCachedLayout(window.GetLayoutPath().c_str(), &window);
    }
    window.SetControlsReady(true);
    window.CreateControlsFromLayout();
    window.RouteButtonMessagesToSelf();
    if (owner == nullptr) {
        return;
    }
    std::vector<const char*> layoutNames;
    layoutNames.reserve(names.size());
    for (const SMapEditorControlName& control : names) {
        layoutNames.push_back(control.name);
    }
    window.WarnMissingControls(owner, layoutNames.data(), uint32_t(layoutNames.size()), nullptr);
}
