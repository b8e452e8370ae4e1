/*
 * Follows a spell-book request from the opener functions through the popup manager's queue into
 * the popup and on to the book inside it. Some tests let Update show the popup, others hand it a
 * payload directly with SetMessageData. Hiding the popup or releasing its resources must make the
 * book drop its caster, which the tests check through the book's getters and the units' reference
 * counts. The popup manager, window registry and layout caches are global, so the fixture sets
 * them up and clears them around each test.
 */
#include "game/Screens/SpellBook/SpellBookPopupWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MessageData.h"
#include "game/Battle/TacticalUnit.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/SpellBook/SpellBookWnd.h"
#include "game/Screens/SpellBook/SpellBookWndMessagePopUpData.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/ScreenOpeners.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A window that is ready at once and shows for any popup kind registered
// under its class name.
class CReadyPopupWnd : public classEditFieldWin
{
public:
    CReadyPopupWnd(MWin* parent, const char* className) : classEditFieldWin(parent)
    {
        SetHasLayout(true);
        SetControlsReady(true);
        RegisterPopupWindow(className, this);
    }
    // Nonzero means loaded, the same answer MakeLoadedPopup expects of the real popup.
    int PollResources() override { return 1; }
};

// The spell-book popup from the install's layouts (no game running: the
// book has no player and lists nothing) under a plain root, with the game's
// popup manager over that root.
class SpellBookPopupWndTest : public ::testing::Test
{
protected:
    SpellBookPopupWndTest() : m_Manager(&m_Root)
    {
        m_Root.SetSize(1024, 768);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetOrvanePopupManager(&m_Manager);
    }
    // The manager is unset first, so no global pointer to it remains while the windows go. The
    // tests create their windows with a bare new and leave them to m_Root, whose children are
    // deleted here before the registry and layout caches are cleared.
    ~SpellBookPopupWndTest() override
    {
        SetOrvanePopupManager(nullptr);
        m_Root.DeleteAllChildren();
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        // Members are destroyed after this body, so both units are still held while their flags
        // change.
        for (CTacticalUnit* unit : {m_Unit.Get(), m_Other.Get()}) {
            unit->SetDestroyed(true, false);
            unit->SetKeepAlive(0);
        }
    }

    // The popup made as the shell makes it, its resources loaded.
    CSpellBookPopupWnd* MakeLoadedPopup()
    {
        auto* popup = new CSpellBookPopupWnd(&m_Root);
        popup->LoadResources();
        // EXPECT rather than ASSERT, because a fatal assert cannot be used in a function that
        // returns a value.
        EXPECT_NE(popup->PollResources(), 0);
        return popup;
    }

    static const CSpellBookWndMessagePopUpData* Payload(const CPopupRequest& request)
    {
        // Null for a request without a payload or with one of another class, so callers check the
        // result before using it.
        return dynamic_cast<const CSpellBookWndMessagePopUpData*>(request.GetMessageData());
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    SmartPtr<CTacticalUnit> m_Unit{new CTacticalUnit()};
    SmartPtr<CTacticalUnit> m_Other{new CTacticalUnit()};
};
} // namespace

