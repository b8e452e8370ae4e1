// The sovereign creator over the sample's definitions on the null device,
// before any game, opened through its popup kind with the card editor
// beside it: a new sovereign for a named, an empty and an unknown faction,
// the rebuild for the other gender, the point account's greying, the
// default backstory, Back, and saving: the file read back, one name twice,
// names that would leave the Units folder, and a Units folder that cannot be
// written.
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeDifferences.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/CreateSovereignBackstorySubWnd.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"
#include "tests/game/Screens/InfoCards/InfoCardRowReading.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* CREATOR_NAME = "Aldra Vey";

uint32_t CreatorMessage(uint32_t code, uint32_t control)
{
    return (code << 16) | control;
}

// Every file under the folder, as paths relative to it.
std::vector<std::string> CreatorFilesUnder(const std::string& folder)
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
} // namespace

class CreateSovereignWndTest : public CFrontEndScreenTest
{
protected:
    CreateSovereignWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        SetPrefs(std::make_unique<CPrefs>(m_User.Write("Prefs.ini", ""), 0));
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        SetOrvanePopupManager(&m_Manager);
        new CInfoCardSaveWnd(&m_Root);
        m_Creator = new CCreateSovereignWnd(&m_Root);
        m_Creator->SetRandomGenerator([this]() {
            if (m_Draws.empty()) {
                return 0;
            }
            const int value = m_Draws.front();
            m_Draws.pop_front();
            return value;
        });
        m_Root.Show();
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        for (const std::string& name : m_Saved) {
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName(name.c_str()));
            if (type) {
                type->SetKeepAlive(0);
                RemoveUnitType(type.Get());
            }
        }
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetPrefs(nullptr);
    }

    // Through the popup kind, as the choose-sovereign screen opens it: the
    // first updates load the layouts, then the creator shows.
    void Open(const char* faction, std::initializer_list<int> draws = {})
    {
        m_Draws.assign(draws.begin(), draws.end());
        OpenSovereignCreator(faction);
        for (int32_t pass = 0; pass < 20 && m_Creator->IsHidden(false); ++pass) {
            m_Manager.Update();
        }
        ASSERT_FALSE(m_Creator->IsHidden(false));
    }

    CUnitType* Type() const
    {
        SmartPtr<CUnitType> type;
        type.Attach(m_Creator->GetUnitType());
        return type.Get();   // the creator holds it
    }

    // Next (naming) and the card editor's Save, as the player does them.
    std::string SaveAs(const char* name)
    {
        m_Creator->SetNameText(name);
        EXPECT_EQ(m_Creator->FinishNaming(), 1);
        CUnitType* type = Type();
        EXPECT_NE(type, nullptr);
        if (type == nullptr || m_Creator->CompleteSave(type, m_User.Path()) == 0) {
            return std::string();
        }
        m_Saved.push_back(type->GetInternalName());
        return type->GetInternalName();
    }

    std::string SelectedFaction() const
    {
        const CSpinner* spinner = m_Creator->GetFactionSpinner();
        const char* name = spinner != nullptr ? spinner->GetSelectedValueName() : nullptr;
        return name != nullptr ? name : "";
    }

    CScratchFolder m_User;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingPresentation m_Presentation;
    CCreateSovereignWnd* m_Creator = nullptr;   // a child of m_Root
    std::deque<int> m_Draws;
    std::vector<std::string> m_Saved;
};

