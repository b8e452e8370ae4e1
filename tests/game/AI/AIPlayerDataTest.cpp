/*
 * Checks how player slots are found by name and by ID, and which elements the small tuning
 * definitions accept. The first test goes through loaded XML, the second calls SetField directly
 * on local objects. Both show the defaults that remain when an element is absent or refused.
 */
#include "game/AI/AIPlayerData.h"

#include "game/AI/AIDomesticPolicy.h"
#include "game/AI/AIRelationWeight.h"
#include "game/AI/AIUnitResourceLimit.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using AIPlayerData = CDefinitionsTest;
} // namespace

TEST_F(AIPlayerData, SlotsAreFoundByNameAndByIDWithTheirDefaults)
{
    ReadXml("<AIPlayers>"
            "<AIPlayer InternalName='AI_B0'><DisplayName>Second</DisplayName><ID>2</ID><Level>3</Level>"
            "<Faction>Faction_Highmoor</Faction><id>9</id></AIPlayer>"
            "<AIPlayer InternalName='AI_AP'><DisplayName>Only a name</DisplayName></AIPlayer>"
            "</AIPlayers>");
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    ASSERT_EQ(GetAIPlayerDataCount(), 2);
    // The two names share a hash: each still finds its own slot.
    CAIPlayerData* second = FindAIPlayerData("ai_b0");
    CAIPlayerData* plain = FindAIPlayerData("AI_AP");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(second->GetNameHash(), plain->GetNameHash());
    EXPECT_EQ(second->GetID(), 2) << "element names match with their case";
    EXPECT_EQ(second->GetLevel(), 3);
    EXPECT_EQ(second->GetFaction(), "Faction_Highmoor");
    // A slot without an ID keeps 0, and a search for 0 therefore finds it further down.
    EXPECT_EQ(plain->GetID(), 0);
    EXPECT_EQ(plain->GetLevel(), 0);

    CAIPlayerData* byID = FindAIPlayerDataByID(2);
    EXPECT_EQ(byID, second);
    CAIPlayerData* firstZero = FindAIPlayerDataByID(0);
    EXPECT_EQ(firstZero, plain);
    EXPECT_EQ(FindAIPlayerDataByID(7), nullptr);
    EXPECT_EQ(FindAIPlayerData("AI_Nobody"), nullptr);
    // Four lookups gave four references to only two slots, so each slot is released twice.
    for (CAIPlayerData* slot : {second, plain, byID, firstZero}) {
        slot->Release();
    }
}

TEST(AITuningFields, ReadTheirElementsByTheirRules)
{
    CAIRelationWeight weight;
    CAIUnitResourceLimit limit;
    CAIDomesticPolicy domestic;
    CAIPlayerData slot;
    // The last member is the expected return value: 1 if the element was taken, 0 if it was
    // unknown, empty or in the wrong letter case.
    struct SCase { CDataDefObject* definition; const char* element; const char* text; int taken; };
    const SCase cases[] = {
        {&weight, "weight", "12.9", 1},
        {&weight, "ICON", "trade.png", 1},
        {&weight, "Bonus", "1", 0},
        {&limit, "resourcename", "Metal", 1},
        {&limit, "LimitValue", "40abc", 1},
        {&domestic, "RecruitingPriority", "0.25", 1},
        {&domestic, "recruitingpriority", "3", 0},
        {&domestic, "GoodieHutPriority", "", 0},
        {&slot, "Level", "4", 1},
        {&slot, "LEVEL", "5", 0},
    };
    // Rows for the same object build on each other. A refused row follows an accepted one for the
    // same field, so a value that slipped through would overwrite it.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(c.definition->SetField(c.element, c.text), c.taken);
    }
    // Whole numbers are read up to the first character that does not fit: 12.9 becomes 12, and
    // 40abc becomes 40.
    EXPECT_FLOAT_EQ(weight.GetWeight(), 12.0f);
    EXPECT_EQ(weight.GetDifferenceMaxValue(), -1);
    EXPECT_EQ(limit.GetLimitValue(), 40);
    // Still the first value; the lower-case row with 3 changed nothing.
    EXPECT_FLOAT_EQ(domestic.GetRecruitingPriority(), 0.25f);
    EXPECT_FLOAT_EQ(domestic.GetQuestingPriority(), 0.0f);
    EXPECT_EQ(domestic.GetCityTileDistancePreference(), 6);
    EXPECT_EQ(slot.GetLevel(), 4);
    EXPECT_EQ(slot.GetDisplayName(), "AIPlayer");
}
