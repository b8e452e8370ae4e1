/*
 * Drives the injury report box through the real popup path: a report is queued under its popup
 * number, manager updates bring the box up, and a simulated button message closes it. The fixture
 * keeps a root window, a manager and one box, and installs the manager and an answer hook
 * globally, so setup and teardown have to mirror each other. Answers land in a list shared by the
 * tests and emptied before each one. The tests check text cutting, which messages close the box,
 * the injury and portrait parts, and reports passing through during automatic turns. Reference
 * counts at the end show whether the box and the queue let go of a report.
 */
#include "game/Screens/InjuryMessageBoxWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/InjuryMessageBoxData.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MessageBoxData.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t INJURY_KIND = 64;

// The answers the box reported to the developer programs' hook.
struct SInjuryAnswer
{
    // Not owned: the pointer is only compared with a report that the test itself still holds.
    const CMessageData* record;
    int32_t result;
};
// The hook is a plain function without a context argument, so its answers have to go to a global
// list.
std::vector<SInjuryAnswer> g_InjuryAnswers;

void RecordInjuryAnswer(const CMessageData* record, int32_t result, int32_t /*checkbox*/, const char* /*text*/)
{
    g_InjuryAnswers.push_back({record, result});
}

// A unit whose portrait is a known picture, so that the box's medallion
// can be seen to show it.
class CPortraitUnit : public CUnit
{
public:
    CPortraitUnit() : CUnit(nullptr, nullptr, nullptr) {}
    void GetPortraitImage(std::string& name) override { name = "Gfx/icons/Anti_Icon.png"; }
};

