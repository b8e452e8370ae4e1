#include "game/AI/AISkeleton.h"

#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AIOpponent.h"
#include "game/AI/AIPersonality.h"
#include "game/World/IWorldCreationDefinitions.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class AISkeleton : public CDefinitionsTest
{
protected:
    static void LoadAISkeletonTuning()
    {
        ReadXml("<AI>"
                "<AIPersonality InternalName='AI_General'><AIDomesticPolicy>"
                "<QuestingPriority>1</QuestingPriority></AIDomesticPolicy></AIPersonality>"
                "<AIPersonality InternalName='AI_Builder'><AIDomesticPolicy>"
                "<QuestingPriority>2</QuestingPriority></AIDomesticPolicy></AIPersonality>"
                "<AIDifficultyLevel InternalName='AIDiffLvl_Easy'><AIStartingFundsRatio>0.5"
                "</AIStartingFundsRatio></AIDifficultyLevel>"
                "<AIDifficultyLevel InternalName='AIDiffLvl_Hard'><AIStartingFundsRatio>2"
                "</AIStartingFundsRatio></AIDifficultyLevel>"
                "</AI>");
    }
};
} // namespace

TEST_F(AISkeleton, HoldsItsPersonalityAndFallsBackToTheGeneralOne)
{
    LoadAISkeletonTuning();
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    struct SCase { const char* asked; const char* held; };
    const SCase cases[] = {
        {"ai_builder", "AI_Builder"},
        {"AI_Missing", "AI_General"},   // logged
        {"", "AI_General"},             // keeps the present one
    };
    CTestLog log;
    auto opponent = std::make_unique<CAIOpponent>();
    EXPECT_STREQ(opponent->GetPersonalityName(), "AI_General");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.asked);
        opponent->SetAIPersonality(c.asked);
        ASSERT_NE(opponent->GetPersonality(), nullptr);
        EXPECT_STREQ(opponent->GetPersonality()->GetInternalName(), c.held);
        EXPECT_STREQ(opponent->GetPersonalityName(), c.held);
    }
    EXPECT_EQ(log.Count("Could not find AI Personality by string.  Using AI_General."), 1u);

    // The player's reference keeps the personality usable after unloading.
    CAIPersonality* held = opponent->GetPersonality();
    const int32_t before = held->GetRefCount();
    DeleteAIPersonalities();
    EXPECT_EQ(held->GetRefCount(), before - 1);
    EXPECT_FLOAT_EQ(held->GetDomesticPolicy()->GetQuestingPriority(), 1.0f);
}

TEST_F(AISkeleton, DifficultyIsACountedReferenceToALoadedLevel)
{
    LoadAISkeletonTuning();
    auto opponent = std::make_unique<CAIOpponent>();
    EXPECT_EQ(opponent->GetDifficultyName(), nullptr);
    opponent->SetDifficultyLevel("aidifflvl_hard");
    EXPECT_STREQ(opponent->GetDifficultyName(), "AIDiffLvl_Hard");
    CAIDifficultyLevel* level = opponent->GetDifficultyLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->GetStartingFundsRatio(), 2.0f);
    level->Release();
    opponent->SetDifficultyLevel("AIDiffLvl_Unknown");
    EXPECT_EQ(opponent->GetDifficultyName(), nullptr);

    // The world's default answers read the same list.
    const IWorldCreationDefinitions& definitions = GetWorldCreationDefinitions();
    EXPECT_STREQ(definitions.GetAIDifficultyNameByIndex(1), "AIDiffLvl_Hard");
    EXPECT_EQ(definitions.GetAIDifficultyNameByIndex(2), nullptr);
    EXPECT_STREQ(definitions.FindAIDifficultyName("AIDIFFLVL_EASY"), "AIDiffLvl_Easy");
    EXPECT_EQ(definitions.FindAIDifficultyName("Normal"), nullptr);
    EXPECT_FLOAT_EQ(definitions.GetAIDifficultyStartingGoldFactor("AIDiffLvl_Easy"), 0.5f);
    EXPECT_FLOAT_EQ(definitions.GetAIDifficultyStartingGoldFactor("Normal"), 1.0f);
}
