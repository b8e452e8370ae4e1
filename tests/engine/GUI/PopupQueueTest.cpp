#include "engine/GUI/MWin.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/PopupQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Opens a plain window for every request and keeps the ids in the order
// they opened; refuse makes it open nothing.
class CTestPopupManager : public CPopupManager
{
public:
    explicit CTestPopupManager(std::vector<int32_t> overIds = {}) { m_OverIds = std::move(overIds); }

    void ShowPopup(size_t position) override
    {
        if (refuse) {
            return;
        }
        const CPopupRequest& request = GetRequestAt(position);
        windows.push_back(std::make_unique<MWin>(&root));
        opened.push_back(request.m_PopupId);
        SetCurrentPopup(windows.back().get(), request.m_PopupId);
    }

    std::vector<int32_t> QueuedIds() const
    {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < GetQueueLength(); ++i) {
            ids.push_back(GetRequestAt(i).m_PopupId);
        }
        return ids;
    }

    MWin root;
    std::vector<std::unique_ptr<MWin>> windows;
    std::vector<int32_t> opened;
    bool refuse = false;
};
} // namespace

TEST(PopupQueue, QueuesGroupedAndNext)
{
    struct SCase { const char* name; std::vector<std::pair<int32_t, int>> steps; std::vector<int32_t> order; };
    // second: 0 at the end, 1 grouped, 2 next
    const SCase cases[] = {
        {"grouped 7, 9, 7",        {{7, 1}, {9, 1}, {7, 1}},         {7, 7, 9}},
        {"ungrouped 7, 9, 7",      {{7, 0}, {9, 0}, {7, 0}},         {7, 9, 7}},
        {"grouped, no match",      {{7, 1}, {9, 1}, {3, 1}},         {7, 9, 3}},
        {"next on empty",          {{5, 2}},                         {5}},
        {"next on one",            {{7, 0}, {5, 2}},                 {7, 5}},
        {"next on three",          {{7, 0}, {8, 0}, {9, 0}, {5, 2}}, {7, 5, 8, 9}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestPopupManager manager;
        for (const auto& [id, how] : c.steps) {
            if (how == 2) {
                manager.QueuePopupNextById(id);
            } else {
                manager.QueuePopupById(id, how == 1);
            }
        }
        EXPECT_EQ(manager.QueuedIds(), c.order);
    }
}

TEST(PopupQueue, OpensOneAtATimeAndTheNextAFrameAfterClosing)
{
    CTestPopupManager manager;
    manager.QueuePopupById(7, true);
    manager.QueuePopupById(9, true);
    manager.QueuePopupById(7, true);
    EXPECT_EQ(manager.GetRequestAt(5).m_PopupId, -1);

    manager.Update();
    ASSERT_EQ(manager.opened, (std::vector<int32_t>{7}));
    EXPECT_TRUE(manager.IsPopupShowing());
    EXPECT_TRUE(manager.IsPopupQueued(7));   // the showing one counts
    manager.Update();
    EXPECT_EQ(manager.opened.size(), 1u);

    manager.windows.back()->Hide();
    manager.Update();   // notices the close, opens nothing yet
    EXPECT_FALSE(manager.IsPopupShowing());
    EXPECT_EQ(manager.GetCurrentPopupId(), -1);
    EXPECT_EQ(manager.opened.size(), 1u);
    manager.Update();
    EXPECT_EQ(manager.opened, (std::vector<int32_t>{7, 7}));

    // Suspended: the showing one still closes, no new one opens.
    manager.m_Suspended = 1;
    manager.windows.back()->Hide();
    manager.Update();
    manager.Update();
    EXPECT_EQ(manager.opened.size(), 2u);
    EXPECT_EQ(manager.QueuedIds(), (std::vector<int32_t>{9}));
    manager.m_Suspended = 0;
    manager.Update();
    EXPECT_EQ(manager.opened, (std::vector<int32_t>{7, 7, 9}));
    EXPECT_FALSE(manager.IsPopupQueued(3));

    // A popup that cannot open is tried again on the next frame.
    manager.windows.back()->Hide();
    manager.Update();
    manager.QueuePopupById(4, false);
    manager.refuse = true;
    manager.Update();
    EXPECT_EQ(manager.GetCurrentPopupId(), -1);
    manager.refuse = false;
    manager.Update();
    EXPECT_EQ(manager.opened.back(), 4);
}

TEST(PopupQueue, OverIdOpensOverTheShowingPopupAndLeavesTheQueue)
{
    CTestPopupManager manager({9});
    manager.QueuePopupById(7, false);
    manager.QueuePopupById(9, false);
    manager.QueuePopupById(8, false);
    manager.Update();
    MWin* first = manager.GetCurrentWindow();
    manager.Update();
    EXPECT_EQ(manager.opened, (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(manager.GetCurrentWindow(), first);
    EXPECT_TRUE(manager.IsOverPopup(9));
    EXPECT_EQ(manager.QueuedIds(), (std::vector<int32_t>{7, 8}));
    // 8 may not open over: nothing more while 7 shows.
    manager.Update();
    EXPECT_EQ(manager.opened.size(), 2u);

    // The over popup closing is forgotten; a request that may open over does.
    manager.GetOverWindow()->Hide();
    CPopupRequest request(6);
    request.m_MayOpenOver = 1;
    manager.QueuePopupNext(request);
    manager.Update();
    EXPECT_FALSE(manager.IsOverPopup(9));
    EXPECT_TRUE(manager.IsOverPopup(6));
    EXPECT_EQ(manager.QueuedIds(), (std::vector<int32_t>{7, 8}));
}

// A popup's window deleted before the queue saw it hidden (its screen
// went, or the deletion pass ran first) closes the popup like a hide: the
// queue never reads the freed window.
TEST(PopupQueue, AWindowDeletedWhileShowingClosesItsPopup)
{
    CTestPopupManager manager({9});
    manager.QueuePopupById(7, false);
    manager.QueuePopupById(9, false);
    manager.QueuePopupById(8, false);
    manager.Update();
    manager.Update();
    ASSERT_TRUE(manager.IsOverPopup(9));
    manager.windows[1].reset();   // the over popup
    manager.windows[0].reset();   // the current one
    EXPECT_EQ(manager.GetCurrentWindow(), nullptr);
    EXPECT_EQ(manager.GetOverWindow(), nullptr);
    EXPECT_FALSE(manager.IsPopupShowing());
    EXPECT_FALSE(manager.IsOverPopup(9));
    manager.Update();   // both closed; the next waits a frame
    EXPECT_EQ(manager.GetCurrentPopupId(), -1);
    EXPECT_EQ(manager.QueuedIds(), (std::vector<int32_t>{8}));
    manager.Update();
    EXPECT_EQ(manager.opened, (std::vector<int32_t>{7, 9, 8}));
    EXPECT_TRUE(manager.IsPopupShowing());
}

TEST(PopupQueue, RequestsHoldTheirOwnReferences)
{
    CMessageData* data = new CMessageData;
    data->AddRef();   // the test's own
    {
        CTestPopupManager manager;
        CPopupRequest request(3);
        request.SetMessageData(data);
        manager.QueuePopup(request, false);
        manager.QueuePopup(request, true);
        EXPECT_EQ(data->GetRefCount(), 4);
        request.SetMessageData(data);   // the same data again keeps one reference
        EXPECT_EQ(data->GetRefCount(), 4);
        EXPECT_EQ(request.ReleaseMessageData(), 3);
        EXPECT_EQ(request.ReleaseMessageData(), 0);
        CMessageData* held = manager.GetRequestAt(0).GetMessageDataAddRef();
        EXPECT_EQ(held, data);
        held->Release();
    }
    EXPECT_EQ(data->GetRefCount(), 1);
    EXPECT_EQ(data->Release(), 0);
}

TEST(MessageData, TextsAndWaitState)
{
    CMessageData data;
    EXPECT_EQ(data.GetIdFirst(), -1);
    EXPECT_EQ(data.GetState(), 0);
    data.SetWaitForResult(0);
    EXPECT_EQ(data.GetState(), 0);
    data.SetWaitForResult(1);
    EXPECT_EQ(data.GetState(), CMessageData::STATE_WAITING);

    data.SetTitle("Title");
    data.SetTitle(nullptr);
    EXPECT_EQ(data.GetTitle(), "");
    data.SetOptionalNameText(1, "Aldric");
    EXPECT_EQ(data.GetNameText(), "Aldric");
    data.SetOptionalNameText(0, "ignored");
    EXPECT_EQ(data.GetNameText(), "");
    EXPECT_EQ(data.GetNameFlag(), 0);
}
