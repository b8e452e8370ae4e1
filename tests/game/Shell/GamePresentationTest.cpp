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
        const float at[3] = {0.0f, 0.0f, 2.0f};
        EXPECT_EQ(GetEffectManager()->StartEffect(at, at, at, "Burst", nullptr, 1.0f, 0.0f, 0, 0, EFFECT_HANDLE_NONE, 0),
                  0);
        GetGamePresentation().ShakeCamera(2.0f, 0.5f, 0.0f, 1);
        // Arguments are logged without trailing zeros, so 2.0f reads as 2.
        EXPECT_EQ(installed.m_Presentation.m_Calls,
                  (std::vector<std::string>{"StartEffect Burst|0,0,2", "ShakeCamera 2|0.5|0|1"}));
    }
    EXPECT_EQ(&GetGamePresentation(), &fallback);
    EXPECT_EQ(GetEffectManager(), nullptr);
}
