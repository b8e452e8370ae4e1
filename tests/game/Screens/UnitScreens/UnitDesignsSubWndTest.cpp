// The kingdom window's unit designs page over a live headless game on the
// null device: what it lists, the caption of its first button, hiding and
// unhiding with the show-hidden box, retiring a player's design (its files
// go, shipped pictures stay), the selected type's panel, New and Upgrade
// opening the design page, and a design shared by another player joining
// the list at the next update.
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ScrollBar.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWndEntry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t MSG_BUTTON = 0x8020;
constexpr uint32_t MSG_UPDATE = 0x8042;
constexpr const char* DESIGN_NAME = "Design_Pikes";
constexpr const char* DESIGN_BASE = "Shieldbearers";

using Page = CUnitDesignsSubWnd;

// The game shell's user folder in a scratch folder, for one scope.
class CScratchUserShell
{
public:
    CScratchUserShell()
        : m_Environment("SUNDERMOOR_USER_DIR", m_User.Path().c_str()), m_Anchor(MWin::GetAnchorWindow())
    {
        SetBasicGameShell(&m_Shell);
    }
    ~CScratchUserShell()
    {
        SetBasicGameShell(nullptr);
        MWin::SetAnchorWindow(m_Anchor);
    }
    const CScratchFolder& User() const { return m_User; }

private:
    CScratchFolder m_User;
    CScopedEnvironment m_Environment;
    MWin* m_Anchor;
    CEmptyGameShell m_Shell;
};

