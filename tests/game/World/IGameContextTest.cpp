#include "game/World/IGameContext.h"

#include "engine/Core/SmartPtr.h"
#include "game/Map/MapSettings.h"
#include "game/Shell/GameContext.h"
#include "game/World/IGameEndShell.h"

#include <gtest/gtest.h>

// The tutorial is recognised by its map file, whichever separator and case
// the settings use; the game-end rules ask the same question.
TEST(GameContextTest, TheTutorialIsKnownByItsMapFile)
{
    EXPECT_FALSE(GetGameContext().IsTutorialCampaign()) << "no map settings";
    const struct
    {
        const char* mapFile;
        bool tutorial;
    } cases[] = {
        {"Campaigns\\tutorial", true}, {"campaigns/TUTORIAL", true}, {"Campaigns/tutorial2", false},
        {"tutorial", false},           {"Maps/Campaigns/tutorial", false}, {"", false},
    };
    SmartPtr<CMapSettings> settings(new CMapSettings());
    GetShellGameContext().SetMapSettings(settings.Get());
    for (const auto& entry : cases) {
        settings->SetMapFile(entry.mapFile, 1);
        EXPECT_EQ(GetGameContext().IsTutorialCampaign(), entry.tutorial) << entry.mapFile;
        EXPECT_EQ(GetGameEndShell().IsTutorial(), entry.tutorial) << entry.mapFile;
    }
    GetShellGameContext().SetMapSettings(nullptr);
}
