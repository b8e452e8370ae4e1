// The shell's help openers over the game's popup manager: what each queues
// for the help window (kind 56), the named requests only while the window
// exists, and nothing for a missing subject.
#include "game/Shell/HelpOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/TechData.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Empties the shared popup queue after a test and gives the cases one checked way to read it.
class HelpOpenersTest : public ResourceRowTest
{
protected:
    void TearDown() override
    {
        // RemoveRequestAt answers false once position 0 holds nothing, so the loop drains the
        // queue, also after a failed assertion. It runs before the base teardown, while the
        // manager is still in use.
        while (m_Manager.RemoveRequestAt(0)) {
        }
        ResourceRowTest::TearDown();
    }

    // Fails the test when the request at this position is of another popup kind. The result is
    // null when its message data is not a lore-book message, so callers cast further and check for
    // null.
    const CLoreBookMessages* Queued(size_t position) const
    {
        const CPopupRequest& request = m_Manager.GetRequestAt(position);
        EXPECT_EQ(request.m_PopupId, CHelpWnd::POPUP_KIND);
        return dynamic_cast<const CLoreBookMessages*>(request.GetMessageData());
    }
};

TEST_F(HelpOpenersTest, NamedRequestsWaitForTheWindowAndTheOthersQueueAlways)
{
    SmartPtr<CTechData> tech(new CTechData());
    tech->SetKeepAlive(0);
    tech->SetInternalName("Test_HelpOpenedTech", 1);
    ASSERT_EQ(GetHelpWnd(), nullptr);
    // No help window exists yet, so these three requests are dropped rather than kept for later:
    // the queue length stays 0.
    OpenHelpOnTech(tech.Get(), 0);
    OpenHelpOnSpell(tech.Get(), 0);
    OpenHelpOnImprovement(tech.Get(), 0);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);

    OpenHelpIndex(0);
    OpenHelpForDef(tech.Get(), 0);
    OpenHelpOnTutorial("Tutorial_FirstCity", 0);
    OpenHelpForDef(nullptr, 0);
    OpenHelpOnTutorial("", 0);
    // Of the five calls above the first three queue, in call order: index at 0, definition at 1,
    // tutorial at 2.
    ASSERT_EQ(m_Manager.GetQueueLength(), 3u);
    EXPECT_NE(dynamic_cast<const CLoreBookWndMessageData_IndexMode*>(Queued(0)), nullptr);
    const auto* definition = dynamic_cast<const CLoreBookWndMessageData_DataDefObject*>(Queued(1));
    ASSERT_NE(definition, nullptr);
    SmartPtr<CDataDefObject> subject;
    // Attach takes over the reference GetSubject hands out, so it is released with the smart
    // pointer.
    subject.Attach(definition->GetSubject());
    EXPECT_EQ(subject.Get(), tech.Get());
    const auto* lesson = dynamic_cast<const CLoreBookWndMessageData_Tutorial*>(Queued(2));
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->GetTutorialName(), "Tutorial_FirstCity");
    while (m_Manager.RemoveRequestAt(0)) {
    }

    // Constructing the window is enough for GetHelpWnd to find it, and the same named calls that
    // queued nothing above now queue one request apiece. Deleting it makes GetHelpWnd null again.
    auto* window = new CHelpWnd(&m_Top);
    OpenHelpOnTech(tech.Get(), 0);
    OpenHelpOnSpell(tech.Get(), 0);
    ASSERT_EQ(m_Manager.GetQueueLength(), 2u);
    const auto* named = dynamic_cast<const CLoreBookWndMessageData_TechData*>(Queued(0));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetName(), "Test_HelpOpenedTech");
    EXPECT_NE(dynamic_cast<const CLoreBookWndMessageData_SpellDef*>(Queued(1)), nullptr);
    window->DeleteAllChildren();
    delete window;
    EXPECT_EQ(GetHelpWnd(), nullptr);
}
} // namespace