TEST_F(SpellBookPopupWndTest, TheMapsBookQueuesBehindOtherPopupsATacticalUnitsRightAfterTheOneShowing)
{
    // Gives kind 61 a window that can show at once; the test needs a popup on screen for the
    // unit's book to come right after.
    new CReadyPopupWnd(&m_Root, "CMessageBoxWnd");
    QueueGamePopup(61, nullptr, false);
    m_Manager.Update();
    ASSERT_EQ(m_Manager.GetCurrentPopupId(), 61);
    QueueGamePopup(61, nullptr, false);

    // The queue holds 61, 61 here. The map's book goes to the end (61, 61, 57), the unit's book
    // goes in behind the showing box (61, 57, 61, 57), and the call with a null unit adds nothing,
    // so the length stays 4.
    OpenSpellBookPopup(nullptr);
    OpenSpellBookForTacticalUnit(m_Unit.Get(), true);
    OpenSpellBookForTacticalUnit(nullptr, true);

    // The showing box, the unit's book, the box behind it, the map's book.
    ASSERT_EQ(m_Manager.GetQueueLength(), 4u);
    const int32_t kinds[] = {61, 57, 61, 57};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_Manager.GetRequestAt(i).m_PopupId, kinds[i]) << "request " << i;
    }
    // Both books have kind 57, so only the caster in the payload tells which one took which place.
    const CSpellBookWndMessagePopUpData* unitBook = Payload(m_Manager.GetRequestAt(1));
    const CSpellBookWndMessagePopUpData* mapBook = Payload(m_Manager.GetRequestAt(3));
    ASSERT_NE(unitBook, nullptr);
    ASSERT_NE(mapBook, nullptr);
    EXPECT_EQ(unitBook->GetTacticalCaster(), m_Unit.Get());
    EXPECT_EQ(mapBook->GetTacticalCaster(), nullptr);
    EXPECT_EQ(mapBook->GetBookMode(), 0);

    // Without a popup manager nothing is made or kept.
    SetOrvanePopupManager(nullptr);
    // A payload made and kept by the next call would hold m_Other and raise this count.
    const int32_t references = m_Other->GetRefCount();
    OpenSpellBookForTacticalUnit(m_Other.Get(), true);
    OpenSpellBookPopup(nullptr);
    EXPECT_EQ(m_Other->GetRefCount(), references);
    SetOrvanePopupManager(&m_Manager);
    // Unsetting the global pointer did not empty the manager: the four earlier requests are still
    // there.
    EXPECT_EQ(m_Manager.GetQueueLength(), 4u);
}

TEST_F(SpellBookPopupWndTest, ARequestBeforeTheResourcesLoadStartsTheLoadingThenShowsTheBookWithItsPayload)
{
    auto* popup = new CSpellBookPopupWnd(&m_Root);
    ASSERT_EQ(GetSpellBookPopupWnd(), popup);
    ASSERT_EQ(FindPopupWindow("CSpellBookPopupWnd"), popup);
    EXPECT_TRUE(MWin::IsHidden(popup, false)) << "made hidden";
    CSpellBookWnd* book = popup->GetBook();
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->HasLayout());

    OpenSpellBookForTacticalUnit(m_Unit.Get(), false);
    // The first Update finds the popup unloaded, so it only starts the loading. The request stays
    // queued, and the second Update shows the popup without another open call.
    m_Manager.Update();
    EXPECT_TRUE(MWin::IsHidden(popup, false)) << "not shown before its resources are in";
    EXPECT_EQ(m_Manager.GetCurrentPopupId(), -1);
    EXPECT_TRUE(popup->HasLayout()) << "the loading was started";
    EXPECT_TRUE(book->HasLayout()) << "the book's with it";
    EXPECT_EQ(book->GetTacticalCaster(), nullptr) << "no payload handed yet";

    m_Manager.Update();
    ASSERT_EQ(m_Manager.GetCurrentPopupId(), 57);
    EXPECT_FALSE(MWin::IsHidden(popup, false));
    EXPECT_FALSE(MWin::IsHidden(book, false)) << "the book shows inside the popup";
    EXPECT_EQ(book->GetTacticalCaster(), m_Unit.Get());

    // The container holds the book at its corner, the close button shown.
    MWin* container = popup->GetContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(book->GetParent(), container);
    EXPECT_EQ(book->GetX(), 0);
    EXPECT_EQ(book->GetY(), 0);
    EXPECT_FALSE(book->IsControlHidden(CSpellBookPopupWnd::BOOK_CLOSE_BUTTON));
}

TEST_F(SpellBookPopupWndTest, HidingThePopupHidesTheBookAndDropsItsTacticalCasterEvenWhenTheBookIsHidden)
{
    CSpellBookPopupWnd* popup = MakeLoadedPopup();
    CSpellBookWnd* book = popup->GetBook();
    SmartPtr<CSpellBookWndMessagePopUpData> payload(new CSpellBookWndMessagePopUpData(m_Unit.Get()));
    // Mode 1 differs from the book's default 0, so reading it back proves the payload arrived.
    payload->SetBookMode(1);
    popup->SetMessageData(payload.Get());
    EXPECT_EQ(book->GetBookMode(), 1);
    popup->BringToFront(true);
    popup->Show();
    ASSERT_FALSE(MWin::IsHidden(book, false));
    // Dropping the test's payload before counting keeps its release out of the comparison: the
    // hide alone must then lower the count by exactly one.
    payload = nullptr;
    const int32_t held = m_Unit->GetRefCount();

    HideSpellBookPopup();
    EXPECT_TRUE(MWin::IsHidden(popup, false));
    EXPECT_TRUE(MWin::IsHidden(book, false));
    EXPECT_EQ(book->GetTacticalCaster(), nullptr);
    EXPECT_EQ(m_Unit->GetRefCount(), held - 1) << "the book's reference let go";

    // A caster left on the hidden book is dropped by the next hide as well.
    book->SetTacticalCaster(m_Other.Get());
    // The popup is already hidden, so this holds only if Hide clears the caster without first
    // asking whether anything was showing.
    popup->Hide();
    EXPECT_EQ(book->GetTacticalCaster(), nullptr);
}