// A named faction is preselected; an empty or unknown one gives the entry
// the generator draws. Either way the sovereign is that faction's, of the
// gender drawn, with the whole budget less what its gear changed, a name,
// a history, a preview unit out of play and nothing registered.
TEST_F(CreateSovereignWndTest, OpensANewSovereignOfTheFactionAndGenderDrawn)
{
    Open("");
    const CSpinner* spinner = m_Creator->GetFactionSpinner();
    ASSERT_NE(spinner, nullptr);
    ASSERT_GE(spinner->GetValueCount(), 2u);
    const std::string second = spinner->GetValueName(1);
    m_Creator->Hide();

    struct SCase
    {
        const char* name;
        const char* faction;
        int gender;   // the gender draw; odd: female
        int index;    // the faction draw
        std::string expected;
    };
    const SCase cases[] = {
        {"named", second.c_str(), 0, 0, second},
        {"empty", "", 1, 1, second},
        {"unknown", "Faction_Nowhere", 3, 0, spinner->GetValueName(0)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.faction, {c.gender, c.index});
        CUnitType* type = Type();
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(SelectedFaction(), c.expected);
        EXPECT_EQ(type->GetFactionToLead(), c.expected);
        EXPECT_EQ(type->GetGender(), c.gender & 1);
        EXPECT_EQ(m_Creator->IsFemale(), c.gender & 1);
        EXPECT_EQ(m_Creator->IsControlChecked(CCreateSovereignWnd::CONTROL_FEMALE), (c.gender & 1) != 0);
        EXPECT_FALSE(m_Creator->GetNameText().empty());
        EXPECT_NE(type->GetBackstory().find(m_Creator->GetNameText()), std::string::npos)
            << "the default backstory names the sovereign drawn: " << type->GetBackstory();
        bool history = false;
        for (const CAbilityBonusOption* option : type->PeekAbilityBonusOptions()) {
            history = history || option->IsChampionHistoryOption();
        }
        EXPECT_TRUE(history) << "every sovereign has a history";
        SmartPtr<CUnitType> listed;
        listed.Attach(FindUnitTypeByName(type->GetInternalName()));
        EXPECT_NE(listed.Get(), type) << "an unsaved sovereign is in no registry";
        ASSERT_NE(m_Creator->GetPreviewUnit(), nullptr);
        EXPECT_FALSE(m_Creator->GetPreviewUnit()->IsRegistered());
        EXPECT_EQ(m_Creator->GetCurrentPage(), CCreateSovereignWnd::PAGE_ATTRIBUTES);
        m_Creator->Hide();
        EXPECT_EQ(m_Creator->GetPreviewUnit(), nullptr);
        EXPECT_EQ(Type(), nullptr);
    }
}

// Reopened, the creator starts a new sovereign on the page it was left on;
// once the GUI freed its resources it opens on page 1 again.
TEST_F(CreateSovereignWndTest, ReopeningKeepsThePageUntilTheResourcesGo)
{
    Open("");
    CUnitType* first = Type();
    m_Creator->OnButton(CCreateSovereignWnd::CONTROL_TAB_2);
    EXPECT_EQ(m_Creator->GetCurrentPage(), CCreateSovereignWnd::PAGE_TALENTS);
    EXPECT_TRUE(m_Creator->IsControlChecked(CCreateSovereignWnd::CONTROL_TAB_2));
    m_Creator->Hide();
    Open("");
    EXPECT_NE(Type(), nullptr);
    EXPECT_NE(Type(), first);
    EXPECT_EQ(m_Creator->GetCurrentPage(), CCreateSovereignWnd::PAGE_TALENTS);
    m_Creator->Hide();
    m_Creator->ReleaseResources();
    EXPECT_EQ(m_Creator->GetCurrentPage(), CCreateSovereignWnd::PAGE_NONE);
    Open("");
    EXPECT_EQ(m_Creator->GetCurrentPage(), CCreateSovereignWnd::PAGE_ATTRIBUTES);
}

// The faction spinner's card: a title, then each of the selected faction's
// chosen options with its name and description, a divider between them; an
// option the definitions lack is left out, its divider kept.
TEST_F(CreateSovereignWndTest, TheFactionCardListsTheFactionsOptions)
{
    Open("");
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(SelectedFaction().c_str()));
    ASSERT_TRUE(faction);
    SmartPtr<CAbilityBonusOption> adventurer;
    {
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(GetAbilityBonusByIndex(0));
        ASSERT_TRUE(bonus);
        adventurer.Attach(bonus->GetOption(0));
    }
    ASSERT_TRUE(adventurer);
    faction->AddAbilityBonusOption(adventurer->GetInternalName());
    faction->AddAbilityBonusOption("Test_NoSuchOption");
    auto window = std::make_unique<CInfoCardWnd>(&m_Root);
    window->Initialize();
    ASSERT_NE(window->GetListGrid(), nullptr);
    m_Creator->FillFactionInfoCard(window.get(), window->GetListGrid());
    const std::vector<SCardRow> rows = ReadCardRows(window->GetListGrid());
    const std::vector<int32_t> expected = {Title, DividerLine, LargeSingleStat, Text, DividerLine};
    EXPECT_EQ(CardRowTypes(rows), expected);
    if (rows.size() == expected.size()) {
        EXPECT_EQ(rows[0].first, m_Creator->GetString("FactionInfoCardTitle", 0, 0));
        EXPECT_EQ(rows[2].first, adventurer->GetDisplayName());
        EXPECT_EQ(rows[3].first, adventurer->GetDescription());
    }
    m_Root.RemoveChild(window.get());
    window->DeleteAllChildren();
}

