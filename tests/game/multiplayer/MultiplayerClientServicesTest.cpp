/*
 * Checks the client's dealings with the online service outside a game: the user's league and rank,
 * the auto-login question, achievements, update checks, downloads, lobby chat and crash reports.
 * The fixture redirects the user, cache and registry folders before anything else exists, then
 * starts the service in process, connects the library without logging in, and builds the client.
 * Tests log in themselves, since several calls are meant to be refused before that. Work that
 * finishes on another thread is awaited by polling, while the download helper is stepped by hand.
 * The crash-location test needs none of this and runs without the fixture.
 */
#include "game/multiplayer/MultiplayerClient.h"

#include "engine/Core/ZipWriter.h"
#include "engine/GUI/MWin.h"
#include "engine/Services/CrashReporter.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MultiplayerPrompts.h"
#include "game/multiplayer/CrashLocation.h"
#include "game/multiplayer/MultiplayerClientThreads.h"
#include "game/multiplayer/MultiplayerTrace.h"
#include "platform/online/OnlineBase64.h"
#include "platform/online/OnlineService.h"
#include "platform/os/Registry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tools/onlineservice/ServiceServer.h"
#include "tools/onlineservice/ServiceState.h"

#include <gtest/gtest.h>

#include <json/reader.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr const char SERVICES_KEY[] = "services-test-key";

// The eight-byte signature that opens a PNG file, then plain text. That is enough for the client
// to keep the download as a picture. The length is given explicitly, so it covers exactly the
// signature.
const std::string SERVICES_PNG_BYTES = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";

// Put together at run time because the picture's bytes have to be Base64 inside the JSON. The
// achievements belong to player 5 alone, and the two users differ in whether they have a rank,
// which the tests below rely on.
std::string ServicesAccounts()
{
    return R"({
  "users": [
    { "user": "ann", "password": "ann-pass", "playerId": 5, "nick": "Ann", "league": 2, "rank": 0 },
    { "user": "bo", "password": "bo-pass", "playerId": 6, "nick": "Bo", "league": 4, "rank": 7 }
  ],
  "games": [], "matchmaking": [],
  "achievements": [ { "playerId": 5, "list": [ { "id": 3, "name": "First city" }, { "id": 4, "name": "Sea" } ] } ],
  "downloads": [ { "source": "saves/12.png", "bytes": ")" +
           EncodeOnlineBase64(reinterpret_cast<const uint8_t*>(SERVICES_PNG_BYTES.data()), SERVICES_PNG_BYTES.size()) +
           R"(" }, { "source": "saves/13.png", "bytes": "bm90IGEgcGljdHVyZQ==" } ]
})";
}

