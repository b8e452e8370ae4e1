// Notices from the computer players' threads: four threads add notices
// while the game thread ticks the window and rebuilds its list; every
// notice arrives, in each thread's order, and every sound plays on the game
// thread. Clean under the tsan preset.

#include "game/Screens/MainGameWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinDeletionList.h"
#include "game/Game/ReportItem.h"
#include "game/Screens/NoticeEntryWnd.h"
#include "game/Shell/GameThreadRequests.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int32_t NOTICE_THREADS = 4;
constexpr int32_t NOTICES_A_THREAD = 250;

using MainGameWndNoticesThreadTest = CMainGameWndTest;

TEST_F(MainGameWndNoticesThreadTest, NoticesFromFourThreadsWhileTheGameThreadRebuildsAreNoneLost)
{
    // Collapsed categories: each rebuild makes only the headers, so the game
    // thread rebuilds often while the threads add.
    for (int32_t category = 1; category <= NOTICE_THREADS; ++category) {
        m_Window->ToggleNoticeCategory(category);
    }
    RecordGameThread();
    m_Presentation.m_Calls.clear();
    std::atomic<int32_t> running{NOTICE_THREADS};
    std::vector<std::thread> threads;
    for (int32_t thread = 0; thread < NOTICE_THREADS; ++thread) {
        threads.emplace_back([this, thread, &running] {
            for (int32_t index = 0; index < NOTICES_A_THREAD; ++index) {
                SmartPtr<CReportItem> item(new CReportItem());
                item->SetText(std::to_string(index));
                item->SetCategory(thread + 1);
                m_Window->AddNotice(item.Get(), 1);
            }
            running.fetch_sub(1);
        });
    }
    while (running.load() != 0) {
        Tick();
        m_Window->RebuildNoticeList();
        RunQueuedGameThreadRequests();
        RunDeferredDeletion(1);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Tick();
    RunQueuedGameThreadRequests();
    ForgetGameThread();

    size_t total = 0;
    for (int32_t category = 1; category <= NOTICE_THREADS; ++category) {
        EXPECT_EQ(m_Window->GetNoticeCount(category), size_t(NOTICES_A_THREAD)) << category;
        total += m_Window->GetNoticeCount(category);
    }
    EXPECT_EQ(total, size_t(NOTICE_THREADS * NOTICES_A_THREAD));
    EXPECT_EQ(m_Presentation.Count("PlaySound Campaign_LogEntryAdded|1|1"), total) << "each on the game thread";

    // The headers count them all; one category opened lists its thread's
    // notices in the order they were added.
    auto* list = dynamic_cast<CCustomListBox*>(m_Window->GetControl(CMainGameWnd::CONTROL_NOTICE_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryCount(), uint32_t(NOTICE_THREADS));
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        auto* header = dynamic_cast<CMainGameCategoryEntryWnd*>(list->GetEntry(index));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->GetCount(), NOTICES_A_THREAD);
    }
    m_Window->ToggleNoticeCategory(2);
    ASSERT_EQ(list->GetEntryCount(), uint32_t(NOTICE_THREADS + NOTICES_A_THREAD));
    for (int32_t index = 0; index < NOTICES_A_THREAD; ++index) {
        auto* row = dynamic_cast<CMainGameEventEntryWnd*>(list->GetEntry(uint32_t(2 + index)));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetItem(), nullptr);
        EXPECT_EQ(row->GetItem()->GetText(), std::to_string(index));
    }
}
} // namespace
