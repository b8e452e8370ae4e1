// The unit design page over a live headless game on the null device, inside
// its kingdom window, on the sample's bodies (male and female, no third)
// and a few fixture perks of its own (two typed groups and two without a
// "Type"): opening on a random body or a copy, the third body's button,
// Save by the design's load, the perk slots, the perk groups' order, a
// greyed row dropped or clicked, and saving: one name twice, a long name, a
// Units folder that cannot be written.
#include "game/Screens/UnitScreens/UnitDesignWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/UnitDesignCategoryEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsItemEntryWnd.h"
#include "game/Shell/GameStart.h"
#include "game/World/GameText.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t PAGE_MSG_DROP = 0x8102;
constexpr uint32_t PAGE_MSG_SELECTED = 0x8405;
constexpr const char* PAGE_SAVED_NAME = "Ash & Ember \xC3\xA9";

// Two perks of the group "Drill", one of "Oath", two without a "Type".
const char* const PAGE_PERK_FIXTURE =
    "<AbilityBonuses><AbilityBonus InternalName=\"Test_DesignPerks\"><DisplayName>Design Perks</DisplayName>"
    "<AbilityBonusType>Unit_Design</AbilityBonusType>"
    "<AbilityBonusOption InternalName=\"Test_Perk_Stray\"><DisplayName>Stray</DisplayName></AbilityBonusOption>"
    "<AbilityBonusOption InternalName=\"Test_Perk_Drill\"><DisplayName>Drill</DisplayName><Type>Drill</Type>"
    "</AbilityBonusOption>"
    "<AbilityBonusOption InternalName=\"Test_Perk_Oath\"><DisplayName>Oath</DisplayName><Type>Oath</Type>"
    "</AbilityBonusOption>"
    "<AbilityBonusOption InternalName=\"Test_Perk_March\"><DisplayName>March</DisplayName><Type>Drill</Type>"
    "</AbilityBonusOption>"
    "<AbilityBonusOption InternalName=\"Test_Perk_Loner\"><DisplayName>Loner</DisplayName></AbilityBonusOption>"
    "</AbilityBonus></AbilityBonuses>";

class UnitDesignWndTest : public CMainScreenPanelTest
{
protected:
    static void SetUpTestSuite()
    {
        CMainScreenPanelTest::SetUpTestSuite();
        const std::string fixture = PAGE_PERK_FIXTURE;
        ASSERT_EQ(GenericLoadXMLBuffer(fixture.data(), fixture.size(), "design_perks.xml", nullptr, nullptr, 0), S_OK);
    }

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        new CInfoCardSaveWnd(&m_Root);
        m_Kingdom = new CKingdomWnd(&m_Root);
        m_Kingdom->LoadResources();
        for (int32_t pass = 0; pass < 50 && m_Kingdom->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Kingdom->PollResources(), 0);
        m_Root.Show();
        m_Page = GetUnitDesignWnd();
        ASSERT_NE(m_Page, nullptr);
        m_Page->LoadResources();
        for (int32_t pass = 0; pass < 50 && m_Page->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Page->PollResources(), 0);
        std::error_code error;
        m_UserFolder = std::filesystem::temp_directory_path(error) /
                       ("sundermoor_design_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(m_UserFolder, error);
        std::filesystem::create_directories(m_UserFolder, error);
        m_Popups = std::make_unique<COrvanePopupManager>(&m_Root);
        SetOrvanePopupManager(m_Popups.get());
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        m_Popups.reset();
        if (m_ThirdBodySet) {
            SetThirdBodyName("");
        }
        for (CUnitType* type : m_Registered) {
            RemoveUnitType(type);
        }
        m_Registered.clear();
        std::error_code error;
        std::filesystem::remove_all(m_UserFolder, error);
        CMainScreenPanelTest::TearDown();
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }

    void SetThirdBodyName(const char* name)
    {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(Local()->GetFaction());
        ASSERT_TRUE(faction);
        faction->SetField("GenericUnitType_Other", name);
    }

    void Open(CUnitType* startType = nullptr) { m_Page->OpenDesign(Local(), startType); }

    bool Checked(uint32_t control) const { return m_Page->IsControlChecked(control); }
    // The control's own state: the page itself stays hidden in these tests.
    bool Hidden(uint32_t control) const
    {
        const MWin* window = m_Page->GetControl(control);
        return window == nullptr || window->IsHidden(false);
    }

