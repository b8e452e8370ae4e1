// The gateway role: a stand-in Internet gateway on 127.0.0.1 for UPnP, and
// the UPnP port mapping run against it.
//
// --mode serve (the default) answers SSDP searches on a UDP port (--port,
// published as "listening 127.0.0.1:PORT" and in --port-file) and serves
// over HTTP on a second port ("http 127.0.0.1:PORT") the device description
// and the answer to every POST. "@PORT@" in the served files becomes the
// HTTP port.
//   --description FILE      the description, served at --description-path
//   --description-path P    (/rootDesc.xml)
//   --ssdp-answer FILE      the datagram sent back to each search
//   --mapping-answer FILE   the whole HTTP answer to a POST, sent as it is
//   --save-search FILE      the last search datagram received, byte for byte
//   --save-request FILE     the last POST received (request line, headers, body)
//   --run-ms MS             end after this long (0: until SIGTERM or SIGINT)
//
// --mode map searches the first --connect address (the SSDP target), reads
// the gateway's description and asks for one port mapping; it prints
// "service TYPE", "control URL" and "mapped PORT/PROTOCOL", or "ERROR: " and
// the mapping's last error (also written to the debug log), and ends with 0
// or 1.
//   --attempts N            UPnP attempts (3)
//   --mapping-name TEXT     the mapping's description (Sundermoor)
//   --internal-client IP    (127.0.0.1)
//   --external-port N, --internal-port N (6112), --protocol TEXT (UDP)

#include "tools/netcheck/NetCheckRoles.h"

#include "engine/Core/DebugLog.h"
#include "engine/Multiplayer/UPNPNAT.h"
#include "platform/net/NetSocket.h"
#include "tools/netcheck/NetCheckCommon.h"
#include "tools/netcheck/NetCheckOptions.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
constexpr int32_t GATEWAY_IO_TIMEOUT_MS = 5000;
// Each turn of the serving loop waits this long for a search, then for a
// connection, so that a stop request is seen soon.
constexpr int32_t GATEWAY_TURN_WAIT_MS = 50;
constexpr size_t GATEWAY_MAX_HEADER_BYTES = 64 * 1024;
constexpr size_t GATEWAY_MAX_BODY_BYTES = 1024 * 1024;

struct SGatewayFiles
{
    std::string description;
    std::string descriptionPath;
    std::string ssdpAnswer;
    std::string mappingAnswer;
    std::string saveSearch;
    std::string saveRequest;
};

// Closes the socket when the scope ends.
struct SGatewaySocket
{
    NetSocket socket = INVALID_NET_SOCKET;

    explicit SGatewaySocket(NetSocket opened) : socket(opened) {}
    ~SGatewaySocket() { NetCloseSocket(socket); }
    SGatewaySocket(const SGatewaySocket&) = delete;
    SGatewaySocket& operator=(const SGatewaySocket&) = delete;
};

bool ReadGatewayFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ERROR: netcheck gateway: cannot read %s\n", path.c_str());
        return false;
    }
    std::ostringstream read;
    read << file.rdbuf();
    text = read.str();
    return true;
}

void SaveGatewayFile(const std::string& path, const std::string& bytes)
{
    if (path.empty()) {
        return;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string WithGatewayPort(std::string text, uint16_t httpPort)
{
    const std::string port = std::to_string(httpPort);
    for (size_t at = text.find("@PORT@"); at != std::string::npos; at = text.find("@PORT@", at + port.size())) {
        text.replace(at, 6, port);
    }
    return text;
}

char LowerGatewayChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The Content-Length of a request's headers; 0 when there is none.
size_t GatewayContentLength(const std::string& headers)
{
    std::string lower(headers);
    for (char& c : lower) {
        c = LowerGatewayChar(c);
    }
    const size_t at = lower.find("\ncontent-length:");
    if (at == std::string::npos) {
        return 0;
    }
    size_t value = 0;
    for (size_t digit = at + 16; digit < lower.size() && (lower[digit] == ' ' || (lower[digit] >= '0' && lower[digit] <= '9'));
         ++digit) {
        if (lower[digit] != ' ') {
            value = value * 10 + size_t(lower[digit] - '0');
            if (value > GATEWAY_MAX_BODY_BYTES) {
                return GATEWAY_MAX_BODY_BYTES + 1;
            }
        }
    }
    return value;
}

// The headers up to the blank line, then as many body bytes as they
// announce. False on a time-out, a closed connection or an oversized request.
bool ReadGatewayRequest(NetSocket socket, std::string& request)
{
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = request.find("\r\n\r\n")) == std::string::npos) {
        if (request.size() > GATEWAY_MAX_HEADER_BYTES) {
            return false;
        }
        const int received = NetRecv(socket, buffer, sizeof(buffer), GATEWAY_IO_TIMEOUT_MS);
        if (received <= 0) {
            return false;
        }
        request.append(buffer, size_t(received));
    }
    const size_t bodyLength = GatewayContentLength(request.substr(0, headerEnd + 2));
    if (bodyLength > GATEWAY_MAX_BODY_BYTES) {
        return false;
    }
    const size_t wanted = headerEnd + 4 + bodyLength;
    while (request.size() < wanted) {
        const int received = NetRecv(socket, buffer, sizeof(buffer), GATEWAY_IO_TIMEOUT_MS);
        if (received <= 0) {
            return false;
        }
        request.append(buffer, size_t(received));
    }
    return true;
}

