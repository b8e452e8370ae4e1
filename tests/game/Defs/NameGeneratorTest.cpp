/*
 * Builds small rulesets in memory or from XML, seeds the C runtime's random generator and checks
 * the names that come out. AddRuleset feeds fields and rules in as text and runs the end-of-load
 * step; Generate then seeds and asks for one name, so a result depends on the ruleset and the seed
 * alone. The random state is shared by the whole process, so a test that counts draws must seed it
 * first. Further tests cover the mending of pass ranges at load, the archive form of a ruleset and
 * rules read from XML.
 */
#include "game/Defs/NameGenerator.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/NameProductionRule.h"
#include "game/Defs/NameRuleset.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// One production rule as three texts. They go through SetField just as they stand, so the
// probability is parsed from text here too.
struct SRuleText
{
    const char* variable;
    const char* replace;
    const char* probability;
};

// A ruleset of the generator with the given fields and rules, finished as
// the end-of-load step finishes it. Borrowed from the generator.
NameGenerator::CRuleset* AddRuleset(CNameGenerator& generator, const char* name,
                                    std::vector<std::pair<const char*, const char*>> fields,
                                    const std::vector<SRuleText>& rules)
{
    NameGenerator::CRuleset* ruleset = generator.CreateRuleset(name);
    for (const auto& [tag, text] : fields) {
        ruleset->SetField(tag, text);
    }
    for (const SRuleText& text : rules) {
        NameGenerator::CProductionRule* rule = new NameGenerator::CProductionRule();
        rule->SetField("Variable", text.variable);
        rule->SetField("Replace", text.replace);
        rule->SetField("Probability", text.probability);
        ruleset->AddChild(rule);
    }
    // Must come after the fields and rules: this step checks the pass range, so a range set later
    // would go unmended.
    ruleset->OnEndLoadData();
    // Gives up the reference held here. The generator keeps the ruleset alive, so the returned
    // pointer is good until its rulesets are deleted.
    ruleset->Release();
    return ruleset;
}

// S becomes {C}{V} in one pass, and C and V become letters in the next. A name therefore needs two
// passes, and the even split on C leaves "ka" and "ta" as the possible texts before the capital is
// set.
const std::vector<SRuleText> KA_TA_RULES = {
    {"S", "{C}{V}", "1.0"}, {"C", "k", "0.5"}, {"C", "t", "0.5"}, {"V", "a", "1.0"}};

std::string Generate(const CNameGenerator& generator, const char* ruleset, uint32_t seed)
{
    // Seeding right before the request makes the name repeatable, whatever drew from the generator
    // earlier.
    platform::CrtSrand(seed);
    std::string name;
    generator.GenerateName(ruleset, name);
    return name;
}
} // namespace

TEST(NameGenerator, WorkedExampleGivesKaOrTaAfterTwoPassesAndNothingAfterOne)
{
    CNameGenerator generator;
    // The maximum is exclusive: 1 and 2 allow one pass only, while 1 and 3 below allow one or two.
    AddRuleset(generator, "OnePass", {{"MinimumLetterLength", "1"}, {"MaximumLetterLength", "2"}}, KA_TA_RULES);
    AddRuleset(generator, "UpToTwo", {{"MinimumLetterLength", "1"}, {"MaximumLetterLength", "3"}}, KA_TA_RULES);
    std::set<std::string> onePass;
    std::set<std::string> upToTwo;
    // Sets gather the distinct names over 200 seeds, enough for both pass counts and both
    // consonants to turn up.
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        onePass.insert(Generate(generator, "OnePass", seed));
        // The lower-case spelling also checks that rulesets are found whatever the letter case.
        upToTwo.insert(Generate(generator, "uptotwo", seed));
    }
    // One pass stops at "{C}{V}". Placeholders still open at the end are removed, which leaves an
    // empty name.
    EXPECT_EQ(onePass, std::set<std::string>{""});
    EXPECT_EQ(upToTwo, (std::set<std::string>{"", "Ka", "Ta"}));
    // One seed, one name.
    EXPECT_EQ(Generate(generator, "UpToTwo", 77), Generate(generator, "UpToTwo", 77));
}