// Polls about every 5 ms and gives up after the time limit. It only waits and runs no queued work
// itself, so it suits conditions that another thread brings about.
bool WaitForServices(const std::function<bool()>& done, int timeLimitMs = 5000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Sets an environment variable for a scope and puts the old value back.
class CServicesEnvScope
{
public:
    CServicesEnvScope(const char* name, const std::string& value) : m_Name(name)
    {
        // The old value is copied into m_Old before setenv, because the pointer from getenv may no
        // longer be valid once the variable changes.
        const char* old = std::getenv(name);
        m_Had = old != nullptr;
        m_Old = old != nullptr ? old : "";
        setenv(name, value.c_str(), 1);
    }
    // An unset variable is unset again and not left empty, since a reader can tell the two apart.
    ~CServicesEnvScope()
    {
        if (m_Had) {
            setenv(m_Name, m_Old.c_str(), 1);
        } else {
            unsetenv(m_Name);
        }
    }

private:
    // Borrowed, not copied: the name must outlive the object, as the string literals passed by the
    // fixture do.
    const char* m_Name;
    bool m_Had = false;
    std::string m_Old;
};

// The project's service in process on 127.0.0.1, the library connected to
// it (not logged in), user, shared and registry folders of the test's own,
// and a client that was never started (its calls go to the library as the
// started client's would).
class MultiplayerClientServicesTest : public ::testing::Test
{
protected:
    // The variables are set in the initializer list, so they are in force before SetUp runs and
    // before any client exists. They need m_Folder, which is therefore declared first.
    MultiplayerClientServicesTest()
        : m_User("SUNDERMOOR_USER_DIR", m_Folder.File("user")), m_Cache("XDG_CACHE_HOME", m_Folder.File("cache")),
          m_Registry("SUNDERMOOR_REGISTRY_DIR", m_Folder.File("registry")), m_Popups(&m_Root)
    {
    }

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_State.LoadAccounts(ServicesAccounts(), &error)) << error;
        m_State.SetKey(SERVICES_KEY);
        m_State.SetUploadFolder(m_Folder.File("uploads"));
        // Created up front so that the service has a folder to write crash reports into.
        std::filesystem::create_directories(m_Folder.File("uploads"));
        ASSERT_TRUE(m_Server.Start(0));
        const std::string address = "127.0.0.1:" + std::to_string(m_Server.GetPort());
        SQLNInitializeData data;
        data.serviceAddress = address.c_str();
        ASSERT_NE(QLNInitializeClientExA("QLN_ORVANE", SERVICES_KEY, &data), 0);
        QLNInitializeQuickMatchScreen(1024, 768);
        // Throws away overlay state left by earlier tests. The screen is then made again, because
        // tests read its controls straight after SetUp.
        QLNTestResetOverlays();
        QLNInitializeQuickMatchScreen(1024, 768);
        // Whether an update check is the first one is remembered for the whole process. Without
        // this reset the update test would depend on which tests ran before it.
        CThreadUpdateCheckHelper::ResetFirstRunForTests();
        m_Root.SetSize(1024, 768);
        SetOrvanePopupManager(&m_Popups);
        m_Client = std::make_unique<CMultiplayerClient>();
    }

    void TearDown() override
    {
        // Client, overlays, library, service: each step still finds what it uses running.
        m_Client.reset();
        QLNTestResetOverlays();
        QLNUninitializeClient();
        m_Server.Stop();
        SetOrvanePopupManager(nullptr);
    }

    // Returns the text alone; the other two values are read only because the call delivers them
    // together. A control without text gives an empty string.
    std::string OverlayText(const char* control) const
    {
        char text[128] = {};
        int32_t enabled = 0;
        int32_t state = 0;
        QLNTestGetOverlayControl("QuickMatchScreen", control, text, sizeof(text), &enabled, &state);
        return text;
    }

    // Destruction runs in reverse, so the client goes first, the environment is restored later,
    // and the folder that the variables point to is removed last.
    CScratchFolder m_Folder;
    CServicesEnvScope m_User;
    CServicesEnvScope m_Cache;
    CServicesEnvScope m_Registry;
    CServiceState m_State;
    COnlineServiceServer m_Server{m_State};
    MWin m_Root;
    COrvanePopupManager m_Popups;
    std::unique_ptr<CMultiplayerClient> m_Client;
};
} // namespace

TEST_F(MultiplayerClientServicesTest, TheLocalUserShowsItsLeagueAndRankOrUnranked)
{
    struct SCase
    {
        const char* user;
        const char* password;
        const char* league;
        const char* rank;
    };
    // A rank of 0 means that there is none and shows as "Unranked", while 7 shows as the number.
    // League 2 becomes the text key "League2".
    const SCase cases[] = {
        {"ann", "ann-pass", "League2", "Unranked"},
        {"bo", "bo-pass", "League4", "7"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.user);
        // The second user logs in over the first without a logout between, so SetUpLocalUser must
        // replace what the screen showed before.
        ASSERT_NE(QLNClientLoginA(c.user, c.password), 0);
        m_Client->SetUpLocalUser();
        // Without string tables the client shows the keys themselves.
        EXPECT_EQ(OverlayText("LeagueValue"), c.league);
        EXPECT_EQ(OverlayText("RankBadge"), c.rank);
    }
}