class UnitDesignsSubWndTest : public CMainScreenPanelTest
{
protected:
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
        m_Page = GetUnitDesignsSubWnd();
        ASSERT_NE(m_Page, nullptr);
        ASSERT_NE(m_Page->GetDesignsList(), nullptr);
    }

    void TearDown() override
    {
        if (m_Design) {
            RemoveUnitType(m_Design.Get());
            m_Design.Reset();
        }
        for (SmartPtr<CUnitType>& design : m_MoreDesigns) {
            RemoveUnitType(design.Get());
        }
        m_MoreDesigns.clear();
        CMainScreenPanelTest::TearDown();
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }

    void OpenPage()
    {
        SmartPtr<CKingdomWndMessageData> payload(
            new CKingdomWndMessageData(CKingdomWndMessageData::CONTEXT_UNIT_DESIGN, -1, 0));
        m_Kingdom->SetMessageData(payload.Get());
        m_Kingdom->Show();
        ASSERT_FALSE(m_Page->IsHidden(false));
    }

    // A player's design of that name copied from a listed type, registered,
    // whose medallion names picture (none for "").
    CUnitType* RegisterDesign(const char* picture, const char* name = DESIGN_NAME)
    {
        SmartPtr<CUnitType> base;
        base.Attach(FindUnitTypeByName(DESIGN_BASE));
        EXPECT_TRUE(base);
        if (!base) {
            return nullptr;
        }
        m_Design.Reset(new CUnitType(base.Get()));
        m_Design->SetKeepAlive(0);
        m_Design->SetInternalName(name, 1);
        m_Design->SetField("DisplayName", "Pikes of Ash");
        m_Design->SetUserDesigned(1);
        // Saved under this world's design rules, as the design page stamps it.
        m_Design->SetField("UnitTypeVersion", std::to_string(m_World->UnitDesignVersion).c_str());
        if (picture[0] != '\0') {
            m_Design->SetMedallionImage(1, picture);
        }
        EXPECT_EQ(RegisterUnitType(m_Design.Get()), 1);
        return m_Design.Get();
    }

    // The list made count rows long, as the sample's eight types and the
    // player's designs: the listed types past the eighth hidden, then
    // designs named Design_9, Design_10, ... registered (listed last, in
    // registry order). The last design made.
    CUnitType* ListDesignsUpTo(uint32_t count)
    {
        constexpr uint32_t BUILT_IN_SHOWN = 8;
        m_Page->FillDesignsList();
        std::vector<std::string> listed = Listed();
        for (size_t index = BUILT_IN_SHOWN; index < listed.size(); ++index) {
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName(listed[index].c_str()));
            Local()->AddUnitDesign(type.Get());
        }
        SmartPtr<CUnitType> base;
        base.Attach(FindUnitTypeByName(DESIGN_BASE));
        for (uint32_t made = BUILT_IN_SHOWN; base && made < count; ++made) {
            SmartPtr<CUnitType> design(new CUnitType(base.Get()));
            design->SetKeepAlive(0);
            design->SetInternalName(("Design_" + std::to_string(made + 1)).c_str(), 1);
            design->SetUserDesigned(1);
            design->SetField("UnitTypeVersion", std::to_string(m_World->UnitDesignVersion).c_str());
            EXPECT_EQ(RegisterUnitType(design.Get()), 1);
            m_MoreDesigns.push_back(design);
        }
        m_Page->FillDesignsList();
        return m_MoreDesigns.empty() ? nullptr : m_MoreDesigns.back().Get();
    }

    // Whether the list shows the type's row whole, among its shown rows.
    bool IsShownWhole(const CUnitType* type) const
    {
        const CCustomListBox* list = m_Page->GetDesignsList();
        const uint32_t end = list->GetScrollIndex() + list->GetVisibleCount();
        for (uint32_t index = list->GetScrollIndex(); index < end && index < list->GetEntryCount(); ++index) {
            auto* row = dynamic_cast<CUnitDesignsSubWndEntry*>(list->GetEntry(index));
            if (row != nullptr && row->PeekUnitType() == type) {
                return !row->IsHidden(false) && row->GetLocalRect().right <= list->GetWidth();
            }
        }
        return false;
    }

    void Press(uint32_t control) { m_Page->HandleMessage(m_Page, (MSG_BUTTON << 16) | control, 0, 0); }

    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        const CCustomListBox* list = m_Page->GetDesignsList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CUnitDesignsSubWndEntry*>(list->GetEntry(i));
            names.emplace_back(row != nullptr && row->PeekUnitType() != nullptr ? row->PeekUnitType()->GetInternalName()
                                                                                  : "?");
        }
        return names;
    }

    bool IsListed(const char* name) const
    {
        for (const std::string& listed : Listed()) {
            if (listed == name) {
                return true;
            }
        }
        return false;
    }

    std::string Caption() const
    {
        const MWin* button = m_Page->GetControl(Page::CONTROL_RETIRE_BUTTON);
        return button != nullptr ? button->GetText() : "";
    }
    std::string Text(const char* key) const { return m_Page->GetString(key, 0, 0); }

    bool Select(const char* name)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name));
        return type && m_Page->SelectDesign(type.Get()) == 1;
    }

    CKingdomWnd* m_Kingdom = nullptr;
    Page* m_Page = nullptr;
    SmartPtr<CUnitType> m_Design;
    std::vector<SmartPtr<CUnitType>> m_MoreDesigns;
};
} // namespace