// The other gender: a new base type, the player's choices and the points
// spent kept, the points corrected by the gear's change of cost; the same
// gender again changes nothing.
TEST_F(CreateSovereignWndTest, AGenderChangeKeepsTheChoicesAndThePointsSpent)
{
    Open("", {0, 0});
    CUnitType* before = Type();
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(before->GetGender(), 0);
    SmartPtr<CAbilityBonusOption> talent;
    for (int32_t index = 0; index < GetAbilityBonusCount() && !talent; ++index) {
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(GetAbilityBonusByIndex(index));
        if (bonus && bonus->HasAbilityBonusType(CAbilityBonus::KIND_CHAMPION_TALENT) != 0 &&
            bonus->GetOptionCount() > 0) {
            talent.Attach(bonus->GetOption(bonus->GetOptionCount() - 1));
        }
    }
    ASSERT_TRUE(talent) << "the sample has a talent";
    before->AddAbilityBonusOption(talent.Get());
    m_Creator->SetPointsRemaining(m_Creator->GetPointsRemaining() - talent->GetCost());
    const int32_t points = m_Creator->GetPointsRemaining();
    const int32_t gearBefore = CCreateSovereignWnd::GetEquipmentCost(before);
    const std::string faction = before->GetFactionToLead();

    m_Creator->HandleMessage(m_Creator, CreatorMessage(MWIN_BUTTON_CLICKED, CCreateSovereignWnd::CONTROL_MALE), 0, 0);
    EXPECT_EQ(Type(), before) << "male again only plays the click";

    m_Creator->HandleMessage(m_Creator, CreatorMessage(MWIN_BUTTON_CLICKED, CCreateSovereignWnd::CONTROL_FEMALE), 0, 0);
    CUnitType* after = Type();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetGender(), 1);
    EXPECT_EQ(m_Creator->IsFemale(), 1);
    EXPECT_TRUE(after->HasAbilityBonusOption(talent.Get()));
    EXPECT_EQ(after->GetFactionToLead(), faction);
    EXPECT_EQ(m_Creator->GetPointsRemaining(), gearBefore + points - CCreateSovereignWnd::GetEquipmentCost(after));
}

// Overspent (a rebuild may change the gear's cost unasked): Next and Save
// are greyed and naming refuses; back at zero they work again.
TEST_F(CreateSovereignWndTest, OverspentPointsGreyNextAndSave)
{
    Open("");
    m_Creator->SetPointsRemaining(-1);
    EXPECT_TRUE(m_Creator->IsControlDisabled(CCreateSovereignWnd::CONTROL_NEXT));
    EXPECT_TRUE(m_Creator->IsControlDisabled(CCreateSovereignWnd::CONTROL_SAVE));
    EXPECT_EQ(m_Creator->FinishNaming(), 0);
    m_Creator->OnButton(CCreateSovereignWnd::CONTROL_SAVE);
    ASSERT_NE(GetInfoCardSaveWnd(), nullptr);
    EXPECT_TRUE(GetInfoCardSaveWnd()->IsHidden(false));

    m_Creator->SetPointsRemaining(0);
    EXPECT_FALSE(m_Creator->IsControlDisabled(CCreateSovereignWnd::CONTROL_NEXT));
    EXPECT_FALSE(m_Creator->IsControlDisabled(CCreateSovereignWnd::CONTROL_SAVE));
    EXPECT_EQ(m_Creator->FinishNaming(), 1);
}

