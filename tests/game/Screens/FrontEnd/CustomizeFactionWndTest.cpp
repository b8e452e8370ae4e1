// The custom faction editor on the null device, opened through its popup
// kind: a fresh faction each opening, the names typed and made, the points
// and the conflicts of the strengths and weaknesses (options of bonuses
// made for these tests beside the sample's), the kingdom's races, saving
// (the file read back, one short name twice, names that would leave the
// Race folder, a folder that cannot be written) and a new race from the
// name box. The kingdom's race fallbacks and the name box closed early run
// over definitions of the tests' own, without the sample's races.
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UserItemFiles.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/CreateSovereignWndMessageData.h"
#include "game/Screens/FrontEnd/CustomizeFactionAbilityEntryWnd.h"
#include "game/Screens/FrontEnd/NameRaceMessageData.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
uint32_t FactionMessage(uint32_t code, uint32_t control)
{
    return (code << 16) | control;
}

std::string ReadFactionFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every file under the folder, as paths relative to it.
std::vector<std::string> FactionFilesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(std::filesystem::relative(it->path(), folder, error).generic_string());
        }
    }
    return files;
}

// How many listed factions carry that internal name.
int32_t CountFactionsNamed(const std::string& name)
{
    int32_t count = 0;
    for (int32_t index = 0; index < GetFactionCount(); ++index) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetFactionByIndex(index, 0));
        count += faction && name == faction->GetInternalName() ? 1 : 0;
    }
    return count;
}

// The test bonuses: "Might" has two strengths (3 and 1), "Lore" one (1),
// "Frailty" two weaknesses (-2 and -1).
struct STestOption
{
    const char* bonus;
    const char* option;
    int32_t cost;
};
constexpr STestOption TEST_OPTIONS[] = {
    {"Test_Faction_Might", "Test_Might_Great", 3}, {"Test_Faction_Might", "Test_Might_Small", 1},
    {"Test_Faction_Lore", "Test_Lore_Wise", 1},    {"Test_Faction_Frailty", "Test_Frail_Weak", -2},
    {"Test_Faction_Frailty", "Test_Frail_Slow", -1},
};

void AddTestBonuses()
{
    for (const STestOption& entry : TEST_OPTIONS) {
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindOrCreateAbilityBonus(entry.bonus));
        ASSERT_TRUE(bonus);
        if (bonus->HasAbilityBonusType(CAbilityBonus::KIND_PLAYER) == 0) {
            bonus->SetField("AbilityBonusType", "Player");
        }
        auto* option = new CAbilityBonusOption();
        option->SetTypeID(CAbilityBonusOption::TYPE_ID);
        option->SetInternalName(entry.option, 1);
        option->SetField("DisplayName", entry.option);
        option->SetField("Cost", std::to_string(entry.cost).c_str());
        ASSERT_EQ(bonus->AddChild(option), 1);
    }
}

// A race of that name listed (with that display name), unless one is.
void EnsureRace(const char* name, const char* displayName)
{
    SmartPtr<CRaceType> race;
    race.Attach(FindRaceTypeByName(name));
    if (race) {
        return;
    }
    race.Attach(CreateOrGetRaceType(name));
    ASSERT_TRUE(race);
    race->SetField("DisplayName", displayName);
}
} // namespace

// The editor as the shell makes it, the popup manager and a user folder; a
// test's draws feed the crest and the colour.
class CustomizeFactionFixture
{
protected:
    CustomizeFactionFixture() : m_Manager(&m_Root) {}

    void Make()
    {
        SetPrefs(std::make_unique<CPrefs>(m_User.Write("Prefs.ini", ""), 0));
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        SetOrvanePopupManager(&m_Manager);
        m_Editor = new CCustomizeFactionWnd(&m_Root);
        m_Editor->SetUserFolder(m_User.Path());
        m_Editor->SetRandomGenerator([this]() {
            if (m_Draws.empty()) {
                return 0;
            }
            const int value = m_Draws.front();
            m_Draws.pop_front();
            return value;
        });
        m_Root.Show();
    }

    void Unmake()
    {
        SetOrvanePopupManager(nullptr);
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        EXPECT_EQ(g_pCustomizeFactionWnd, nullptr);
        for (const std::string& name : m_Registered) {
            SmartPtr<CFactionConfig> faction;
            faction.Attach(FindFactionByName(name.c_str()));
            if (faction) {
                RemoveFaction(faction.Get());
            }
        }
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetPrefs(nullptr);
    }