TEST(NameGenerator, SixthRejectionInARowGivesADefaultName)
{
    CNameGenerator generator;
    // With no rules the start text never changes, so every try yields "xblorfx", which holds the
    // banned "blorf" and is rejected.
    AddRuleset(generator, "Banned",
               {{"DefaultGenerationString", "xblorfx"}, {"MinimumLetterLength", "1"},
                {"MaximumLetterLength", "3"}, {"DefaultName", "Ada"}},
               {});
    AddRuleset(generator, "BannedNoDefault", {{"DefaultGenerationString", "blorf"}}, {});
    platform::CrtSrand(5);
    std::string name;
    generator.GenerateName("Banned", name);
    EXPECT_EQ(name, "Ada");
    // Six tries drew one pass count each, then the default name one draw.
    const int next = platform::CrtRand();
    // Replays the seed and skips seven values, six for the tries and one for the default name. The
    // eighth must equal the value drawn after the request, so one draw more or fewer in the
    // generator fails here.
    platform::CrtSrand(5);
    for (int i = 0; i < 7; ++i) {
        platform::CrtRand();
    }
    EXPECT_EQ(platform::CrtRand(), next);
    // Each request counts its own rejections: a second one fares the same.
    name.clear();
    generator.GenerateName("Banned", name);
    EXPECT_EQ(name, "Ada");
    // Cleared so that the "Ada" of the request before cannot show through. Without default names
    // the rejected text gives an empty name.
    name.clear();
    generator.GenerateName("BannedNoDefault", name);
    EXPECT_EQ(name, "");
}

TEST(NameGenerator, CleanTextsCapitalsAndRulesetLookup)
{
    // The start text and the name expected from it. With no rules, only the final clean-up, the
    // banned-word check and the capital can change the text.
    struct SCase { const char* start; const char* name; };
    const SCase cases[] = {
        {"zeta", "Zeta"},
        {"Zeta", "Zeta"},
        {"'orin", "'orin"},          // no capital below an apostrophe
        {"{Gone}mira", "Mira"},      // placeholders without rules vanish
        {"sablorfen", "Ada"},        // a banned word inside a longer word
        {"saBLORFen", "SaBLORFen"},  // the same in capitals passes
        {"", ""},
    };
    CNameGenerator generator;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.start);
        // A new generator for each case, so that "Literal" names one ruleset only.
        CNameGenerator local;
        AddRuleset(local, "Literal", {{"DefaultGenerationString", c.start}, {"DefaultName", "Ada"}}, {});
        EXPECT_EQ(Generate(local, "Literal", 3), c.name);
    }
    // A rule whose variable differs only in letter case never matches.
    AddRuleset(generator, "Cased", {{"DefaultGenerationString", "o{s}"}}, {{"S", "x", "1.0"}});
    // The rule is for S and the placeholder is {s}, so nothing replaces it. It is removed, "o" is
    // left, and the capital makes "O".
    EXPECT_EQ(Generate(generator, "Cased", 9), "O");
    // Unknown names use the last "Default"; without one nothing happens.
    AddRuleset(generator, "DEFAULT", {{"DefaultGenerationString", "fallback"}}, {});
    // The ruleset was added as "DEFAULT", so the fallback lookup ignores letter case as well.
    EXPECT_EQ(Generate(generator, "NoSuchRuleset", 1), "Fallback");
    generator.DeleteAllRulesets();
    std::string untouched = "as given";
    generator.GenerateName("NoSuchRuleset", untouched);
    // With no ruleset to use, the caller's text is not even cleared.
    EXPECT_EQ(untouched, "as given");
}

