/*
 * Runs the multiplayer game list window without a network: servers are built by hand, handed to
 * the list, and the rows, selection and chat text are read back. Time comes from one shared
 * millisecond counter that the server data reads through an installed clock function, so ages and
 * pings are exact. The fixture shows the list through the popup manager, and a test then moves the
 * clock and sends the window its timer message. Servers have to be created after the fixture has
 * installed the clock.
 */
#include "game/Screens/MultiplayerGameListWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/MultiplayerGameListEntryWnd.h"
#include "game/Screens/MultiplayerGameListGlue.h"
#include "game/multiplayer/AvailableGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "game/multiplayer/ServerData.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
int64_t g_NowMs = 0;
int64_t ReadTestClock()
{
    return g_NowMs;
}

// A game server that hosts the game of that id and name on the map.
SmartPtr<CServerData> Server(uint32_t gameId, const char* name, const char* map = "Vale", int32_t ping = 40)
{
    SmartPtr<CAvailableGameMsgData> game(new CAvailableGameMsgData());
    game->SetGameID(gameId);
    game->SetGameName(name);
    game->SetMapName(map);
    game->SetMaxPlayers(2);
    game->SetCurrentPlayers(1);
    SmartPtr<CServerData> server(new CServerData("127.0.0.1", 6112, name));
    server->SetGameInfo(game.Get());
    // The reply comes after the clock has moved by the ping, so 40 is measured as 40 ms. This
    // moves the shared time for the whole test, 80 ms for two default servers. A negative ping
    // starts no measurement and leaves the row's ping text empty.
    if (ping >= 0) {
        server->StartPing();
        g_NowMs += ping;
        server->OnPingReply();
    }
    return server;
}

// The install's layouts and the list's strings, the game's popup manager
// over a plain root, the list shown through its popup kind, a clock of the
// test's own and one registered map ("Vale", a small map).
class MultiplayerGameListWndTest : public ::testing::Test
{
protected:
    MultiplayerGameListWndTest() : m_Manager(&m_Root)
    {
        // The counter is a global that outlives a fixture, so it is set back before each test.
        g_NowMs = 100000;
        CServerData::SetClockForTests(&ReadTestClock);
        const std::string data = GetTestDataDir();
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadFile((data + "/Data/English/MultiplayerGameListWnd.str").c_str());
        SetOrvanePopupManager(&m_Manager);
        MapManager* maps = CreateMapManager();
        int existed = 0;
        if (CMultiplayerMapData* map = maps != nullptr ? maps->FindOrAddMap("Vale", &existed) : nullptr) {
            map->SetField("MapType", "SmallMaps");
            // Gives back the reference that FindOrAddMap returned; the rows still find the map by
            // its name afterwards.
            map->Release();
        }
        m_List = new CMultiplayerGameListWnd(&m_Root);
        // The first update starts loading the layouts, the next shows it.
        QueueGamePopup(14, nullptr, false);
        m_Manager.Update();
        m_Manager.Update();
    }
    ~MultiplayerGameListWndTest() override
    {
        // The global pointer is cleared while m_Manager still exists, since members are destroyed
        // only after this body. The windows go next, with the deferred deletions run at once, and
        // the caches and the map manager follow when no window of the tree is left.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
        DestroyMapManager();
        CServerData::SetClockForTests(nullptr);
    }

    // Time passes and the window's timer ticks once.
    void Tick(int32_t ms)
    {
        // The clock moves before the message, so the handler already sees the new time when it
        // judges ages.
        g_NowMs += ms;
        m_List->HandleMessage(m_List, MakeMWinMessage(MWIN_TICK, 0), uintptr_t(ms), 0);
    }

    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        const CCustomListBox* box = m_List->GetGameList();
        for (uint32_t i = 0; box != nullptr && i < box->GetEntryCount(); ++i) {
            const auto* row = dynamic_cast<const CMultiplayerGameListEntryWnd*>(box->GetEntry(i));
            // An entry of another type is listed as "?", so it fails a comparison of names instead
            // of being skipped.
            names.push_back(row != nullptr ? row->GetStaticText(CMultiplayerGameListEntryWnd::CONTROL_NAME) : "?");
        }
        return names;
    }

    // Declared before m_Manager, which is constructed with its address and is therefore also
    // destroyed first.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CMultiplayerGameListWnd* m_List = nullptr;   // the root's tree deletes it
};
} // namespace

