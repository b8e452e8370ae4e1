// The main game window's resource bar and its research and tax docks over a
// live headless game.

#include "game/Screens/MainGameWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Defs/TechData.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Player/TechManager.h"
#include "game/Screens/GlobalResourceStatEntry.h"
#include "game/Screens/InfoCards/PlayerAbilityBreakdownInfoCard.h"
#include "game/Screens/InfoCards/TechDataInfoCard.h"
#include "game/Screens/InfoCards/TaxRateInfoCard.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/GameContext.h"
#include "game/Triggers/CampaignDef.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs the main game window against a live headless game and checks what its resource bar, tax
// spinner and research dock show after the player, a city or the campaign changes. A test changes
// the game state, calls the window's own refresh or update method, then reads the rows, texts,
// colours and cards back through the helpers here. The window does not follow a change by itself
// in these tests, so the update call must stand between the change and the check. The string
// tables and the shell's game context are shared beyond one test, which is why the fixture loads
// and clears them around each.
class MainGameWndResourcesTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it is asked
        // for here before anything uses the window or the world.
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        for (const char* table : {"General.str", "GlobalResourceStatEntry.str", "MainGameWnd.str"}) {
            GetStringTableManager().LoadFile((english + table).c_str());
        }
        ASSERT_NE(LocalPlayer(), nullptr);
    }

    void TearDown() override
    {
        // Done here as well as at the end of the campaign test, because a failed ASSERT leaves the
        // test body early and would otherwise leave the campaign set for the next test.
        GetShellGameContext().SetCampaign(nullptr);
        GetStringTableManager().Clear();
        CMainGameWndTest::TearDown();
    }

    CCustomListBox* List(uint32_t control) const
    {
        return dynamic_cast<CCustomListBox*>(m_Window->GetControl(control));
    }

    // An entry of another class stays in the result as null, so positions match the list's and
    // callers must check each pointer. The rows are borrowed from the list. A missing list gives
    // an empty result.
    std::vector<CGlobalResourceStatEntry*> Rows() const
    {
        std::vector<CGlobalResourceStatEntry*> rows;
        CCustomListBox* list = List(CMainGameWnd::CONTROL_RESOURCE_LIST);
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            rows.push_back(dynamic_cast<CGlobalResourceStatEntry*>(list->GetEntry(i)));
        }
        return rows;
    }

    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const CGlobalResourceStatEntry* row : Rows()) {
            names.push_back(row != nullptr ? row->GetResourceName() : "(not a resource row)");
        }
        return names;
    }

    // Gives the first row of that name, or null when the bar has none, which is how the tests tell
    // that a resource is not shown. Look the row up again after a refresh rather than keeping the
    // pointer.
    CGlobalResourceStatEntry* Row(const char* name) const
    {
        for (CGlobalResourceStatEntry* row : Rows()) {
            if (row != nullptr && row->GetResourceName() == name) {
                return row;
            }
        }
        return nullptr;
    }

    // The stock of every resource the bar may show set to the amount.
    void SetAmounts(std::initializer_list<std::pair<const char*, float>> amounts)
    {
        // Only the resources given are written; one left out keeps its stock, so a later call with
        // Metal alone leaves Gold and Mana at 0.
        for (const auto& amount : amounts) {
            LocalPlayer()->SetResourceAmount(amount.first, amount.second, 1);
        }
    }

    // A city of the local player on open land, making "Research" of its own.
    SmartPtr<CCity> MakeLocalCity(float research)
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        SmartPtr<CCity> city;
        // Scans row by row from tile (2, 2), keeping two tiles off each map edge. Both loops test
        // the city, so the first successful creation ends the search, and a creation that gives
        // null lets it go on.
        for (int32_t y = 2; !city && mapper != nullptr && y < m_World->GetMapHeight() - 2; ++y) {
            for (int32_t x = 2; !city && x < m_World->GetMapWidth() - 2; ++x) {
                std::vector<CBasicGameObject*> objects;
                mapper->CollectObjectsAtTile(x, y, 0, objects);
                // Read before the release below, which also empties the vector; asked afterwards,
                // an occupied tile would look free.
                const bool empty = objects.empty();
                ReleaseAllAndClear(objects);
                if (!empty || m_World->MapData->GetTileTerrainCategory(x, y) != TERRAIN_CATEGORY_LAND ||
                    m_World->MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0 ||
                    mapper->GetTileOwner(x, y) != -1) {
                    continue;
                }
                city.Attach(m_World->CreateCity(m_World->LocalPlayerIndex, "Emberfall", -1, x, y, nullptr, 0, 0, 0,
                                                -1, 0, 1));
            }
        }
        // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
        // value. The caller gets a null city on failure and must assert on it before use.
        EXPECT_TRUE(city);
        if (city) {
            SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
            modifier->SetField("ModType", "Resource");
            modifier->SetField("Attribute", "Research");
            // Modifier fields are set as text, so 4.0f goes in as "4.000000".
            modifier->SetField("Value", std::to_string(research).c_str());
            m_Modifier.Attach(CreateGameModifierInstance(modifier.Get()));
            city->AddModifierInstance(m_Modifier.Get());
        }
        return city;
    }

    CSpinner* TaxSpinner() const
    {
        return dynamic_cast<CSpinner*>(m_Window->GetControl(CMainGameWnd::CONTROL_TAX_SPINNER));
    }

    // The text of the tax card on a control. "(no card)" stands in for a missing card or one of
    // another class, so a failed comparison names the problem instead of dereferencing null.
    std::string CardName(uint32_t control) const
    {
        SmartPtr<CToolTipData> tip;
        tip.Attach(m_Window->GetControl(control)->GetToolTipData());
        const auto* card = dynamic_cast<const CTaxRateInfoCard*>(tip.Get());
        return card != nullptr ? card->GetText() : "(no card)";
    }

    // Keeps the created modifier instance referenced until the fixture itself is destroyed, well
    // after MakeLocalCity has returned.
    SmartPtr<COrvaneGameModifierInstance> m_Modifier;
};
} // namespace