    // Through the popup kind, as the workshop (0) and the sovereign creator
    // (1) open it; -1 queues the kind without a message.
    void Open(int32_t mode, std::initializer_list<int> draws = {})
    {
        m_Draws.assign(draws.begin(), draws.end());
        if (mode < 0) {
            QueueGameScreen(POPUP_KIND_CUSTOMIZE_FACTION, nullptr);
        } else {
            OpenCustomizeFaction(mode);
        }
        for (int32_t pass = 0; pass < 20 && m_Editor->IsHidden(false); ++pass) {
            m_Manager.Update();
        }
        ASSERT_FALSE(m_Editor->IsHidden(false));
        // What the opening queued is of no test's concern.
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
    }

    CCustomizeFactionAbilityEntryWnd* Row(const char* option) const
    {
        const CCustomListBox* list = m_Editor->GetOptionList();
        for (uint32_t index = 0; list != nullptr && index < list->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CCustomizeFactionAbilityEntryWnd*>(list->GetEntry(index));
            if (row != nullptr && row->GetOptionName() != nullptr && std::string(row->GetOptionName()) == option) {
                return row;
            }
        }
        return nullptr;
    }

    // A click on the row, as the player gives it.
    void Click(const char* option)
    {
        CCustomizeFactionAbilityEntryWnd* row = Row(option);
        ASSERT_NE(row, nullptr) << option;
        row->HandleMessage(row, FactionMessage(MWIN_BUTTON_CLICKED, 0), 0, 0);
    }

    std::set<std::string> Held() const
    {
        std::set<std::string> held;
        for (const std::string& name : m_Editor->GetFaction()->GetAbilityBonusOptionNames()) {
            if (name.rfind("Test_", 0) == 0) {
                held.insert(name);
            }
        }
        return held;
    }

    void Type(uint32_t control, const char* text)
    {
        m_Editor->SetEntryField(control, text, 0);
        m_Editor->HandleMessage(m_Editor, FactionMessage(EntryField::MSG_TEXT_CHANGED, control), 0, 0);
    }

    std::string Field(uint32_t control) const
    {
        const char* text = m_Editor->GetEntryFieldText(control);
        return text != nullptr ? text : "";
    }

    std::string FilePath(const char* shortName) const
    {
        return CFactionConfig::MakeFactionFilePath(m_User.Path(), (std::string("Faction_") + shortName).c_str());
    }

    // The queued requests of that kind.
    std::vector<const CPopupRequest*> Queued(int32_t kind) const
    {
        std::vector<const CPopupRequest*> found;
        for (size_t index = 0; index < m_Manager.GetQueueLength(); ++index) {
            if (m_Manager.GetRequestAt(index).m_PopupId == kind) {
                found.push_back(&m_Manager.GetRequestAt(index));
            }
        }
        return found;
    }

    CScratchFolder m_User;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingPresentation m_Presentation;
    CCustomizeFactionWnd* m_Editor = nullptr;   // a child of m_Root
    std::deque<int> m_Draws;
    std::vector<std::string> m_Registered;   // internal names saved by a test
};

class CustomizeFactionWndTest : public CFrontEndScreenTest, public CustomizeFactionFixture
{
protected:
    static void SetUpTestSuite()
    {
        CFrontEndScreenTest::SetUpTestSuite();
        AddTestBonuses();
        EnsureRace("Race_Type_Men", "Men");
        EnsureRace("Race_Type_Wraiths", "Wraiths");
        EnsureRace("Race_Type_Grumlins", "Grumlins");
    }

    void SetUp() override { Make(); }
    void TearDown() override { Unmake(); }

    // The short name saved and its faction registered (the test's to drop).
    void Save(const char* name)
    {
        Type(CCustomizeFactionWnd::CONTROL_NAME, name);
        m_Registered.push_back(std::string("CustomFaction_") + Field(CCustomizeFactionWnd::CONTROL_SHORT_NAME));
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_SAVE);
    }
};

