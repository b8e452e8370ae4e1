// The lore book's subject sections over the install's row layouts: which
// rows an improvement type, a spell and a city's resource give, with what
// titles and values; the choices behind a unit's buttons and a trade
// route's texts.
#include "game/Screens/LoreBook/LoreBookCityResourceSections.h"
#include "game/Screens/LoreBook/LoreBookCitySections.h"
#include "game/Screens/LoreBook/LoreBookDefinitionSections.h"
#include "game/Screens/LoreBook/LoreBookTypeSections.h"
#include "game/Screens/LoreBook/LoreBookUnitSections.h"

#include "engine/GUI/CustomListBox.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TechData.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechDataList.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/SpellBook/SpellBookCategoryEntry.h"
#include "game/Screens/SpellBook/SpellBookEffectEntryTemplate.h"
#include "game/Spells/SpellDef.h"
#include "game/Screens/TacticalWnd.h"
#include "game/World/IGameContext.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/game/hud/HUDWindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Rows = std::vector<std::string>;

class LoreBookSubjectSectionsTest : public HUDWindowTest
{
protected:
    void SetUp() override
    {
        HUDWindowTest::SetUp();
        m_List = new CCustomListBox(&m_Top, 1);
        m_List->SetSize(400, 2000);
        m_List->SetOwnsEntries(true);
        // Each text answers with its key, so the rows show which they chose.
        m_Texts.SetKeysAsTexts("LoreBookWnd", {"Allowed", "PerTown", "PerFaction", "PerGame", "Requires", "Labor",
                                               "Level", "Produces", "Bonuses", "Details", "TradeRouteNoBonus", "Stats",
                                               "CaravanSupport", "TrainRatio", "ConstructionRatio", "Prereq", "Actions", "Strengths",
                                               "Weaknesses"});
        m_Texts.SetKeysAsTexts("SpellBookWnd", {"Radius", "CastTime", "Range", "Cooldown", "Instant", "SpellType",
                                                "Strategic", "Tactical", "Universal"});
        m_Texts.SetKeysAsTexts("General", {"Infinite"});
        m_Texts.Set("LoreBookWnd", "TradeRouteResourceBonus", "+%d%% trade");
    }

    void TearDown() override
    {
        m_List->RemoveAllEntries();
        m_Top.DeleteAllChildren();
        RunDeferredDeletion(1);
        HUDWindowTest::TearDown();
    }

    // "[header]" or "title=value" per row, in order.
    std::vector<std::string> ListedRows() const
    {
        std::vector<std::string> rows;
        for (uint32_t index = 0; index < m_List->GetEntryCount(); ++index) {
            CCustomListBoxEntry* row = m_List->GetEntry(index);
            if (auto* header = dynamic_cast<CSpellBookCategoryEntry*>(row)) {
                const char* title = header->GetStaticText(CSpellBookCategoryEntry::CONTROL_TITLE);
                rows.push_back(std::string("[") + (title != nullptr ? title : "") + "]");
            } else if (auto* value = dynamic_cast<CSpellBookEffectEntryTemplate*>(row)) {
                const char* title = value->GetStaticText(CSpellBookEffectEntryTemplate::CONTROL_TITLE);
                const char* text = value->GetStaticText(CSpellBookEffectEntryTemplate::CONTROL_VALUE);
                rows.push_back(std::string(title != nullptr ? title : "") + "=" + (text != nullptr ? text : ""));
            } else {
                rows.push_back("?");
            }
        }
        return rows;
    }

    static SmartPtr<CImprovementType> MakeImprovementType(const char* city, const char* faction, const char* game)
    {
        SmartPtr<CImprovementType> type(new CImprovementType());
        type->SetKeepAlive(0);
        type->SetInternalName("LoreBookTestHall", 1);
        type->SetField("AllowedPerCity", city);
        type->SetField("AllowedPerFaction", faction);
        type->SetField("AllowedPerGame", game);
        return type;
    }