TEST_F(MainGameWndResourcesTest, GoldManaAndResearchHaveRowsAtZeroOthersOnlyWithAnAmount)
{
    // Zeroed first, so that the game's starting stock does not decide which rows appear.
    SetAmounts({{"Gold", 0.0f}, {"Mana", 0.0f}, {"Metal", 0.0f}, {"AvailableSpecialists", 0.0f}});
    m_Window->RefreshResourceBar();
    const std::vector<std::string> names = RowNames();
    for (const char* shown : {"Gold", "Mana", "Research"}) {
        EXPECT_NE(Row(shown), nullptr) << shown;
    }
    EXPECT_EQ(Row("Metal"), nullptr);

    SetAmounts({{"Metal", 4.0f}});
    m_Window->RefreshResourceBar();
    CGlobalResourceStatEntry* metal = Row("Metal");
    ASSERT_NE(metal, nullptr);
    EXPECT_STREQ(metal->GetStaticText(CGlobalResourceStatEntry::CONTROL_VALUE), "4");
    EXPECT_NE(metal->GetInfoCard(), nullptr) << "the bar's rows show the breakdown card";
    EXPECT_EQ(metal->GetIntValue(), 1);
    EXPECT_EQ(Row("Gold")->GetResourceName(), "Gold");

    // The rows come back from the pool: the same rows, in the same order.
    const std::vector<CGlobalResourceStatEntry*> first = Rows();
    // The comparison is by address and position, so a refresh that built new rows or reordered the
    // old ones would be noticed even if the texts were equal.
    m_Window->RefreshResourceBar();
    EXPECT_EQ(Rows(), first);
    // The list is as wide as its rows.
    CCustomListBox* list = List(CMainGameWnd::CONTROL_RESOURCE_LIST);
    EXPECT_EQ(list->GetWidth(), list->GetRowsWidth());
}