    std::string ToolTipOf(uint32_t control) const
    {
        MWin* window = m_Page->GetControl(control);
        if (window == nullptr) {
            return "(no control)";
        }
        SmartPtr<CToolTipData> tip;
        tip.Attach(window->GetToolTipData());
        return tip ? tip->GetText() : std::string();
    }

    static std::string Text(const char* key) { return GetGameTextOrKey(CUnitDesignWnd::STRING_TABLE, key); }

    SmartPtr<CAbilityBonusOption> Perk(const char* name)
    {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name));
        EXPECT_TRUE(option) << name;
        return option;
    }

    // A click on a row of the design list, as the list reports it.
    void Click(CCustomListBoxEntry* row)
    {
        m_Page->HandleMessage(m_Page, PAGE_MSG_SELECTED << 16, 0, reinterpret_cast<uintptr_t>(row));
    }

    // A row dragged onto the preview.
    void Drop(CUnitDesignEntryWnd* row)
    {
        m_Page->SetDraggedRow(row);
        m_Page->HandleMessage(m_Page, (PAGE_MSG_DROP << 16) | CUnitDesignWnd::CONTROL_PREVIEW, 0, 0);
    }

    // The third body: a registered copy of the female body, needing the
    // technology when one is named, named as the local faction's third.
    void MakeThirdBody(const char* name, const char* tech)
    {
        SmartPtr<CUnitType> female;
        female.Attach(FindUnitTypeByName("Human_Female"));
        ASSERT_TRUE(female);
        SmartPtr<CUnitType> third(new CUnitType(female.Get()));
        third->SetKeepAlive(0);
        third->SetInternalName(name, 1);
        third->SetDisplayName("Ember-born");
        if (tech != nullptr) {
            CDataDefObject* prereq = third->CreateChild("Prereq", "Test_ThirdBodyTech");
            ASSERT_NE(prereq, nullptr);
            prereq->SetField("Type", "Tech");
            prereq->SetField("Attribute", tech);
            EXPECT_EQ(third->AddChild(prereq), 1);
            prereq->Release();
        }
        ASSERT_EQ(RegisterUnitType(third.Get()), 1);
        m_Registered.push_back(third.Get());
        SetThirdBodyName(name);
        m_ThirdBodySet = true;
    }

    // The title of every perk header of the design list, in list order.
    std::vector<std::string> PerkHeaderTitles() const
    {
        std::vector<std::string> titles;
        const CCustomListBox* list = m_Page->GetDesignList();
        for (uint32_t index = 0; list != nullptr && index < list->GetEntryCount(); ++index) {
            const auto* header = dynamic_cast<const CUnitDesignCategoryEntryWnd*>(list->GetEntry(index));
            if (header != nullptr && header->GetFilterKey() == CUnitDesignRules::TAB_PERKS) {
                titles.emplace_back(header->GetStaticText(CUnitDesignCategoryEntryWnd::CONTROL_TITLE));
            }
        }
        return titles;
    }

    // The design saved under the typed name into the test's user folder.
    std::string SaveAs(const char* name)
    {
        EXPECT_EQ(m_Page->ApplyChosenName(name), 1);
        EXPECT_EQ(m_Page->MakeInternalNameUnique(), 1);
        const std::string saved = m_Page->GetDesign()->GetInternalName();
        if (m_Page->SaveDesign(m_UserFolder.string()) == 1) {
            m_Registered.push_back(m_Page->GetDesign());
        }
        return saved;
    }

    size_t DesignFileCount() const
    {
        std::error_code error;
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_UserFolder / "Units", error)) {
            count += entry.path().extension() == ".xml" ? 1 : 0;
        }
        return count;
    }

    CKingdomWnd* m_Kingdom = nullptr;
    CUnitDesignWnd* m_Page = nullptr;
    std::filesystem::path m_UserFolder;
    std::unique_ptr<COrvanePopupManager> m_Popups;
    std::vector<CUnitType*> m_Registered;   // borrowed: the registry holds them until removed
    bool m_ThirdBodySet = false;
};
} // namespace

