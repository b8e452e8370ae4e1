/*
 * Checks how a spell definition answers queries about its AI hints, which are found by personality
 * name regardless of case. One spell carries two hints of the same kind plus one of another, which
 * shows which hint wins and which fields fall back to a default. A second spell has no hints and
 * covers the absent case.
 */
#include "game/Spells/SpellDef.h"

#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds one hint element. The fields text is inserted as it stands, so it must already be
// well-formed XML.
std::string SpellHintXml(const char* personality, const char* fields)
{
    return std::string("<AIData><AIPersonality>") + personality + "</AIPersonality>" + fields + "</AIData>";
}

class SpellDefHintsTest : public CSpellDefinitionsTest
{
protected:
    void SetUp() override
    {
        CSpellDefinitionsTest::SetUp();
        // The first two hints differ in the case of their name only, so a lookup that stopped at
        // the earlier one would return 3 and Old.
        LoadSpells(SpellXml("Hinted",
                            SpellHintXml("AI_General", "<AIPriority>3</AIPriority><AITag>Old</AITag>") +
                                SpellHintXml("ai_general", "<AIPriority>10</AIPriority><AIAtWarMultiplier>-2"
                                                           "</AIAtWarMultiplier><AIEarlyBuildUpMultiplier>0.5"
                                                           "</AIEarlyBuildUpMultiplier><AITag>Blast</AITag>"
                                                           "<AITag>Area</AITag>") +
                                SpellHintXml("AI_Builder", "<AIPriority>4</AIPriority>")) +
                   SpellXml("Plain", "<DisplayName>Plain</DisplayName>"));
    }
};
} // namespace

TEST_F(SpellDefHintsTest, HintQueriesReadTheLastHintOfAKindAndDefaultWithoutOne)
{
    SmartPtr<CSpellDef> hinted = Spell("Hinted");
    ASSERT_TRUE(hinted);
    struct SCase
    {
        const char* kind;
        float value;
        float scale1;
        float scale2;
    };
    // The columns follow AIPriority, AIAtWarMultiplier and AIEarlyBuildUpMultiplier. A multiplier
    // left out reads 1, as for AI_Builder, and so does everything for an unknown, empty or null
    // kind.
    const SCase cases[] = {
        {"AI_GENERAL", 10.0f, 0.0f, 0.5f},   // the later hint of the kind; a factor below 0 reads 0
        {"AI_Builder", 4.0f, 1.0f, 1.0f},
        {"AI_Missing", 1.0f, 1.0f, 1.0f},
        {"", 1.0f, 1.0f, 1.0f},
        {nullptr, 1.0f, 1.0f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind != nullptr ? c.kind : "null");
        EXPECT_FLOAT_EQ(hinted->GetAIHintValue(c.kind), c.value);
        EXPECT_FLOAT_EQ(hinted->GetAIHintScale1(c.kind), c.scale1);
        EXPECT_FLOAT_EQ(hinted->GetAIHintScale2(c.kind), c.scale2);
    }

    // The seeded entry shows both outcomes: a missing kind leaves the caller's list alone, while a
    // found one replaces it instead of appending.
    std::vector<std::string> items{"kept"};
    hinted->GetAIHintItems("AI_Missing", items);
    EXPECT_EQ(items, std::vector<std::string>{"kept"});
    hinted->GetAIHintItems("ai_general", items);
    EXPECT_EQ(items, (std::vector<std::string>{"Blast", "Area"}));

    // Without a calculator every target is worth it; without the hint none.
    EXPECT_EQ(hinted->EvaluateAIGeneralHint(nullptr, nullptr), 1);
    // The arguments are null as in the call above, so the 0 comes from the missing hint alone.
    EXPECT_EQ(Spell("Plain")->EvaluateAIGeneralHint(nullptr, nullptr), 0);
}