TEST_F(MultiplayerClientServicesTest, TheAutoLoginQuestionIsAskedOnceAndNeverWithAutoLoginOn)
{
    const std::string key = "SOFTWARE\\Quentari\\Pellory.net\\Sundermoor";
    EXPECT_EQ(m_Client->ShowAutoLoginPrompt(), 1);
    EXPECT_EQ(m_Client->ShowAutoLoginPrompt(), 0) << "the registry value now says it was asked";
    ASSERT_EQ(m_Popups.GetQueueLength(), 1u);
    EXPECT_EQ(m_Popups.GetRequestAt(0).m_PopupId, 61);
    ASSERT_NE(m_Popups.GetRequestAt(0).GetMessageData(), nullptr);
    // The id 61 is a general message box, so the type of its data is what tells this question from
    // other boxes.
    EXPECT_NE(dynamic_cast<CAutoLoginPrompt*>(m_Popups.GetRequestAt(0).GetMessageData()), nullptr);
    // Starts at 0, so the 1 expected below must have come from the registry.
    uint32_t asked = 0;
    EXPECT_TRUE(platform::RegistryReadDword(platform::REGISTRY_CURRENT_USER, key, "AutoLoginPrompt", asked));
    EXPECT_EQ(asked, 1u);

    // A value of 0 asks again; auto-login on never asks.
    ASSERT_TRUE(platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, key, "AutoLoginPrompt", 0));
    // The registry value was just put back to 0, which alone would ask again, so the refusal below
    // is due to auto-login. The refused call must not mark the question as asked either, or the
    // last call would return 0.
    m_Client->SetAutoLogin(1, 0);
    EXPECT_EQ(m_Client->ShowAutoLoginPrompt(), 0);
    m_Client->SetAutoLogin(0, 0);
    EXPECT_EQ(m_Client->ShowAutoLoginPrompt(), 1);
    // One popup for each call that returned 1; the refused calls queued nothing.
    EXPECT_EQ(m_Popups.GetQueueLength(), 2u);
}

TEST_F(MultiplayerClientServicesTest, TheServiceMessageBoxComesBackWithItsTextOnlyWhileTheServiceRuns)
{
    EXPECT_EQ(m_Client->UnhideServiceMessageBox("Connection to the lobby lost", 0), 1);
    char text[64] = {};
    QLNTestGetMessageBox(text, sizeof(text));
    EXPECT_STREQ(text, "Connection to the lobby lost");
    EXPECT_EQ(m_Client->UnhideServiceMessageBox(nullptr, 0), 0);
    // The text in the next call is a valid one, so its refusal comes from the library being shut
    // down.
    QLNUninitializeClient();
    EXPECT_EQ(m_Client->UnhideServiceMessageBox("Gone", 1), 0);
}

TEST_F(MultiplayerClientServicesTest, AnAchievementIsPostedOncePerListAndOnlyLoggedIn)
{
    // This refused attempt must not count as posted: the same id has to succeed once the user is
    // logged in.
    EXPECT_EQ(m_Client->UnlockAchievement(3), 0) << "not logged in";
    ASSERT_NE(QLNClientLoginA("ann", "ann-pass"), 0);
    EXPECT_EQ(m_Client->UnlockAchievement(3), 1);
    EXPECT_EQ(m_Client->UnlockAchievement(3), 0) << "posted once per cached list";
    EXPECT_EQ(m_Client->UnlockAchievement(99), 0) << "not one of the user's";
    // Posting is tracked for each achievement, so having posted 3 does not hold back 4.
    EXPECT_EQ(m_Client->UnlockAchievement(4), 1);
}