TEST(NameGenerator, UnusablePassRangesAreMendedAtLoad)
{
    // The range as text, the range expected after loading, and whether mending it logs a warning.
    // The minimum is raised to at least 1 first; a maximum not above it then becomes minimum plus
    // one, so "0" and "0" give 1 and 2.
    struct SCase { const char* minimum; const char* maximum; int32_t min; int32_t max; bool warned; };
    const SCase cases[] = {
        {"3", "7", 3, 7, false},
        {"0", "0", 1, 2, true},
        {"5", "5", 5, 6, true},
        {"-4", "2", 1, 2, true},
        // Too large for the field: read as 0, then mended like any empty range.
        {"2", "4000000000", 2, 3, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + ".." + c.maximum);
        // Has to exist before the ruleset is added, because the warning comes from the end-of-load
        // step inside AddRuleset.
        CTestLog log;
        CNameGenerator generator;
        NameGenerator::CRuleset* ruleset = AddRuleset(
            generator, "R", {{"MinimumLetterLength", c.minimum}, {"MaximumLetterLength", c.maximum}},
            KA_TA_RULES);
        EXPECT_EQ(ruleset->GetMinimumLetterLength(), c.min);
        EXPECT_EQ(ruleset->GetMaximumLetterLength(), c.max);
        // One warning for each mended ruleset, even where both ends change, as with "0" and "0".
        EXPECT_EQ(log.Count("WARNING: "), c.warned ? 1u : 0u);
        // Every range now gives a name without hanging or dividing by zero.
        std::string name;
        generator.GenerateName("R", name);
    }
}

TEST(NameGenerator, RulesetRecordTravelsAndBrokenRecordsAreRefused)
{
    CNameGenerator generator;
    NameGenerator::CRuleset* source = AddRuleset(
        generator, "WorldNameRuleset",
        {{"MinimumLetterLength", "2"}, {"MaximumLetterLength", "4"}, {"DefaultName", "Ada"}}, KA_TA_RULES);
    const std::vector<uint8_t> bytes = SaveToBytes(*source, TEST_ARCHIVE_VERSION);

    // Stands outside any generator: a ruleset can be read from its record alone.
    NameGenerator::CRuleset loaded;
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetName(), "WorldNameRuleset");
    EXPECT_EQ(loaded.GetMinimumLetterLength(), 2);
    EXPECT_EQ(loaded.GetRules().size(), 4u);
    EXPECT_EQ(loaded.GetDefaultNames(), std::vector<std::string>{"Ada"});
    // Writing the loaded ruleset again and comparing bytes also covers the stored values not
    // checked one by one above.
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION), bytes);

    // Only the last five bytes are missing, so the load fails late. The name set beforehand and
    // the empty rule list show that nothing read until then was kept.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 5);
    NameGenerator::CRuleset refused;
    refused.SetName("Before");
    EXPECT_EQ(LoadFromBytes(refused, cut), 0);
    EXPECT_EQ(refused.GetName(), "Before");
    EXPECT_TRUE(refused.GetRules().empty());
}

// Adds nothing to the shared definitions fixture; it gives the XML tests a suite name of their
// own.
class NameRulesFromXmlTest : public CDefinitionsTest
{
};

TEST_F(NameRulesFromXmlTest, RulesetsTakeTheirRulesAtTheEndOfLoading)
{
    ReadXml("<NameGeneratorRuleset InternalName='TestRuleset'>"
            "<MinimumLetterLength>1</MinimumLetterLength><MaximumLetterLength>3</MaximumLetterLength>"
            "<ProductionRule><Variable>S</Variable><Replace>{C}{V}</Replace><Probability>1.0</Probability>"
            "</ProductionRule>"
            "<ProductionRule><Variable>C</Variable><Replace>k</Replace><Probability>1.0</Probability>"
            "</ProductionRule>"
            "<ProductionRule><Variable>V</Variable><Replace>a</Replace><Probability>1.0</Probability>"
            "</ProductionRule>"
            "</NameGeneratorRuleset>");
    ASSERT_NE(GetNameGenerator(), nullptr);
    // Until loading is finished the rules are counted as definitions of their own; the end step
    // below hands them to their ruleset.
    EXPECT_EQ(CountOf("ProductionRule"), 3u);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    NameGenerator::CRuleset* ruleset = GetNameGenerator()->FindRuleset("testruleset");
    ASSERT_NE(ruleset, nullptr);
    EXPECT_EQ(ruleset->GetRules().size(), 3u);
    std::set<std::string> names;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        names.insert(Generate(*GetNameGenerator(), "TestRuleset", seed));
    }
    // All probabilities are 1.0, so the pass count is the only thing left to chance: one pass
    // gives an empty name, two give "Ka".
    EXPECT_EQ(names, (std::set<std::string>{"", "Ka"}));
}
