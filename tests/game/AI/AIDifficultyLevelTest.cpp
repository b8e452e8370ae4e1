/*
 * Exercises three kinds of AI definition, difficulty levels, military strategies and traits, from
 * setting single fields through lookup in their lists to reading them back from archives.
 * Difficulty levels take element names in any case, whereas strategies and traits want the exact
 * spelling. Lookups by name or index hand out a reference that the test releases. A strategy's
 * preferred category is worked out in OnEndLoadData, so tests set the weights first and call it
 * before asking for the category.
 */
#include "game/AI/AIDifficultyLevel.h"

#include "game/AI/AIMilitaryStrategyType.h"
#include "game/AI/AITraitType.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using AIDifficultyLevel = CDefinitionsTest;
} // namespace

TEST_F(AIDifficultyLevel, ReadsItsElementsInAnyCaseAndItsFlagsOnlyFromNumbers)
{
    struct SCase { const char* element; const char* text; int32_t fowCheat; int32_t combatMagic; };
    // A flag becomes 1 for a number other than zero, so "7" is stored as 1. Words such as "true"
    // leave it at 0, yet SetField still returns 1 because the element itself was recognised.
    const SCase cases[] = {
        {"AIFOWCheat", "true", 0, 0},
        {"AIFOWCheat", "1", 1, 0},
        {"aifowcheat", "FALSE", 0, 0},
        {"AIUsesCombatMagic", "7", 0, 1},
        {"AIUSESCOMBATMAGIC", "0", 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.element) + "=" + c.text);
        // A fresh level for each row keeps a flag set by one row from showing up in the next.
        CAIDifficultyLevel level;
        EXPECT_EQ(level.SetField(c.element, c.text), 1);
        EXPECT_EQ(level.GetFOWCheat(), c.fowCheat);
        EXPECT_EQ(level.GetUsesCombatMagic(), c.combatMagic);
    }
    CAIDifficultyLevel level;
    EXPECT_FLOAT_EQ(level.GetIntelligenceFactor(), 1.0f);
    EXPECT_EQ(level.SetField("aiintelligencefactor", "5.5"), 1);
    EXPECT_EQ(level.SetField("AIHPRATIO", "0.75"), 1);
    // An unknown element is refused with 0. The starting funds ratio, which no field here touches,
    // keeps its default of 1.0.
    EXPECT_EQ(level.SetField("AIBogusRatio", "2"), 0);
    EXPECT_FLOAT_EQ(level.GetIntelligenceFactor(), 5.5f);
    EXPECT_FLOAT_EQ(level.GetHPRatio(), 0.75f);
    EXPECT_FLOAT_EQ(level.GetStartingFundsRatio(), 1.0f);
}

TEST_F(AIDifficultyLevel, ElementsOfOneNameInAnyCaseMakeOneDefinitionInCreationOrder)
{
    ReadXml("<AIDefinitions>"
            "<AIDifficultyLevel InternalName='AIDiffLvl_Hard'><AIHPRatio>1.5</AIHPRatio></AIDifficultyLevel>"
            "<AIDifficultyLevel InternalName='AIDiffLvl_Easy'><DisplayName>Easy</DisplayName></AIDifficultyLevel>"
            "<AIDifficultyLevel InternalName='aidifflvl_hard'><DisplayName>Hard</DisplayName></AIDifficultyLevel>"
            "<AITraitType InternalName='Trait_Proud'><DisplayName>Proud</DisplayName></AITraitType>"
            "<AITraitType InternalName='TRAIT_PROUD'><Icon>proud.png</Icon></AITraitType>"
            "</AIDefinitions>");
    // Three level elements make two definitions, because the third differs from the first in case
    // alone and adds its display name to it. Index 0 is therefore the hard level and index 1 the
    // easy one, and index 2 is already out of range.
    ASSERT_EQ(GetAIDifficultyLevelCount(), 2);
    CAIDifficultyLevel* hard = GetAIDifficultyLevelByIndex(0);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->GetDisplayName(), "Hard");
    EXPECT_FLOAT_EQ(hard->GetHPRatio(), 1.5f) << "the second element updates the first";
    CAIDifficultyLevel* found = FindAIDifficultyLevelByName("AIDIFFLVL_HARD");
    EXPECT_EQ(found, hard);
    EXPECT_EQ(GetAIDifficultyLevelByIndex(2), nullptr);
    EXPECT_EQ(GetAIDifficultyLevelByIndex(-1), nullptr);
    EXPECT_EQ(FindAIDifficultyLevelByName("AIDiffLvl_None"), nullptr);
    // Both pointers name the same object, but each lookup gave its own reference, so both are
    // released.
    hard->Release();
    found->Release();

    CAITraitType* proud = FindAITraitTypeByName("trait_proud");
    ASSERT_NE(proud, nullptr);
    EXPECT_EQ(proud->GetDisplayName(), "Proud");
    EXPECT_EQ(proud->GetIcon(), "proud.png");
    // Unit types name their traits exactly: only the first element's spelling finds it.
    CAITraitType* exact = FindAITraitTypeByExactName("Trait_Proud");
    EXPECT_EQ(exact, proud);
    EXPECT_EQ(FindAITraitTypeByExactName("TRAIT_PROUD"), nullptr);
    EXPECT_EQ(FindAITraitTypeByExactName(""), nullptr);
    // The check above is an EXPECT, which lets the test go on after a mismatch, so the pointer may
    // be null here.
    if (exact != nullptr) {
        exact->Release();
    }
    proud->Release();
    // The second spelling updated the first trait, so a single definition is counted.
    EXPECT_EQ(CountOf("AITraitType"), 1u);
    // An emptied list finds nothing by its names any more.
    ClearAITraitTypes();
    EXPECT_EQ(FindAITraitTypeByName("Trait_Proud"), nullptr);
    EXPECT_EQ(FindAITraitTypeByExactName("Trait_Proud"), nullptr);
}