void ServeGatewayConnection(NetSocket socket, const SGatewayFiles& files, uint16_t httpPort)
{
    std::string request;
    if (!ReadGatewayRequest(socket, request)) {
        PrintNetCheckLine("bad request");
        return;
    }
    const size_t lineEnd = request.find("\r\n");
    const std::string line = request.substr(0, lineEnd);
    std::string answer;
    if (line.rfind("GET ", 0) == 0) {
        const size_t pathEnd = line.find(' ', 4);
        const std::string path = line.substr(4, pathEnd == std::string::npos ? std::string::npos : pathEnd - 4);
        PrintNetCheckLine("get %s", path.c_str());
        if (path == files.descriptionPath) {
            const std::string body = WithGatewayPort(files.description, httpPort);
            answer = "HTTP/1.1 200 OK\r\nCONTENT-TYPE: text/xml\r\nCONTENT-LENGTH: " + std::to_string(body.size()) +
                     "\r\nCONNECTION: close\r\n\r\n" + body;
        } else {
            answer = "HTTP/1.1 404 Not Found\r\nCONTENT-LENGTH: 0\r\nCONNECTION: close\r\n\r\n";
        }
    } else if (line.rfind("POST ", 0) == 0) {
        PrintNetCheckLine("post %s", line.substr(5, line.find(' ', 5) - 5).c_str());
        SaveGatewayFile(files.saveRequest, request);
        answer = WithGatewayPort(files.mappingAnswer, httpPort);
    } else {
        answer = "HTTP/1.1 400 Bad Request\r\nCONTENT-LENGTH: 0\r\nCONNECTION: close\r\n\r\n";
    }
    NetSendAll(socket, answer.data(), uint32_t(answer.size()), GATEWAY_IO_TIMEOUT_MS);
}

void AnswerGatewaySearch(NetSocket udp, const SGatewayFiles& files, uint16_t httpPort)
{
    char buffer[2048];
    uint32_t fromAddress = 0;
    uint16_t fromPort = 0;
    const int received = NetRecvFrom(udp, buffer, sizeof(buffer), &fromAddress, &fromPort);
    if (received <= 0) {
        return;
    }
    const std::string search(buffer, size_t(received));
    PrintNetCheckLine("search from %s:%u (%d bytes)", NetDottedText(fromAddress).c_str(), unsigned(fromPort), received);
    SaveGatewayFile(files.saveSearch, search);
    const std::string answer = WithGatewayPort(files.ssdpAnswer, httpPort);
    NetSendTo(udp, answer.data(), uint32_t(answer.size()), fromAddress, fromPort);
}