// The install's layout and texts for the box, one ability bonus with two
// injuries, and the game's popup manager over a plain root.
class InjuryMessageBoxWndTest : public CDefinitionsTest
{
protected:
    // The manager takes the root's address, so m_Root is declared before m_Manager and outlives it
    // on destruction.
    InjuryMessageBoxWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        const std::string tables = std::string(GetTestDataDir()) + "/Data/English/";
        GetStringTableManager().LoadFile((tables + "General.str").c_str());
        GetStringTableManager().LoadFile((tables + "InjuryMessageBoxWnd.str").c_str());
        // Longer than the tooltip can show, so the test of a long description sees it cut.
        const std::string longDescription(300, 'd');
        // Injury_Scars has no Icon on purpose: its case expects the icon frame not to show
        // Anti_Icon.png, even after Injury_Limp was shown in the same box.
        ReadXml("<AbilityBonuses><AbilityBonus InternalName='Injuries'>"
                "<AbilityBonusOption InternalName='Injury_Limp'><DisplayName>Limp</DisplayName>"
                "<Description>Moves slower.</Description><Icon>Gfx/icons/Anti_Icon.png</Icon>"
                "</AbilityBonusOption>"
                "<AbilityBonusOption InternalName='Injury_Scars'><DisplayName>Scars</DisplayName>"
                "<Description>" +
                longDescription + "</Description></AbilityBonusOption></AbilityBonus></AbilityBonuses>");
        FinishLoadingAllDefinitions();
        SetOrvanePopupManager(&m_Manager);
        SetMessageBoxAnswerHook(RecordInjuryAnswer);
        g_InjuryAnswers.clear();
        // Built last, once the layouts, string tables and definitions it draws on are in place.
        // Its parent is the root that the manager was given.
        m_Box = new CInjuryMessageBoxWnd(&m_Root);
    }

    void TearDown() override
    {
        SetMessageBoxAnswerHook(nullptr);
        // The manager is a member of the fixture, so the global pointer has to be cleared before
        // the fixture goes, or it would dangle into the next test.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        // Goes one level down first: the children of each top window are deleted before the top
        // windows themselves.
        for (uint32_t i = 0; i < m_Root.GetChildCount(); ++i) {
            m_Root.GetChildAt(i)->DeleteAllChildren();
        }
        m_Root.DeleteAllChildren();
        // Deleted windows wait in a deferred list. It is run here, while the layout cache and the
        // resource manager still exist.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        CResourceManager::ReleaseGlobal();
        CDefinitionsTest::TearDown();
    }

    // Queued as the unit notices queue it, then the manager's updates until
    // the box shows (the first one starts loading its layout).
    SmartPtr<CInjuryMessageBoxData> Show(int32_t unitId, const char* title, int32_t injuryId)
    {
        // The returned reference lets a test compare the record and count references after the box
        // has closed. A caller that drops it leaves the report to the queue and the box.
        SmartPtr<CInjuryMessageBoxData> report(new CInjuryMessageBoxData(unitId, title, "A message", injuryId));
        QueueGamePopup(INJURY_KIND, report.Get(), false);
        // Stops at the first update that shows the box and gives up after three, so a box that
        // never opens fails the caller's check instead of hanging the test.
        for (int i = 0; i < 3 && m_Box->IsHidden(false); ++i) {
            m_Manager.Update();
        }
        return report;
    }

    void Close()
    {
        // The same message a real click sends: the notification code packed together with the id
        // of the button.
        const uint32_t pressed = MakeMWinMessage(MWIN_BUTTON_CLICKED, CInjuryMessageBoxWnd::CONTROL_DONE);
        m_Box->HandleMessage(m_Box, pressed, 0, 0);
        // The press hides the box; this update lets the manager finish with that popup, so that
        // the next Show starts from an empty queue.
        m_Manager.Update();
    }

    const char* IconToolTip() const
    {
        return m_Box->GetControl(CInjuryMessageBoxWnd::CONTROL_INJURY_ICON)->GetToolTipText();
    }

    std::string IconFile() const
    {
        // A control of another class yields a readable marker instead of a null access, so the
        // failed comparison names the cause.
        auto* icon = dynamic_cast<classEFFrame*>(m_Box->GetControl(CInjuryMessageBoxWnd::CONTROL_INJURY_ICON));
        return icon != nullptr ? icon->GetPictureFile() : "(no picture frame)";
    }

    std::string PortraitName() const
    {
        auto* medallion = dynamic_cast<CMedallionBox*>(m_Box->GetControl(CInjuryMessageBoxWnd::CONTROL_MEDALLION));
        return medallion != nullptr ? medallion->GetImageName() : "(no medallion)";
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    CInjuryMessageBoxWnd* m_Box = nullptr;   // the root's tree deletes it
};
} // namespace

TEST(InjuryMessageBoxData, TextsAreCutToTheirFieldsAndNeverInsideACharacter)
{
    struct SCase
    {
        const char* name;
        std::string title;
        std::string message;
        std::string shownTitle;
        std::string shownMessage;
    };
    // "\xC3\xA9" is one character (e acute) of two bytes.
    const SCase cases[] = {
        {"short texts stay", "Defeated", "Carried home.", "Defeated", "Carried home."},
        {"40-character title, 300-character message", std::string(40, 't'), std::string(300, 'm'),
         std::string(31, 't'), std::string(255, 'm')},
        {"exactly at the limits", std::string(31, 't'), std::string(255, 'm'), std::string(31, 't'),
         std::string(255, 'm')},
        {"a character across the cut", std::string(30, 't') + "\xC3\xA9", std::string(254, 'm') + "\xC3\xA9x",
         std::string(30, 't'), std::string(254, 'm')},
    };
    // The limits are in bytes: 31 for the title and 255 for the message. In the last case the
    // title is 30 + 2 = 32 bytes, and a cut at 31 would keep half of the two-byte character, so
    // the whole character goes and 30 bytes stay. The message, 254 + 2 + 1 = 257 bytes, ends at
    // 254 for the same reason.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInjuryMessageBoxData report(7, c.title.c_str(), c.message.c_str(), 0);
        EXPECT_EQ(report.GetReportTitle(), c.shownTitle);
        EXPECT_EQ(report.GetReportMessage(), c.shownMessage);
    }
    // Null texts are accepted and read back as empty strings, not as null.
    CInjuryMessageBoxData empty(7, nullptr, nullptr, 0);
    EXPECT_STREQ(empty.GetReportTitle(), "");
    EXPECT_STREQ(empty.GetReportMessage(), "");
}

