// The city details screen's statistics list over the program's world and the
// install's layouts and tables: which sections show a header, the order of
// resources and shards, the number formats of each section, the trade route
// notes and the warnings for bonuses that name nothing known.
#include "game/Screens/CityDetailsWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/ResourceManager.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/Player/Player.h"
#include "game/Screens/CityDetailsSmallHeaderEntryWnd.h"
#include "game/Screens/CityDetailsWndMessageData.h"
#include "game/Screens/GlobalResourceStatEntry.h"
#include "game/Screens/InfoCards/InfoCardStatTitleLongEntryWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Two element manas for the shard rows, two unit stats and a perk for the
// bonus sections, beside the install's resource types.
constexpr const char* STATISTICS_DEFS =
    "<Defs>"
    "<ResourceType InternalName='EarthMana'><DisplayName>Earth Mana</DisplayName><Type>EarthMana</Type>"
    "<Icon>Icon_EarthMana.png</Icon></ResourceType>"
    "<ResourceType InternalName='FireMana'><DisplayName>Fire Mana</DisplayName><Type>FireMana</Type>"
    "<Icon>Icon_FireMana.png</Icon></ResourceType>"
    "<UnitStatType InternalName='UnitStat_Attack'><DisplayName>Attack</DisplayName>"
    "<Icon>Icon_Attack.png</Icon></UnitStatType>"
    "<UnitStatType InternalName='UnitStat_Level'><DisplayName>Level</DisplayName>"
    "<Icon>Icon_Level.png</Icon></UnitStatType>"
    "<AbilityBonus InternalName='CityDrill'><AbilityBonusType>Unit_Level</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Drilled'><DisplayName>Drilled</DisplayName>"
    "<Icon>Icon_Drilled.png</Icon></AbilityBonusOption></AbilityBonus>"
    "</Defs>";

// One list entry flattened to strings, so the tests compare plain text instead of window types. A
// field that an entry's kind doesn't use stays empty, and an entry of none of the three known
// types becomes a row of kind "other", which keeps it in the counts instead of hiding it.
struct SShownRow
{
    std::string kind;    // "header", "stat" or "resource"
    std::string label;   // a header's title, a stat's label, a resource's internal name
    std::string value;
    std::string icon;
};