TEST_F(MultiplayerClientServicesTest, TheFirstUpdateCheckSkipsTheRefreshAndTheSecondAsks)
{
    // The return value says only that the request was accepted. The check runs on its own thread,
    // so the counter may be read only after the pending flag has dropped.
    ASSERT_EQ(m_Client->CheckForUpdate(), 1);
    ASSERT_TRUE(WaitForServices([&] { return m_Client->IsUpdateCheckPending() == 0; }));
    EXPECT_EQ(QLNTestGetVersionRefreshCount(), 0u);
    ASSERT_EQ(m_Client->CheckForUpdate(), 1);
    ASSERT_TRUE(WaitForServices([&] { return m_Client->IsUpdateCheckPending() == 0; }));
    EXPECT_EQ(QLNTestGetVersionRefreshCount(), 1u);

    // An update the player declines switches the update control on; later
    // checks are skipped.
    QLNTestSetUpdateRequired(1);
    ASSERT_EQ(m_Client->CheckForUpdate(), 1);
    ASSERT_TRUE(WaitForServices([] { return QLNTestIsOverlayShown("UpdateDialog") != 0; }));
    // The answer is given only once the dialog is up, since the check waits on that dialog.
    QLNTestSetUpdateDialogResult(2);
    ASSERT_TRUE(WaitForServices([&] { return m_Client->IsUpdateCheckPending() == 0; }));
    int32_t enabled = 0;
    // Only the enabled flag matters here, so the text buffer and the state are left out with null.
    ASSERT_NE(QLNTestGetOverlayControl("QuickMatchScreen", "__UPDATE", nullptr, 0, &enabled, nullptr), 0);
    EXPECT_EQ(enabled, 1);
    // Read just before the skipped check, so the comparison does not depend on how many refreshes
    // the earlier checks made.
    const uint32_t refreshes = QLNTestGetVersionRefreshCount();
    // Returns 1 although it starts nothing; the pending flag is 0 immediately, and that is why no
    // wait follows.
    EXPECT_EQ(m_Client->CheckForUpdate(), 1);
    EXPECT_EQ(m_Client->IsUpdateCheckPending(), 0);
    EXPECT_EQ(QLNTestGetVersionRefreshCount(), refreshes);

    // Without the service nothing is checked.
    QLNUninitializeClient();
    EXPECT_EQ(m_Client->CheckForUpdate(), 0);
}

TEST_F(MultiplayerClientServicesTest, DownloadsSkipEmptyAndPresentFilesAndRefuseNamesThatLeaveTheFolder)
{
    ASSERT_NE(QLNClientLoginA("ann", "ann-pass"), 0);
    const std::string images = m_Folder.File("user/SaveImages");
    // Written before the helper sees the name, so the row for 11.png meets a file that is already
    // there.
    m_Folder.Write("user/SaveImages/11.png", SERVICES_PNG_BYTES);
    CTestLog log;
    CThreadDownloadFileHelper helper(m_Client.get(), images, CThreadDownloadFileHelper::IMAGE_FILE_KIND, 0);
    // The last field is the number of error lines the row adds. Empty or present files are skipped
    // quietly, while names that leave the folder or have the wrong extension are reported.
    struct SCase
    {
        const char* source;
        const char* name;
        int queued;
        size_t errors;
    };
    const SCase cases[] = {
        {"", "10.png", 0, 0},
        {"saves/10.png", "", 0, 0},
        {"saves/11.png", "11.png", 0, 0},   // already there
        {"saves/x.png", "../x.png", 0, 1},
        {"saves/x.png", "sub/x.png", 0, 1},
        {"saves/x.txt", "x.txt", 0, 1},      // an image must be a .png
        {"saves/12.png", "12.png", 1, 0},
        {"saves/13.png", "13.png", 1, 0},   // not a picture: dropped after the download
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.name);
        // One log collects all rows, so each row is judged by the difference and not by the total.
        const size_t errorsBefore = log.Count("ERROR: ");
        EXPECT_EQ(helper.AddFile(c.source, c.name), c.queued);
        EXPECT_EQ(log.Count("ERROR: ") - errorsBefore, c.errors);
    }
    ASSERT_EQ(helper.GetQueuedCount(), 2u);
    // Each Run handles one pair. With two queued, the first returns 1 because another is left and
    // the second returns 0 as the queue is done. A further Run with nothing queued also returns 0.
    EXPECT_EQ(helper.Run(0), 1);
    EXPECT_EQ(helper.Run(0), 0) << "the last pair ends the thread";
    // Both files came down, but only the one whose content starts as a PNG stays on disk.
    EXPECT_TRUE(std::filesystem::exists(images + "/12.png"));
    EXPECT_FALSE(std::filesystem::exists(images + "/13.png")) << "a download that is no PNG is removed";
    EXPECT_EQ(helper.Run(0), 0);
    helper.Stop(1);

    // The folder lies beside the redirected user folder, not in it. The file name itself is one
    // that was accepted above, so the folder alone causes the refusal.
    CThreadDownloadFileHelper outside(m_Client.get(), m_Folder.File("elsewhere"), 0, 0);
    EXPECT_EQ(outside.AddFile("saves/12.png", "12.png"), 0) << "a folder outside the user folder";
    outside.Stop(1);
}