TEST_F(InjuryMessageBoxWndTest, OnlyTheButtonClosesTheReportAndItAnswersOnce)
{
    CTestLog log;
    ASSERT_EQ(GetInjuryMessageBoxWnd(), m_Box);
    SmartPtr<CInjuryMessageBoxData> report = Show(7, std::string(40, 't').c_str(), 0);
    ASSERT_FALSE(m_Box->IsHidden(false)) << "popup 64 opens the registered box\n" << log.Read();
    EXPECT_STREQ(m_Box->GetStaticText(CInjuryMessageBoxWnd::CONTROL_TITLE), std::string(31, 't').c_str());
    EXPECT_STREQ(m_Box->GetControl(CInjuryMessageBoxWnd::CONTROL_DONE)->GetText(), "OK");

    // Esc, Enter, Y and N through the key map, and messages the box leaves.
    m_Box->OnCancel(m_Box, 0, 0);
    m_Box->OnAccept(m_Box, 0, 0);
    m_Box->OnResult3(m_Box, 0, 0);
    m_Box->OnResult4(m_Box, 0, 0);
    struct SCode
    {
        uint32_t message;
        intptr_t handled;
    };
    // A result of 1 means the box consumed the message, 0 that it passed it on. The click from the
    // injury icon is consumed too but must not close the box, since only CONTROL_DONE does.
    const SCode codes[] = {
        {MakeMWinMessage(MWIN_MOUSE_MOVE, 0), 1},
        {MakeMWinMessage(MWIN_LEFT_CLICK, 0), 1},
        {MakeMWinMessage(MWIN_RIGHT_CLICK, 0), 1},
        {MakeMWinMessage(MWIN_BUTTON_CLICKED, CInjuryMessageBoxWnd::CONTROL_INJURY_ICON), 1},
        {MakeMWinMessage(0x802C, 0), 0},
        {MakeMWinMessage(0x8002, 0), 0},
    };
    for (const SCode& c : codes) {
        EXPECT_EQ(m_Box->HandleMessage(m_Box, c.message, 0, 0), c.handled) << std::hex << c.message;
    }
    EXPECT_FALSE(m_Box->IsHidden(false));
    EXPECT_TRUE(g_InjuryAnswers.empty());

    Close();
    EXPECT_TRUE(m_Box->IsHidden(false));
    ASSERT_EQ(g_InjuryAnswers.size(), 1u);
    EXPECT_EQ(g_InjuryAnswers[0].record, report.Get());
    EXPECT_EQ(g_InjuryAnswers[0].result, MESSAGE_BOX_RESULT_OK);
    // Closing a box that is already hidden must not report a second answer.
    m_Box->Close();
    EXPECT_EQ(g_InjuryAnswers.size(), 1u) << "one answer a showing";
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
    // -1 means that no popup is current.
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), -1);
    // The one reference left is this test's own.
    EXPECT_EQ(report->GetRefCount(), 1) << "the box and the queue let the report go";
    EXPECT_EQ(report->GetOverReleaseCount(), 0);
}