// The list holds what the player may train from designs, none hidden, none
// limited; the first row is selected and its panel filled.
TEST_F(UnitDesignsSubWndTest, ListsTheDesignsThePlayerMayUse)
{
    OpenPage();
    const std::vector<std::string> listed = Listed();
    ASSERT_FALSE(listed.empty());
    for (const std::string& name : listed) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name.c_str()));
        ASSERT_TRUE(type) << name;
        EXPECT_EQ(Local()->CanUseUnitType(type.Get()), 1) << name;
        EXPECT_EQ(type->IsLimitedUnitType(), 0) << name;
    }
    EXPECT_TRUE(IsListed(DESIGN_BASE));
    ASSERT_NE(m_Page->GetSelectedType(), nullptr);
    EXPECT_EQ(m_Page->GetSelectedType()->GetInternalName(), listed.front());
    ASSERT_NE(m_Page->GetPreviewUnit(), nullptr);
    EXPECT_EQ(m_Page->GetPreviewUnit()->GetOwner(), m_Local);

    // The stats grid: one row per stat shown, then the wages.
    ASSERT_TRUE(Select(DESIGN_BASE));
    const CCustomListBox* stats = m_Page->GetStatsGrid();
    ASSERT_NE(stats, nullptr);
    ASSERT_GE(stats->GetEntryCount(), 2u);
    EXPECT_LE(stats->GetEntryCount(), uint32_t(m_Page->GetStatNames().size()) + 1);
    auto* wages = dynamic_cast<CInfoCardStatTitleEntryWnd*>(stats->GetEntry(stats->GetEntryCount() - 1));
    ASSERT_NE(wages, nullptr);
    EXPECT_EQ(std::string(wages->GetStaticText(CInfoCardStatTitleEntryWnd::CONTROL_LABEL)), Text("Wages"));
    // Its sword and shield, not its clothes.
    ASSERT_NE(m_Page->GetEquipmentList(), nullptr);
    EXPECT_EQ(m_Page->GetEquipmentList()->GetEntryCount(), 2u);
    ASSERT_NE(m_Page->GetPreview(), nullptr);
    EXPECT_EQ(m_Page->GetPreview()->GetUnit(), m_Page->GetPreviewUnit());
    EXPECT_EQ(m_Page->GetPreview()->GetCutSceneName(), "UnitDesign_Close");

    // Hiding the page empties the panel; a game's end lets go of the rest.
    m_Page->Hide();
    EXPECT_EQ(m_Page->GetStatsGrid()->GetEntryCount(), 0u);
    EXPECT_EQ(m_Page->GetPreview()->GetUnit(), nullptr);
    m_Page->Clear();
    EXPECT_EQ(m_Page->GetDesignsList()->GetEntryCount(), 0u);
    EXPECT_EQ(m_Page->GetSelectedType(), nullptr);
    EXPECT_EQ(m_Page->GetPreviewUnit(), nullptr);
}

// A built-in type shows Hide; hidden it leaves the list until hidden types
// are shown, then it shows Unhide; unhidden it is listed again. The player
// keeps the mark (saved with it).
TEST_F(UnitDesignsSubWndTest, HideAndUnhideABuiltInType)
{
    OpenPage();
    ASSERT_TRUE(Select(DESIGN_BASE));
    EXPECT_EQ(Caption(), Text("HideBtn"));
    SmartPtr<CUnitType> base;
    base.Attach(FindUnitTypeByName(DESIGN_BASE));

    Press(Page::CONTROL_RETIRE_BUTTON);
    EXPECT_EQ(Local()->HasUnitDesign(base.Get()), 1);
    EXPECT_FALSE(IsListed(DESIGN_BASE));
    EXPECT_EQ(base->GetPendingDeletion(), 0) << "hiding retires nothing";

    Press(Page::CONTROL_SHOW_HIDDEN);
    EXPECT_TRUE(m_Page->IsShowingHidden());
    EXPECT_TRUE(m_Page->IsControlChecked(Page::CONTROL_SHOW_HIDDEN));
    EXPECT_TRUE(IsListed(DESIGN_BASE));
    ASSERT_TRUE(Select(DESIGN_BASE));
    EXPECT_EQ(Caption(), Text("UnhideBtn"));

    Press(Page::CONTROL_RETIRE_BUTTON);
    EXPECT_EQ(Local()->HasUnitDesign(base.Get()), 0);
    EXPECT_EQ(Caption(), Text("HideBtn"));
    Press(Page::CONTROL_SHOW_HIDDEN);
    EXPECT_FALSE(m_Page->IsShowingHidden());
    EXPECT_TRUE(IsListed(DESIGN_BASE));
}

