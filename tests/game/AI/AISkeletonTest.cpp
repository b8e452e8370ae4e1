/*
 * Exercises the state a computer player carries: its personality, its difficulty level, its
 * decision notes and the save record that holds the first two. A small XML text supplies
 * personalities and levels, and an opponent takes its defaults from them as it is constructed, so
 * a test that needs defaults loads the text first. Log messages are part of the checked behaviour,
 * and a CTestLog has to be alive before the step whose messages it counts. The record tests load
 * saved bytes into a second opponent, varying the version, the level name and the length.
 */
#include "game/AI/AISkeleton.h"

#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AIDomesticPolicy.h"
#include "game/AI/AIOpponent.h"
#include "game/AI/AIPersonality.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class AISkeleton : public CDefinitionsTest
{
protected:
    // Order and gaps in this text matter. AIDiffLvl_Easy stands first and so becomes the default
    // level, and it leaves out AIUsesCombatMagic, which then reads as 0. The ratios and the factor
    // of Hard all differ from the neutral 1. QuestingPriority 1 or 2 tells which personality is
    // being read.
    static void LoadAISkeletonTuning()
    {
        ReadXml("<AI>"
                "<AIPersonality InternalName='AI_General'><AIDomesticPolicy>"
                "<QuestingPriority>1</QuestingPriority></AIDomesticPolicy></AIPersonality>"
                "<AIPersonality InternalName='AI_Builder'><AIDomesticPolicy>"
                "<QuestingPriority>2</QuestingPriority></AIDomesticPolicy></AIPersonality>"
                "<AIDifficultyLevel InternalName='AIDiffLvl_Easy'><DisplayName>Easy</DisplayName>"
                "<AIStartingFundsRatio>0.5</AIStartingFundsRatio></AIDifficultyLevel>"
                "<AIDifficultyLevel InternalName='AIDiffLvl_Hard'><DisplayName>Hard</DisplayName>"
                "<AIStartingFundsRatio>2</AIStartingFundsRatio><AIEconomicRatio>1.5</AIEconomicRatio>"
                "<AIIntelligenceFactor>3.2</AIIntelligenceFactor><AIUsesCombatMagic>1</AIUsesCombatMagic>"
                "</AIDifficultyLevel>"
                "</AI>");
    }
};
} // namespace

TEST_F(AISkeleton, HoldsItsPersonalityAndFallsBackToTheGeneralOne)
{
    LoadAISkeletonTuning();
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    struct SCase { const char* asked; const char* held; };
    // The cases run on one opponent, so each starts from what the case before it left. AI_Builder
    // has to come before the unknown name: only then does ending at AI_General show a fallback and
    // not just the default.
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
    EXPECT_STREQ(opponent->GetDifficultyName(), "AIDiffLvl_Easy");   // the first of the list
    opponent->SetDifficultyLevel("aidifflvl_hard");
    EXPECT_STREQ(opponent->GetDifficultyName(), "AIDiffLvl_Hard");
    // The pointer comes with a reference of its own, which the Release below gives back.
    CAIDifficultyLevel* level = opponent->GetDifficultyLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->GetStartingFundsRatio(), 2.0f);
    level->Release();
    opponent->SetDifficultyLevel("AIDiffLvl_Unknown");
    EXPECT_STREQ(opponent->GetDifficultyName(), "AIDiffLvl_Hard");   // kept
    // The cast picks the overload that takes a level instead of a name. A null level, like an
    // unknown name, leaves the present one in place.
    opponent->SetDifficultyLevel(static_cast<CAIDifficultyLevel*>(nullptr));
    EXPECT_STREQ(opponent->GetDifficultyName(), "AIDiffLvl_Hard");

    // The lookups the world's creation of players uses read the same list.
    EXPECT_STREQ(GetAIDifficultyInternalNameByIndex(1), "AIDiffLvl_Hard");
    EXPECT_EQ(GetAIDifficultyInternalNameByIndex(2), nullptr);
    EXPECT_STREQ(FindAIDifficultyInternalName("AIDIFFLVL_EASY"), "AIDiffLvl_Easy");
    EXPECT_EQ(FindAIDifficultyInternalName("Normal"), nullptr);
    EXPECT_FLOAT_EQ(GetAIDifficultyStartingGoldFactor("AIDiffLvl_Easy"), 0.5f);
    EXPECT_FLOAT_EQ(GetAIDifficultyStartingGoldFactor("Normal"), 1.0f);
}

