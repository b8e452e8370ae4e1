// A spell's card over the install's layouts: its casting lines, its upkeep
// and costs, the description with its numbers for a caster, data texts
// whose conversions do not fit, and a card whose spell is gone.
#include "game/Screens/InfoCards/SpellDefInfoCard.h"

#include "game/Objects/Unit.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Screens/InfoCards/DefinitionCardTestSupport.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A caster whose spell damage the test sets; every other stat is 0.
class CSpellCasterDouble : public CUnit
{
public:
    explicit CSpellCasterDouble(float spellDamage) : CUnit(nullptr, nullptr, nullptr), m_SpellDamage(spellDamage) {}

    float GetUnitStat(const char* statName, CGameItemType* /*previewItem*/,
                      CBasicGameObject* /*other*/) const override
    {
        return std::string(statName) == "UnitStat_SpellDamage" ? m_SpellDamage : 0.0f;
    }

private:
    float m_SpellDamage;
};

class SpellDefInfoCardTest : public DefinitionCardTest
{
protected:
    static void Load(const char* name, const std::string& fields)
    {
        const std::string xml = "<Spells>" + SpellXml(name, "<DisplayName>" + std::string(name) +
                                                                "</DisplayName>" + fields) +
                                "</Spells>";
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "test_spells.xml", nullptr, nullptr, 0), S_OK);
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindSpell(name));
        ASSERT_TRUE(spell) << name;
        spell->OnEndLoadData();
    }

    static SmartPtr<CSpellDef> Spell(const char* name)
    {
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindSpell(name));
        return spell;
    }

    // A modifier whose number the formatted description shows.
    static std::string NumberModifier(const char* attribute, const char* value)
    {
        return ModifierXml(std::string("<ModType>Unit</ModType><Attribute>") + attribute +
                           "</Attribute><IsForFormattedDescription>1</IsForFormattedDescription>"
                           "<ValueForFormattedDescription>" +
                           value + "</ValueForFormattedDescription>");
    }
};
} // namespace

// Nothing to cast but the name: the title and a divider, 250 pixels wide.
TEST_F(SpellDefInfoCardTest, ABareSpellShowsItsTitleAndADivider)
{
    Load("Test_Hush", "");
    CSpellDefInfoCard card("Test_Hush", nullptr, nullptr);
    EXPECT_EQ(card.GetText(), "Test_Hush");
    EXPECT_EQ(Lines(card), (std::vector<std::string>{"Title Test_Hush", "Divider"}));
    for (const CInfoCardEntryWnd* row : Rows()) {
        EXPECT_GE(row->GetWidth(), 250);
    }
}

// The range is tested for 0 before it is cut to a whole number: 0.9 and
// -0.5 read as "Range" 0, -1 (none given) shows no line.
TEST_F(SpellDefInfoCardTest, CastTimeRangeAndCooldownLines)
{
    struct SCase
    {
        const char* range;
        std::vector<std::string> lines;
    };
    const std::string castAndCooldown = "<CastTime>3.7</CastTime><Cooldown>2</Cooldown>";
    const SCase cases[] = {
        {"0", {"Grid | Icon | Label Range: self"}},
        {"4.5", {"Grid | Icon | Label Range: 4 tiles"}},
        {"0.9", {"Grid | Icon | Label Range: 0 tiles"}},
        {"-0.5", {"Grid | Icon | Label Range: 0 tiles"}},
        {"-1", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.range);
        Load("Test_Bolt", castAndCooldown + "<Range>" + c.range + "</Range>");
        CSpellDefInfoCard card("Test_Bolt", nullptr, nullptr);
        std::vector<std::string> expected = {"Title Test_Bolt", "Divider", "Grid | Icon | Label Cast time: 3"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back("Grid | Icon | Label Cooldown: 2 turns");
        EXPECT_EQ(Lines(card), expected);
    }
}

// Mana paid each turn is upkeep; mana paid once is never a cost cell of its
// own, the mana cell stands for it; other one-time costs come first.
TEST_F(SpellDefInfoCardTest, UpkeepAndCostsAreSortedByHowTheyArePaid)
{
    Load("Test_Ward", "<Description>A shield of light.</Description>" + CostXml("Gold", "15") +
                          CostXml("Mana", "10") + CostXml("Mana", "2", true) + CostXml("No_Such_Resource", "3"));
    CSpellDefInfoCard card("Test_Ward", "Lasts while paid.", nullptr);
    const std::vector<std::string> expected = {
        "Title Test_Ward",
        "Divider",
        "Grid | Icon | Label Upkeep: 2 Mana a turn",
        "Text A shield of light.",
        "Divider",
        "Grid | Spacer | Icon | Line 15 Gold | Icon | Line 10 Mana",
        "Divider",
        "Label Lasts while paid.",
    };
    EXPECT_EQ(Lines(card), expected);
}

// Without a caster the plain description; with one, the marked modifiers'
// numbers: harm and healing times the caster's spell damage, a defensive
// spell's numbers as they are.
TEST_F(SpellDefInfoCardTest, TheDescriptionShowsTheCastersNumbers)
{
    const std::string texts = "<Description>Burns a foe.</Description>"
                              "<FormattedDescription>Burns for %d, then %d a turn.</FormattedDescription>" +
                              NumberModifier("CurHealth", "-7") + NumberModifier("Burning", "2");
    UnitPtr<CSpellCasterDouble> caster(new CSpellCasterDouble(3.0f));
    struct SCase
    {
        const char* spellClass;
        CUnit* unit;
        const char* text;
    };
    const SCase cases[] = {
        {"Offensive", nullptr, "Burns a foe."},
        {"Offensive", caster.get(), "Burns for 21, then 2 a turn."},
        {"Defensive", caster.get(), "Burns for 7, then 2 a turn."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.spellClass) + (c.unit != nullptr ? " with a caster" : ""));
        Load("Test_Flame", texts + "<SpellClass>" + c.spellClass + "</SpellClass>");
        EXPECT_EQ(CSpellDefInfoCard::BuildDescription(*Spell("Test_Flame"), c.unit), c.text);
        CSpellDefInfoCard card("Test_Flame", nullptr, c.unit);
        const std::vector<std::string> lines = Lines(card);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], std::string("Text ") + c.text);
    }
}

