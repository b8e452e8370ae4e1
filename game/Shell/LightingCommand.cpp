/*
 * Points the lighting window at the current map selection and then asks for its popup; the target
 * is set first so that the window already has it when the popup opens.
 */
#include "game/Shell/LightingCommand.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/LightingWnd.h"

namespace
{
constexpr int32_t LIGHTING_POPUP_KIND = 52;
} // namespace

int32_t RunLightingCommand()
{
    CLightingWnd* window = GetLightingWnd();
    if (window == nullptr) {
        EchoDebugMessage("WARNING: RunLightingCommand: there is no lighting window; popup %d is not asked for",
                         int(LIGHTING_POPUP_KIND));
        return 0;
    }
    // Stays empty without a mapper or a selection, and SetTarget then gets null, which clears the
    // previous target.
    SmartPtr<CBasicGameObject> selected;
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        selected.Attach(mapper->GetSelectedObjectOfKind(-1, 0));
    }
    window->SetTarget(selected.Get());
    QueueGamePopup(LIGHTING_POPUP_KIND, nullptr, false);
    return 1;
}