// The default backstory follows the name field until the player writes his
// own; then renaming leaves it alone.
TEST_F(CreateSovereignWndTest, TheDefaultBackstoryFollowsTheNameUntilEdited)
{
    Open("");
    CUnitType* type = Type();
    ASSERT_NE(type, nullptr);
    ASSERT_FALSE(m_Creator->GetDescriptionTemplate().empty());
    m_Creator->SetNameText(CREATOR_NAME);
    m_Creator->HandleMessage(m_Creator,
                             CreatorMessage(EntryField::MSG_TEXT_CHANGED, CCreateSovereignWnd::CONTROL_NAME), 0, 0);
    EXPECT_NE(type->GetBackstory().find(CREATOR_NAME), std::string::npos) << type->GetBackstory();
    EXPECT_EQ(type->GetBackstory().find("[SovereignName]"), std::string::npos);

    ASSERT_NE(g_pCreateSovereignBackstorySubWnd, nullptr);
    g_pCreateSovereignBackstorySubWnd->SetEdited(1);
    const std::string kept = type->GetBackstory();
    m_Creator->SetNameText("Someone Else");
    m_Creator->HandleMessage(m_Creator,
                             CreatorMessage(EntryField::MSG_TEXT_CHANGED, CCreateSovereignWnd::CONTROL_NAME), 0, 0);
    EXPECT_EQ(type->GetBackstory(), kept);
}

// Back: hidden, to the choose-sovereign screen without a name, nothing saved.
TEST_F(CreateSovereignWndTest, BackReturnsWithoutSaving)
{
    Open("");
    m_Creator->OnButton(CCreateSovereignWnd::CONTROL_BACK);
    EXPECT_TRUE(m_Creator->IsHidden(false));
    EXPECT_EQ(Type(), nullptr);
    ASSERT_GE(m_Manager.GetQueueLength(), 1u);
    const CPopupRequest& request = m_Manager.GetRequestAt(m_Manager.GetQueueLength() - 1);
    EXPECT_EQ(request.m_PopupId, POPUP_KIND_CHOOSE_SOVEREIGN);
    ASSERT_NE(request.GetMessageData(), nullptr);
    EXPECT_EQ(request.GetMessageData()->GetNameText(), "");
    EXPECT_TRUE(CreatorFilesUnder(m_User.Path() + "/Units").empty());
}

// The file read back equals the sovereign as saved; the same name again
// gets a file of its own. Each is registered, remembered as the last
// sovereign and handed to the choose-sovereign screen.
TEST_F(CreateSovereignWndTest, TheSavedFileReadsBackAndOneNameTwiceGivesTwoFiles)
{
    Open("", {1, 0});
    const std::string first = SaveAs(CREATOR_NAME);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(m_Creator->IsHidden(false));
    SmartPtr<CUnitType> saved;
    saved.Attach(FindUnitTypeByName(first.c_str()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->IsSovereign(), 1);
    EXPECT_EQ(saved->IsUserDesigned(), 1);
    EXPECT_EQ(saved->HasEssence(), 1);
    EXPECT_EQ(saved->GetGender(), 1);
    EXPECT_EQ(saved->GetDisplayName(), CREATOR_NAME);
    EXPECT_EQ(first.rfind(CREATOR_NAME, 0), 0u);
    EXPECT_GT(saved->GetAutoCreateEquipmentCount(), 0) << "the gear is what the sovereign is created with";
    for (int32_t index = 0; index < saved->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(saved->GetEquipmentByIndex(index));
        EXPECT_TRUE(item->IsHair() || item->IsClothes() || item->IsFaceItem()) << item->GetInternalName();
    }
    const std::string path = CCreateSovereignWnd::GetSovereignFilePath(m_User.Path(), first);
    SmartPtr<CUnitType> read;
    read.Attach(CUnitType::ReadDesignFile(path.c_str()));
    ASSERT_TRUE(read) << path;
    std::vector<std::string> differences;
    DescribeUnitTypeDifferences(*saved, *read, differences);
    std::string listed;
    for (const std::string& line : differences) {
        // Colours are written as bytes (compared packed below); the level
        // milestones' names are made on reading.
        if (line.rfind("Colors:", 0) != 0 && line.rfind("LevelMilestones:", 0) != 0) {
            listed += line + "\n";
        }
    }
    EXPECT_EQ(listed, "");
    ASSERT_EQ(read->GetColorCount(), saved->GetColorCount());
    for (int32_t slot = 1; slot <= 5; ++slot) {
        float made[4];
        float back[4];
        ASSERT_TRUE(saved->GetColor(slot, made)) << slot;
        ASSERT_TRUE(read->GetColor(slot, back)) << slot;
        EXPECT_EQ(CUnitType::PackColor(back), CUnitType::PackColor(made)) << slot;
    }
    EXPECT_EQ(read->GetLevelMilestones().GetCount(), saved->GetLevelMilestones().GetCount());
    EXPECT_EQ(GetPrefs()->GetString("RaceSetup", "LastSovereign", ""), first);
    ASSERT_GE(m_Manager.GetQueueLength(), 1u);
    const CPopupRequest& request = m_Manager.GetRequestAt(m_Manager.GetQueueLength() - 1);
    EXPECT_EQ(request.m_PopupId, POPUP_KIND_CHOOSE_SOVEREIGN);
    ASSERT_NE(request.GetMessageData(), nullptr);
    EXPECT_EQ(request.GetMessageData()->GetNameText(), first);

    Open("", {0, 0});
    const std::string second = SaveAs(CREATOR_NAME);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(CreatorFilesUnder(m_User.Path() + "/Units").size(), 2u);
    SmartPtr<CUnitType> again;
    again.Attach(CUnitType::ReadDesignFile(path.c_str()));
    ASSERT_TRUE(again);
    EXPECT_EQ(std::string(again->GetInternalName()), first) << "the first file stays the first's";
    EXPECT_EQ(GetPrefs()->GetString("RaceSetup", "LastSovereign", ""), second);
}

// Names with separators, "..", control bytes, 200 characters or nothing at
// all: each saved, its file inside the Units folder and nowhere else.
TEST_F(CreateSovereignWndTest, BadNamesStayInsideTheUnitsFolder)
{
    const std::string longName(200, 'x');
    const char* names[] = {"../../Escaped", "a/b\\c:d", "Ctl\x01\x1F\x7F", longName.c_str(), "", ".."};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Open("");
        const std::string saved = SaveAs(name);
        ASSERT_FALSE(saved.empty());
        const std::string path = CCreateSovereignWnd::GetSovereignFilePath(m_User.Path(), saved);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(path).parent_path(), m_User.Path() + "/Units"));
        EXPECT_LT(std::filesystem::path(path).filename().string().size(), 255u);
    }
    for (const std::string& file : CreatorFilesUnder(m_User.Path())) {
        EXPECT_TRUE(file == "Prefs.ini" || file.rfind("Units/", 0) == 0) << file;
    }
    EXPECT_EQ(CreatorFilesUnder(m_User.Path() + "/Units").size(), std::size(names));
}