// Without a type: a male or a female body, its button selected and the
// other two not, the design of that gender; the sample faction has no third
// body, so its button is hidden. The weapons tab shows the weapon the design
// was handed. With a type: a copy, no body button selected.
TEST_F(UnitDesignWndTest, OpensARandomBodyOrACopy)
{
    for (int32_t round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        Open();
        CUnitType* design = m_Page->GetDesign();
        ASSERT_NE(design, nullptr);
        ASSERT_NE(m_Page->GetPreviewUnit(), nullptr);
        const bool male = Checked(CUnitDesignWnd::CONTROL_MALE_BUTTON);
        const bool female = Checked(CUnitDesignWnd::CONTROL_FEMALE_BUTTON);
        EXPECT_NE(male, female);
        EXPECT_FALSE(Checked(CUnitDesignWnd::CONTROL_THIRD_BUTTON));
        EXPECT_TRUE(Hidden(CUnitDesignWnd::CONTROL_THIRD_BUTTON));
        EXPECT_EQ(design->GetGender(), female ? 1 : 0);
        EXPECT_EQ(design->CanBeDesigned(), 1);
        EXPECT_EQ(m_Page->GetCurrentTab(), CUnitDesignRules::TAB_WEAPONS);
        EXPECT_TRUE(Checked(CUnitDesignWnd::CONTROL_TAB_WEAPONS));
        SmartPtr<CGameItemType> weapon;
        weapon.Attach(design->GetEquipmentInSlot(7));
        ASSERT_TRUE(weapon) << "the backup weapon";
        EXPECT_EQ(m_Page->GetStaticText(CUnitDesignWnd::CONTROL_DETAILS_NAME), weapon->GetDisplayName());
    }

    SmartPtr<CUnitType> female;
    female.Attach(FindUnitTypeByName("Human_Female"));
    ASSERT_TRUE(female);
    Open(female.Get());
    ASSERT_NE(m_Page->GetDesign(), nullptr);
    EXPECT_NE(m_Page->GetDesign(), female.Get());
    EXPECT_EQ(m_Page->GetDesign()->GetUnitModelType(), female->GetUnitModelType());
    for (uint32_t button : {CUnitDesignWnd::CONTROL_MALE_BUTTON, CUnitDesignWnd::CONTROL_FEMALE_BUTTON,
                            CUnitDesignWnd::CONTROL_THIRD_BUTTON}) {
        EXPECT_FALSE(Checked(button)) << button;
    }
}