// Retiring a player's design: no player may use it, it leaves the list,
// its design file and its own picture go; a shipped picture of the same
// file name, and a picture another type names, stay.
TEST_F(UnitDesignsSubWndTest, RetireDeletesTheDesignsFilesAndDropsIt)
{
    CScratchUserShell shell;
    const CScratchFolder& user = shell.User();
    CUnitType* design = RegisterDesign("Pikes_Of_Ash.png");
    ASSERT_NE(design, nullptr);
    ASSERT_EQ(design->WriteDesignFile(user.Path().c_str(), DESIGN_NAME, 0), S_OK);
    const std::string file = user.File(std::string("Units/") + DESIGN_NAME + ".xml");
    const std::string picture = user.Write("Units/Icons/Pikes_Of_Ash.png", "png");
    const std::string shipped = user.Write("Gfx/Medallions/Pikes_Of_Ash.png", "png");
    const std::string other = user.Write("Units/Icons/Medallion_Archer.png", "png");

    OpenPage();
    ASSERT_TRUE(Select(DESIGN_NAME));
    EXPECT_EQ(Caption(), Text("RetireBtn"));
    Press(Page::CONTROL_RETIRE_BUTTON);

    EXPECT_EQ(design->GetPendingDeletion(), 1);
    EXPECT_EQ(Local()->CanUseUnitType(design), 0);
    EXPECT_FALSE(IsListed(DESIGN_NAME));
    EXPECT_NE(m_Page->GetSelectedType(), design);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(picture));
    EXPECT_TRUE(std::filesystem::exists(shipped));
    EXPECT_TRUE(std::filesystem::exists(other));
    // With the check box on it stays out: retired is not hidden.
    Press(Page::CONTROL_SHOW_HIDDEN);
    EXPECT_FALSE(IsListed(DESIGN_NAME));
}

// A player's design named with "." and ":" is written as "_" and " -";
// retiring it deletes that same file.
TEST_F(UnitDesignsSubWndTest, RetireFindsTheFileOfANameMadeSafe)
{
    CScratchUserShell shell;
    CUnitType* design = RegisterDesign("", "Design_v1.2:Ash");
    ASSERT_NE(design, nullptr);
    ASSERT_EQ(design->WriteDesignFile(shell.User().Path().c_str(), design->GetInternalName(), 0), S_OK);
    const std::string file = shell.User().File("Units/Design_v1_2 -Ash.xml");
    ASSERT_TRUE(std::filesystem::exists(file));
    OpenPage();
    ASSERT_TRUE(m_Page->SelectDesign(design));
    Press(Page::CONTROL_RETIRE_BUTTON);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(design->GetPendingDeletion(), 1);
}

// New opens the design page with no type, Upgrade with the selected one;
// the list hides. Done closes the kingdom window.
TEST_F(UnitDesignsSubWndTest, NewAndUpgradeOpenTheDesignPage)
{
    CUnitDesignWnd* designPage = GetUnitDesignWnd();
    ASSERT_NE(designPage, nullptr);
    for (uint32_t button : {uint32_t(Page::CONTROL_NEW_BUTTON), uint32_t(Page::CONTROL_UPGRADE_BUTTON)}) {
        SCOPED_TRACE(button);
        OpenPage();
        ASSERT_TRUE(Select(DESIGN_BASE));
        Press(button);
        EXPECT_TRUE(m_Page->IsHidden(false));
        EXPECT_FALSE(designPage->IsHidden(false));
        designPage->Hide();
    }
    OpenPage();
    Press(Page::CONTROL_DONE_BUTTON);
    EXPECT_TRUE(m_Kingdom->IsHidden(false));
}

// A design another player shared joins the registry; the list takes it at
// the page's next update, not before.
TEST_F(UnitDesignsSubWndTest, ASharedDesignJoinsTheListAtTheNextUpdate)
{
    OpenPage();
    ASSERT_FALSE(IsListed(DESIGN_NAME));
    ASSERT_NE(RegisterDesign(""), nullptr);
    MarkDesignsListForRefresh();
    EXPECT_TRUE(m_Page->IsRefreshPending());
    EXPECT_FALSE(IsListed(DESIGN_NAME));
    m_Page->HandleMessage(m_Page, MSG_UPDATE << 16, 20, 0);
    EXPECT_FALSE(m_Page->IsRefreshPending());
    EXPECT_TRUE(IsListed(DESIGN_NAME));
}