TEST_F(MultiplayerGameListWndTest, AServerUnrefreshedForOver5SecondsGoesAndTheSelectionStays)
{
    ASSERT_FALSE(m_List->IsHidden(false)) << "the layout is the install's";
    SmartPtr<CServerData> alpha = Server(1, "Alpha");
    SmartPtr<CServerData> beta = Server(2, "Beta");
    SetGameListServers({alpha.Get(), beta.Get()});
    Tick(100);
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    CCustomListBox* box = m_List->GetGameList();
    // Beta is picked at index 1 on purpose: once Alpha goes it moves to index 0, so a selection
    // kept by index would be lost. The checks below compare the game id.
    box->SetSelectedEntry(box->GetEntry(1), false, false);

    // Beta answers at 5 s, Alpha never again: at 6 s Alpha's copy is 6 s
    // old, Beta's 1 s.
    Tick(1900);
    Tick(2000);
    EXPECT_EQ(ListedNames().size(), 2u) << "4 s old is still listed";
    // Only the clock moves here, without a tick, so Beta is refreshed at 5 s before the timer
    // message at 6 s.
    g_NowMs += 1000;
    UpdateGameListServer(beta.Get());
    Tick(1000);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Beta"}));
    ASSERT_NE(m_List->GetSelectedRow(), nullptr);
    EXPECT_EQ(m_List->GetSelectedRow()->GetServer()->GetGameID(), 2u);

    // Reported again, Alpha comes back; Beta stays selected.
    SetGameListServers({alpha.Get(), beta.Get()});
    // Age counts from the latest report, not from the creation of the server object, so the old
    // Alpha object is listed as fresh.
    Tick(100);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    ASSERT_NE(m_List->GetSelectedRow(), nullptr);
    EXPECT_EQ(m_List->GetSelectedRow()->GetServer()->GetGameID(), 2u);

    // Nobody answers any more: the rebuilds of the timer alone age both out.
    Tick(2000);
    Tick(2000);
    // Both are 100 + 2000 + 2000 = 4100 ms old here, still within 5 s; the next tick makes it 6100
    // ms.
    EXPECT_EQ(ListedNames().size(), 2u);
    Tick(2000);
    EXPECT_TRUE(ListedNames().empty());

    // Hidden, the list lets go of its copies and takes no more.
    m_List->Hide(true);
    EXPECT_EQ(m_List->GetServerCount(), 0u);
    SetGameListServers({alpha.Get()});
    EXPECT_EQ(m_List->GetServerCount(), 0u);
}

TEST_F(MultiplayerGameListWndTest, ARowShowsTheGameTheMapSizeAndThePing)
{
    struct SCase
    {
        const char* name;
        SmartPtr<CServerData> server;
        const char* title;
        const char* players;
        const char* size;
        const char* ping;
        const char* lock;   // the picture file's name, "" for none
    };
    // Without game info the row falls back to the server's own host, port and player counts.
    SmartPtr<CServerData> bare(new CServerData("10.0.0.7", 6200, ""));
    bare->SetCurrentPlayers(3);
    bare->SetMaxPlayers(4);
    SmartPtr<CServerData> locked = Server(4, "Delta", "Vale", 12);
    locked->GetGame()->SetPassword(1, nullptr);
    const SCase cases[] = {
        {"registered map", Server(1, "Alpha", "Vale", 40), "Alpha", "1/2", "Small", "40", "Lock_Icon_Unlocked.png"},
        {"map not registered", Server(2, "Beta", "Nowhere", 7), "Beta", "1/2", "Random Map", "7",
         "Lock_Icon_Unlocked.png"},
        {"no answer yet", Server(3, "Gamma", "Vale", -1), "Gamma", "1/2", "Small", "", "Lock_Icon_Unlocked.png"},
        {"password asked", locked, "Delta", "1/2", "Small", "12", "Lock_Icon_Locked.png"},
        {"no game: host and port", bare, "10.0.0.7:6200", "3/4", "", "", ""},
    };
    // One row serves all the cases, so each also shows that the former texts are replaced. The
    // last case has to empty the size, ping and lock picture left by "Delta".
    CMultiplayerGameListEntryWnd row(m_List->GetGameList());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        row.SetServer(c.server.Get());
        EXPECT_STREQ(row.GetStaticText(CMultiplayerGameListEntryWnd::CONTROL_NAME), c.title);
        EXPECT_STREQ(row.GetStaticText(CMultiplayerGameListEntryWnd::CONTROL_PLAYERS), c.players);
        EXPECT_STREQ(row.GetStaticText(CMultiplayerGameListEntryWnd::CONTROL_SIZE), c.size);
        EXPECT_STREQ(row.GetStaticText(CMultiplayerGameListEntryWnd::CONTROL_PING), c.ping);
        const auto* lock =
            dynamic_cast<const classEFFrame*>(row.GetControl(CMultiplayerGameListEntryWnd::CONTROL_PRIVATE_IMAGE));
        ASSERT_NE(lock, nullptr);
        const std::string file = lock->GetPictureFile();
        // The empty name needs its own branch: find("") succeeds in any string, so the search
        // below would accept any picture.
        if (c.lock[0] == '\0') {
            EXPECT_EQ(file, "");
        } else {
            EXPECT_NE(file.find(c.lock), std::string::npos) << file;
        }
    }
    row.SetServer(nullptr);
    EXPECT_EQ(row.GetServer(), nullptr);
    EXPECT_STREQ(row.GetStaticText(CMultiplayerGameListEntryWnd::CONTROL_NAME), "");
}

TEST_F(MultiplayerGameListWndTest, AChatLineLosesItsCarriageReturnAndAnEmptyOneIsDropped)
{
    m_List->AppendChatLine("Ann: hello\r");
    m_List->AppendChatLine("");
    m_List->AppendChatLine(nullptr);
    m_List->AppendChatLine("Bo: hi");
    const MWin* log = m_List->GetControl(CMultiplayerGameListWnd::CONTROL_CHAT_LOG);
    ASSERT_NE(log, nullptr);
    // Each kept line ends in one newline, so an empty or null line let through would show as an
    // extra one.
    EXPECT_EQ(std::string(log->GetText()), "Ann: hello\nBo: hi\n");
}