TEST_F(InjuryMessageBoxWndTest, TheInjuryPartShowsTheOptionOrHidesWithoutOne)
{
    struct SCase
    {
        const char* name;
        int32_t injuryId;
        bool shown;
        const char* injuryName;
        std::string toolTip;
        bool icon;
        size_t warnings;
    };
    // The lower-case "injury_scars" still finds Injury_Scars, so the name hash has to ignore case.
    // Its tooltip is cut to 255 bytes: "Scars: " takes 7 and leaves 248 of the 300 letters. An id
    // of 0 means no injury and hides the part silently, while an unknown id keeps the part visible
    // with a substitute name and logs one warning.
    const SCase cases[] = {
        {"a known injury", HashDefName("Injury_Limp"), true, "Limp", "Limp: Moves slower.", true, 0},
        {"no injury", 0, false, nullptr, "", false, 0},
        {"a long description", HashDefName("injury_scars"), true, "Scars", "Scars: " + std::string(248, 'd'), false,
         0},
        {"an id naming no option", HashDefName("Injury_Gone"), true, "An unknown injury", "", false, 1},
    };
    // All cases run through the same box, so each also proves that nothing of the previous injury
    // stays behind.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        Show(7, "Defeated", c.injuryId);
        ASSERT_FALSE(m_Box->IsHidden(false));
        EXPECT_EQ(!m_Box->IsControlHidden(CInjuryMessageBoxWnd::CONTROL_INJURY_BACK), c.shown);
        if (c.shown) {
            EXPECT_STREQ(m_Box->GetStaticText(CInjuryMessageBoxWnd::CONTROL_INJURY_NAME), c.injuryName);
            // The frame may return null for no tooltip; null and empty count as the same here.
            const char* toolTip = IconToolTip();
            EXPECT_EQ(toolTip != nullptr ? std::string(toolTip) : std::string(), c.toolTip);
            const std::string icon = IconFile();
            EXPECT_EQ(icon.find("Anti_Icon.png") != std::string::npos, c.icon) << icon;
        }
        EXPECT_EQ(log.Count("WARNING: CInjuryMessageBoxWnd: injury"), c.warnings) << log.Read();
        Close();
    }
}

TEST_F(InjuryMessageBoxWndTest, TheUnitsPortraitShowsAndAMissingUnitLeavesItEmpty)
{
    CreateWorldObject();
    ASSERT_NE(GetWorld(), nullptr);
    auto* unit = new CPortraitUnit();
    unit->SetKeepAlive(0);
    // Matches the id passed to the first Show below; 13 is given to no unit.
    unit->SetObjectID(12);
    GetWorld()->AddUnit(unit);

    CTestLog log;
    Show(12, "Injured", 0);
    EXPECT_EQ(PortraitName(), "Gfx/icons/Anti_Icon.png");
    EXPECT_EQ(log.Count("WARNING"), 0u) << log.Read();
    Close();

    // The box still held the portrait of unit 12, so the empty name also proves that the old
    // picture is cleared.
    Show(13, "Injured", 0);
    ASSERT_FALSE(m_Box->IsHidden(false)) << "a report outlives its unit";
    EXPECT_EQ(PortraitName(), "");
    EXPECT_EQ(log.Count("WARNING: CInjuryMessageBoxWnd: unit 13 is gone"), 1u) << log.Read();
    Close();

    GetWorld()->Clear();
    DestroyWorldObject();
}

TEST_F(InjuryMessageBoxWndTest, AutomaticTurnsHideTheReportUnanswered)
{
    CreateWorldObject();
    ASSERT_NE(GetWorld(), nullptr);
    // Set before anything is queued, so both reports meet the manager with automatic turns on.
    GetWorld()->AutoTurn = 1;
    SmartPtr<CInjuryMessageBoxData> report(new CInjuryMessageBoxData(7, "Defeated", "A message", 0));
    // Raised through the game's own function, which is handed no record, while the other report is
    // queued by hand so that its references can be counted.
    ShowInjuryReport(7, "Defeated", "A message", 0);
    QueueGamePopup(INJURY_KIND, report.Get(), false);
    // Show allows three updates for one report; two reports get six.
    for (int i = 0; i < 6; ++i) {
        m_Manager.Update();
    }
    EXPECT_TRUE(m_Box->IsHidden(false));
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "both reports went through the box";
    EXPECT_TRUE(g_InjuryAnswers.empty()) << "a report hidden by the manager was not read";
    EXPECT_EQ(report->GetRefCount(), 1);
    EXPECT_EQ(report->GetOverReleaseCount(), 0);
    DestroyWorldObject();
}