// Twelve designs do not fit the strip: its scroll bar shows, the wheel
// scrolls it, and a selected twelfth row is scrolled into view, when
// picked, when the list is filled anew, and when the design page comes
// back to the list after saving it.
TEST_F(UnitDesignsSubWndTest, ALongListScrollsToTheSelectedDesign)
{
    OpenPage();
    CUnitType* twelfth = ListDesignsUpTo(12);
    ASSERT_NE(twelfth, nullptr);
    CCustomListBox* list = m_Page->GetDesignsList();
    ASSERT_EQ(list->GetEntryCount(), 12u);
    ASSERT_EQ(Listed().back(), twelfth->GetInternalName());
    ASSERT_GT(list->GetMaxScrollIndex(), 0u);
    ASSERT_NE(list->GetScrollBar(), nullptr) << "the layout gives the strip a scroll bar";
    EXPECT_FALSE(list->GetScrollBar()->IsHidden(false));
    EXPECT_EQ(list->GetScrollIndex(), 0u);
    EXPECT_FALSE(IsShownWhole(twelfth));

    // The wheel over a card scrolls the strip a card a notch, and back.
    const auto wheel = [&](int32_t delta) {
        list->CallMessageCallback(MakeMWinMessage(MWIN_WHEEL, list->GetId()),
                                  uintptr_t(uint16_t(int16_t(delta))) << 16, PackGuiPoint(10, 10));
        return list->GetScrollIndex();
    };
    int32_t onward = 120;
    if (wheel(onward) == 0) {
        onward = -onward;
        ASSERT_EQ(wheel(onward), 1u);
    }
    EXPECT_EQ(wheel(onward), 2u);
    EXPECT_EQ(wheel(-onward), 1u);
    EXPECT_EQ(wheel(-onward), 0u);

    ASSERT_EQ(m_Page->SelectDesign(twelfth), 1);
    EXPECT_EQ(m_Page->GetSelectedType(), twelfth);
    EXPECT_TRUE(IsShownWhole(twelfth));
    EXPECT_EQ(list->GetScrollIndex(), list->GetMaxScrollIndex());
    EXPECT_EQ(list->GetScrollBarPosition(), int32_t(list->GetMaxScrollIndex()));

    m_Page->FillDesignsList();
    EXPECT_EQ(m_Page->GetSelectedType(), twelfth);
    EXPECT_TRUE(IsShownWhole(twelfth));

    // Back from the design page with the saved design: it is selected
    // and shown, the one selected before it not.
    CUnitDesignWnd* designPage = GetUnitDesignWnd();
    ASSERT_NE(designPage, nullptr);
    ASSERT_TRUE(Select(Listed().front().c_str()));
    Press(Page::CONTROL_NEW_BUTTON);
    ASSERT_TRUE(m_Page->IsHidden(false));
    designPage->ReturnToDesignsList(twelfth);
    EXPECT_FALSE(m_Page->IsHidden(false));
    EXPECT_TRUE(designPage->IsHidden(false));
    EXPECT_EQ(m_Page->GetSelectedType(), twelfth);
    EXPECT_TRUE(IsShownWhole(twelfth));
}

// Without a local player the list is empty and Retire changes nothing.
TEST_F(UnitDesignsSubWndTest, NoLocalPlayerListsNothing)
{
    OpenPage();
    ASSERT_TRUE(Select(DESIGN_BASE));
    const int32_t local = m_World->LocalPlayerIndex;
    m_World->LocalPlayerIndex = -1;
    m_Page->FillDesignsList();
    EXPECT_EQ(m_Page->GetDesignsList()->GetEntryCount(), 0u);
    Press(Page::CONTROL_RETIRE_BUTTON);
    m_World->LocalPlayerIndex = local;
    SmartPtr<CUnitType> base;
    base.Attach(FindUnitTypeByName(DESIGN_BASE));
    EXPECT_EQ(Local()->HasUnitDesign(base.Get()), 0);
    EXPECT_EQ(base->GetPendingDeletion(), 0);
}
