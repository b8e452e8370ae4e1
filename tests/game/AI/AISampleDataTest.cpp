// The computer players' definitions of the bundled data, read from XML and
// carried through the definition image.

#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AIMilitaryStrategyType.h"
#include "game/AI/AIPersonality.h"
#include "game/AI/AIPlayerData.h"
#include "game/AI/AITraitType.h"

#include "game/AI/AIDomesticPolicy.h"
#include "game/AI/AIMilitaryPolicy.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Loads the bundled AI files on top of the general definitions fixture and offers two views of the
// result: text lines for comparing content and an archive reader for loading an image from memory.
class AISampleData : public CDefinitionsTest
{
protected:
    // Reads all three files first and finishes loading once at the end. An ASSERT that fails here
    // returns from this helper only, not from the test that called it.
    static void ReadAIData()
    {
        for (const char* file : {"AIDefinitions.xml", "AIPersonalities.xml", "AITraits.xml"}) {
            const std::string text = ReadDataFile(file);
            ASSERT_FALSE(text.empty()) << file;
            ReadXml(text, file);
        }
        ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; the reader is
    // handed back even when opening failed.
    static std::unique_ptr<CSaveArchive> OpenImage(const std::vector<uint8_t>& bytes)
    {
        auto reader = std::make_unique<CSaveArchive>("image", DEFINITION_STREAM_VERSION,
                                                     DEFINITION_STREAM_BUILD_NUMBER, 0);
        EXPECT_EQ(reader->OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        return reader;
    }

    // What the AI definitions show; the image adds the global record.
    static std::vector<std::string> DescribeAIDefinitions()
    {
        std::vector<std::string> lines = DescribeAllDefinitions();
        // Searching backwards from position 0 can match only at the start of the line, so this
        // drops each line that does not begin with "AI", even if the letters occur further on.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.rfind("AI", 0) != 0; }),
                    lines.end());
        return lines;
    }
};
} // namespace

// Lookups by index or name hand out a reference, so each object found is released once its checks
// are done.
TEST_F(AISampleData, ReadsEveryDefinitionAsItsClass)
{
    ReadAIData();
    const float factors[] = {0.5f, 1.0f, 2.0f, 3.2f, 5.5f};
    // Stops the test on a wrong count, since the loop below relies on five entries in the order of
    // the factors.
    ASSERT_EQ(GetAIDifficultyLevelCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        CAIDifficultyLevel* level = GetAIDifficultyLevelByIndex(i);
        ASSERT_NE(level, nullptr);
        EXPECT_FLOAT_EQ(level->GetIntelligenceFactor(), factors[i]) << level->GetInternalName();
        level->Release();
    }
    CAIDifficultyLevel* easy = GetAIDifficultyLevelByIndex(0);
    EXPECT_STREQ(easy->GetInternalName(), "AIDiffLvl_Easy");
    easy->Release();
    CAIDifficultyLevel* hard = FindAIDifficultyLevelByName("AIDiffLvl_Hard");
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->GetFOWCheat(), 0);
    hard->Release();

    ASSERT_EQ(GetAIMilitaryStrategyTypeCount(), 2);
    CAIMilitaryStrategyType* skirmisher = FindAIMilitaryStrategyTypeByName("AIStrategy_Skirmisher");
    ASSERT_NE(skirmisher, nullptr);
    EXPECT_EQ(skirmisher->GetPreferredCategory(), 1);
    skirmisher->Release();

    for (const char* trait : {"Builder", "Expansionist", "Greedy", "Paranoid", "Proud", "Isolationist", "Civilized",
                              "Diplomat", "Manipulator", "Unstable", "WarMonger", "Militaristic", "Aggressive",
                              "Sorcerer", "Adventurous"}) {
        // EXPECT with a guarded release lets the loop go on, so one run reports each missing trait
        // by name.
        CAITraitType* found = FindAITraitTypeByName(trait);
        EXPECT_NE(found, nullptr) << trait;
        if (found != nullptr) {
            found->Release();
        }
    }

    EXPECT_EQ(GetAIPlayerDataCount(), 2);
    ASSERT_EQ(CountOf("AIPersonality"), 3u);
    for (const char* name : {"AI_General", "AI_Builder", "AI_Warlord"}) {
        SCOPED_TRACE(name);
        CAIPersonality* personality = FindAIPersonality(name);
        ASSERT_NE(personality, nullptr);
        EXPECT_EQ(personality->GetGamePhases().GetEntries().size(), 3u);
        EXPECT_EQ(personality->GetConstructionPriorities().GetEntries().size(), 6u);
        EXPECT_NE(personality->GetDomesticPolicy(), nullptr);
        // A lower bound, unlike the exact counts above: a personality may gain relation weights
        // without breaking the test.
        EXPECT_GE(personality->GetRelationWeights().GetEntries().size(), 57u);
        EXPECT_EQ(personality->GetRelationWeightDifferenceMax("TonDiplomaticCapital"), 4);
        const std::vector<std::string> tags = {"Economy", "Merchant", "Prestige", "Defensive", "Study"};
        EXPECT_GT(personality->GetImprovementMultiplier("CityLevel2", tags), 1.0f);
        personality->Release();
    }
    // No null check is needed, because the loop above has already found this name and a failed
    // ASSERT there would have ended the test.
    CAIPersonality* general = FindAIPersonality("AI_General");
    ASSERT_NE(general->GetMilitaryPolicy(), nullptr);
    EXPECT_EQ(general->GetMilitaryPolicy()->GetConditions().GetEntries().size(), 3u);
    EXPECT_EQ(general->GetMilitaryPolicy()->GetOrdersOfBattle().GetEntries().size(), 3u);
    EXPECT_EQ(general->GetUnitDesignRules().GetEntries().size(), 1u);
    general->Release();
}

// Two comparisons cover the round trip. Equal bytes alone would miss a field that the image never
// stores, while the description taken from the XML shows such a loss if it prints that field.
TEST_F(AISampleData, TheImageReloadsToTheSameBytesAndAShortImageIsRefusedWhole)
{
    ReadAIData();
    const std::vector<std::string> fromXml = DescribeAIDefinitions();
    const std::vector<uint8_t> image = CaptureAllDefinitions();

    // Without this reset the definitions read from XML would still be present, and the comparisons
    // could pass without the image restoring anything.
    ResetDefinitions();
    std::unique_ptr<CSaveArchive> reader = OpenImage(image);
    ASSERT_EQ(LoadAllDefinitions(reader.get(), 0), 1);
    EXPECT_EQ(DescribeAIDefinitions(), fromXml);
    EXPECT_EQ(CaptureAllDefinitions(), image);

    // The AI blocks lead the image: every cut lands in one of them.
    for (size_t cut : {image.size() / 8, image.size() / 3, image.size() / 2, image.size() * 9 / 10}) {
        SCOPED_TRACE(cut);
        // A log for each cut, so an error from an earlier cut cannot satisfy the count for this
        // one. For an image of 8000 bytes the cuts are 1000, 2666, 4000 and 7200.
        CTestLog log;
        std::unique_ptr<CSaveArchive> shortReader =
            OpenImage(std::vector<uint8_t>(image.begin(), image.begin() + std::ptrdiff_t(cut)));
        EXPECT_EQ(LoadAllDefinitions(shortReader.get(), 0), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        // The definitions are not reset between cuts, so the full load from above must survive
        // each refusal. A loader that replaced some blocks before noticing the short end would
        // change these bytes.
        EXPECT_EQ(CaptureAllDefinitions(), image) << "what was loaded stays";
    }
}