// The faction's third body: shown under its name; while its technology is
// missing, greyed with "MissingTech" naming the technology; enabled with an
// empty tooltip without one.
TEST_F(UnitDesignWndTest, TheThirdBodyNeedsItsTechnology)
{
    // A technology the player has not learned.
    SmartPtr<CTechData> missing;
    for (int32_t index = 0; index < GetTechDataCount() && !missing; ++index) {
        SmartPtr<CTechData> tech;
        tech.Attach(GetTechDataByIndex(index));
        if (tech && Local()->HasTech(tech->GetInternalName()) == 0) {
            missing = tech;
        }
    }
    ASSERT_TRUE(missing);
    struct SCase
    {
        const char* name;
        const char* body;
        const char* tech;
        bool greyed;
        std::string tooltip;
    };
    const SCase cases[] = {
        {"its technology missing", "Test_DesignThirdBodyA", missing->GetInternalName(), true,
         "Requires " + missing->GetDisplayName()},
        {"no technology needed", "Test_DesignThirdBodyB", nullptr, false, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeThirdBody(c.body, c.tech);
        Open();
        EXPECT_FALSE(Hidden(CUnitDesignWnd::CONTROL_THIRD_BUTTON));
        EXPECT_EQ(m_Page->IsControlDisabled(CUnitDesignWnd::CONTROL_THIRD_BUTTON), c.greyed);
        EXPECT_EQ(ToolTipOf(CUnitDesignWnd::CONTROL_THIRD_BUTTON), c.tooltip);
        ASSERT_NE(m_Page->GetControl(CUnitDesignWnd::CONTROL_THIRD_BUTTON), nullptr);
        EXPECT_STREQ(m_Page->GetControl(CUnitDesignWnd::CONTROL_THIRD_BUTTON)->GetText(), "Ember-born");
        EXPECT_FALSE(Checked(CUnitDesignWnd::CONTROL_THIRD_BUTTON));
    }
}

// Save stays enabled while the design carries up to its capacity (100 %)
// and greys with "Overencumbered" from 101 %.
TEST_F(UnitDesignWndTest, SaveNeedsTheLoadWithinTheCapacity)
{
    struct SCase
    {
        const char* name;
        float share;   // of the capacity carried
        bool saveable;
    };
    const SCase cases[] = {
        {"exactly the capacity", 1.0f, true},
        {"one percent over", 1.015f, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        CUnit* unit = m_Page->GetPreviewUnit();
        ASSERT_NE(unit, nullptr);
        const float capacity = unit->GetUnitStat("UnitStat_WeightCapacity");
        const float weight = unit->GetUnitStat("UnitStat_CurrentWeight");
        ASSERT_GT(capacity, 0.0f);
        SmartPtr<COrvaneGameModifier> load(new COrvaneGameModifier());
        load->SetKeepAlive(0);
        load->SetField("ModType", "Unit");
        load->SetField("Attribute", "AdjustUnitStat");
        load->SetField("StrVal", "UnitStat_CurrentWeight");
        load->SetField("Value", std::to_string(capacity * c.share - weight).c_str());
        m_Page->GetDesign()->AddModifier(load.Get());
        m_Page->OnNewUnitTypeBeingDesigned(0);
        ASSERT_NE(m_Page->GetPreviewUnit(), nullptr);
        EXPECT_EQ(m_Page->GetPreviewUnit()->GetWeightPercent(nullptr, nullptr, nullptr), c.saveable ? 100 : 101);
        EXPECT_EQ(m_Page->IsControlDisabled(CUnitDesignWnd::CONTROL_SAVE_BUTTON), !c.saveable);
        EXPECT_EQ(ToolTipOf(CUnitDesignWnd::CONTROL_SAVE_BUTTON), c.saveable ? "" : Text("Overencumbered"));
    }
}

// "A_Traits" 2 with one perk chosen: the traits grid shows the perk and one
// open slot ("PerkSlot"). At 1 the other perks grey with
// "TooltipError_PerkSlots"; at 0 no perk is offered and the perks tab greys
// with "NoPerksTooltip".
TEST_F(UnitDesignWndTest, PerkSlotsFollowTheTraitsAbility)
{
    ASSERT_EQ(Local()->GetAbilityValue("A_Traits"), 1.0f);
    ASSERT_EQ(Local()->AdjustAbility("A_Traits", 1.0f), 1);
    Open();
    SmartPtr<CAbilityBonusOption> drill = Perk("Test_Perk_Drill");
    CUnitDesignEntryWnd* drillRow = m_Page->FindPerkRow(drill.Get());
    ASSERT_NE(drillRow, nullptr);
    m_Page->SelectTab(CUnitDesignRules::TAB_PERKS);
    Click(drillRow);
    ASSERT_TRUE(m_Page->GetDesign()->HasAbilityBonusOption(drill.Get()));
    EXPECT_EQ(drillRow->IsChosen(), 1);
    const CCustomListBox* traits = m_Page->GetTraitsGrid();
    ASSERT_NE(traits, nullptr);
    ASSERT_EQ(traits->GetEntryCount(), 2u);
    const auto* chosen = dynamic_cast<const CUnitDesignsItemEntryWnd*>(traits->GetEntry(0));
    const auto* open = dynamic_cast<const CUnitDesignsItemEntryWnd*>(traits->GetEntry(1));
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(chosen->GetPerkDisplayName(), "Drill");
    EXPECT_EQ(open->GetPerkDisplayName(), "");
    SmartPtr<CToolTipData> slotTip;
    if (MWin* picture = open->GetControl(CUnitDesignsItemEntryWnd::CONTROL_PICTURE)) {
        slotTip.Attach(picture->GetToolTipData());
    }
    ASSERT_TRUE(slotTip);
    EXPECT_EQ(slotTip->GetText(), Text("PerkSlot"));
    EXPECT_FALSE(m_Page->IsControlDisabled(CUnitDesignWnd::CONTROL_TAB_PERKS));

    ASSERT_EQ(Local()->AdjustAbility("A_Traits", -1.0f), 1);
    Open();
    m_Page->SelectTab(CUnitDesignRules::TAB_PERKS);
    drillRow = m_Page->FindPerkRow(drill.Get());
    ASSERT_NE(drillRow, nullptr);
    Click(drillRow);
    CUnitDesignEntryWnd* oathRow = m_Page->FindPerkRow(Perk("Test_Perk_Oath").Get());
    ASSERT_NE(oathRow, nullptr);
    EXPECT_EQ(oathRow->IsGreyed(), 1);
    EXPECT_EQ(oathRow->GetErrorText(), Text("TooltipError_PerkSlots"));
    EXPECT_EQ(drillRow->IsGreyed(), 0) << "a chosen perk stays enabled";

    ASSERT_EQ(Local()->AdjustAbility("A_Traits", -1.0f), 1);
    Open();
    EXPECT_TRUE(m_Page->IsControlDisabled(CUnitDesignWnd::CONTROL_TAB_PERKS));
    EXPECT_EQ(ToolTipOf(CUnitDesignWnd::CONTROL_TAB_PERKS), Text("NoPerksTooltip"));
    EXPECT_TRUE(PerkHeaderTitles().empty());
    ASSERT_EQ(Local()->AdjustAbility("A_Traits", 1.0f), 1);
}

// The perk groups by "Type"; the perks without one come last, under one
// header titled "Unknown", whatever their order in the data.
TEST_F(UnitDesignWndTest, PerksWithoutATypeComeLastUnderUnknown)
{
    Open();
    const std::vector<std::string> titles = PerkHeaderTitles();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles.back(), "Unknown");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Drill"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Oath"), titles.end());

    // After the "Unknown" header only the two perks without a type follow.
    const CCustomListBox* list = m_Page->GetDesignList();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> afterUnknown;
    bool inUnknown = false;
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        const CCustomListBoxEntry* row = list->GetEntry(index);
        if (const auto* header = dynamic_cast<const CUnitDesignCategoryEntryWnd*>(row)) {
            if (header->GetFilterKey() == CUnitDesignRules::TAB_PERKS) {
                inUnknown = std::string(header->GetStaticText(CUnitDesignCategoryEntryWnd::CONTROL_TITLE)) ==
                            "Unknown";
            }
            continue;
        }
        const auto* perkRow = dynamic_cast<const CUnitDesignEntryWnd*>(row);
        if (inUnknown && perkRow != nullptr && perkRow->PeekPerk() != nullptr) {
            afterUnknown.emplace_back(perkRow->PeekPerk()->GetInternalName());
        }
    }
    std::sort(afterUnknown.begin(), afterUnknown.end());
    EXPECT_EQ(afterUnknown, (std::vector<std::string>{"Test_Perk_Loner", "Test_Perk_Stray"}));
}