TEST_F(MainGameWndResourcesTest, ALossPerTurnShowsTheValueInRed)
{
    SetAmounts({{"Gold", 50.0f}});
    CPlayer* local = LocalPlayer();
    // The stock stays at 50, so the red checked below comes from the negative income and not from
    // an empty treasury. The assertion on the per-turn figure confirms that the bonus really
    // outweighs the other income.
    local->SetFloatValue("IncomeBonus", -1000.0);
    m_Window->RefreshResourceBar();
    CGlobalResourceStatEntry* gold = Row("Gold");
    ASSERT_NE(gold, nullptr);
    ASSERT_LT(local->GetResourcePerTurn("Gold", 0), 0.0f);
    const MWin* value = gold->GetControl(CGlobalResourceStatEntry::CONTROL_VALUE);
    EXPECT_EQ(value->GetTextColor(), 0xFFCD0000u);
    // Mana has no such loss: its row shows that the red belongs to one row and is not spread over
    // the bar.
    EXPECT_EQ(Row("Mana")->GetControl(CGlobalResourceStatEntry::CONTROL_VALUE)->GetTextColor(),
              CGlobalResourceStatEntry::GetRememberedValueColour());

    // Back in profit, the pooled row shows the layout's colour again.
    local->SetFloatValue("IncomeBonus", 2000.0);
    // Rows are reused, so a refresh that set the red without ever setting the normal colour back
    // would leave it here.
    m_Window->RefreshResourceBar();
    EXPECT_EQ(Row("Gold")->GetControl(CGlobalResourceStatEntry::CONTROL_VALUE)->GetTextColor(),
              CGlobalResourceStatEntry::GetRememberedValueColour());
}

TEST_F(MainGameWndResourcesTest, ASelectedBesiegedCityShowsItsOwnFiguresInDarkRed)
{
    SmartPtr<CCity> city = MakeLocalCity(4.0f);
    ASSERT_TRUE(city);
    // Makes sure that nothing else adds to the city's research, since the exact figure is expected
    // as "4" in the row and in its tooltip.
    ASSERT_FLOAT_EQ(city->GetResourceValue("Research", nullptr), 4.0f);
    // The siege has to be set before the city is selected, as the window decides from it whose
    // figures to show.
    city->SetUnderSiege(1);
    m_Window->SelectCity(city.Get(), 0, 0);
    m_Window->RefreshResourceBar();
    EXPECT_TRUE(m_Window->IsSiegeViewShown());
    CGlobalResourceStatEntry* research = Row("Research");
    ASSERT_NE(research, nullptr);
    // The player's own bar keeps a Gold row even at 0, so its absence also shows that the city's
    // figures have replaced the player's.
    EXPECT_EQ(Row("Gold"), nullptr) << "a figure of 0 shows no row";
    EXPECT_STREQ(research->GetStaticText(CGlobalResourceStatEntry::CONTROL_VALUE), "4");
    // Not the red of a loss per turn, 0xFFCD0000, so the two states can be told apart.
    EXPECT_EQ(research->GetControl(CGlobalResourceStatEntry::CONTROL_VALUE)->GetTextColor(), 0xFF9B0000u);
    // The breakdown card belongs to the player's rows; a city row has a plain text tooltip
    // instead, the amount followed by the resource's name.
    EXPECT_EQ(research->GetInfoCard(), nullptr);
    EXPECT_STREQ(research->GetControl(CGlobalResourceStatEntry::CONTROL_VALUE)->GetToolTipText(), "4 Research");

    // The siege lifted, the bar shows the player's resources again.
    city->SetUnderSiege(0);
    // The same call that shows a besieged city's figures turns the siege view off when the city it
    // is given is not besieged.
    m_Window->ShowSiegeResources(city.Get());
    EXPECT_FALSE(m_Window->IsSiegeViewShown());
    ASSERT_NE(Row("Gold"), nullptr);
    EXPECT_NE(Row("Gold")->GetInfoCard(), nullptr);
}