    CCustomListBox* m_List = nullptr;
    CTestTextTables m_Texts;
};

} // namespace

// No limit is all 32 bits set (-1 as the field holds it); each such count
// leaves its row out, all three the whole section. A count just below it
// is a limit and shows.
TEST_F(LoreBookSubjectSectionsTest, AllowedLeavesOutCountsWithoutLimit)
{
    struct SCase { const char* name; const char* city; const char* faction; const char* game; Rows rows; };
    const SCase cases[] = {
        {"no limits: no section", "-1", "-1", "-1", {}},
        {"one per town", "1", "-1", "-1", {"[Allowed]", "PerTown=1"}},
        {"per faction and game", "-1", "3", "12", {"[Allowed]", "PerFaction=3", "PerGame=12"}},
        {"just below no limit is a limit", "-1", "-1", "-128", {"[Allowed]", "PerGame=4.29497e+09"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        SmartPtr<CImprovementType> type = MakeImprovementType(c.city, c.faction, c.game);
        AddAllowedSection(type.Get(), m_List);
        EXPECT_EQ(ListedRows(), c.rows);
    }
    AddAllowedSection(nullptr, m_List);
    AddAllowedSection(MakeImprovementType("1", "1", "1").Get(), nullptr);
}

// Costs are held negative and shown positive; a supported resource named by
// both its internal name and its "Type" gives two rows; the section's
// header stands even for a type with no costs.
TEST_F(LoreBookSubjectSectionsTest, RequiresShowsCostsPositiveAndResourcesByNameAndType)
{
    ReadXml("<ImprovementTypes><ImprovementType InternalName='LoreBookTestMine'>"
            "<DisplayName>Test Mine</DisplayName><LaborToBuild>8</LaborToBuild><ReqCityLevel>2</ReqCityLevel>"
            "<SupportedResourceType>Gold</SupportedResourceType>"
            "<GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Gold</Attribute>"
            "<Value>-25</Value></GameModifier>"
            "<GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>NoSuchResource</Attribute>"
            "<Value>-5</Value></GameModifier>"
            "</ImprovementType></ImprovementTypes>",
            "LoreBookTestMine.xml");
    ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("LoreBookTestMine"));
    ASSERT_NE(type.Get(), nullptr);
    AddRequiresSection(type.Get(), nullptr, m_List);
    const Rows rows = ListedRows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "[Requires]");
    EXPECT_EQ(rows[1], "Gold=25") << "-25 shows as 25; the unknown resource gives no row";
    EXPECT_EQ(rows[2], "Labor=8");
    EXPECT_EQ(rows[3], "Level=2");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Gold="), 2) << "once by internal name, once by Type";
}

// A modifier-less type has neither "Produces" nor "Bonuses": both headers
// come only with a row.
TEST_F(LoreBookSubjectSectionsTest, ProducesWithoutModifiersHasNoHeaders)
{
    AddProducesSection(MakeImprovementType("1", "1", "1").Get(), m_List);
    EXPECT_EQ(ListedRows(), Rows{});
}