// Fixture that owns one statistics screen per test and feeds it cities. Show hands the screen a
// city and reads its list back through Rows; Headers and Section then cut that flat list into what
// a test compares. Bonuses have to be on the city before Show is called, as the rows are read
// straight after the payload is set.
class CityDetailsStatisticsTest : public ResourceRowTest
{
protected:
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be checked here before anything is built on top of it.
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"CityDetailsWnd.str", "LoreBookWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        // The extra definitions are read before the finishing call below, so they are completed
        // together with the ones already loaded.
        ReadXml(STATISTICS_DEFS);
        ASSERT_NE(FinishLoadingAllDefinitions(), 0);
        m_Screen = new CCityDetailsWnd(&m_Top);
        m_Screen->Initialize();
        ASSERT_NE(m_Screen->GetStatisticsList(), nullptr);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp stopped at a fatal assertion, so the screen may
        // still be null here. It goes before the base tears down the window it was made under.
        if (m_Screen != nullptr) {
            DeleteWindow(m_Screen);
            m_Screen = nullptr;
        }
        ResourceRowTest::TearDown();
    }

    // The screen showing the city; its statistics list as rows.
    std::vector<SShownRow> Show(CCity* city)
    {
        // The local reference keeps the payload alive until the rows have been read. The looped
        // tests pass one city after another to the same screen, so a row left over from the city
        // before would turn up in the next result.
        SmartPtr<CCityDetailsWndMessageData> payload(new CCityDetailsWndMessageData(city));
        m_Screen->SetMessageData(payload.Get());
        return Rows();
    }

    std::vector<SShownRow> Rows() const
    {
        std::vector<SShownRow> rows;
        const CCustomListBox* list = m_Screen->GetStatisticsList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            CCustomListBoxEntry* entry = list->GetEntry(i);
            if (auto* header = dynamic_cast<CCityDetailsSmallHeaderEntryWnd*>(entry)) {
                rows.push_back({"header", header->GetStaticText(CCityDetailsSmallHeaderEntryWnd::CONTROL_TITLE), "", ""});
            } else if (auto* stat = dynamic_cast<CInfoCardStatTitleLongEntryWnd*>(entry)) {
                // An icon control that is missing or not a picture frame gives an empty icon name,
                // so a comparison of the icon fails instead of crashing.
                const auto* icon =
                    dynamic_cast<const classEFFrame*>(stat->GetControl(CInfoCardStatTitleLongEntryWnd::CONTROL_ICON));
                rows.push_back({"stat", stat->GetStaticText(CInfoCardStatTitleLongEntryWnd::CONTROL_LABEL),
                                stat->GetStaticText(CInfoCardStatTitleLongEntryWnd::CONTROL_VALUE),
                                icon != nullptr ? icon->GetPictureFile() : ""});
            } else if (auto* resource = dynamic_cast<CGlobalResourceStatEntry*>(entry)) {
                // Resource rows carry the internal name, not the display name: "EarthMana", not
                // "Earth Mana".
                rows.push_back({"resource", resource->GetResourceName(),
                                resource->GetStaticText(CGlobalResourceStatEntry::CONTROL_VALUE), ""});
            } else {
                rows.push_back({"other", "", "", ""});
            }
        }
        return rows;
    }

    // The titles keep the list's order and any repeats, so comparing them with an expected list
    // checks order, absence and duplicates at once.
    static std::vector<std::string> Headers(const std::vector<SShownRow>& rows)
    {
        std::vector<std::string> titles;
        for (const SShownRow& row : rows) {
            if (row.kind == "header") {
                titles.push_back(row.label);
            }
        }
        return titles;
    }

    // The rows from the header of that key to the next header.
    std::vector<SShownRow> Section(const std::vector<SShownRow>& rows, const char* headerKey) const
    {
        // The result leaves the headers out. It is empty both when the header is missing and when
        // no row follows it, so a test that must tell these apart checks Headers as well.
        std::vector<SShownRow> section;
        bool inside = false;
        for (const SShownRow& row : rows) {
            if (row.kind == "header") {
                // The next header ends the section, so a second section under the same title would
                // not be merged into the first.
                if (inside) {
                    break;
                }
                // Headers are matched by their shown text, since an entry doesn't tell its key;
                // two keys with the same text could not be told apart here.
                inside = row.label == Text(headerKey);
                continue;
            }
            if (inside) {
                section.push_back(row);
            }
        }
        return section;
    }

    std::string Text(const char* key) const { return m_Screen->GetString(key, 0, 0); }
    // The trade route notes are looked up in the lore book's table, not the screen's own, which is
    // why SetUp loads both.
    static std::string LoreText(const char* key) { return classEditFieldWin::GetTableString("LoreBookWnd", key, 0, 0); }

    static CCityTrainingManager& Training(CCity& city)
    {
        // EXPECT is used below because ASSERT returns without a value and so doesn't compile in a
        // function that returns a reference.
        CCityTrainingManager* training = city.GetBuildingManager()->GetTrainingManager();
        EXPECT_NE(training, nullptr);
        return *training;
    }

    // A "City" modifier of the attribute and value on the city.
    void AddCityModifier(CCity& city, const char* modType, const char* attribute, float value,
                         const char* strVal = nullptr)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", modType);
        modifier->SetField("Attribute", attribute);
        // The value travels as text with six decimals: -0.25 becomes "-0.250000".
        modifier->SetField("Value", std::to_string(value).c_str());
        if (strVal != nullptr) {
            modifier->SetField("StrVal", strVal);
        }
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        city.AddModifierInstance(instance.Get());
        // The reference kept here makes the instance outlive this function.
        m_Instances.push_back(instance);
    }

    // Null until SetUp has made it; TearDown deletes it.
    CCityDetailsWnd* m_Screen = nullptr;
};
} // namespace

