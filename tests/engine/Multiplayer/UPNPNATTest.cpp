#include "engine/Multiplayer/UPNPNAT.h"

#include "engine/Core/Prefs.h"
#include "platform/net/NetSocket.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{
// Compared whole with the received datagram, so a change in header order, spacing or letter case
// in the search breaks the test.
const char* const UPNP_SEARCH_BYTES = "M-SEARCH * HTTP/1.1\r\nST:UPnP:rootdevice\r\nMX: 3\r\n"
                                 "Man:\"ssdp:discover\"\r\nHOST: 239.255.255.250:1900\r\n\r\n";

// A fixture as a gateway serves it: the HTTP answer with the description,
// its "@PORT@" replaced by the gateway's port.
std::string UpnpGatewayAnswer(const char* name, const char* port)
{
    // Binary mode keeps line endings untranslated, so the body holds the fixture's bytes exactly.
    std::ifstream file(std::string(GetTestSourceDir()) + "/engine/Multiplayer/data/" + name, std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    std::string body = read.str();
    // The search resumes where the last replacement was made. That ends because a port's digits
    // never contain the placeholder again.
    for (size_t at = body.find("@PORT@"); at != std::string::npos; at = body.find("@PORT@", at)) {
        body.replace(at, 6, port);
    }
    // The length is taken after the substitution, since the port changes it: "5431" in place of
    // the six-character placeholder shortens the body by two for each occurrence.
    return "HTTP/1.1 200 OK\r\nCONTENT-TYPE: text/xml\r\nCONTENT-LENGTH: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// A UDP socket on 127.0.0.1 that stands where a gateway would listen.
struct SUpnpLoopbackUdp
{
    NetSocket socket = NetCreateUdpSocket();
    uint16_t port = 0;

    SUpnpLoopbackUdp()
    {
        uint32_t address = 0;
        NetParseDotted("127.0.0.1", &address);
        // Binding to port 0 lets the system choose a free port, so the real number has to be read
        // back before Target can name it.
        NetBind(socket, address, 0);
        NetGetLocalAddress(socket, &address, &port);
    }
    ~SUpnpLoopbackUdp() { NetCloseSocket(socket); }

    std::string Target() const { return "127.0.0.1:" + std::to_string(port); }

    // Waits up to five seconds for one datagram and returns its bytes. A time-out, an error and an
    // empty datagram all come back as an empty string.
    std::string Receive()
    {
        char buffer[2048];
        uint32_t from = 0;
        uint16_t fromPort = 0;
        if (NetWaitReadable(socket, 5000) != 1) {
            return "";
        }
        const int received = NetRecvFrom(socket, buffer, sizeof(buffer), &from, &fromPort);
        return received > 0 ? std::string(buffer, size_t(received)) : "";
    }
};
} // namespace

TEST(UPNPNAT, ParseUrlSplitsHostPortAndPath)
{
    struct SCase
    {
        const char* url;
        bool accepted;
        const char* host;
        uint16_t port;
        const char* path;
    };
    // An accepted URL has a scheme, a host and a path, with port 80 when none is given. The
    // refused rows lack a path or scheme, or have a port that is empty, zero, followed by a
    // letter, or above the 16-bit limit of 65535, as 70000 is.
    const SCase cases[] = {
        {"http://192.168.1.1:5000/rootDesc.xml", true, "192.168.1.1", 5000, "/rootDesc.xml"},
        {"http://192.168.1.1/ctl/ip", true, "192.168.1.1", 80, "/ctl/ip"},
        {"http://192.168.1.1:49152/", true, "192.168.1.1", 49152, "/"},
        {"HTTP://10.0.0.1/a/b?c=d", true, "10.0.0.1", 80, "/a/b?c=d"},
        // A colon inside the path is no port.
        {"http://10.0.0.1/ctl:1", true, "10.0.0.1", 80, "/ctl:1"},
        {"http://192.168.1.1", false, "", 0, ""},
        {"http://192.168.1.1:5000", false, "", 0, ""},
        {"192.168.1.1:5000/rootDesc.xml", false, "", 0, ""},
        {"http://192.168.1.1:/x", false, "", 0, ""},
        {"http://192.168.1.1:70000/x", false, "", 0, ""},
        {"http://192.168.1.1:0/x", false, "", 0, ""},
        {"http://192.168.1.1:80a/x", false, "", 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.url);
        // The outputs start with values no row expects, so an accepted URL passes only if
        // parse_url really wrote all three. For refused URLs just the return value is checked.
        std::string host = "unset";
        std::string path = "unset";
        uint16_t port = 1;
        ASSERT_EQ(parse_url(c.url, host, port, path), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
            EXPECT_EQ(path, c.path);
        }
    }
}

TEST(UPNPNAT, ReadsTheWanConnectionServiceOfEachSampleGateway)
{
    struct SCase
    {
        const char* fixture;
        const char* describeUrl;
        const char* serviceType;
        const char* controlUrl;
    };
    // Fixtures are filled with port 5431, so the rows expecting 6000 show that the port was taken
    // from the description URL. In the third row /desc/root.xml leads to /ctl/ip: the
    // description's own folder is not kept.
    const SCase cases[] = {
        // A relative control URL behind URLBase.
        {"gateway_wanip_urlbase.xml", "http://127.0.0.1:5431/rootDesc.xml",
         "urn:schemas-upnp-org:service:WANIPConnection:1", "http://127.0.0.1:5431/igd/ctl/ip"},
        // An absolute control URL is used unchanged.
        {"gateway_ppp_only.xml", "http://127.0.0.1:5431/rootDesc.xml",
         "urn:schemas-upnp-org:service:WANPPPConnection:1", "http://127.0.0.1:5431/ctl/ppp"},
        // Without URLBase the base is the description URL's scheme and host.
        {"gateway_relative_no_urlbase.xml", "http://127.0.0.1:6000/desc/root.xml",
         "urn:schemas-upnp-org:service:WANIPConnection:1", "http://127.0.0.1:6000/ctl/ip"},
        {"hostile_large.xml", "http://127.0.0.1:6000/rootDesc.xml", "urn:schemas-upnp-org:service:WANIPConnection:1",
         "http://127.0.0.1:6000/ctl/ip"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        UPNPNAT upnp;
        ASSERT_TRUE(upnp.parse_description(UpnpGatewayAnswer(c.fixture, "5431"), c.describeUrl)) << upnp.get_last_error();
        EXPECT_EQ(upnp.get_service_type(), c.serviceType);
        EXPECT_EQ(upnp.get_control_url(), c.controlUrl);
    }
}

TEST(UPNPNAT, NamesTheMissingPartOfABrokenDescription)
{
    std::string notAGateway = UpnpGatewayAnswer("gateway_ppp_only.xml", "5431");
    // Only the first occurrence is renamed, which leaves the gateway device in place but without a
    // connection service the class looks for. If the fixture lost that name, find would return
    // npos and replace would throw.
    notAGateway.replace(notAGateway.find("WANPPPConnection"), 16, "WANPOTSConnection");
    struct SCase
    {
        const char* name;
        std::string description;
        const char* describeUrl;
        const char* error;
    };
    // Each row stops the parser at a different step, told apart by the message. The "no gateway
    // device" row is bare XML without HTTP headers, and it still gets as far as the device search.
    const SCase cases[] = {
        {"too deep", UpnpGatewayAnswer("hostile_deep_nesting.xml", "5431"), "http://127.0.0.1:5431/d.xml",
         "The device descripe XML file is not a valid XML file. Cann't find root element.\n"},
        {"unclosed tags", UpnpGatewayAnswer("hostile_unclosed_tags.xml", "5431"), "http://127.0.0.1:5431/d.xml",
         " Fail to find deviceList of device \"urn:schemas-upnp-org:device:InternetGatewayDevice:1 \"\n"},
        {"no base", UpnpGatewayAnswer("gateway_relative_no_urlbase.xml", "5431"), "http://127.0.0.1",
         "Fail to get base_URL from XMLNode \"URLBase\" or describe_url.\n"},
        {"no gateway device", "<root><device><deviceType>urn:x</deviceType></device></root>",
         "http://127.0.0.1:5431/d.xml",
         "Fail to find device \"urn:schemas-upnp-org:device:InternetGatewayDevice:1 \"\n"},
        {"no connection service", notAGateway, "http://127.0.0.1:5431/d.xml",
         "can't find  \" SERVICE_WANIP \" or \" SERVICE_WANPPP \" service.\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UPNPNAT upnp;
        EXPECT_FALSE(upnp.parse_description(c.description, c.describeUrl));
        EXPECT_EQ(upnp.get_last_error(), c.error);
    }
}

TEST(UPNPNAT, DiscoveryWithoutTargetSendsNothing)
{
    UPNPNAT upnp;
    ASSERT_TRUE(upnp.init(1, 100));
    EXPECT_FALSE(upnp.discovery());
    EXPECT_EQ(upnp.get_last_error(), "Fail to find an UPNP NAT.\n");

    // A host name in place of dotted numbers ends in the same failure as having no target.
    upnp.set_ssdp_address("gateway.example:1900");
    EXPECT_FALSE(upnp.discovery());
    EXPECT_EQ(upnp.get_last_error(), "Fail to find an UPNP NAT.\n");
}

TEST(UPNPNAT, OneAttemptSearchesOnceAndFailsWithoutAWaitingAnswer)
{
    // No thread is needed here: the bound socket queues the search while discovery runs, and
    // Receive picks it up afterwards.
    SUpnpLoopbackUdp gateway;
    // The port is held by this test's socket, so putting it in the file name keeps tests running
    // at the same time apart.
    const std::string prefsPath =
        (std::filesystem::temp_directory_path() / ("upnp_prefs_" + std::to_string(gateway.port) + ".ini")).string();
    {
        // The inner scope closes the stream, so the text is on disk before CPrefs is given the
        // path.
        std::ofstream prefs(prefsPath);
        prefs << "[Network]\nSsdpAddress=" << gateway.Target() << "\n";
    }
    SetPrefs(std::make_unique<CPrefs>(prefsPath, 1));

    UPNPNAT upnp;
    upnp.init(1, 100);
    EXPECT_FALSE(upnp.discovery());
    EXPECT_EQ(upnp.get_last_error(), "Fail to find an UPNP NAT.\n");
    // The search went to the setting's target, byte for byte.
    EXPECT_EQ(gateway.Receive(), UPNP_SEARCH_BYTES);

    // The preferences are global; left in place, they would give later tests a discovery target.
    SetPrefs(nullptr);
    std::filesystem::remove(prefsPath);
}

TEST(UPNPNAT, MappingToAClosedPortNamesTheAddress)
{
    // A port nobody listens on: bound, read, closed.
    const NetSocket probe = NetCreateTcpSocket();
    uint32_t address = 0;
    uint16_t port = 0;
    NetParseDotted("127.0.0.1", &address);
    NetBind(probe, address, 0);
    NetGetLocalAddress(probe, &address, &port);
    NetCloseSocket(probe);

    const std::string portText = std::to_string(port);
    UPNPNAT upnp;
    upnp.init(1, 100);
    // This fixture's control URL is absolute, so the mapping goes to the port filled in here and
    // not to the 5431 of the description URL.
    ASSERT_TRUE(upnp.parse_description(UpnpGatewayAnswer("gateway_ppp_only.xml", portText.c_str()),
                                       "http://127.0.0.1:5431/rootDesc.xml"));
    EXPECT_FALSE(upnp.add_port_mapping("Sundermoor", "127.0.0.1", 6112, 6112, "UDP"));
    EXPECT_EQ(upnp.get_last_error(), "Fail to connect to 127.0.0.1:" + portText + " (using TCP)\n");
}

TEST(UPNPNAT, AGatewayThatNeverClosesHoldsTheCallerOnlyWithinTheTimeLimits)
{
    // One gateway connection on 127.0.0.1: the answer, then either silence
    // with the connection left open, or one byte after another for as long
    // as the caller listens (each well within the read time-out).
    struct SCase
    {
        const char* name;
        bool trickle;
    };
    const SCase cases[] = {{"silent after its answer", false}, {"trickling without end", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t loopback = 0;
        NetParseDotted("127.0.0.1", &loopback);
        const NetSocket listener = NetCreateTcpSocket();
        uint16_t port = 0;
        ASSERT_EQ(NetBind(listener, loopback, 0), 0);
        ASSERT_EQ(NetListen(listener, 1), 0);
        NetGetLocalAddress(listener, nullptr, &port);
        UPNPNAT upnp;
        upnp.init(1, 100);
        // The trickling gateway sends a byte every 20 ms, so a 200 ms limit on each read would
        // never expire. Only a limit on the whole exchange can end that case.
        upnp.set_io_timeout_ms(200);
        const std::string portText = std::to_string(port);
        ASSERT_TRUE(upnp.parse_description(UpnpGatewayAnswer("gateway_ppp_only.xml", portText.c_str()),
                                           "http://127.0.0.1:5431/rootDesc.xml"));
        std::atomic<bool> done{false};
        // The thread captures the loop's locals by reference, so it must be joined before the
        // iteration ends.
        std::thread gateway([&] {
            const NetSocket connection = NetAccept(listener, nullptr, nullptr, 5000);
            const std::string answer = "HTTP/1.1 200 OK\r\n";
            if (!c.trickle) {
                NetSendAll(connection, answer.data(), uint32_t(answer.size()), 1000);
            }
            // If the caller never stopped reading, the thread would still close the connection
            // after 20 seconds, and the test would fail on its time check instead of hanging.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            for (size_t sent = 0; !done && std::chrono::steady_clock::now() < giveUp; ++sent) {
                // The status line is 17 bytes, so trickling it takes about 340 ms, longer than one
                // read time-out. The caller has to assemble it from many short reads.
                const char byte = sent < answer.size() ? answer[sent] : 'x';
                if (c.trickle && NetSendAll(connection, &byte, 1, 1000) != 0) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            NetCloseSocket(connection);
        });

        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(upnp.add_port_mapping("Sundermoor", "127.0.0.1", 6112, 6112, "UDP"))
            << upnp.get_last_error();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(5));
        // Set before the join, because the silent gateway has no failing send to end its loop and
        // would otherwise wait out its 20 seconds.
        done = true;
        gateway.join();
        NetCloseSocket(listener);
    }
}

TEST(UPNPNAT, EveryFailingPathClosesItsSockets)
{
    // Counts this process's open descriptors through Linux's /proc. The handle used for the
    // listing is counted too, but equally in each call, so comparisons hold.
    auto openFiles = [] {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            (void)entry;
            ++count;
        }
        return count;
    };
    // A port nobody listens on, and a gateway that answers the search with
    // a description there.
    uint32_t loopback = 0;
    NetParseDotted("127.0.0.1", &loopback);
    const NetSocket probe = NetCreateTcpSocket();
    uint16_t closedPort = 0;
    NetBind(probe, loopback, 0);
    NetGetLocalAddress(probe, nullptr, &closedPort);
    NetCloseSocket(probe);
    SUpnpLoopbackUdp gateway;
    const std::string closedText = std::to_string(closedPort);
    const std::string answer =
        "HTTP/1.1 200 OK\r\nLOCATION: http://127.0.0.1:" + closedText + "/rootDesc.xml\r\n\r\n";
    // Answers one search at most, sending to the address it came from, and gives up after five
    // seconds without one.
    std::thread responder([&] {
        char search[2048];
        uint32_t from = 0;
        uint16_t fromPort = 0;
        if (NetWaitReadable(gateway.socket, 5000) == 1 &&
            NetRecvFrom(gateway.socket, search, sizeof(search), &from, &fromPort) > 0) {
            NetSendTo(gateway.socket, answer.data(), uint32_t(answer.size()), from, fromPort);
        }
    });

    // Taken once the gateway's socket is open, so that socket belongs to the baseline.
    const size_t before = openFiles();
    {
        // The counts are compared while this object is still alive, so its calls must close their
        // sockets themselves; closing them in the destructor would be too late.
        UPNPNAT upnp;
        upnp.init(2, 100);
        upnp.set_io_timeout_ms(500);
        upnp.set_ssdp_address(gateway.Target());
        EXPECT_FALSE(upnp.discovery()) << "the description's port is closed";
        EXPECT_EQ(upnp.get_last_error(), "Fail to find an UPNP NAT.\n");
        EXPECT_EQ(openFiles(), before) << "after discovery";

        // Discovery failed, so the description is supplied directly to give the mapping a control
        // URL, again on the closed port.
        ASSERT_TRUE(upnp.parse_description(UpnpGatewayAnswer("gateway_ppp_only.xml", closedText.c_str()),
                                           "http://127.0.0.1:5431/rootDesc.xml"));
        EXPECT_FALSE(upnp.add_port_mapping("Sundermoor", "127.0.0.1", 6112, 6112, "UDP"));
        EXPECT_EQ(openFiles(), before) << "after the mapping";
    }
    responder.join();
}