int ServeGateway(const SNetCheckOptions& options)
{
    SGatewayFiles files;
    const std::string descriptionFile = GetNetCheckExtra(options, "description", "");
    const std::string ssdpFile = GetNetCheckExtra(options, "ssdp-answer", "");
    const std::string mappingFile = GetNetCheckExtra(options, "mapping-answer", "");
    if (descriptionFile.empty() || ssdpFile.empty() || mappingFile.empty()) {
        std::fprintf(stderr, "ERROR: netcheck gateway: --description, --ssdp-answer and --mapping-answer are needed\n");
        return 2;
    }
    int64_t runMs = 0;
    if (!ReadGatewayFile(descriptionFile, files.description) || !ReadGatewayFile(ssdpFile, files.ssdpAnswer) ||
        !ReadGatewayFile(mappingFile, files.mappingAnswer) ||
        !GetNetCheckExtraNumber(options, "run-ms", 0, 86400000, 0, runMs)) {
        return 2;
    }
    files.descriptionPath = GetNetCheckExtra(options, "description-path", "/rootDesc.xml");
    files.saveSearch = GetNetCheckExtra(options, "save-search", "");
    files.saveRequest = GetNetCheckExtra(options, "save-request", "");

    uint32_t loopback = 0;
    NetParseDotted("127.0.0.1", &loopback);
    const SGatewaySocket udp(NetCreateUdpSocket());
    const SGatewaySocket listener(NetCreateTcpSocket());
    uint32_t boundAddress = 0;
    uint16_t udpPort = 0;
    uint16_t httpPort = 0;
    if (udp.socket == INVALID_NET_SOCKET || listener.socket == INVALID_NET_SOCKET ||
        NetBind(udp.socket, loopback, options.port) != 0 || NetBind(listener.socket, loopback, 0) != 0 ||
        NetListen(listener.socket, 8) != 0 || !NetGetLocalAddress(udp.socket, &boundAddress, &udpPort) ||
        !NetGetLocalAddress(listener.socket, &boundAddress, &httpPort)) {
        std::fprintf(stderr, "ERROR: netcheck gateway: cannot listen on 127.0.0.1 (%s)\n",
                     NetErrorText(NetLastError()).c_str());
        return 1;
    }
    InstallNetCheckStopSignals();
    PrintNetCheckLine("http 127.0.0.1:%u", unsigned(httpPort));
    if (!PublishNetCheckPort(options, udpPort)) {
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    while (!IsNetCheckStopRequested()) {
        if (runMs > 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(runMs)) {
            break;
        }
        if (NetWaitReadable(udp.socket, GATEWAY_TURN_WAIT_MS) == 1) {
            AnswerGatewaySearch(udp.socket, files, httpPort);
        }
        const SGatewaySocket connection(NetAccept(listener.socket, nullptr, nullptr, GATEWAY_TURN_WAIT_MS));
        if (connection.socket != INVALID_NET_SOCKET) {
            ServeGatewayConnection(connection.socket, files, httpPort);
        }
    }
    PrintNetCheckLine("gateway ended");
    return 0;
}

// The last error without its line break, for one printed line.
std::string GatewayErrorLine(const UPNPNAT& upnp)
{
    std::string text = upnp.get_last_error();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

int MapThroughGateway(const SNetCheckOptions& options)
{
    if (options.connect.empty()) {
        std::fprintf(stderr, "ERROR: netcheck gateway: --mode map needs --connect IP:PORT (the SSDP target)\n");
        return 2;
    }
    int64_t attempts = 0;
    int64_t externalPort = 0;
    int64_t internalPort = 0;
    if (!GetNetCheckExtraNumber(options, "attempts", 1, 100, 3, attempts) ||
        !GetNetCheckExtraNumber(options, "external-port", 1, 65535, 6112, externalPort) ||
        !GetNetCheckExtraNumber(options, "internal-port", 1, 65535, 6112, internalPort)) {
        return 2;
    }
    const std::string name = GetNetCheckExtra(options, "mapping-name", "Sundermoor");
    const std::string client = GetNetCheckExtra(options, "internal-client", "127.0.0.1");
    const std::string protocol = GetNetCheckExtra(options, "protocol", "UDP");

    UPNPNAT upnp;
    upnp.init(int(attempts), 100);
    upnp.set_ssdp_address(options.connect.front());
    if (!upnp.discovery()) {
        EchoDebugMessage("ERROR: UPNPNAT: %s", GatewayErrorLine(upnp).c_str());
        PrintNetCheckLine("ERROR: %s", GatewayErrorLine(upnp).c_str());
        return 1;
    }
    PrintNetCheckLine("service %s", upnp.get_service_type().c_str());
    PrintNetCheckLine("control %s", upnp.get_control_url().c_str());
    if (!upnp.add_port_mapping(name.c_str(), client.c_str(), uint16_t(externalPort), uint16_t(internalPort),
                               protocol.c_str())) {
        EchoDebugMessage("ERROR: UPNPNAT: %s", GatewayErrorLine(upnp).c_str());
        PrintNetCheckLine("ERROR: %s", GatewayErrorLine(upnp).c_str());
        return 1;
    }
    PrintNetCheckLine("mapped %u/%s", unsigned(externalPort), protocol.c_str());
    return 0;
}
} // namespace

int RunGatewayRole(const SNetCheckOptions& options)
{
    if (!ApplyNetCheckOptions(options)) {
        return 1;
    }
    const std::string mode = GetNetCheckExtra(options, "mode", "serve");
    if (mode == "serve") {
        return ServeGateway(options);
    }
    if (mode == "map") {
        return MapThroughGateway(options);
    }
    std::fprintf(stderr, "ERROR: netcheck gateway: --mode is serve or map, not %s\n", mode.c_str());
    return 2;
}