TEST_F(AISkeleton, WithoutALevelTheDifficultyValuesAreNeutral)
{
    CTestLog log;
    // Built before the tuning is loaded: the constructor itself looks for a default level, warns
    // once and leaves the opponent without one.
    auto opponent = std::make_unique<CAIOpponent>();
    EXPECT_EQ(log.Count("WARNING: AI Player couldn't find a default difficulty level."), 1u);
    EXPECT_EQ(opponent->GetDifficultyLevel(), nullptr);
    EXPECT_FLOAT_EQ(opponent->GetAIEconomicRatio(), 1.0f);
    EXPECT_FLOAT_EQ(opponent->GetAIIntelligenceFactor(), 1.0f);
    EXPECT_EQ(opponent->UsesCombatMagic(), 1);

    LoadAISkeletonTuning();
    opponent->SetDifficultyLevel("AIDiffLvl_Hard");
    EXPECT_FLOAT_EQ(opponent->GetAIEconomicRatio(), 1.5f);
    EXPECT_FLOAT_EQ(opponent->GetAIIntelligenceFactor(), 3.2f);
    // Hard answers 1 just as having no level does, so it is the 0 of Easy below that proves the
    // flag is read from the level.
    EXPECT_EQ(opponent->UsesCombatMagic(), 1);
    opponent->SetDifficultyLevel("AIDiffLvl_Easy");
    EXPECT_EQ(opponent->UsesCombatMagic(), 0);
}

TEST_F(AISkeleton, RollStaysInItsBoundAndNeverDividesByZero)
{
    // Bounds of 0 and below have no valid draw and answer 0; a bound of 1 leaves 0 as its one
    // possible result.
    for (int32_t bound : {-5, 0, 1}) {
        EXPECT_EQ(CAISkeleton::Roll(bound), 0) << bound;
    }
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t roll = CAISkeleton::Roll(7);
        EXPECT_GE(roll, 0);
        EXPECT_LT(roll, 7);
    }
}

TEST_F(AISkeleton, DecisionNotesAreLoggedAndTakenInOrder)
{
    CTestLog log;
    auto opponent = std::make_unique<CAIOpponent>();
    opponent->NoteDecision("Now researching %s", "Masonry");
    opponent->NoteDecision("Trains %s (role %d)", "Spearmen", 2);
    EXPECT_EQ(log.Count(": Now researching Masonry"), 1u);
    const std::vector<std::string> notes = opponent->TakeDecisionNotes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "Now researching Masonry");
    EXPECT_EQ(notes[1], "Trains Spearmen (role 2)");
    EXPECT_TRUE(opponent->TakeDecisionNotes().empty());

    // Unread notes never grow without bound: the oldest go first.
    for (size_t i = 0; i < CAISkeleton::MAX_DECISION_NOTES + 5; ++i) {
        opponent->NoteDecision("note %zu", i);
    }
    const std::vector<std::string> kept = opponent->TakeDecisionNotes();
    // The loop writes MAX_DECISION_NOTES + 5 notes numbered from 0. Notes 0 to 4 are pushed out,
    // which leaves note 5 at the front.
    ASSERT_EQ(kept.size(), CAISkeleton::MAX_DECISION_NOTES);
    EXPECT_EQ(kept.front(), "note 5");
}