// Each opening makes a new faction: three points, a kingdom of the race
// "Men", custom, a crest and a colour drawn, the metal grey, the kingdom's
// tech tree, spellbook and environments, the default description, a unit
// of its race out of play. The mode is the message's integer, 1 without
// one; the tab and the crest position stay from the last opening.
TEST_F(CustomizeFactionWndTest, EachOpeningStartsAFreshKingdomInTheModeAsked)
{
    const struct
    {
        const char* name;
        int32_t request;   // -1: no message
        int32_t mode;
    } cases[] = {{"workshop", 0, 0}, {"sovereign creator", 1, 1}, {"no message", -1, 1}};
    const CFactionConfig* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.request, {70, 0, 32767, 16384});
        EXPECT_EQ(m_Editor->GetMode(), c.mode);
        const CFactionConfig* faction = m_Editor->GetFaction();
        ASSERT_NE(faction, nullptr);
        EXPECT_NE(faction, previous) << "a new faction each opening";
        previous = faction;
        EXPECT_EQ(faction->GetRemainingCustomizationPoints(), 3);
        EXPECT_EQ(m_Editor->GetPoints(), 3);
        EXPECT_FALSE(m_Editor->IsControlDisabled(CCustomizeFactionWnd::CONTROL_SAVE));
        EXPECT_TRUE(faction->IsKingdom());
        EXPECT_EQ(faction->GetAlignmentValue(), 100);
        EXPECT_EQ(faction->IsCustom(), 1);
        EXPECT_TRUE(faction->IsMajorFaction());
        EXPECT_EQ(faction->GetPreferredLogoType(), CCustomizeFactionWnd::GetCrestName(70 % 64));
        EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_FACTION), 0xFF00FF80u);
        EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_UNIT_METAL), 0xFF808080u);
        EXPECT_EQ(faction->GetTechTree(), "TechTree_Vuzoviz");
        EXPECT_EQ(faction->GetSpellbook(), std::vector<std::string>{"LifeSpellbook"});
        EXPECT_EQ(faction->GetEnvironmentTerrainType(), 2);
        EXPECT_EQ(faction->GetNonBuildableEnvironmentTypes(),
                  std::vector<int32_t>{CFactionConfig::ENVIRONMENT_DEAD});
        EXPECT_EQ(faction->GetRaceDisplayName(), "Men");
        ASSERT_NE(m_Editor->GetRace(), nullptr);
        EXPECT_EQ(m_Editor->GetRace()->GetInternalName(), faction->GetRaceInternalName());
        EXPECT_EQ(faction->GetDescription(), m_Editor->GetString("Default_Description", 0, 0));
        EXPECT_FALSE(faction->GetShortName().empty());
        EXPECT_EQ(Field(CCustomizeFactionWnd::CONTROL_SHORT_NAME), faction->GetShortName());
        EXPECT_EQ(Field(CCustomizeFactionWnd::CONTROL_NAME), faction->GetDisplayName());
        EXPECT_TRUE(m_Editor->IsControlDisabled(CCustomizeFactionWnd::CONTROL_LOAD));
        // A unit of the race's male type, shown only.
        if (!m_Editor->GetRace()->GetMaleUnitType().empty()) {
            ASSERT_NE(m_Editor->GetSceneUnit(), nullptr);
            EXPECT_FALSE(m_Editor->GetSceneUnit()->IsRegistered());
        }
        // Left on the weaknesses at the crest after the next one.
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_TAB_2);
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_CREST_NEXT);
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_CANCEL);
        EXPECT_TRUE(m_Editor->IsHidden(false));
    }
    EXPECT_EQ(m_Editor->GetTab(), CCustomizeFactionWnd::TAB_WEAKNESSES);
    EXPECT_EQ(m_Editor->GetCrestPosition(), 3);
}

// Points and conflicts, click by click: a strength of cost 3 spends all
// three and locks every other strength of a cost above 0 but the one that
// would replace it; that one, chosen, gives the first back; a weakness adds
// its points and a second weakness of its bonus gives the first back (its
// points with it). A locked row ignores its click.
TEST_F(CustomizeFactionWndTest, PointsAndConflictsFollowEachClick)
{
    Open(0);
    m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_TAB_1);
    m_Editor->SetTab(CCustomizeFactionWnd::TAB_STRENGTHS);
    ASSERT_NE(Row("Test_Might_Great"), nullptr) << "a strength of a Player bonus is listed";
    EXPECT_EQ(Row("Test_Frail_Weak"), nullptr) << "a weakness is not a strength";

    const struct
    {
        int32_t tab;
        const char* click;
        int32_t points;
        std::set<std::string> held;
    } steps[] = {
        {CCustomizeFactionWnd::TAB_STRENGTHS, "Test_Might_Great", 0, {"Test_Might_Great"}},
        {CCustomizeFactionWnd::TAB_STRENGTHS, "Test_Lore_Wise", 0, {"Test_Might_Great"}},   // locked
        {CCustomizeFactionWnd::TAB_STRENGTHS, "Test_Might_Small", 2, {"Test_Might_Small"}},
        {CCustomizeFactionWnd::TAB_WEAKNESSES, "Test_Frail_Weak", 4, {"Test_Might_Small", "Test_Frail_Weak"}},
        {CCustomizeFactionWnd::TAB_WEAKNESSES, "Test_Frail_Slow", 3, {"Test_Might_Small", "Test_Frail_Slow"}},
        {CCustomizeFactionWnd::TAB_STRENGTHS, "Test_Might_Small", 4, {"Test_Frail_Slow"}},   // unticked
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        m_Editor->SetTab(step.tab);
        Click(step.click);
        EXPECT_EQ(m_Editor->GetPoints(), step.points);
        EXPECT_EQ(Held(), step.held);
        const std::string label = std::to_string(step.points) + " " + m_Editor->GetString("pts", 0, 0);
        EXPECT_STREQ(m_Editor->GetStaticText(CCustomizeFactionWnd::CONTROL_POINTS_VALUE), label.c_str());
        // Every row's tick agrees with the faction.
        const CCustomListBox* list = m_Editor->GetOptionList();
        for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
            const auto* row = dynamic_cast<const CCustomizeFactionAbilityEntryWnd*>(list->GetEntry(index));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->IsChecked() != 0, m_Editor->GetFaction()->HasAbilityBonusOption(row->GetOptionName()))
                << row->GetOptionName();
        }
    }
}