// The details of a spell: a radius under 1 and a range of 1 show no row, a
// cast time under 1 is instant, a range of -1 is infinite; the type last.
TEST_F(LoreBookSubjectSectionsTest, SpellDetailsTruncateAndName)
{
    struct SCase { const char* name; const char* radius; const char* castTime; const char* range; Rows rows; };
    const SCase cases[] = {
        {"0.9 radius, 0.4 cast time, infinite range", "0.9", "0.4", "-1",
         {"[Details]", "CastTime=Instant", "Range=Infinite", "SpellType=Strategic"}},
        {"range 1 shows none", "2", "3", "1", {"[Details]", "Radius=2", "CastTime=3", "SpellType=Strategic"}},
        {"range 2 shows", "0", "1", "2", {"[Details]", "CastTime=1", "Range=2", "SpellType=Strategic"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        SmartPtr<CSpellDef> spell(new CSpellDef());
        spell->SetKeepAlive(0);
        spell->SetField("SpellType", "Strategic");
        spell->SetField("Radius", c.radius);
        spell->SetField("CastTime", c.castTime);
        spell->SetField("Range", c.range);
        AddSpellDetailsSection(spell.Get(), m_List);
        EXPECT_EQ(ListedRows(), c.rows);
    }
}

// The page's four numbers come from the breakdown's lines by their kind:
// amounts by sign, shares of the positive and negative side as multipliers.
TEST_F(LoreBookSubjectSectionsTest, ResourceTotalsSortTheLinesByKind)
{
    std::vector<SCityResourceLine> lines(5);
    lines[0].value = 4.0f;
    lines[1].value = 2.5f;
    lines[2].negativeValue = -3.0f;
    lines[3].positiveShare = 0.25f;
    lines[3].value = 1.625f;   // the share's worth, not an amount of its own
    lines[4].negativeShare = -0.5f;
    const SLoreBookResourceTotals totals = SumLoreBookResourceLines(lines);
    EXPECT_FLOAT_EQ(totals.production, 6.5f);
    EXPECT_FLOAT_EQ(totals.consumption, -3.0f);
    EXPECT_FLOAT_EQ(totals.multiplier, 0.25f);
    EXPECT_FLOAT_EQ(totals.usageMultiplier, -0.5f);
    const SLoreBookResourceTotals none = SumLoreBookResourceLines({});
    EXPECT_EQ(none.multiplier, 0.0f) << "no multiplier is the neutral 0, which leaves production as it is";
}

// Without consumption the summary has five rows; a multiplier of 0.5 reads
// 50% and one of 1.5 +150%.
TEST_F(LoreBookSubjectSectionsTest, ResourceSummaryRows)
{
    auto keys = [](const std::vector<SLoreBookSummaryRow>& rows) {
        Rows out;
        for (const SLoreBookSummaryRow& row : rows) {
            out.push_back(row.key + "=" + row.value);
        }
        return out;
    };
    SLoreBookResourceTotals half;
    half.production = 10.0f;
    half.multiplier = 0.5f;
    EXPECT_EQ(keys(MakeLoreBookResourceSummary(half, "Gold.png")),
              (Rows{"Summary=15", "Production=+10", "Multiplier=50%", "WeightedProduction=+15",
                    "TotalProduction=15"}));
    SLoreBookResourceTotals more;
    more.production = 4.0f;
    more.multiplier = 1.5f;
    more.consumption = -2.0f;
    more.usageMultiplier = 0.25f;
    EXPECT_EQ(keys(MakeLoreBookResourceSummary(more, "Gold.png")),
              (Rows{"Summary=10", "Production=+4", "Multiplier=+150%", "WeightedProduction=+10",
                    "Consumption=-2", "UsageMultiplier=25%", "WeightedUsage=-2.5", "TotalProduction=7.5"}));
}

// The unit's buttons by what it is and who owns it.
TEST_F(LoreBookSubjectSectionsTest, UnitButtonsByOwnership)
{
    struct SCase { const char* name; bool champion; bool inPlay; bool local; bool rename; bool equip; bool card; };
    const SCase cases[] = {
        {"own champion in play", true, true, true, false, true, true},
        {"another player's plain unit", false, false, false, true, false, false},
        {"own plain unit", false, false, true, true, true, false},
        {"a defeated champion of another player", true, false, false, true, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SLoreBookUnitButtons buttons = ChooseLoreBookUnitButtons(c.champion, c.inPlay, c.local);
        EXPECT_EQ(buttons.rename, c.rename);
        EXPECT_EQ(buttons.equip, c.equip);
        EXPECT_EQ(buttons.editCard, c.card);
    }
}

// A bonus of exactly 1 is no bonus; 1.257 shows 25 (truncated).
TEST_F(LoreBookSubjectSectionsTest, TradeBonusTexts)
{
    EXPECT_EQ(MakeTradeBonusText(1.0f), "TradeRouteNoBonus");
    EXPECT_EQ(MakeTradeBonusText(1.257f), "+25% trade");
    EXPECT_EQ(MakeTradeBonusText(0.9f), "+-10% trade");
    EXPECT_EQ(MakeLoreBookRunTitle("Farm", 1), "Farm");
    EXPECT_EQ(MakeLoreBookRunTitle("Farm", 3), "Farm x3");
}

// The caravans a city may still send are no figure of a campaign; outside
// one they never go below 0.
TEST_F(LoreBookSubjectSectionsTest, CityStatsHideCaravanSupportInACampaign)
{
    class CCampaignContext : public IGameContext
    {
    public:
        int32_t GetGameType() const override { return GAME_CAMPAIGN; }
    };
    CCity* city = AddCityAt(*m_World, 7, 4, 4, 0);
    city->AddCaravan(2);
    AddCityStatsSection(city, m_List);
    EXPECT_EQ(ListedRows(), (Rows{"[Stats]", "CaravanSupport=0.0", "TrainRatio=1.0", "ConstructionRatio=1.0"})) << "two caravans over no trading ability";
    m_List->RemoveAllEntries();
    CCampaignContext campaign;
    SetGameContext(&campaign);
    AddCityStatsSection(city, m_List);
    SetGameContext(nullptr);
    EXPECT_EQ(ListedRows(), (Rows{"[Stats]", "TrainRatio=1.0", "ConstructionRatio=1.0"}));
}

// A technology with prerequisites keeps its "Prereq" header even when the
// local player's technologies cannot name them; one without has none.
TEST_F(LoreBookSubjectSectionsTest, PrereqHeaderWithoutRows)
{
    ReadXml(ReadDataFile("Techs.xml"), "Techs.xml");
    ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    SmartPtr<CTechData> carving;
    carving.Attach(FindTechData("Tech_RuneCarving"));
    ASSERT_NE(carving.Get(), nullptr);
    ASSERT_GT(carving->GetPrereqCount(), 0);
    m_World->LocalPlayerIndex = 0;
    AddPrereqSection(carving.Get(), m_List);
    EXPECT_EQ(ListedRows(), (Rows{"[Prereq]"})) << "the local player has no technology tree to name them";
    m_List->RemoveAllEntries();
    SmartPtr<CTechData> lore;
    lore.Attach(FindTechData("Tech_HedgeLore"));
    ASSERT_NE(lore.Get(), nullptr);
    ASSERT_EQ(lore->GetPrereqCount(), 0) << "the first technology of the tree";
    AddPrereqSection(lore.Get(), m_List);
    EXPECT_EQ(ListedRows(), Rows{});
}

// With the local player's tree the prerequisites are named, and reading
// them leaves the technology's own references as they were: the page shown
// again and again must not release what the technology keeps.
TEST_F(LoreBookSubjectSectionsTest, PrereqRowsBorrowTheTechnologysPrerequisites)
{
    ReadXml(ReadDataFile("Techs.xml"), "Techs.xml");
    ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    m_World->LocalPlayerIndex = 0;
    CPlayer* local = m_World->GetPlayer(0);
    ASSERT_NE(local, nullptr);
    local->Initialize();
    CTechManager* techs = local->GetTechManager();
    ASSERT_NE(techs, nullptr);
    SmartPtr<CTechData> carving;
    carving.Attach(FindTechData("Tech_RuneCarving"));
    ASSERT_NE(carving.Get(), nullptr);
    std::vector<int32_t> counts;
    for (int32_t index = 0; index < carving->GetPrereqCount(); ++index) {
        const CPrereqType* prereq = carving->GetPrereq(index);
        ASSERT_NE(prereq, nullptr);
        counts.push_back(prereq->GetRefCount());
        if (prereq->GetKind() == CPrereqType::KIND_TECH) {
            SmartPtr<CTechData> required;
            required.Attach(FindTechData(prereq->GetAttribute().c_str()));
            ASSERT_NE(required.Get(), nullptr) << prereq->GetAttribute();
            techs->AddTech(required.Get(), 1);
        }
    }
    for (int shown = 0; shown < 3; ++shown) {
        m_List->RemoveAllEntries();
        AddPrereqSection(carving.Get(), m_List);
    }
    EXPECT_GT(ListedRows().size(), 1u) << "the header and a row per prerequisite technology";
    for (int32_t index = 0; index < carving->GetPrereqCount(); ++index) {
        EXPECT_EQ(carving->GetPrereq(index)->GetRefCount(), counts[size_t(index)]) << index;
    }
}

// The unit's actions are offered only while no battle is on screen: with
// the battle window hidden the local player's plain unit gets the header,
// rename and equip; with it shown, or without one, nothing.
TEST_F(LoreBookSubjectSectionsTest, UnitActionsOnlyOutsideBattle)
{
    m_World->LocalPlayerIndex = 0;
    UnitPtr<CUnit> unit = MakeUnit(0, 41);
    AddUnitActionsSection(m_List, nullptr, unit.get());
    EXPECT_EQ(m_List->GetEntryCount(), 0u) << "no battle window: no actions";
    auto* battle = new CTacticalWnd(&m_Top);
    SetTacticalScreen(battle);
    AddUnitActionsSection(m_List, nullptr, unit.get());
    const Rows rows = ListedRows();
    ASSERT_EQ(rows.size(), 3u) << "header, rename, equip";
    EXPECT_EQ(rows[0], "[Actions]");
    m_List->RemoveAllEntries();
    m_Top.Show();
    battle->MWin::Show();   // the window alone: no battle to start, no layout to load
    ASSERT_FALSE(MWin::IsHidden(battle, true));
    AddUnitActionsSection(m_List, nullptr, unit.get());
    EXPECT_EQ(m_List->GetEntryCount(), 0u) << "a battle on screen";
    SetTacticalScreen(nullptr);
}

// A faction's options split by cost: weaknesses (negative) after the
// strengths, each group under its header only when it has a row; names
// that match no option give none.
TEST_F(LoreBookSubjectSectionsTest, FactionStrengthsAndWeaknesses)
{
    ReadXml("<AbilityBonuses><AbilityBonus InternalName='LoreBookTestBonuses'>"
            "<AbilityBonusOption InternalName='Opt_Keen'><DisplayName>Keen</DisplayName><Cost>2</Cost>"
            "</AbilityBonusOption>"
            "<AbilityBonusOption InternalName='Opt_Frail'><DisplayName>Frail</DisplayName><Cost>-1</Cost>"
            "</AbilityBonusOption>"
            "<AbilityBonusOption InternalName='Opt_Bold'><DisplayName>Bold</DisplayName><Cost>0</Cost>"
            "</AbilityBonusOption></AbilityBonus></AbilityBonuses>",
            "LoreBookTestBonuses.xml");
    ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    struct SCase { const char* name; std::vector<const char*> options; Rows rows; };
    const SCase cases[] = {
        {"both, strengths first", {"Opt_Frail", "Opt_Keen", "Opt_Bold"},
         {"[Strengths]", "Keen=", "Bold=", "[Weaknesses]", "Frail="}},
        {"no weaknesses", {"Opt_Keen", "Opt_NoSuchOption"}, {"[Strengths]", "Keen="}},
        {"only weaknesses", {"Opt_Frail"}, {"[Weaknesses]", "Frail="}},
        {"none", {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        SmartPtr<CFactionConfig> faction(new CFactionConfig());
        faction->SetKeepAlive(0);
        for (const char* option : c.options) {
            faction->AddAbilityBonusOption(option);
        }
        AddFactionStrengthsSection(faction.Get(), m_List);
        EXPECT_EQ(ListedRows(), c.rows);
    }
}