// The data's text is a format only for the numbers there are: 1 to 5 whole
// numbers; none or more than 5 leave it as it stands, and so does any
// conversion the numbers cannot take (one warning for the text).
TEST_F(SpellDefInfoCardTest, AFormattedDescriptionTakesOnlyItsNumbers)
{
    struct SCase
    {
        const char* name;
        const char* format;
        std::vector<int64_t> numbers;
        const char* shown;
        size_t warnings;
    };
    const SCase cases[] = {
        {"no number", "Heals %d.", {}, "Heals %d.", 0},
        {"one", "Heals %d.", {4}, "Heals 4.", 0},
        {"five", "%d %d %d %d %d", {1, 2, 3, 4, 5}, "1 2 3 4 5", 0},
        {"fewer conversions than numbers", "Heals %d.", {4, 9}, "Heals 4.", 0},
        {"six", "%d %d %d %d %d %d", {1, 2, 3, 4, 5, 6}, "%d %d %d %d %d %d", 0},
        {"a text conversion", "Burns %s for %d.", {4}, "Burns %s for %d.", 1},
        {"a write-back conversion", "Burns %n.", {4}, "Burns %n.", 1},
        {"more conversions than numbers", "%d and %d", {4}, "%d and %d", 1},
        {"a percent sign", "Slows by %d%%.", {30}, "Slows by 30%.", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        const std::string spell = std::string("Test_") + c.name;
        EXPECT_EQ(CSpellDefInfoCard::FormatDescriptionNumbers(spell.c_str(), c.format, c.numbers), c.shown);
        EXPECT_EQ(CSpellDefInfoCard::FormatDescriptionNumbers(spell.c_str(), c.format, c.numbers), c.shown);
        EXPECT_EQ(log.Count("WARNING: "), c.warnings) << log.Read();
    }
}

// A table text that is not a format for its number shows as it stands; a
// short line keeps 31 characters.
TEST_F(SpellDefInfoCardTest, TableTextsAreCheckedAndShortLinesCut)
{
    ASSERT_EQ(GetStringTableManager().ReadText("[TABLEALIAS SpellDefInfoCard]\n"
                                               "[CastingTime] Cast for %s turns\n"
                                               "[Cooldown] Rests for %d turns before it can be cast again\n"
                                               "[TABLEEND]\n",
                                               "test"),
              S_OK);
    Load("Test_Slow", "<CastTime>2</CastTime><Cooldown>3</Cooldown>");
    CTestLog log;
    CSpellDefInfoCard card("Test_Slow", nullptr, nullptr);
    const std::vector<std::string> expected = {
        "Title Test_Slow",
        "Divider",
        "Grid | Icon | Label Cast for %s turns",
        "Grid | Icon | Label Rests for 3 turns before it can",
    };
    EXPECT_EQ(Lines(card), expected);
    EXPECT_EQ(log.Count("WARNING: SpellDefInfoCard: CastingTime"), 1u) << log.Read();
}

// A spell the repository no longer has: a warning, and the card leaves the
// window's rows as they were. The caster is held while the card lives.
TEST_F(SpellDefInfoCardTest, AMissingSpellLeavesTheRowsAndWarns)
{
    Load("Test_Hush", "");
    CSpellDefInfoCard hush("Test_Hush", nullptr, nullptr);
    ASSERT_EQ(Build(hush).size(), 2u);
    CTestLog log;
    CSpellDefInfoCard gone("Test_Gone", nullptr, nullptr);
    EXPECT_EQ(Build(gone).size(), 2u);
    EXPECT_EQ(log.Count("WARNING: CSpellDefInfoCard: no spell 'Test_Gone'"), 1u) << log.Read();

    UnitPtr<CSpellCasterDouble> caster(new CSpellCasterDouble(1.0f));
    auto* copy = new CSpellDefInfoCard(CSpellDefInfoCard("Test_Hush", "note", caster.get()));
    copy->AddRef();
    EXPECT_EQ(copy->GetUnit(), caster.get());
    EXPECT_EQ(copy->GetNote(), "note");
    copy->Clear();
    EXPECT_EQ(copy->GetUnit(), nullptr);
    EXPECT_EQ(copy->GetText(), "Test_Hush") << "the key stays";
    copy->Release();
}