// At 0 points after the strength of cost 3: every unticked strength costing
// more than 0 is locked unless it belongs to the same bonus; the ticked one
// and the weaknesses stay open.
TEST_F(CustomizeFactionWndTest, SpendingEveryPointLocksTheStrengthsItCannotPayFor)
{
    Open(0);
    m_Editor->SetTab(CCustomizeFactionWnd::TAB_STRENGTHS);
    Click("Test_Might_Great");
    ASSERT_EQ(m_Editor->GetPoints(), 0);
    const CCustomizeFactionAbilityEntryWnd* great = Row("Test_Might_Great");
    ASSERT_NE(great, nullptr);
    const CCustomListBox* list = m_Editor->GetOptionList();
    size_t lockedCount = 0;
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        const auto* row = dynamic_cast<const CCustomizeFactionAbilityEntryWnd*>(list->GetEntry(index));
        ASSERT_NE(row, nullptr);
        const bool replaces = great->ConflictsWith(row->GetOption());
        const bool expected = row != great && !replaces && row->GetCost() > 0;
        EXPECT_EQ(row->IsLocked() != 0, expected) << row->GetOptionName();
        lockedCount += expected ? 1 : 0;
    }
    EXPECT_GE(lockedCount, 1u) << "the other bonus's strength is locked";
    EXPECT_EQ(Row("Test_Might_Small")->IsLocked(), 0) << "it would replace the held option of its bonus";

    m_Editor->SetTab(CCustomizeFactionWnd::TAB_WEAKNESSES);
    EXPECT_EQ(Row("Test_Frail_Weak")->IsLocked(), 0);
    Click("Test_Frail_Weak");
    EXPECT_EQ(m_Editor->GetPoints(), 2);
    m_Editor->SetTab(CCustomizeFactionWnd::TAB_STRENGTHS);
    EXPECT_EQ(Row("Test_Might_Great")->IsChecked(), 1) << "the tab rebuilt from the faction";
    EXPECT_EQ(Row("Test_Lore_Wise")->IsLocked(), 0) << "the weakness's two points pay for it";
}

// Below 0 points Save is greyed and refuses; the label shows the debt.
TEST_F(CustomizeFactionWndTest, OverspentPointsDisableSave)
{
    Open(0);
    SmartPtr<CAbilityBonusOption> great;
    great.Attach(FindAbilityBonusOption("Test_Might_Great"));
    SmartPtr<CAbilityBonusOption> wise;
    wise.Attach(FindAbilityBonusOption("Test_Lore_Wise"));
    ASSERT_TRUE(great && wise);
    m_Editor->OnAbilityToggled(great.Get(), 1);
    m_Editor->OnAbilityToggled(wise.Get(), 1);
    EXPECT_EQ(m_Editor->GetPoints(), -1);
    EXPECT_TRUE(m_Editor->IsControlDisabled(CCustomizeFactionWnd::CONTROL_SAVE));
    const std::string label = "-1 " + std::string(m_Editor->GetString("pts", 0, 0));
    EXPECT_STREQ(m_Editor->GetStaticText(CCustomizeFactionWnd::CONTROL_POINTS_VALUE), label.c_str());
    Type(CCustomizeFactionWnd::CONTROL_NAME, "Iron Debtors");
    m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_SAVE);
    EXPECT_FALSE(std::filesystem::exists(FilePath("Debtors")));
    EXPECT_FALSE(m_Editor->IsHidden(false));

    m_Editor->OnAbilityToggled(wise.Get(), 0);
    EXPECT_EQ(m_Editor->GetPoints(), 0);
    EXPECT_FALSE(m_Editor->IsControlDisabled(CCustomizeFactionWnd::CONTROL_SAVE));
}