// A greyed row clicked in the list does nothing; dragged onto the preview
// it toggles all the same.
TEST_F(UnitDesignWndTest, ADropTogglesAGreyedRowAClickDoesNot)
{
    Open();
    m_Page->SelectTab(CUnitDesignRules::TAB_PERKS);
    CUnitDesignEntryWnd* drillRow = m_Page->FindPerkRow(Perk("Test_Perk_Drill").Get());
    SmartPtr<CAbilityBonusOption> oath = Perk("Test_Perk_Oath");
    CUnitDesignEntryWnd* oathRow = m_Page->FindPerkRow(oath.Get());
    ASSERT_NE(drillRow, nullptr);
    ASSERT_NE(oathRow, nullptr);
    Click(drillRow);
    ASSERT_EQ(oathRow->IsGreyed(), 1);

    Click(oathRow);
    EXPECT_FALSE(m_Page->GetDesign()->HasAbilityBonusOption(oath.Get()));
    EXPECT_EQ(oathRow->IsChosen(), 0);

    Drop(oathRow);
    EXPECT_TRUE(m_Page->GetDesign()->HasAbilityBonusOption(oath.Get()));
    EXPECT_EQ(oathRow->IsChosen(), 1);
    EXPECT_EQ(m_Page->GetDraggedRow(), nullptr);
    // A drop with nothing dragged changes nothing.
    m_Page->HandleMessage(m_Page, (PAGE_MSG_DROP << 16) | CUnitDesignWnd::CONTROL_PREVIEW, 0, 0);
    EXPECT_TRUE(m_Page->GetDesign()->HasAbilityBonusOption(oath.Get()));
}