TEST_F(SpellBookPopupWndTest, OnlyABookPayloadReachesTheBookAndReleasingKeepsThePopupsLayout)
{
    CSpellBookPopupWnd* popup = MakeLoadedPopup();
    CSpellBookWnd* book = popup->GetBook();
    // Neither null nor a plain CMessageData may disturb the book. The real payload further down
    // shows that the same call does reach it when the class fits.
    popup->SetMessageData(nullptr);
    SmartPtr<CMessageData> other(new CMessageData());
    popup->SetMessageData(other.Get());
    EXPECT_EQ(book->GetTacticalCaster(), nullptr);
    EXPECT_EQ(book->GetBookMode(), 0);

    SmartPtr<CSpellBookWndMessagePopUpData> payload(new CSpellBookWndMessagePopUpData(m_Unit.Get()));
    payload->SetBookMode(1);
    popup->SetMessageData(payload.Get());
    ASSERT_EQ(book->GetTacticalCaster(), m_Unit.Get());

    // Set beforehand so that the cleared mark after ReleaseResources is a real change, as are the
    // caster and mode 1 going back to null and 0.
    popup->SetFirstShowPending(1);
    EXPECT_TRUE(book->IsFirstShowPending()) << "the mark is passed on";
    popup->ReleaseResources();
    EXPECT_EQ(book->GetTacticalCaster(), nullptr) << "the book is reset";
    EXPECT_EQ(book->GetBookMode(), 0);
    EXPECT_FALSE(popup->IsFirstShowPending());
    // Releasing resets the book's state but not the popup's structure: the layout stays and the
    // book remains in its container.
    EXPECT_TRUE(popup->HasLayout());
    EXPECT_EQ(book->GetParent(), popup->GetContainer()) << "the popup keeps its controls";
}

TEST_F(SpellBookPopupWndTest, ALayoutWithoutTheContainerWarnsAndThePopupDeletesTheBookItNeverPlaced)
{
    CTestLog log;
    auto* popup = new CSpellBookPopupWnd(&m_Root);
    // Another screen's layout, which loads but lacks the container. It has to be set before
    // LoadResources.
    ASSERT_EQ(popup->SetLayoutFile("screens\\TrophyWnd.zudedo"), S_OK);
    popup->LoadResources();
    popup->Initialize();
    EXPECT_EQ(popup->GetContainer(), nullptr);
    ASSERT_NE(popup->GetBook(), nullptr);
    // With no parent, the book is in no window's child list, so deleting children can never reach
    // it and the popup itself has to delete it.
    EXPECT_EQ(popup->GetBook()->GetParent(), nullptr);
    EXPECT_NE(log.Read().find("WARNING: CSpellBookPopupWnd: the layout has no control 'Lorelbook_Popup_Container'"),
              std::string::npos);
    // The book still takes its payload and lets it go on the hide.
    SmartPtr<CSpellBookWndMessagePopUpData> payload(new CSpellBookWndMessagePopUpData(m_Unit.Get()));
    popup->SetMessageData(payload.Get());
    EXPECT_EQ(popup->GetBook()->GetTacticalCaster(), m_Unit.Get());
    popup->Hide();
    EXPECT_EQ(popup->GetBook()->GetTacticalCaster(), nullptr);
    // The sanitizer build sees the unplaced book go with the popup.
    ASSERT_EQ(m_Root.RemoveChild(popup), S_OK);
    popup->DeleteAllChildren();
    delete popup;
    // Both lookups must forget the deleted popup, or later callers would get a dangling pointer.
    EXPECT_EQ(GetSpellBookPopupWnd(), nullptr);
    EXPECT_EQ(FindPopupWindow("CSpellBookPopupWnd"), nullptr);
}