TEST_F(CityDetailsStatisticsTest, OnlyTheOverviewAndOutputHeadersStandWithoutRows)
{
    // A vector: a braced list kept in a case would outlive its elements.
    using Resources = std::vector<std::pair<const char*, float>>;
    struct SCase { const char* name; Resources resources; std::vector<const char*> headers; };
    // Gold is one of the output section's five stats, so a city with only Gold needs no resources
    // header. Metal isn't, so any amount above 0 brings the header in.
    const std::vector<SCase> cases = {
        {"nothing beyond the stat and main lists", {{"Gold", 4.0f}}, {"OverviewTitle", "OutputTitle"}},
        {"a resource at 0 is not listed", {{"Metal", 0.0f}}, {"OverviewTitle", "OutputTitle"}},
        {"only shards", {{"EarthMana", 2.0f}}, {"OverviewTitle", "OutputTitle", "ShardsHeader"}},
        {"only resources", {{"Metal", 3.0f}}, {"OverviewTitle", "OutputTitle", "ResourcesHeader"}},
        {"both", {{"Metal", 3.0f}, {"FireMana", 1.0f}},
         {"OverviewTitle", "OutputTitle", "ResourcesHeader", "ShardsHeader"}},
    };
    // Numbers the cities so that each case gets its own name and a fresh city, with nothing
    // carried over from the case before.
    int32_t index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCity* city = AddPlayerCity(0, ("City" + std::to_string(index++)).c_str(), c.resources);
        std::vector<std::string> expected;
        for (const char* key : c.headers) {
            expected.push_back(Text(key));
        }
        const std::vector<SShownRow> rows = Show(city);
        EXPECT_EQ(Headers(rows), expected);
        // The overview lists its stats whatever their value.
        EXPECT_FALSE(Section(rows, "OverviewTitle").empty());
        // Five rows are expected even though no case gives the city all five resources, so stats
        // without a given amount must be listed too.
        EXPECT_EQ(Section(rows, "OutputTitle").size(), 5u) << "Gold, Research, Mana, Food, Production";
    }
}

