// An improvement type's card over the install's layouts: the title with
// the turns in a city, what it requires, its costs and yields, the change
// from the improvement it upgrades worked out in the city, the placement
// note, the description, and a card without its type.
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"

#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/Screens/InfoCards/TypeInfoCardTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The cities and the technology manager used below belong to this one player index, so a change of
// the player's technologies is seen by the card.
constexpr int32_t LOCAL = 0;
// Packed as CardRowColour returns a control's text colour, so the tests compare the two numbers
// directly.
const uint32_t RED = InfoCardColourToARGB(1.0f, 0.0f, 0.0f, 1.0f);
const uint32_t GREEN = InfoCardColourToARGB(0.0f, 1.0f, 0.0f, 1.0f);

// The value goes in as text, exactly as a definition would spell it, and extra lands inside the
// element after Value, which is where tags such as UpgradeComparisonID or Provides belong.
std::string Resource(const char* resource, const char* value, const char* extra = "")
{
    return std::string("<GameModifier><ModType>Resource</ModType><Attribute>") + resource +
           "</Attribute><Value>" + value + "</Value>" + extra + "</GameModifier>";
}

// The general form of Resource: Modifier("Resource", "Food", "2") gives the same element as
// Resource("Food", "2").
std::string Modifier(const char* modType, const char* attribute, const char* value, const char* extra = "")
{
    return std::string("<GameModifier><ModType>") + modType + "</ModType><Attribute>" + attribute +
           "</Attribute><Value>" + value + "</Value>" + extra + "</GameModifier>";
}

// Returned by value, so callers pass c_str() of a temporary; that holds because the temporary
// lives until the whole expression ends and the helpers copy the text into their own string.
std::string Compared(int id)
{
    return "<UpgradeComparisonID>" + std::to_string(id) + "</UpgradeComparisonID>";
}

class ImprovementTypeInfoCardTest : public TypeInfoCardTest
{
protected:
    // Improvement types from their elements' bodies, the end-of-load links
    // (upgrades) made.
    void LoadTypes(const std::vector<std::pair<const char*, std::string>>& types)
    {
        // All types go into one document, so a type may name another that comes later in the list,
        // as Test_Shrine names Test_Temple. The bodies are inserted unescaped and have to be
        // well-formed XML themselves.
        std::string xml = "<ImprovementTypes>";
        for (const auto& type : types) {
            xml += std::string("<ImprovementType InternalName=\"") + type.first + "\">" + type.second +
                   "</ImprovementType>";
        }
        ReadXml(xml + "</ImprovementTypes>");
        // The links are made by name, so this runs only after every element has been read.
        // ASSERT_NE returns from the function it stands in, which is why LoadTypes has to stay
        // void.
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    }

    static SmartPtr<CImprovementType> Type(const char* name)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(name));
        // A function that returns a value can't use the ASSERT macros, so an unknown name is
        // reported here and the empty pointer is still returned.
        EXPECT_TRUE(type) << name;
        return type;
    }

    // A city of the local player, in the world's list (cards find their
    // city there), making production a turn.
    CCity* AddCity(const std::string& name, float production)
    {
        CCity* city = AddPlayerCity(LOCAL, name.c_str(), {{"Production", production}});
        m_World->AddCity(city);
        return city;
    }

    // Finds the first row whose described line starts with the prefix, or null. It searches the
    // rows of the card built last, so CardLines has to run before it. The prefix must be long
    // enough to single out a row: "Change Food" would stop at the per-turn line, while "Change
    // Food in" reaches the multiplier's line.
    CInfoCardEntryWnd* RowOfLine(const std::string& prefix)
    {
        for (CInfoCardEntryWnd* row : Rows()) {
            if (DescribeRow(row).rfind(prefix, 0) == 0) {
                return row;
            }
        }
        return nullptr;
    }
};
} // namespace