// A Units folder that cannot be written (a file stands in its place), and
// no user folder at all: a WARNING line and a message box, nothing
// registered nor remembered, and the creator open on the sovereign as it
// was, gear and all.
TEST_F(CreateSovereignWndTest, AnUnwritableUnitsFolderStoresNothing)
{
    {
        std::ofstream blocker(m_User.File("Units"));
        blocker << "not a folder";
    }
    for (const bool noFolder : {false, true}) {
        SCOPED_TRACE(noFolder ? "no user folder" : "Units is a file");
        Open("");
        CUnitType* type = Type();
        ASSERT_NE(type, nullptr);
        const int32_t worn = type->GetEquipmentCount();
        const int32_t createdWith = type->GetAutoCreateEquipmentCount();
        m_Creator->SetNameText(CREATOR_NAME);
        ASSERT_EQ(m_Creator->FinishNaming(), 1);
        const size_t queued = m_Manager.GetQueueLength();
        CTestLog log;
        EXPECT_EQ(m_Creator->CompleteSave(type, noFolder ? std::string() : m_User.Path()), 0);
        EXPECT_NE(log.Read().find("WARNING: Failed to create xml file for new unit type"), std::string::npos);
        SmartPtr<CUnitType> registered;
        registered.Attach(FindUnitTypeByName(type->GetInternalName()));
        EXPECT_FALSE(registered);
        EXPECT_EQ(GetPrefs()->GetString("RaceSetup", "LastSovereign", ""), "");
        EXPECT_FALSE(m_Creator->IsHidden(false));
        EXPECT_EQ(Type(), type);
        EXPECT_EQ(type->GetEquipmentCount(), worn);
        EXPECT_EQ(type->GetAutoCreateEquipmentCount(), createdWith);
        ASSERT_EQ(m_Manager.GetQueueLength(), queued + 1);
        const CPopupRequest& request = m_Manager.GetRequestAt(queued);
        EXPECT_EQ(request.m_PopupId, POPUP_KIND_MESSAGE_BOX);
        const auto* box = dynamic_cast<const CMessageBoxData*>(request.GetMessageData());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetTitle(), m_Creator->GetString("SaveFailedTitle", 0, 0));
        m_Manager.RemoveRequestAt(queued);
        m_Creator->Hide();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(m_User.File("Units")));
}