// The short name is the last word of the name's first line, trailing
// blanks left out; the faction takes either only when saved. The random
// name button and a change of allegiance make "<prefix> <short name>",
// keeping the short name typed.
TEST_F(CustomizeFactionWndTest, TheShortNameIsTheLastWordTyped)
{
    Open(0);
    const struct
    {
        const char* typed;
        const char* shortName;
    } cases[] = {
        {"Iron Wolves  ", "Wolves"}, {"Wolves", "Wolves"}, {"The Iron Wolves\nof the North", "Wolves"},
        {"Iron\tWolves", "Wolves"},  {"   ", ""},          {"", ""},
    };
    const std::string before = m_Editor->GetFaction()->GetShortName();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(CCustomizeFactionWnd::CONTROL_NAME, c.typed);
        EXPECT_EQ(Field(CCustomizeFactionWnd::CONTROL_SHORT_NAME), c.shortName);
        EXPECT_EQ(m_Editor->GetFaction()->GetShortName(), before);
    }

    Type(CCustomizeFactionWnd::CONTROL_NAME, "Iron Wolves  ");
    m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_EMPIRE);
    const std::string empire = std::string(m_Editor->GetString("FactionAddOnEmpire", 0, 0)) + " Wolves";
    EXPECT_EQ(Field(CCustomizeFactionWnd::CONTROL_NAME), empire);
    EXPECT_EQ(Field(CCustomizeFactionWnd::CONTROL_SHORT_NAME), "Wolves");
    EXPECT_EQ(m_Editor->GetFaction()->GetDisplayName(), empire);

    m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_RANDOM_NAME);
    const std::string made = Field(CCustomizeFactionWnd::CONTROL_SHORT_NAME);
    EXPECT_EQ(Field(CCustomizeFactionWnd::CONTROL_NAME),
              std::string(m_Editor->GetString("FactionAddOnEmpire", 0, 0)) + " " + made);
}

// Kingdom and empire set what each allegiance brings; a kingdom cannot lead
// the empire's races: its spinner leaves them out, and a faction of the
// race "Race_Type_Grumlins" turned kingdom gets "Race_Type_Wraiths", the
// faction and the editor alike.
TEST_F(CustomizeFactionWndTest, AKingdomTakesNoEmpireRace)
{
    Open(0);
    CFactionConfig* faction = m_Editor->GetFaction();
    const CSpinner* spinner = m_Editor->GetRaceSpinner();
    ASSERT_NE(spinner, nullptr);
    const auto listed = [spinner](const char* name) {
        for (uint32_t index = 0; index < spinner->GetValueCount(); ++index) {
            if (std::string(spinner->GetValueName(index)) == name) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(listed("Race_Type_Grumlins"));

    m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_EMPIRE);
    EXPECT_TRUE(faction->IsEmpire());
    EXPECT_EQ(faction->GetAlignmentValue(), -100);
    EXPECT_EQ(faction->GetSpellbook(), std::vector<std::string>{"DeathSpellbook"});
    EXPECT_EQ(faction->GetEnvironmentTerrainType(), 1);
    EXPECT_EQ(faction->GetNonBuildableEnvironmentTypes(),
              std::vector<int32_t>{CFactionConfig::ENVIRONMENT_GRASSLAND});
    EXPECT_EQ(faction->GetDefaultCityWallSet(), "CityWalls_Umbrant_Fence");
    EXPECT_TRUE(m_Editor->IsControlChecked(CCustomizeFactionWnd::CONTROL_EMPIRE));
    EXPECT_FALSE(m_Editor->IsControlChecked(CCustomizeFactionWnd::CONTROL_KINGDOM));
    ASSERT_TRUE(listed("Race_Type_Grumlins"));

    m_Editor->GetRaceSpinner()->SelectByName("Race_Type_Grumlins");
    ASSERT_NE(m_Editor->GetRace(), nullptr);
    EXPECT_STREQ(m_Editor->GetRace()->GetInternalName(), "Race_Type_Grumlins");
    EXPECT_EQ(faction->GetRaceInternalName(), "Race_Type_Grumlins");

    m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_KINGDOM);
    EXPECT_TRUE(faction->IsKingdom());
    ASSERT_NE(m_Editor->GetRace(), nullptr);
    EXPECT_STREQ(m_Editor->GetRace()->GetInternalName(), "Race_Type_Wraiths");
    EXPECT_EQ(faction->GetRaceInternalName(), "Race_Type_Wraiths");
    EXPECT_STREQ(m_Editor->GetRaceSpinner()->GetSelectedValueName(), "Race_Type_Wraiths");
    EXPECT_FALSE(listed("Race_Type_Grumlins"));
    EXPECT_EQ(faction->GetSpellbook(), std::vector<std::string>{"LifeSpellbook"}) << "pressed twice, listed once";
    EXPECT_EQ(faction->GetDefaultCityWallSet(), "CityWalls_Fence");
}