// Without a city: no turns, no comparison, the yields as plain lines and
// only the ones of 0 or more; costs first, each under its header, the note,
// then the description after a divider; one width, at least 150.
TEST_F(ImprovementTypeInfoCardTest, CardWithoutCityListsCostsYieldsNoteAndDescription)
{
    // Each modifier covers one way of writing a line. Gold -1 is a yield below 0, so it moves to
    // the costs as an upkeep of +1; the multiplier 1.5 reads as +50%, its part above 1; Moonstone
    // names no known resource; the Provides text replaces the generated Unrest line; Research -2
    // gets no line at all. The comparison ID on Food has no effect, as there is no city.
    LoadTypes({{"Test_Granary",
                "<DisplayName>Granary</DisplayName><Description>Keeps the grain dry.</Description>"
                "<LaborToBuild>10</LaborToBuild><AllowedPerCity>1</AllowedPerCity>" +
                    Modifier("ConstructionResourceCost", "Gold", "-30") +
                    Modifier("ConstructionResourceCost", "Materials", "-5", "<PerTurn>1</PerTurn>") +
                    Modifier("ConstructionResourceCost", "Moonstone", "-2") + Resource("Gold", "-1") +
                    Resource("Food", "2", Compared(1).c_str()) + Modifier("ResourceMultiplier", "Food", "1.5") +
                    Resource("Unrest", "-3", "<Provides>Calms the streets</Provides>") + Resource("Research", "-2")}});
    CImprovementTypeInfoCard card(Type("Test_Granary").Get(), true, true, nullptr);
    EXPECT_EQ(card.GetText(), "Test_Granary");
    EXPECT_EQ(card.GetCardKind(), INFO_CARD_IMPROVEMENT_TYPE);
    const std::vector<std::string> expected = {
        "Title Granary",          "Divider",
        "Label Costs",            "Line -30 Gold",
        "Line -5 Materials per turn", "Line -2 unknown resource",
        "Line +1 gold upkeep per turn", "Label Benefits",
        "Line +2 Food",           "Line +50% Food",
        "Line Calms the streets", "Label Notes",
        "Line At most 1 in each city", "Divider",
        "Text Keeps the grain dry.",
    };
    EXPECT_EQ(CardLines(card), expected);
    const std::vector<CInfoCardEntryWnd*> rows = Rows();
    ASSERT_FALSE(rows.empty());
    // The minimum is checked on the first row only; the loop then holds every row to that same
    // width, so the minimum covers them all.
    EXPECT_GE(rows[0]->GetWidth(), CImprovementTypeInfoCard::MIN_WIDTH);
    for (const CInfoCardEntryWnd* row : rows) {
        EXPECT_EQ(row->GetWidth(), rows[0]->GetWidth());
    }

    // The flags leave the sections out.
    CImprovementTypeInfoCard bare(Type("Test_Granary").Get(), false, false, nullptr);
    // With no section between them, the divider under the title also serves the description, so
    // only one is written.
    const std::vector<std::string> bareLines = {"Title Granary", "Divider", "Text Keeps the grain dry."};
    EXPECT_EQ(CardLines(bare), bareLines);
}

TEST_F(ImprovementTypeInfoCardTest, TitleShowsTheTurnsOnlyInACityThatProduces)
{
    // The turns are labour divided by production, rounded up: 30 / 10 gives 3, and 30 / 7 is about
    // 4.3 and gives 5. At 0.004 a turn the division would give 7500, but so small a production
    // counts as none and the title stays plain.
    LoadTypes({{"Test_Hall", "<DisplayName>Hall</DisplayName><LaborToBuild>30</LaborToBuild>"}});
    struct SCase { const char* name; float production; bool withCity; const char* title; };
    const SCase cases[] = {
        {"no city", 0.0f, false, "Title Hall"},
        {"a city making 0.004 a turn", 0.004f, true, "Title Hall"},
        {"a city making 10 a turn", 10.0f, true, "TitleValue Hall = 3 turns"},
        {"a city making 7 a turn rounds up", 7.0f, true, "TitleValue Hall = 5 turns"},
    };
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The index moves on only for cases with a city, so the names run City0, City1, City2.
        // Cities of earlier cases stay in the world, hence a new name for each.
        CCity* city = c.withCity ? AddCity("City" + std::to_string(index++), c.production) : nullptr;
        CImprovementTypeInfoCard card(Type("Test_Hall").Get(), true, true, city);
        const std::vector<std::string> lines = CardLines(card);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.title);
    }
}