TEST_F(MultiplayerClientServicesTest, LobbyLinesGoThroughTheChannelAndEmptyOnesAreNotKept)
{
    std::vector<uint8_t> sent;
    // Installs a trace receiver that drops its lines for the length of this test; the last line
    // takes it out again.
    SetMultiplayerTrace([](const SMPTraceLine&) {});
    ASSERT_NE(QLNClientLoginA("ann", "ann-pass"), 0);
    // The library gets the client's static handlers here, before the channel is joined. The
    // channel that SwitchLobbyChannel joins is the prefix given here with "_lobby" added.
    ASSERT_NE(QLNInitializeMultiChannelIRCA(0, "#orvane", "", &CMultiplayerClient::OnLobbyChatMessage,
                                            &CMultiplayerClient::OnLobbyChatUserList),
              0);
    ASSERT_EQ(m_Client->SwitchLobbyChannel(), 1);
    // Not connected to a game server: the line goes to the service's channel,
    // which sends it back to every member.
    ASSERT_EQ(m_Client->SendLobbyChatMessage("hello all"), 1);
    std::vector<SLobbyChatLine> lines;
    ASSERT_TRUE(WaitForServices([&] {
        // Taking the lines also empties the client's list, so what each poll gets is gathered in a
        // vector outside the loop; otherwise a line could be taken and lost.
        std::vector<SLobbyChatLine> taken = m_Client->TakeLobbyChatLines();
        lines.insert(lines.end(), taken.begin(), taken.end());
        return !lines.empty();
    }));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].channel, "#orvane_lobby");
    EXPECT_EQ(lines[0].text, "hello all");
    // Lines from the service's channel and lines from a game server are kept in separate lists.
    EXPECT_TRUE(m_Client->TakeChatLines().empty()) << "nothing came from a game server";

    // The handler is called directly, so its effect is there at once and no waiting is needed.
    CMultiplayerClient::OnLobbyChatMessage("#orvane_lobby", "bo", "");
    EXPECT_TRUE(m_Client->TakeLobbyChatLines().empty()) << "an empty text is not shown";
    m_Client->LeaveLobbyChannel();
    // Channel, sender and a nonempty text are all in order, so the line is dropped only because
    // the channel was left.
    CMultiplayerClient::OnLobbyChatMessage("#orvane_lobby", "bo", "late");
    EXPECT_TRUE(m_Client->TakeLobbyChatLines().empty()) << "the game list is hidden";
    SetMultiplayerTrace(nullptr);
}

namespace
{
// A dump of the reporter's text format with the registers and map given.
std::string ServicesCrashDump(uint64_t rip)
{
    // The line takes 23 characters, "rip 0x" with 16 digits and a line break, so it fits with its
    // terminator.
    char line[64];
    std::snprintf(line, sizeof(line), "rip 0x%016llx\n", static_cast<unsigned long long>(rip));
    // The map mixes program code, a library whose path has blanks and whose mapping starts at file
    // offset 0x2000, a bracketed heap entry and a range without a name, so each kind of lookup has
    // something to hit.
    return std::string("Crash dump, text format 1\nSignal: 11 (SIGSEGV)\n\nRegisters:\nrsp 0x00007ffd00000000\n") +
           line +
           "\nBacktrace:\n\nMemory map:\n"
           "55d000000000-55d000001000 r--p 00000000 08:01 100  /opt/game/sundermoor\n"
           "55d000001000-55d000005000 r-xp 00001000 08:01 100  /opt/game/sundermoor\n"
           "55d000010000-55d000020000 rw-p 00000000 00:00 0    [heap]\n"
           "7f0000000000-7f0000002000 r-xp 00002000 08:01 200  /usr/lib/lib with blank.so\n"
           "7f0000100000-7f0000200000 rw-p 00000000 00:00 0 \n";
}
} // namespace