TEST_F(AIDifficultyLevel, StrategyPrefersTheFirstOfItsLargestWeights)
{
    struct SCase { const char* name; float weights[5]; int32_t preferred; };
    // The largest weight wins and a tie goes to the lower index: in the first row categories 1 and
    // 2 both hold 5, and 1 is chosen. A weight of 0 can still win, but when all are negative the
    // result is -1, meaning no category.
    const SCase cases[] = {
        {"ties go to the first", {2, 5, 5, 1, 0}, 1},
        {"blunt alone", {0, 0, 0, 0, 3}, 4},
        {"all zero", {0, 0, 0, 0, 0}, 0},
        {"all negative keeps none", {-1, -2, -3, -4, -5}, -1},
        {"zero beats the negatives", {-1, 0, -3, -4, -5}, 1},
    };
    // The position in this array is the category index used by GetPreferenceWeight and
    // GetPreferredCategory, so the order must not change.
    const char* const elements[] = {"PrefMult_Mount", "PrefMult_Bow", "PrefMult_Piercing", "PrefMult_Cutting",
                                    "PrefMult_Blunt"};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAIMilitaryStrategyType strategy;
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(strategy.SetField(elements[i], std::to_string(c.weights[i]).c_str()), 1);
        }
        // The category is asked for after this call, once all five weights are in place.
        EXPECT_EQ(strategy.OnEndLoadData(), 1);
        EXPECT_EQ(strategy.GetPreferredCategory(), c.preferred);
        EXPECT_FLOAT_EQ(strategy.GetPreferenceWeight(4), c.weights[4]);
    }
    CAIMilitaryStrategyType strategy;
    // An index past either end yields a weight of 0 instead of reading outside the five
    // categories.
    EXPECT_FLOAT_EQ(strategy.GetPreferenceWeight(5), 0.0f);
    EXPECT_FLOAT_EQ(strategy.GetPreferenceWeight(-1), 0.0f);
}