// The resources are added out of order, so neither insertion order nor one sort over all names
// gives the expected list: that sort would put EarthMana and FireMana ahead of Materials and
// Metal.
TEST_F(CityDetailsStatisticsTest, ResourcesComeBeforeShardsEachInNameOrder)
{
    // By name the shards sort first; they still follow every resource.
    CCity* city =
        AddPlayerCity(0, "Eastmarch", {{"Metal", 3.0f}, {"FireMana", 1.0f}, {"EarthMana", 2.0f}, {"Materials", 1.5f}});
    const std::vector<SShownRow> rows = Show(city);
    std::vector<std::string> tail;
    // Collecting starts at the resources header and runs to the end of the list, so an extra
    // section after the shards would fail the comparison too.
    bool pastOutput = false;
    for (const SShownRow& row : rows) {
        if (row.kind == "header" && row.label == Text("ResourcesHeader")) {
            pastOutput = true;
        }
        if (pastOutput) {
            // Brackets mark the headers, so a title can't pass for a row. Amounts are compared as
            // shown: 1.5 keeps its fraction, 3.0 reads "3".
            tail.push_back(row.kind == "header" ? "[" + row.label + "]" : row.label + "=" + row.value);
        }
    }
    const std::vector<std::string> expected = {
        "[" + Text("ResourcesHeader") + "]", "Materials=1.5", "Metal=3",
        "[" + Text("ShardsHeader") + "]",    "EarthMana=2",         "FireMana=1",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(CityDetailsStatisticsTest, ValuesAreFormattedAsEachSectionShowsThem)
{
    struct SCase
    {
        const char* name;
        // Puts the one bonus under test on a new city; some cases need the fixture's helper and
        // capture it, others call the city directly.
        std::function<void(CCity&)> setUp;
        const char* header;
        std::string label;   // a key of the screen's table, or a definition's display name
        bool labelIsKey;
        // Empty for rows that only state a fact, such as a perk or the protection from spells.
        const char* value;
    };
    // A positive discount lowers the cost and a negative one raises it: -0.25 shows "+25%". The
    // percentage is cut toward zero, not rounded: 0.8 as a float lies slightly above 0.8, so the
    // change is about -19.999998 and shows "-19%".
    const std::vector<SCase> cases = {
        {"enchantment upkeep 0.5 is the share paid",
         [this](CCity& c) { AddCityModifier(c, "City", "EnchantmentMaintenanceMultiplier", 0.5f); },
         "AdditionalStatsHeader", "EnchantmentDiscount", true, "50%"},
        {"building cost 1.25", [this](CCity& c) { AddCityModifier(c, "City", "BuildingDiscount", -0.25f); },
         "AdditionalStatsHeader", "BuildingDiscount", true, "+25%"},
        // 1.15 and 0.8 have no exact float: the truncation shows a point less.
        {"building cost 1.15 truncates in single precision",
         [this](CCity& c) { AddCityModifier(c, "City", "BuildingDiscount", -0.15f); }, "AdditionalStatsHeader",
         "BuildingDiscount", true, "+14%"},
        {"training cost 0.8", [this](CCity& c) { AddCityModifier(c, "City", "TrainingDiscount", 0.2f); },
         "AdditionalStatsHeader", "TrainingDiscount", true, "-19%"},
        {"a weapon discount names its resource",
         [](CCity& c) { Training(c).AddTrainingCostDiscount(0.1f, 1, "Gold"); }, "AdditionalStatsHeader",
         "Gold cost of weapons", false, "-10%"},
        {"protected from spells", [this](CCity& c) { AddCityModifier(c, "City", "ProtectFromSpells", 1.0f); },
         "AdditionalStatsHeader", "ProtectedFromSpells", true, ""},
        {"defender multiplier 1.5", [](CCity& c) { c.MultiplyDefenderStatMultiplier("UnitStat_Attack", 1.5f); },
         "CityDefenderBonusesHeader", "Attack", false, "x1.5"},
        {"defender addition", [](CCity& c) { c.AddDefenderStatBonus("UnitStat_Attack", 2.0f); },
         "CityDefenderBonusesHeader", "Attack", false, "+2"},
        {"defender loss keeps its minus", [](CCity& c) { c.AddDefenderStatBonus("UnitStat_Attack", -1.5f); },
         "CityDefenderBonusesHeader", "Attack", false, "-1.5"},
        {"defender percentage, no percent sign",
         [](CCity& c) { c.AddDefenderStatPercentBonus("UnitStat_Attack", 15.0f); }, "CityDefenderBonusesHeader",
         "Attack", false, "+15"},
        {"training level bonus 1 starts units at 2",
         [](CCity& c) { Training(c).AddTrainingLevelBonus(1); }, "TrainedUnitBonusesHeader", "TrainingLevelBonus",
         true, "2"},
        {"trained unit stat bonus",
         [](CCity& c) { Training(c).AddTrainingUnitModifier(1.5f, "UnitStat_Attack"); },
         "TrainedUnitBonusesHeader", "Attack", false, "+1.5"},
        {"trained unit perk", [](CCity& c) { Training(c).AddTrainingAbilityBonus("Drilled", 1); },
         "TrainedUnitBonusesHeader", "Drilled", false, ""},
    };
    int32_t index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCity* city = AddPlayerCity(0, ("Format" + std::to_string(index++)).c_str(), {});
        c.setUp(*city);
        const std::vector<SShownRow> section = Section(Show(city), c.header);
        const std::string label = c.labelIsKey ? Text(c.label.c_str()) : c.label;
        // Fatal, because the lines below index the first row. Exactly one row also shows that the
        // bonus brought no second entry into its section.
        ASSERT_EQ(section.size(), 1u) << "one row under " << c.header;
        EXPECT_EQ(section[0].label, label);
        EXPECT_EQ(section[0].value, c.value);
    }
}

// Neutral means 1 for a multiplier and 0 for the additive kinds. If any of the four were listed,
// its section's header would appear and break the comparison.
TEST_F(CityDetailsStatisticsTest, NeutralBonusesAreNotListed)
{
    CCity* city = AddPlayerCity(0, "Calmwater", {});
    city->MultiplyDefenderStatMultiplier("UnitStat_Attack", 1.0f);
    city->AddDefenderStatBonus("UnitStat_Attack", 0.0f);
    city->AddDefenderStatPercentBonus("UnitStat_Attack", 0.0f);
    Training(*city).AddTrainingUnitModifier(0.0f, "UnitStat_Attack");
    const std::vector<std::string> expected = {Text("OverviewTitle"), Text("OutputTitle")};
    EXPECT_EQ(Headers(Show(city)), expected);
}

TEST_F(CityDetailsStatisticsTest, TradeRouteNotesSiegeBeforeWar)
{
    // The install's pictures indexed, as the shell does: the icons are
    // checked against them.
    struct SIndex
    {
        // Set up and released by a local object, so the global resource manager is let go even
        // when an ASSERT leaves the test early.
        SIndex()
        {
            CResourceManager::CreateGlobal();
            SetResourceBaseDirectory(nullptr);
            AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        }
        ~SIndex() { CResourceManager::ReleaseGlobal(); }
    } pictures;
    // A null note means neither text may appear; anti tells whether the icon's file name must end
    // in "Anti_Icon.png".
    struct SCase { const char* name; bool war; bool ownSiege; bool partnerSiege; const char* note; bool anti; };
    // The third case has both reasons at once and expects the siege note alone, which fixes the
    // precedence. The second and fourth show each reason by itself.
    const SCase cases[] = {
        {"an open route", false, false, false, nullptr, false},
        {"at war", true, false, false, "TradeRouteWar", true},
        {"partner besieged while at war", true, false, true, "TradeRouteSiege", true},
        {"own city besieged", false, true, false, "TradeRouteSiege", true},
    };
    int32_t index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCity* city = AddPlayerCity(0, ("Home" + std::to_string(index)).c_str(), {});
        CCity* partner = AddPlayerCity(1, ("Abroad" + std::to_string(index)).c_str(), {});
        ++index;
        // The screen finds the partner among the world's cities.
        m_World->AddCity(partner);
        ASSERT_EQ(city->CreateTradeRoute(partner, nullptr), 1);
        // Relations last from one case to the next, so both directions are set on every pass. The
        // assertion below confirms that level 2 counts as war and level 6 doesn't.
        Player(0).SetRelationLevel(1, c.war ? 2 : 6);
        Player(1).SetRelationLevel(0, c.war ? 2 : 6);
        ASSERT_EQ(Player(0).IsAtWarWith(1), c.war);
        city->SetUnderSiege(c.ownSiege ? 1 : 0);
        partner->SetUnderSiege(c.partnerSiege ? 1 : 0);

        const std::vector<SShownRow> section = Section(Show(city), "CaravanHeader");
        ASSERT_EQ(section.size(), 1u);
        const std::string& label = section[0].label;
        // A search from the end limited to position 0 is a starts-with test: the partner's name
        // comes first and any note follows it.
        EXPECT_EQ(label.rfind(partner->GetName(), 0), 0u) << label;
        // Both notes are looked for in every case, so an unwanted one fails just as a missing one
        // does.
        for (const char* key : {"TradeRouteSiege", "TradeRouteWar"}) {
            const bool wanted = c.note != nullptr && std::string(c.note) == key;
            EXPECT_EQ(label.find(LoreText(key)) != std::string::npos, wanted) << key << " in " << label;
        }
        const std::string anti = "Anti_Icon.png";
        const std::string& icon = section[0].icon;
        // The length is compared first because the subtraction is unsigned and would wrap for a
        // name shorter than the suffix.
        const bool antiShown = icon.size() >= anti.size() && icon.compare(icon.size() - anti.size(), anti.size(), anti) == 0;
        EXPECT_EQ(antiShown, c.anti) << icon;
        EXPECT_EQ(section[0].value, LoreText("TradeRouteNoBonus"));
        city->SetUnderSiege(0);
        partner->SetUnderSiege(0);
    }
}