TEST_F(ImprovementTypeInfoCardTest, OneNoteTheWidestLimitWins)
{
    // The tail is what the card must end with. These types have no description, so a note would
    // come last; a card that ends in the title's divider therefore has no note.
    struct SCase { const char* name; const char* limits; std::vector<std::string> tail; };
    const SCase cases[] = {
        {"per city and per world: the world's", "<AllowedPerCity>1</AllowedPerCity><AllowedPerGame>1</AllowedPerGame>",
         {"Label Notes", "Line Only one may stand in the world"}},
        {"per city and per kingdom: the kingdom's",
         "<AllowedPerCity>1</AllowedPerCity><AllowedPerFaction>3</AllowedPerFaction>",
         {"Label Notes", "Line At most 3 in each kingdom"}},
        {"a city limit the type ignores", "<AllowedPerCity>2</AllowedPerCity><IgnoreDuplicateImpLimit>1"
                                          "</IgnoreDuplicateImpLimit>",
         {"Divider"}},
        {"no limit", "", {"Divider"}},
    };
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case loads its own type under a new name, so it can't pick up the limits of a type
        // loaded by an earlier case.
        const std::string name = "Test_Limited" + std::to_string(index++);
        LoadTypes({{name.c_str(), std::string("<DisplayName>Limited</DisplayName>") + c.limits}});
        CImprovementTypeInfoCard card(Type(name.c_str()).Get(), true, true, nullptr);
        std::vector<std::string> lines = CardLines(card);
        ASSERT_GE(lines.size(), c.tail.size());
        // Keeps only the last lines: with four lines and a tail of two, the first two go. The size
        // check above keeps the subtraction from reaching before the first line.
        lines.erase(lines.begin(), lines.end() - std::ptrdiff_t(c.tail.size()));
        EXPECT_EQ(lines, c.tail);
    }
}