TEST_F(AIDifficultyLevel, StrategyAndTraitMatchElementNamesExactlyAndRefuseEmptyText)
{
    CAIMilitaryStrategyType strategy;
    CAITraitType trait;
    struct SCase { CDataDefObject* definition; const char* element; const char* text; int taken; };
    // The rows share one strategy and one trait and run in order. The misspelt second row must not
    // overwrite the 3 set by the first, and the refused "Timid" must leave "Bold" in place. Empty
    // or null text, an empty element name and InternalName are refused as well.
    const SCase cases[] = {
        {&strategy, "PrefMult_Bow", "3", 1},
        {&strategy, "prefmult_bow", "4", 0},
        {&strategy, "DisplayName", "", 0},
        {&strategy, "", "x", 0},
        {&strategy, "InternalName", "Strategy_X", 0},
        {&trait, "Description", "Bold", 1},
        {&trait, "DESCRIPTION", "Timid", 0},
        {&trait, "Icon", nullptr, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(c.definition->SetField(c.element, c.text), c.taken);
    }
    EXPECT_FLOAT_EQ(strategy.GetPreferenceWeight(1), 3.0f);
    EXPECT_EQ(trait.GetDescription(), "Bold");
}

TEST_F(AIDifficultyLevel, OlderStreamsLackThePreferredCategoryAndTheTraitIcon)
{
    CAIMilitaryStrategyType strategy;
    // A single weight of 9 at index 2 makes 2 the preferred category, the value expected wherever
    // the stream stores one.
    strategy.SetField("PrefMult_Piercing", "9");
    strategy.OnEndLoadData();
    CAITraitType trait;
    trait.SetField("DisplayName", "Proud");
    trait.SetField("Icon", "proud.png");
    struct SCase { int32_t version; int32_t preferred; const char* icon; };
    // The versions stand in pairs around two changes: 58 and 59 for the preferred category, 220
    // and 221 for the trait's icon.
    const SCase cases[] = {{58, -1, ""}, {59, 2, ""}, {220, 2, ""}, {221, 2, "proud.png"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        // Each record as a writer of that version wrote it, then a marker
        // that must be read right after it.
        std::unique_ptr<CSaveArchive> reader = MakeReadableStream(
            [&](CSaveArchive& archive) {
                strategy.CDataDefObject::Save(&archive);
                // The strategy's icon is written in every version. Just the trait's icon depends
                // on the version, further down.
                for (const std::string* text : {&strategy.GetDisplayName(), &strategy.GetDescription(),
                                                &strategy.GetIcon()}) {
                    archive.WriteString(*text);
                }
                for (int32_t category = 0; category < 5; ++category) {
                    archive.WriteFloat(strategy.GetPreferenceWeight(category));
                }
                if (c.version >= 59) {
                    archive.WriteInt32(strategy.GetPreferredCategory());
                }
                trait.CDataDefObject::Save(&archive);
                archive.WriteString(trait.GetDisplayName());
                archive.WriteString(trait.GetDescription());
                if (c.version > 220) {
                    archive.WriteString(trait.GetIcon());
                }
                archive.WriteInt32(777);
            },
            c.version);
        ASSERT_EQ(reader->GetVersion(), c.version);
        CAIMilitaryStrategyType strategyRead;
        CAITraitType traitRead;
        // The records must be read in the order they were written, strategy before trait, because
        // nothing in the stream separates them.
        ASSERT_EQ(strategyRead.Load(reader.get()), 1);
        ASSERT_EQ(traitRead.Load(reader.get()), 1);
        EXPECT_EQ(reader->ReadInt32(), 777);
        // For version 58 this stays -1 although the weights read back favour category 2: Load does
        // not work the category out by itself.
        EXPECT_EQ(strategyRead.GetPreferredCategory(), c.preferred);
        EXPECT_FLOAT_EQ(strategyRead.GetPreferenceWeight(2), 9.0f);
        EXPECT_EQ(traitRead.GetDisplayName(), "Proud");
        EXPECT_EQ(traitRead.GetIcon(), c.icon);
    }
}

TEST_F(AIDifficultyLevel, ListsRoundTripAndRefuseAShortBlockWhole)
{
    ReadXml("<AIDefinitions>"
            "<AIDifficultyLevel InternalName='AIDiffLvl_Easy'><AIIntelligenceFactor>0.5</AIIntelligenceFactor>"
            "<AIFOWCheat>1</AIFOWCheat></AIDifficultyLevel>"
            "<AIDifficultyLevel InternalName='AIDiffLvl_Hard'><AIStartingFundsRatio>2</AIStartingFundsRatio>"
            "</AIDifficultyLevel>"
            "</AIDefinitions>");
    std::vector<uint8_t> saved;
    {
        CSaveArchive writer("levels", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
        ASSERT_EQ(SaveAIDifficultyLevels(&writer), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        // The bytes are copied out because the writer that owns the buffer is gone at the end of
        // this block.
        saved.assign(bytes, bytes + length);
    }
    // The list is emptied so that the counts below show what loading alone has put there.
    ClearAIDifficultyLevels();
    ASSERT_EQ(GetAIDifficultyLevelCount(), 0);
    // The two short cuts, one missing just the last byte, come before the whole block. Each has to
    // leave the list at 0, and the complete load comes last so that its two levels are there for
    // the checks after the loop.
    for (size_t cut : {saved.size() - 1, saved.size() / 2, saved.size()}) {
        SCOPED_TRACE(cut);
        // A new log for each cut keeps an error from an earlier cut from being counted again.
        CTestLog log;
        CSaveArchive reader("levels", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        // Opening succeeds even for a shortened block; it is the load that has to notice the
        // missing bytes, log an error and return 0.
        ASSERT_EQ(reader.OpenFromMemory(saved.data(), cut, 0, 1), 1);
        const bool whole = cut == saved.size();
        EXPECT_EQ(LoadAIDifficultyLevels(&reader), whole ? 1 : 0);
        EXPECT_EQ(GetAIDifficultyLevelCount(), whole ? 2 : 0) << "never a zero-filled level";
        EXPECT_EQ(log.Count("ERROR: ") != 0, !whole);
    }
    // The easy level was defined first and is still at index 0, so the order of the list survives
    // saving and loading.
    CAIDifficultyLevel* easy = GetAIDifficultyLevelByIndex(0);
    ASSERT_NE(easy, nullptr);
    EXPECT_STREQ(easy->GetInternalName(), "AIDiffLvl_Easy");
    EXPECT_FLOAT_EQ(easy->GetIntelligenceFactor(), 0.5f);
    EXPECT_EQ(easy->GetFOWCheat(), 1);
    easy->Release();
}