TEST(MultiplayerCrashLocation, NamesTheModuleOfTheFaultingInstructionOrNothing)
{
    struct SCase
    {
        const char* name;
        uint64_t rip;
        const char* location;
    };
    // The offset is counted in the module's file: address minus start of the mapping plus the
    // mapping's file offset. For the program 0x55d000001234 - 0x55d000001000 + 0x1000 = 0x1234;
    // for the library 0x10 + 0x2000 = 0x2010. Ranges that belong to no file give no location.
    const SCase cases[] = {
        {"the program", 0x55d000001234, "Unhandled exception at '/opt/game/sundermoor' + 0x1234"},
        {"a library mapped from its middle", 0x7f0000000010, "Unhandled exception at '/usr/lib/lib with blank.so' + 0x2010"},
        {"the heap", 0x55d000010010, ""},
        {"anonymous memory", 0x7f0000100010, ""},
        {"address 0", 0, ""},
        {"outside every mapping", 0x1000, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string module;
        EXPECT_EQ(BuildCrashLocationText(ServicesCrashDump(c.rip), module), c.location);
        // The module name is filled in exactly when a location is found, so a caller may test
        // either one.
        EXPECT_EQ(module.empty(), std::string(c.location).empty());
    }
    std::string module;
    EXPECT_EQ(BuildCrashLocationText("no dump at all", module), "");
}

TEST_F(MultiplayerClientServicesTest, ACrashInNoModuleIsUploadedWithAnEmptyLocation)
{
    ASSERT_NE(QLNClientLoginA("ann", "ann-pass"), 0);
    const std::string archivePath = m_Folder.File("Game1_00-crash.zip");
    // Address 0 lies in none of the listed mappings, so the dump is well formed but names no
    // module.
    const std::string dump = ServicesCrashDump(0);
    {
        // The inner scope finishes the archive before the client reads it back from disk.
        CZipWriter archive;
        ASSERT_TRUE(archive.Open(archivePath.c_str()));
        ASSERT_TRUE(archive.AddData(dump.data(), dump.size(), "Game1_00-crash.dmp", "Game1_00-crash.dmp"));
        ASSERT_TRUE(archive.Close());
    }
    SCrashRecord record;
    record.signalNumber = 11;
    record.exceptionName = "EXCEPTION_ACCESS_VIOLATION";
    // A missing location does not stop the upload: the report is still sent, with that field
    // empty.
    EXPECT_EQ(m_Client->OnUnhandledException(record, archivePath.c_str(), "2026-12-21T17:00:00.00"), 1);

    std::ifstream uploaded(m_Folder.File("uploads/crash-1.json"));
    ASSERT_TRUE(uploaded.good());
    Json::Value report;
    Json::CharReaderBuilder builder;
    std::string error;
    ASSERT_TRUE(Json::parseFromStream(builder, uploaded, &report, &error)) << error;
    EXPECT_EQ(report["location"].asString(), "");
    EXPECT_EQ(report["exception"].asString(), "EXCEPTION_ACCESS_VIOLATION");
    // The text given as the last argument arrives unchanged in the "reporter" field.
    EXPECT_EQ(report["reporter"].asString(), "2026-12-21T17:00:00.00");
    EXPECT_EQ(report["userId"].asUInt(), 5u);
    // The length is that of the zip archive on disk, not of the dump text packed into it.
    EXPECT_EQ(report["dumpLength"].asUInt(), uint32_t(std::filesystem::file_size(archivePath)));

    // An archive that cannot be read is not sent.
    EXPECT_EQ(m_Client->OnUnhandledException(record, m_Folder.File("gone.zip").c_str(), ""), 0);
    // The service numbers its reports, so no second file means that nothing was sent for the
    // archive that could not be read.
    EXPECT_FALSE(std::filesystem::exists(m_Folder.File("uploads/crash-2.json")));
}
