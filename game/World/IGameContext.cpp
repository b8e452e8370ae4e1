#include "game/World/IGameContext.h"

#include "game/Map/MapSettings.h"
#include "game/Shell/CurrentGame.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* GAME_CONTEXT_TUTORIAL_MAP_FILE = "Campaigns/tutorial";

IGameContext g_DefaultContext;
IGameContext* g_Context = &g_DefaultContext;
}

void SetGameContext(IGameContext* context)
{
    g_Context = context != nullptr ? context : &g_DefaultContext;
}

IGameContext& GetGameContext()
{
    return *g_Context;
}

bool IGameContext::IsTutorialCampaign() const
{
    const CMapSettings* settings = GetCurrentMapSettings();
    if (settings == nullptr) {
        return false;
    }
    std::string name = settings->GetMapFileName();
    std::replace(name.begin(), name.end(), '\\', '/');
    return platform::EqualsNoCase(name, GAME_CONTEXT_TUTORIAL_MAP_FILE);
}