// Save writes "Race/Faction_<short name>.xml" with the faction's fields in
// their order, enters a copy as "CustomFaction_<short name>", tells the
// player and returns where the editor came from. The same short name saved
// again replaces the file and the listed faction; the file reads back.
TEST_F(CustomizeFactionWndTest, SavingTwiceReplacesTheFileAndTheListedFaction)
{
    const struct
    {
        int32_t mode;
        const char* name;
        const char* display;   // the blanks around it dropped
        int32_t returnKind;
    } saves[] = {{0, "Iron Wolves  ", "Iron Wolves", POPUP_KIND_WORKSHOP},
                 {1, "Grey Wolves", "Grey Wolves", POPUP_KIND_CREATE_SOVEREIGN}};
    const std::string path = FilePath("Wolves");
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        Open(save.mode);
        m_Editor->SetTab(CCustomizeFactionWnd::TAB_STRENGTHS);
        Click("Test_Might_Great");
        Save(save.name);
        EXPECT_TRUE(m_Editor->IsHidden(false));
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const std::string text = ReadFactionFile(path);
        EXPECT_NE(text.find("<RaceConfigs>"), std::string::npos);
        EXPECT_NE(text.find("InternalName=\"CustomFaction_Wolves\""), std::string::npos);
        EXPECT_NE(text.find("<DisplayName>" + std::string(save.display) + "</DisplayName>"), std::string::npos)
            << text;
        EXPECT_NE(text.find("<SelAbilityBonusOption>Test_Might_Great</SelAbilityBonusOption>"), std::string::npos);
        EXPECT_NE(text.find("<RemCustomizationPts>0</RemCustomizationPts>"), std::string::npos);
        EXPECT_NE(text.find("<IsCustom>true</IsCustom>"), std::string::npos);
        EXPECT_LT(text.find("<FactionAllegiance>"), text.find("<RaceInternalName>"));
        EXPECT_LT(text.find("<PreferredLogoType>"), text.find("<TechTree>"));

        SmartPtr<CFactionConfig> listed;
        listed.Attach(FindFactionByName("CustomFaction_Wolves"));
        ASSERT_TRUE(listed);
        EXPECT_NE(listed.Get(), m_Editor->GetFaction()) << "the list holds a copy of its own";
        EXPECT_EQ(listed->GetDisplayName(), save.display);
        EXPECT_EQ(CountFactionsNamed("CustomFaction_Wolves"), 1);

        const std::vector<const CPopupRequest*> boxes = Queued(POPUP_KIND_MESSAGE_BOX);
        ASSERT_EQ(boxes.size(), 1u);
        const auto* box = dynamic_cast<const CMessageBoxData*>(boxes[0]->GetMessageData());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetTitle(), m_Editor->GetString("FactionSaved", 0, 0));
        EXPECT_EQ(box->GetShowSound(), "Campaign_LogEntryAdded");
        const std::vector<const CPopupRequest*> back = Queued(save.returnKind);
        ASSERT_EQ(back.size(), 1u);
        if (save.returnKind == POPUP_KIND_CREATE_SOVEREIGN) {
            const auto* named = dynamic_cast<const CCreateSovereignWndMessageData*>(back[0]->GetMessageData());
            ASSERT_NE(named, nullptr);
            EXPECT_EQ(named->GetFactionName(), "CustomFaction_Wolves");
        }
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
    }
    EXPECT_EQ(FactionFilesUnder(m_User.Path() + "/Race"), std::vector<std::string>{"Faction_Wolves.xml"});

    // Read back as the game reads the user's factions at its start.
    SmartPtr<CFactionConfig> listed;
    listed.Attach(FindFactionByName("CustomFaction_Wolves"));
    ASSERT_TRUE(listed);
    RemoveFaction(listed.Get());
    EXPECT_EQ(LoadUserFactionFiles(m_User.Path()), 0u);
    SmartPtr<CFactionConfig> read;
    read.Attach(FindFactionByName("CustomFaction_Wolves"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetDisplayName(), "Grey Wolves");
    EXPECT_EQ(read->GetShortName(), "Wolves");
    EXPECT_EQ(read->GetRemainingCustomizationPoints(), 0);
    EXPECT_TRUE(read->HasAbilityBonusOption("Test_Might_Great"));
    EXPECT_EQ(read->GetPackedColor(CFactionConfig::COLOR_FACTION),
              listed->GetPackedColor(CFactionConfig::COLOR_FACTION));
    EXPECT_EQ(read->IsCustom(), 1);
}