// In a city the yields that name a comparison show the change from the
// improvement this one upgrades (the one the city's owner may have); more
// unrest and a yield below 0 are red, 0 and gains green; a yield the old
// one lacks shows its new value alone.
TEST_F(ImprovementTypeInfoCardTest, UpgradeShowsTheChangeFromWhatItReplaces)
{
    // Old and new yields are paired by comparison ID, not by their order or resource. Gold has ID
    // 1 in both types and reads +1 -> +0; the multipliers 1.1 and 1.25 share ID 5 and read +10% ->
    // +25%. IDs 4 and 6 exist only in the temple, so those lines have one value, and ID 6 takes
    // its name from the comparison text.
    LoadTypes({{"Test_Shrine", "<DisplayName>Shrine</DisplayName>"
                               "<UpgradesToImprovement>Test_Temple</UpgradesToImprovement>" +
                                   Resource("Gold", "1", Compared(1).c_str()) +
                                   Resource("Unrest", "-2", Compared(2).c_str()) +
                                   Resource("Research", "2", Compared(3).c_str()) +
                                   Modifier("ResourceMultiplier", "Food", "1.1", Compared(5).c_str())},
               {"Test_Temple", "<DisplayName>Temple</DisplayName>" + Resource("Gold", "0", Compared(1).c_str()) +
                                   Resource("Unrest", "1", Compared(2).c_str()) +
                                   Resource("Research", "-1", Compared(3).c_str()) +
                                   Resource("Food", "2", (Compared(4) + "<IsProductionQueueEmpty>1"
                                                                        "</IsProductionQueueEmpty>")
                                                             .c_str()) +
                                   Modifier("ResourceMultiplier", "Food", "1.25", Compared(5).c_str()) +
                                   Resource("Gold", "3",
                                            (Compared(6) + "<UpgradeComparisonText>Tithes</UpgradeComparisonText>")
                                                .c_str())}});
    // The city has to produce something, or the title would carry no turns at all.
    CCity* city = AddCity("Ashford", 5.0f);
    CImprovementTypeInfoCard card(Type("Test_Temple").Get(), false, true, city);
    // No labour: the least turns the game's constants allow.
    const std::vector<std::string> expected = {
        "TitleValue Temple = 3 turns",
        "Divider",
        "TextValue Upgrades from = Shrine",
        "Divider",
        "Label Benefits",
        "Change Gold per turn: +1 -> +0",
        "Change Unrest per turn: -2% -> +1%",
        "Change Research per turn: +2 -> -1",
        "Change Food per turn while the city builds nothing: +2",
        "Change Food in the city: +10% -> +25%",
        "Change Tithes: +3",
    };
    EXPECT_EQ(CardLines(card), expected);
    struct SColour { const char* line; uint32_t colour; };
    // The new value decides the colour, not the direction of the change: Gold drops from +1 to +0
    // and is still green, while Research is red because it ends at -1. Unrest runs the other way,
    // so its rise to +1 is red.
    const SColour colours[] = {
        {"Change Gold", GREEN}, {"Change Unrest", RED}, {"Change Research", RED}, {"Change Food in", GREEN},
    };
    for (const SColour& c : colours) {
        SCOPED_TRACE(c.line);
        CInfoCardEntryWnd* row = RowOfLine(c.line);
        ASSERT_NE(row, nullptr);
        // CardRowColour gives 0 for a control the row lacks, which matches neither colour, so a
        // row of the wrong kind fails here.
        EXPECT_EQ(CardRowColour(*row, CInfoCardImprovementUpgradeDifferencesEntryWnd::CONTROL_VALUE2), c.colour);
    }
}

// The requirements: the improvements the type needs and the one it
// upgrades from, closed by a divider; the description after them gets no
// second divider.
TEST_F(ImprovementTypeInfoCardTest, RequirementsNameTheImprovementsNeeded)
{
    // Test_Farm is both required and upgraded from, so it is named on two lines. Test_Gone is not
    // a loaded type and gets no line.
    LoadTypes({{"Test_Farm", "<DisplayName>Farm</DisplayName><UpgradesToImprovement>Test_Mill</UpgradesToImprovement>"},
               {"Test_Mill", "<DisplayName>Mill</DisplayName><Description>Grinds the harvest.</Description>"
                             "<RequiredImprovement>Test_Farm</RequiredImprovement>"
                             "<RequiredImprovement>Test_Gone</RequiredImprovement>"}});
    CImprovementTypeInfoCard card(Type("Test_Mill").Get(), false, false, nullptr);
    const std::vector<std::string> expected = {"Title Mill", "Divider", "TextValue Requires = Farm",
                                               "TextValue Upgrades from = Farm", "Divider",
                                               "Text Grinds the harvest."};
    EXPECT_EQ(CardLines(card), expected);
}