// The record carries the personality and the difficulty from the version
// that has them on; an older record leaves both as the player has them.
TEST_F(AISkeleton, RecordKeepsPersonalityAndDifficulty)
{
    LoadAISkeletonTuning();
    auto source = std::make_unique<CAIOpponent>();
    source->Initialize();
    source->SetAIPersonality("AI_Builder");
    source->SetDifficultyLevel("AIDiffLvl_Hard");
    source->SetName("Builder Queen");

    const std::vector<uint8_t> bytes = SaveToBytes(*source, CAISkeleton::VERSION_AI_RECORD);
    auto loaded = std::make_unique<CAIOpponent>();
    loaded->Initialize();
    CTestLog log;
    ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
    EXPECT_STREQ(loaded->GetPersonalityName(), "AI_Builder");
    EXPECT_STREQ(loaded->GetDifficultyName(), "AIDiffLvl_Hard");
    EXPECT_STREQ(loaded->GetName(), "Builder Queen");
    // The loaded opponent began with Easy, the default, and the record brings Hard, hence one
    // message. It uses the DisplayName texts, not the internal names.
    EXPECT_EQ(log.Count("CAISkeleton::Load difficulty was changed during load from Easy to Hard"), 1u);
    // Save, load, save: the same bytes.
    const std::vector<uint8_t> again = SaveToBytes(*loaded, CAISkeleton::VERSION_AI_RECORD);
    auto reloaded = std::make_unique<CAIOpponent>();
    reloaded->Initialize();
    ASSERT_EQ(LoadFromBytes(*reloaded, again), 1);
    EXPECT_EQ(SaveToBytes(*reloaded, CAISkeleton::VERSION_AI_RECORD), again);

    const std::vector<uint8_t> older = SaveToBytes(*source, CAISkeleton::VERSION_AI_RECORD - 1);
    auto fromOlder = std::make_unique<CAIOpponent>();
    fromOlder->Initialize();
    ASSERT_EQ(LoadFromBytes(*fromOlder, older), 1);
    EXPECT_STREQ(fromOlder->GetPersonalityName(), "AI_General");
    EXPECT_STREQ(fromOlder->GetDifficultyName(), "AIDiffLvl_Easy");
    // The name still arrives from the older record, because it belongs to the player data and not
    // to the two fields the version adds.
    EXPECT_STREQ(fromOlder->GetName(), "Builder Queen");
}

TEST_F(AISkeleton, RecordWithAnUnknownLevelOrCutShort)
{
    LoadAISkeletonTuning();
    // Written by hand in the order the loader reads: personality name, level name, then the plain
    // player's record. No loaded level is called AIDiffLvl_Gone.
    CSaveArchive archive("ai record", CAISkeleton::VERSION_AI_RECORD, TEST_ARCHIVE_BUILD, 1);
    archive.WriteString("AI_Builder");
    archive.WriteString("AIDiffLvl_Gone");
    CPlayer plain;
    plain.Initialize();
    ASSERT_EQ(plain.Save(&archive), 1);
    const uint8_t* data = nullptr;
    size_t length = 0;
    ASSERT_EQ(archive.GetBuffer(&data, &length), 1);
    const std::vector<uint8_t> bytes(data, data + length);

    auto loaded = std::make_unique<CAIOpponent>();
    loaded->Initialize();
    // Hard is set first so that keeping the level cannot be mistaken for falling back to the
    // default Easy.
    loaded->SetDifficultyLevel("AIDiffLvl_Hard");
    {
        CTestLog log;
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);
        EXPECT_EQ(log.Count("difficulty was changed"), 0u);
    }
    EXPECT_STREQ(loaded->GetPersonalityName(), "AI_Builder");
    EXPECT_STREQ(loaded->GetDifficultyName(), "AIDiffLvl_Hard");

    // Cut inside the difficulty name: refused before the player record.
    const size_t header = 8;
    // 8 + 4 + 10 + 6 = 28 bytes: the record ends 6 bytes past AI_Builder, so the first string is
    // whole and the second is not.
    const size_t cut = header + 4 + std::string("AI_Builder").size() + 6;
    auto refused = std::make_unique<CAIOpponent>();
    refused->Initialize();
    CTestLog log;
    EXPECT_EQ(LoadFromBytes(*refused, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut))), 0);
    EXPECT_GE(log.Count("ERROR: "), 1u);
    // The personality name was there in full, yet the refused load has not applied it to the
    // player.
    EXPECT_STREQ(refused->GetPersonalityName(), "AI_General");
}