// A short name that would lead out of the Race folder, none at all, and a
// Race folder that cannot be written: a WARNING line and the player told;
// no file anywhere, nothing registered, the editor still open.
TEST_F(CustomizeFactionWndTest, AFactionThatCannotBeWrittenIsNotRegistered)
{
    const char* names[] = {"Wolves/../../Escaped", "Up ..", "Back a\\b", "Slash a/b", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Open(0);
        Type(CCustomizeFactionWnd::CONTROL_NAME, name);
        const std::string internalName = "CustomFaction_" + Field(CCustomizeFactionWnd::CONTROL_SHORT_NAME);
        CTestLog log;
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_SAVE);
        EXPECT_EQ(log.Count("WARNING: Failed to create xml file for faction type"), 1u);
        EXPECT_FALSE(m_Editor->IsHidden(false));
        EXPECT_EQ(CountFactionsNamed(internalName), 0);
        EXPECT_EQ(Queued(POPUP_KIND_MESSAGE_BOX).size(), 1u);
        EXPECT_TRUE(Queued(POPUP_KIND_WORKSHOP).empty());
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_CANCEL);
    }
    {
        std::ofstream blocker(m_User.File("Race"));
        blocker << "not a folder";
    }
    Open(0);
    Type(CCustomizeFactionWnd::CONTROL_NAME, "Iron Wolves");
    CTestLog log;
    EXPECT_EQ(m_Editor->SaveFaction(), 0);
    EXPECT_EQ(log.Count("WARNING: Failed to create xml file for faction type Wolves"), 1u);
    EXPECT_EQ(CountFactionsNamed("CustomFaction_Wolves"), 0);
    for (const std::string& file : FactionFilesUnder(m_User.Path())) {
        EXPECT_TRUE(file == "Prefs.ini" || file == "Race") << file;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_User.Path()).parent_path() / "Escaped.xml"));
}

// A race named in the name box: a copy of the first race under the typed
// name in the faction's skin and hair colours, listed, written into
// "RaceTypes", the editor's and the faction's race, the faction saved and
// the spinner offering it. A name that would leave the folder writes and
// lists nothing.
TEST_F(CustomizeFactionWndTest, ANewRaceIsWrittenListedAndTaken)
{
    Open(0);
    Type(CCustomizeFactionWnd::CONTROL_NAME, "Iron Vargs");
    m_Registered.push_back("CustomFaction_Vargs");
    CFactionConfig* faction = m_Editor->GetFaction();
    m_Editor->CreateCustomRace("Race_Test_Vargan", 1, 0);
    SmartPtr<CRaceType> race;
    race.Attach(FindRaceTypeByName("Race_Test_Vargan"));
    ASSERT_TRUE(race);
    EXPECT_EQ(m_Editor->GetRace(), race.Get());
    EXPECT_EQ(race->GetDisplayName(), "Race_Test_Vargan");
    EXPECT_EQ(race->GetUnitSkinColor(), faction->GetPackedColor(CFactionConfig::COLOR_UNIT_SKIN));
    EXPECT_EQ(faction->GetRaceInternalName(), "Race_Test_Vargan");
    EXPECT_TRUE(std::filesystem::exists(
        CRaceType::MakeRaceTypeFilePath(m_User.Path(), "Race_Test_Vargan")));
    EXPECT_TRUE(std::filesystem::exists(FilePath("Vargs")));
    EXPECT_EQ(CountFactionsNamed("CustomFaction_Vargs"), 1);
    EXPECT_FALSE(m_Editor->IsHidden(false)) << "saved, the editor stays for more";
    EXPECT_EQ(m_Editor->GetRaceSpinner()->SelectByName("Race_Test_Vargan"), 1);

    CTestLog log;
    m_Editor->CreateCustomRace("../Race_Test_Out", 1, 0);
    EXPECT_EQ(log.Count("WARNING: Failed to create xml file for new race type ../Race_Test_Out"), 1u);
    SmartPtr<CRaceType> refused;
    refused.Attach(FindRaceTypeByName("../Race_Test_Out"));
    EXPECT_FALSE(refused);
    EXPECT_EQ(m_Editor->GetRace(), race.Get());
}

