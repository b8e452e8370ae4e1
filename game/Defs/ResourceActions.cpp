/*
 * Turns a resource action code into its tooltip text or one of two icon names through three
 * independent switches that share no state, so a new code has to be added to each of them.
 */
#include "game/Defs/ResourceActions.h"

#include "game/World/GameText.h"

const char* GetResourceActionTooltip(int32_t action)
{
    const char* key = nullptr;
    switch (action) {
    case 1:
        key = "ResourceDetails_Tooltip";
        break;
    case 2:
        key = "ResourceBuild_Tooltip";
        break;
    case 3:
        key = "Resource_Raze";
        break;
    default:
        return nullptr;
    }
    return FindGameText("MainGameWnd", key);
}

const char* GetResourceActionIcon(int32_t action)
{
    switch (action) {
    case 1:
        return "Action_Scroll.png";
    case 2:
        return "Action_BuildMode.png";
    default:
        return nullptr;
    }
}

const char* GetResourceActionInvalidIcon(int32_t action)
{
    switch (action) {
    // Code 1 shows the same picture in both states; only build has a separate invalid icon.
    case 1:
        return "Action_Scroll.png";
    case 2:
        return "Action_BuildMode_Invalid.png";
    default:
        return nullptr;
    }
}
