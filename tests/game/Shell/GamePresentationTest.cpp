#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"

#include <gtest/gtest.h>

#include <string>

TEST(GamePresentation, NullPresentationStandsInUntilOneIsInstalled)
{
    SetGamePresentation(nullptr);
    IGamePresentation& fallback = GetGamePresentation();
    EXPECT_FALSE(fallback.IsTacticalScreenShown());
    {
        CScopedRecordingPresentation installed;
        EXPECT_EQ(&GetGamePresentation(), &installed.m_Presentation);
        ASSERT_NE(GetEffectManager(), nullptr);
        SEffectStart start;
        start.name = "Burst";
        start.position[2] = 2.0f;
        EXPECT_NE(GetEffectManager()->StartEffect(start), 0u);
        GetGamePresentation().ShakeCamera(2.0f, 0.5f, 0.0f, 1);
        EXPECT_EQ(installed.m_Presentation.m_Calls,
                  (std::vector<std::string>{"StartEffect Burst|0,0,2", "ShakeCamera 2|0.5|0|1"}));
    }
    EXPECT_EQ(&GetGamePresentation(), &fallback);
    EXPECT_EQ(GetEffectManager(), nullptr);
}