// Over the tests' own definitions: races only as each case lists them, and
// no race at all at first.
class CustomizeFactionBareTest : public ::testing::Test, public CustomizeFactionFixture
{
protected:
    static void SetUpTestSuite()
    {
        // The layouts' pictures are looked up as the game looks them up.
        s_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        if (s_MadeResourceManager) {
            ASSERT_EQ(CResourceManager::CreateGlobal(), S_OK);
        }
        s_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        UnloadAllDefinitions();
    }
    static void TearDownTestSuite()
    {
        UnloadAllDefinitions();
        SetDataDefFactory(s_PreviousFactory);
        if (s_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    void SetUp() override { Make(); }
    void TearDown() override { Unmake(); }

private:
    static inline DataDefFactoryFn s_PreviousFactory = nullptr;
    static inline bool s_MadeResourceManager = false;
};

// Without a race Save asks for one in the name box; the answer reaches the
// editor only while it is shown. With no race to copy the new race is
// abandoned with its warning.
TEST_F(CustomizeFactionBareTest, TheRaceBoxAnswerIsIgnoredOnceTheEditorClosed)
{
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "closed before the answer" : "answered while open");
        Open(0);
        EXPECT_EQ(m_Editor->GetRace(), nullptr);
        Type(CCustomizeFactionWnd::CONTROL_NAME, "Iron Wolves");
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_SAVE);
        const std::vector<const CPopupRequest*> boxes = Queued(POPUP_KIND_NAME_BOX);
        ASSERT_EQ(boxes.size(), 1u);
        SmartPtr<CNameRaceMessageData> box(dynamic_cast<CNameRaceMessageData*>(boxes[0]->GetMessageData()));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetWriteRaceFile(), 1);
        EXPECT_EQ(box->GetFinish(), 0);
        EXPECT_EQ(box->GetNameText(), "Wolves");
        while (m_Manager.GetQueueLength() > 0) {
            m_Manager.RemoveRequestAt(0);
        }
        if (closeFirst) {
            m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_CANCEL);
        }
        CTestLog log;
        box->OnResult("Vargan", MESSAGE_BOX_RESULT_OK);
        EXPECT_EQ(log.Count("WARNING: No race types to base new race off of, aborting save"), closeFirst ? 0u : 1u);
        EXPECT_EQ(GetRaceTypeCount(), 0);
        EXPECT_TRUE(FactionFilesUnder(m_User.Path() + "/Race").empty());
        m_Editor->Close();
    }
}

// A kingdom of the race "Race_Type_Grumlins": "Race_Type_Wraiths" when
// listed, else "Race_Type_Men" after a warning, else no race after a
// second one.
TEST_F(CustomizeFactionBareTest, AKingdomFallsBackToTheRacesThereAre)
{
    EnsureRace("Race_Type_Grumlins", "Grumlins");
    const struct
    {
        const char* name;
        const char* added;   // listed before the case
        const char* expected;   // null: none
        size_t warnings;
    } cases[] = {
        {"neither", nullptr, nullptr, 2},
        {"no wraiths", "Race_Type_Men", "Race_Type_Men", 1},
        {"wraiths", "Race_Type_Wraiths", "Race_Type_Wraiths", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.added != nullptr) {
            EnsureRace(c.added, c.added);
        }
        Open(0);
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_EMPIRE);
        ASSERT_EQ(m_Editor->GetRaceSpinner()->SelectByName("Race_Type_Grumlins"), 1);
        ASSERT_NE(m_Editor->GetRace(), nullptr);
        CTestLog log;
        m_Editor->OnButton(CCustomizeFactionWnd::CONTROL_KINGDOM);
        EXPECT_EQ(log.Count("Warning: Trying to give kingdom faction the"), c.warnings);
        if (c.expected == nullptr) {
            EXPECT_EQ(m_Editor->GetRace(), nullptr);
        } else {
            ASSERT_NE(m_Editor->GetRace(), nullptr);
            EXPECT_STREQ(m_Editor->GetRace()->GetInternalName(), c.expected);
            EXPECT_EQ(m_Editor->GetFaction()->GetRaceInternalName(), c.expected);
        }
        m_Editor->Close();
    }
}