TEST_F(MainGameWndResourcesTest, TheTaxArrowsCompareWithTheirNeighboursAndUpWrapsToTheFirst)
{
    m_Window->Refresh();
    CSpinner* spinner = TaxSpinner();
    ASSERT_NE(spinner, nullptr);
    ASSERT_EQ(spinner->GetValueCount(), 3u);
    const std::string low = spinner->GetValueName(0);
    const std::string normal = spinner->GetValueName(1);
    const std::string high = spinner->GetValueName(2);
    struct SCase
    {
        uint32_t selected;
        std::string spinnerCard, downCard, upCard;
    };
    // A card's text is the selected rate, an underscore, then the rate it is compared with, if
    // there is one. At index 2 the down arrow compares with index 1, and the up arrow wraps round
    // to index 0. At index 0 the down arrow does not wrap, so its text ends at the underscore. The
    // spinner's own card compares with nothing.
    const SCase cases[] = {
        {2, high + "_", high + "_" + normal, high + "_" + low},
        {0, low + "_", low + "_", low + "_" + normal},
        {1, normal + "_", normal + "_" + low, normal + "_" + high},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.selected);
        spinner->SetSelectedIndex(c.selected);
        m_Window->UpdateTaxTooltips();
        EXPECT_EQ(CardName(CMainGameWnd::CONTROL_TAX_SPINNER), c.spinnerCard);
        EXPECT_EQ(CardName(CMainGameWnd::CONTROL_TAX_DOWN), c.downCard);
        EXPECT_EQ(CardName(CMainGameWnd::CONTROL_TAX_UP), c.upCard);
    }
    // A refresh marks the cards to be rebuilt once.
    SmartPtr<CToolTipData> tip;
    tip.Attach(m_Window->GetControl(CMainGameWnd::CONTROL_TAX_UP)->GetToolTipData());
    auto* card = dynamic_cast<CTaxRateInfoCard*>(tip.Get());
    ASSERT_NE(card, nullptr);
    // Cleared first, so the flag can only be true afterwards because the refresh set it. It is
    // read from the card fetched before the refresh, so the refresh must mark the existing card
    // and not just put a new one in its place.
    card->SetRefreshOnce(false);
    m_Window->RefreshResourceBar();
    EXPECT_TRUE(card->GetRefreshOnce());
}

TEST_F(MainGameWndResourcesTest, TheResearchDockWithoutResearchAndInACampaignWithoutIt)
{
    // As the shell's start of a game marks it; the headless game's end
    // clears it again.
    CGameContext& context = GetShellGameContext();
    context.BeginGame();
    ASSERT_TRUE(context.IsGameInProgress());
    ASSERT_EQ(LocalPlayer()->GetCurrentResearchName(), "");
    m_Window->UpdateResearchDock();
    // Passing false asks for the control's own state, leaving out the window around it, which
    // stays hidden in these tests.
    EXPECT_FALSE(m_Window->GetControl(CMainGameWnd::CONTROL_TECH_BUTTON)->IsHidden(false));
    EXPECT_STREQ(m_Window->GetStaticText(CMainGameWnd::CONTROL_TECH_STATUS_TITLE),
                 m_Window->GetString("TechStatusBarNoResearch", 0, 0));

    // Researching: the technology's name, its card on the bar, the bar
    // tinted.
    CTechManager* techs = LocalPlayer()->GetTechManager();
    ASSERT_NE(techs, nullptr);
    std::vector<CTechData*> open;
    techs->CollectTechsNotUnlocked(open);
    ASSERT_FALSE(open.empty());
    techs->SetResearchTarget(open.front());
    // Collecting gave the vector a reference to each technology. They are let go only after the
    // target is set, as the front one is still used there.
    for (CTechData* tech : open) {
        tech->Release();
    }
    SmartPtr<CTechData> current;
    // Read back from the player and not taken from the vector, so the dock is compared with what
    // the player reports as being researched.
    current.Attach(LocalPlayer()->GetCurrentResearchTech());
    ASSERT_TRUE(current);
    m_Window->UpdateResearchDock();
    EXPECT_EQ(std::string(m_Window->GetStaticText(CMainGameWnd::CONTROL_TECH_STATUS_TITLE)),
              current->GetDisplayName());
    MWin* status = m_Window->GetControl(CMainGameWnd::CONTROL_TECH_STATUS);
    EXPECT_TRUE(status->IsTintEnabled());
    {
        SmartPtr<CToolTipData> tip;
        tip.Attach(status->GetToolTipData());
        const auto* card = dynamic_cast<const CTechDataInfoCard*>(tip.Get());
        ASSERT_NE(card, nullptr);
        // The card's text is the technology's internal name and the player's index joined by an
        // underscore, so player 1 gives a name ending in "_1".
        EXPECT_EQ(card->GetText(), std::string(current->GetInternalName()) + "_" +
                                       std::to_string(LocalPlayer()->GetPlayerIndex()));
        EXPECT_TRUE(card->IsFor(current.Get(), LocalPlayer()->GetPlayerIndex(),
                                LocalPlayer()->GetTurnsToResearchTech(current->GetInternalName())));
        // Rebuilt once when shown again after an update, not on every frame.
        EXPECT_TRUE(card->GetRefreshOnce());
        EXPECT_EQ(card->GetRefresh(), 0);
        EXPECT_EQ(card->GetPlacement(), INFO_CARD_BELOW_RIGHT);
    }

    SmartPtr<CCampaignDef> campaign(new CCampaignDef());
    campaign->SetKeepAlive(0);   // no definition list holds it
    // Asserted because a field that was not taken would leave research allowed, and the checks
    // below would then fail for a misleading reason.
    ASSERT_EQ(campaign->SetField("IsResearchAllowed", "false"), 1);
    GetShellGameContext().SetCampaign(campaign.Get());
    m_Window->UpdateResearchDock();
    // The research target chosen above is still set, so the hidden button and empty title show
    // that the campaign's ban outranks research under way.
    EXPECT_TRUE(m_Window->GetControl(CMainGameWnd::CONTROL_TECH_BUTTON)->IsHidden(false));
    EXPECT_STREQ(m_Window->GetStaticText(CMainGameWnd::CONTROL_TECH_STATUS_TITLE), "");
    // The shell's context holds the campaign: it goes with the test.
    GetShellGameContext().SetCampaign(nullptr);
}