// One bonus for each of the five warnings. Their amounts are not neutral, so the rows are absent
// because of the unknown names and not because a bonus without effect is skipped.
TEST_F(CityDetailsStatisticsTest, BonusesNamingUnknownStatsAreWarnedAndLeftOut)
{
    CCity* city = AddPlayerCity(0, "Oddburg", {});
    city->AddDefenderStatBonus("UnitStat_Bogus", 2.0f);
    city->MultiplyDefenderStatMultiplier("UnitStat_Bogus", 2.0f);
    city->AddDefenderStatPercentBonus("UnitStat_Bogus", 5.0f);
    Training(*city).AddTrainingUnitModifier(1.0f, "UnitStat_Bogus");
    Training(*city).AddTrainingAbilityBonus("NoSuchPerk", 1);
    // Made after the bonuses are added and before the city is shown, so the counts below are about
    // filling the list.
    CTestLog log;
    const std::vector<std::string> expected = {Text("OverviewTitle"), Text("OutputTitle")};
    // Sections whose every row was dropped must not leave a bare header behind.
    EXPECT_EQ(Headers(Show(city)), expected);
    for (const char* line : {
             "WARNING: City Oddburg has additive defender bonus for invalid unit stat UnitStat_Bogus",
             "WARNING: City Oddburg has multiplicative defender bonus for invalid unit stat UnitStat_Bogus",
             "WARNING: City Oddburg has percentage defender bonus for invalid unit stat UnitStat_Bogus",
             "WARNING: City Oddburg has an invalid training stat bonus for stat UnitStat_Bogus",
             "WARNING: City Oddburg has a bonus to grant nonexistent perk NoSuchPerk to trained units",
         }) {
        // Exactly one: a warning repeated while the list is filled fails as well as a missing one.
        EXPECT_EQ(log.Count(line), 1u) << line;
    }
}