// In required-technology mode the card names, in red, the technology the
// local player still lacks, in place of the improvements it needs.
TEST_F(ImprovementTypeInfoCardTest, RequiredTechnologyModeNamesWhatIsStillToLearn)
{
    // The technology is read before LoadTypes, so the linking at its end runs with both the
    // technology and the type that needs it present.
    ReadXml("<Techs>" + TechXml("Test_Masonry", "<DisplayName>Masonry</DisplayName>") + "</Techs>");
    LoadTypes({{"Test_Farm", "<DisplayName>Farm</DisplayName>"},
               {"Test_Wall", "<DisplayName>Wall</DisplayName><RequiredImprovement>Test_Farm</RequiredImprovement>" +
                                 TechPrereqXml("Test_Masonry")}});
    // Initialize runs only when the player has no technology manager yet; one that already exists
    // is used as it is.
    if (Player(LOCAL).GetTechManager() == nullptr) {
        Player(LOCAL).Initialize();
    }
    CTechManager* techs = Player(LOCAL).GetTechManager();
    ASSERT_NE(techs, nullptr);
    SmartPtr<CTechData> masonry;
    masonry.Attach(FindTechData("Test_Masonry"));
    ASSERT_TRUE(masonry);
    // Adding the technology does not make it known: the card still lists it as missing until
    // UnlockTech is called.
    techs->AddTech(masonry.Get(), 1);

    CImprovementTypeInfoCard card(Type("Test_Wall").Get(), false, false, nullptr);
    card.SetRequiredTechMode(true);
    const std::vector<std::string> missing = {"Title Wall", "Divider", "Label Requires Masonry", "Divider"};
    EXPECT_EQ(CardLines(card), missing);
    // Row 2 is the "Requires Masonry" label. Its colour has to be read now, because the next
    // CardLines call writes the rows anew.
    EXPECT_EQ(CardRowColour(*Rows()[2], 0), RED);

    // The same card is built again, which shows that it looks at the player's technologies at each
    // build. The divider that closed the requirements goes with the label, and Test_Farm stays
    // unnamed although the type requires it.
    techs->UnlockTech("Test_Masonry");
    const std::vector<std::string> known = {"Title Wall", "Divider"};
    EXPECT_EQ(CardLines(card), known);
}

TEST_F(ImprovementTypeInfoCardTest, FooterAboveTheDescriptionInItsColour)
{
    // The type has no costs, yields or limits, so even with both flags on, the footer is the only
    // thing between the title and the description. It brings a divider of its own.
    LoadTypes({{"Test_Forge", "<DisplayName>Forge</DisplayName><Description>Hot work.</Description>"}});
    CImprovementTypeInfoCard card(Type("Test_Forge").Get(), true, true, nullptr);
    card.SetFooterText("Chosen by the city", 0xFF336699);
    const std::vector<std::string> expected = {"Title Forge", "Divider", "Line Chosen by the city", "Divider",
                                               "Text Hot work."};
    EXPECT_EQ(CardLines(card), expected);
    EXPECT_EQ(CardRowColour(*Rows()[2], 0), 0xFF336699u);
}

TEST_F(ImprovementTypeInfoCardTest, CardWithoutTypeLeavesTheRowsAlone)
{
    // A card with a type is shown first so that there are rows to keep; on an empty list, leaving
    // the rows alone and clearing them would look the same.
    LoadTypes({{"Test_Forge", "<DisplayName>Forge</DisplayName>"}});
    CImprovementTypeInfoCard shown(Type("Test_Forge").Get(), true, true, nullptr);
    const std::vector<std::string> before = CardLines(shown);
    CTestLog log;
    CImprovementTypeInfoCard empty(nullptr, true, true, nullptr);
    EXPECT_EQ(CardLines(empty), before);
    EXPECT_EQ(log.Count("WARNING: CImprovementTypeInfoCard: card"), 1u);
}

// The card keeps its city by id: a city gone by the time the card is shown
// is warned about, and the card reads as one without a city.
TEST_F(ImprovementTypeInfoCardTest, CityGoneBeforeTheCardIsShownIsLeftOut)
{
    LoadTypes({{"Test_Hall", "<DisplayName>Hall</DisplayName><LaborToBuild>30</LaborToBuild>"}});
    CCity* city = AddCity("Ashford", 10.0f);
    CImprovementTypeInfoCard card(Type("Test_Hall").Get(), true, true, city);
    EXPECT_EQ(CardLines(card)[0], "TitleValue Hall = 3 turns");
    // The card is built once before and once after the removal. The first build proves that the
    // city was found (30 / 10 = 3 turns), so the plain title afterwards can only come from its
    // absence.
    m_World->RemoveCity(city, -1);
    CTestLog log;
    EXPECT_EQ(CardLines(card)[0], "Title Hall");
    EXPECT_EQ(log.Count("WARNING: CImprovementTypeInfoCard: city"), 1u);
}