TEST_F(MainGameWndResourcesTest, ATableTextWithAnExtraConversionIsWarnedOnceAndTheBuiltInTextIsUsed)
{
    ASSERT_EQ(GetStringTableManager().ReadText("[TABLEALIAS MainGameWnd]\n"
                                               "[GlobalResource_Gold_Tooltip] %d %s %s %s %s\n"
                                               "[TABLEEND]\n",
                                               "test"),
              S_OK);
    // Confirms that the override reached the window's table; otherwise the original text would be
    // formatted and no warning would come.
    ASSERT_STREQ(m_Window->GetString("GlobalResource_Gold_Tooltip", 0, 0), "%d %s %s %s %s");
    // The rows made (and what they say of their pictures) first.
    m_Window->RefreshResourceBar();
    // The log is opened after the first refresh, which has met the bad text already. One warning
    // from the second refresh therefore means once for each refresh, not once for the whole run.
    CTestLog log;
    m_Window->RefreshResourceBar();
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_EQ(log.Count("WARNING: CMainGameWnd: GlobalResource_Gold_Tooltip: text '%d %s %s %s %s' does not "
                        "match its arguments; the built-in text is used"),
              1u)
        << log.Read();
    EXPECT_NE(Row("Gold"), nullptr);

    CTestLog direct;
    // The three calls cover the choice of text. Here the table text wants two strings but gets one
    // integer, so the built-in "%d gold" gives "12 gold". Next, "%d gold" fits and wins over the
    // built-in "%d", again giving "12 gold". Last, a null table text falls back to "%d" and gives
    // "12".
    EXPECT_EQ(FormatScreenText("test", "%s gold, %s", "%d gold", {SFormatArg::Int(12)}), "12 gold");
    EXPECT_EQ(FormatScreenText("test", "%d gold", "%d", {SFormatArg::Int(12)}), "12 gold");
    EXPECT_EQ(FormatScreenText("test", nullptr, "%d", {SFormatArg::Int(12)}), "12");
    // Two warnings for three calls: the mismatched text and the null one are reported, the fitting
    // one is not.
    EXPECT_EQ(direct.Count("WARNING: test: text"), 2u) << direct.Read();
    EXPECT_EQ(direct.Count("ERROR: "), 0u) << direct.Read();
}
