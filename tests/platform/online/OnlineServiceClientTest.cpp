#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/online/OnlineService.h"

namespace
{
// A one-connection stand-in for the service: answers "Hello" by the key and
// "Login" by the password, one reply line per request line.
class CFakeService
{
public:
    explicit CFakeService(std::string key) : m_Key(std::move(key))
    {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        listen(m_Listener, 1);
        m_Thread = std::thread([this] { Serve(); });
    }

    ~CFakeService()
    {
        shutdown(m_Listener, SHUT_RDWR);
        close(m_Listener);
        m_Thread.join();
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_Port); }
    int Connections() const { return m_Connections; }

private:
    void Serve()
    {
        const int sock = accept(m_Listener, nullptr, nullptr);
        if (sock < 0)
            return;
        ++m_Connections;
        std::string pending;
        char buffer[1024];
        ssize_t count = 0;
        while ((count = recv(sock, buffer, sizeof(buffer), 0)) > 0)
        {
            pending.append(buffer, static_cast<size_t>(count));
            for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
            {
                const std::string reply = Answer(pending.substr(0, end));
                pending.erase(0, end + 1);
                send(sock, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
        close(sock);
    }

    // Crude field reading is enough for the lines this library writes.
    std::string Answer(const std::string& line) const
    {
        const size_t idAt = line.find("\"id\":");
        const std::string id = line.substr(idAt + 5, line.find_first_of(",}", idAt) - idAt - 5);
        bool ok = false;
        std::string extra;
        if (line.find("\"call\":\"Hello\"") != std::string::npos)
            ok = line.find("\"key\":\"" + m_Key + "\"") != std::string::npos;
        else if (line.find("\"call\":\"Login\"") != std::string::npos)
        {
            ok = line.find("\"password\":\"secret\"") != std::string::npos;
            extra = ok ? ",\"playerId\":5,\"nick\":\"ann\"" : "";
        }
        else if (line.find("\"call\":\"JoinGame\"") != std::string::npos)
            ok = line.find("\"password\":\"rivers\"") != std::string::npos;
        else if (line.find("\"call\":\"GetGame\"") != std::string::npos)
        {
            ok = true;
            extra = ",\"game\":{\"gameId\":9,\"name\":\"Locked Rivers\",\"hasPassword\":1,"
                    "\"serverHost\":\"127.0.0.1\",\"serverPort\":4100}";
        }
        const std::string code = ok ? "0" : (line.find("JoinGame") != std::string::npos ? "38" : "7");
        return "{\"id\":" + id + ",\"ok\":" + (ok ? "1" : "0") + ",\"code\":" + code +
               ",\"message\":\"" + (ok ? "" : "refused") + "\"" + extra + "}\n";
    }

    std::string m_Key;
    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::atomic<int> m_Connections{0};
    std::thread m_Thread;
};

std::atomic<int> g_LoginResult{-1};

int32_t InitializeWith(const std::string& address, const char* key)
{
    SQLNInitializeData data;
    data.serviceAddress = address.c_str();
    return QLNInitializeClientExA("QLN_ORVANE", key, &data);
}
} // namespace

TEST(OnlineServiceClientTest, WithoutAddressOrKeyTheLibraryStaysOfflineAndConnectsNowhere)
{
    CFakeService service("k1");
    EXPECT_EQ(InitializeWith("", "k1"), 0);
    EXPECT_EQ(InitializeWith(service.Address(), ""), 0);
    EXPECT_EQ(InitializeWith(service.Address(), nullptr), 0);
    EXPECT_EQ(QLNClientLoginA("ann", "secret"), 0);
    EXPECT_EQ(QLNIsLoggedIn(), 0);
    EXPECT_EQ(service.Connections(), 0);
}

TEST(OnlineServiceClientTest, AnotherKeyIsRefusedAtInitialisationAndNeverLogged)
{
    CFakeService service("k1");
    testing::internal::CaptureStderr();
    EXPECT_EQ(InitializeWith(service.Address(), "k2-not-for-logs"), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ERROR: "), std::string::npos);
    EXPECT_EQ(log.find("k2-not-for-logs"), std::string::npos);
    EXPECT_EQ(QLNClientLoginA("ann", "secret"), 0);
    QLNUninitializeClient();
}

TEST(OnlineServiceClientTest, LogInSetsTheUserAndReportsTheResponse)
{
    CFakeService service("k1");
    g_LoginResult = -1;
    QLNSetOnLoginCallback([](int32_t result) { g_LoginResult = result; });
    ASSERT_EQ(InitializeWith(service.Address(), "k1"), 1);

    EXPECT_EQ(QLNClientLoginA("ann", "wrong"), 0);
    EXPECT_EQ(g_LoginResult, 0);
    SQLNResponseData* response = nullptr;
    ASSERT_EQ(QLNGetLastResponseDataExA(QLN_RESPONSE_LOGIN, &response), 1);
    EXPECT_EQ(response->code, 7u);
    EXPECT_STREQ(response->message, "refused");
    QLNFreeResponseDataExA(response);

    EXPECT_EQ(QLNClientLoginA("ann", "secret"), 1);
    EXPECT_EQ(g_LoginResult, 1);
    EXPECT_EQ(QLNIsLoggedIn(), 1);
    EXPECT_EQ(QLNGetUserPlayerID(), 5u);
    char* nick = QLNGetUserNickA();
    ASSERT_NE(nick, nullptr);
    EXPECT_STREQ(nick, "ann");
    QLNFreeStringA(nick);

    EXPECT_EQ(QLNUninitializeClient(), 1);
    EXPECT_EQ(QLNIsLoggedIn(), 0);
    QLNSetOnLoginCallback(nullptr);
}

TEST(OnlineServiceClientTest, JoiningChecksTheTypedPasswordAtTheService)
{
    CFakeService service("k1");
    ASSERT_EQ(InitializeWith(service.Address(), "k1"), 1);

    struct SCase
    {
        const char* password;
        int32_t result;
        uint32_t code;
    };
    for (const SCase& entry : {SCase{"wrong", 0, 38}, SCase{nullptr, 0, 38}, SCase{"rivers", 1, 0}})
    {
        SQLNJoinGameData join;
        join.gameId = 9;
        join.password = entry.password;
        EXPECT_EQ(QLNJoinGameExA(&join), entry.result);
        SQLNResponseData* response = nullptr;
        ASSERT_EQ(QLNGetLastResponseDataExA(QLN_RESPONSE_JOIN_GAME, &response), 1);
        EXPECT_EQ(response->code, entry.code);
        QLNFreeResponseDataExA(response);
    }

    SQLNGameData* game = nullptr;
    ASSERT_EQ(QLNGetGameDataExA(&game), 1);
    EXPECT_EQ(game->gameId, 9u);
    EXPECT_STREQ(game->gameName, "Locked Rivers");
    EXPECT_EQ(game->hasPassword, 1u);
    EXPECT_EQ(game->password, nullptr);
    EXPECT_STREQ(game->serverHost, "127.0.0.1");
    EXPECT_EQ(game->serverPort, 4100u);
    QLNFreeGameDataExA(game);
    QLNUninitializeClient();
}