// The same typed name saved twice: two internal names, two files, two
// registered designs showing that name; each design carries the world's
// design version and is usable by its player.
TEST_F(UnitDesignWndTest, OneNameSavedTwiceGivesTwoDesigns)
{
    Open();
    const std::string first = SaveAs(PAGE_SAVED_NAME);
    Open();
    const std::string second = SaveAs(PAGE_SAVED_NAME);
    EXPECT_NE(first, second);
    EXPECT_EQ(DesignFileCount(), 2u);
    for (const std::string& name : {first, second}) {
        SmartPtr<CUnitType> saved;
        saved.Attach(FindUnitTypeByName(name.c_str()));
        ASSERT_TRUE(saved) << name;
        EXPECT_EQ(saved->GetDisplayName(), PAGE_SAVED_NAME);
        EXPECT_EQ(saved->IsUserDesigned(), 1);
        EXPECT_EQ(saved->GetUnitTypeVersion(), m_World->UnitDesignVersion);
        EXPECT_TRUE(std::filesystem::exists(CUnitType::MakeDesignFilePath(m_UserFolder.string().c_str(),
                                                                          name.c_str())));
    }
    EXPECT_EQ(m_Popups->GetQueueLength(), 0u);
}

// A 300-character name: the design keeps it as its display name; its
// internal name and file name are cut at a character's start and the file
// is written.
TEST_F(UnitDesignWndTest, ALongNameIsCutForItsFile)
{
    std::string longName;
    while (longName.size() < 300) {
        longName += "\xC3\xA9:";   // two bytes and a character the file name doubles
    }
    longName.resize(300);
    Open();
    const std::string saved = SaveAs(longName.c_str());
    SmartPtr<CUnitType> design;
    design.Attach(FindUnitTypeByName(saved.c_str()));
    ASSERT_TRUE(design);
    EXPECT_EQ(design->GetDisplayName(), longName);
    const std::string path = CUnitType::MakeDesignFilePath(m_UserFolder.string().c_str(), saved.c_str());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_LT(std::filesystem::path(path).filename().string().size(), 255u);
    EXPECT_EQ(longName.compare(0, CUnitDesignWnd::MAX_DESIGN_NAME_BYTES - 1, saved, 0,
                               CUnitDesignWnd::MAX_DESIGN_NAME_BYTES - 1),
              0);
}

// A Units folder that cannot be written (a file stands in its place), and
// no user folder at all: an "ERROR: " line, a message box for the player,
// nothing registered, no file, and the design on the page as it was.
TEST_F(UnitDesignWndTest, AnUnwritableUnitsFolderSavesNothing)
{
    {
        std::ofstream blocker(m_UserFolder / "Units");
        blocker << "not a folder";
    }
    struct SCase
    {
        const char* name;
        bool noFolder;
    };
    for (const SCase& c : {SCase{"Units is a file", false}, SCase{"no user folder", true}}) {
        SCOPED_TRACE(c.name);
        Open();
        CUnitType* design = m_Page->GetDesign();
        ASSERT_NE(design, nullptr);
        const int32_t items = design->GetEquipmentCount();
        const size_t rules = design->GetEquipmentUpgrades().size();
        ASSERT_EQ(m_Page->ApplyChosenName(PAGE_SAVED_NAME), 1);
        ASSERT_EQ(m_Page->MakeInternalNameUnique(), 1);
        const std::string name = design->GetInternalName();
        CTestLog log;
        EXPECT_EQ(m_Page->SaveDesign(c.noFolder ? std::string() : m_UserFolder.string()), 0);
        EXPECT_NE(log.Read().find("ERROR: Failed to create xml file for new unit type"), std::string::npos);
        SmartPtr<CUnitType> registered;
        registered.Attach(FindUnitTypeByName(name.c_str()));
        EXPECT_FALSE(registered);
        EXPECT_EQ(m_Page->GetDesign(), design);
        EXPECT_EQ(design->GetEquipmentCount(), items);
        EXPECT_EQ(design->GetEquipmentUpgrades().size(), rules);
        ASSERT_EQ(m_Popups->GetQueueLength(), 1u);
        const auto* box = dynamic_cast<const CMessageBoxData*>(m_Popups->GetRequestAt(0).GetMessageData());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(m_Popups->GetRequestAt(0).m_PopupId, POPUP_MESSAGE_BOX);
        EXPECT_EQ(box->GetTitle(), Text("SaveFailedTitle"));
        m_Popups->RemoveRequestAt(0);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(m_UserFolder / "Units"));
}
