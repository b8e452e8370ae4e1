/*
 * Turns a search target into a forwarded port in three exchanges: one UDP search, an HTTP GET of
 * the description that the answer points to, and a SOAP POST to the control URL found in it.
 * discovery sends the search and hands each usable answer to get_description and then
 * parser_description, which pass their results on through members: m_DescribeUrl, m_Description,
 * and finally m_ServiceType and m_ControlUrl. add_port_mapping reads those last two, so discovery
 * or parse_description must have succeeded first. Both HTTP exchanges connect through tcp_connect,
 * which leaves its socket in m_TcpSocket for the caller to use and close. Failures leave their
 * text in m_LastError.
 */
#include "engine/Multiplayer/UPNPNAT.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/StringUtils.h"
#include "engine/Multiplayer/DescriptionNode.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// The most one receive takes, not a limit on an answer: TCP answers are joined from several
// pieces. A search answer is read in one go, which works because a UDP datagram cannot reach this
// size.
constexpr uint32_t UPNP_ANSWER_PIECE_BYTES = 102400;
// Used in two ways: as a fixed sleep between connect attempts or after a useless description, and
// as the longest wait for a search answer.
constexpr int32_t UPNP_RETRY_WAIT_MS = 1000;
// A whole answer must arrive within this many read time-outs: a gateway
// that sends a byte now and then would otherwise hold the caller for days.
constexpr int64_t UPNP_ANSWER_TIMEOUTS = 6;

// The HOST header names the standard SSDP group and stays the same whatever target the request is
// sent to. MX lets a device delay its answer by up to 3 seconds, so the number of attempts decides
// whether a slow one is still heard: 4 attempts wait up to 3 seconds in all.
constexpr char UPNP_SEARCH_REQUEST[] = "M-SEARCH * HTTP/1.1\r\nST:UPnP:rootdevice\r\nMX: 3\r\n"
                                  "Man:\"ssdp:discover\"\r\nHOST: 239.255.255.250:1900\r\n\r\n";

// The three device types are nested in this order in a description. The version suffix is part of
// the comparison, so a type ending in ":2" does not match.
constexpr char UPNP_DEVICE_GATEWAY[] = "urn:schemas-upnp-org:device:InternetGatewayDevice:1";
constexpr char UPNP_DEVICE_WAN[] = "urn:schemas-upnp-org:device:WANDevice:1";
constexpr char UPNP_DEVICE_WAN_CONNECTION[] = "urn:schemas-upnp-org:device:WANConnectionDevice:1";
constexpr char UPNP_SERVICE_WANIP[] = "urn:schemas-upnp-org:service:WANIPConnection:1";
constexpr char UPNP_SERVICE_WANPPP[] = "urn:schemas-upnp-org:service:WANPPPConnection:1";
constexpr char UPNP_SOAP_ENVELOPE[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char UPNP_SOAP_ENCODING[] = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr char UPNP_ADD_PORT_MAPPING[] = "AddPortMapping";

// Declared separately to carry the format attribute, with which the compiler checks the arguments
// against the format string. The 1 and 2 are the positions of the format and of the first
// argument.
std::string FormatUpnpText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatUpnpText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text;
    FormatStringV(text, format, args);
    va_end(args);
    return text;
}

void WaitBeforeUpnpRetry()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(UPNP_RETRY_WAIT_MS));
}

// Reads pieces until the other side closes, a read fails or times out, the
// answer's time is up (UPNP_ANSWER_TIMEOUTS read time-outs in all), or the
// answer passes maxBytes (then false). Each piece is taken as text, up to
// its first zero byte: the buffer has a byte more than the largest piece
// for the terminator.
bool ReceiveUpnpAnswer(NetSocket socket, int32_t timeoutMs, size_t maxBytes, std::string& answer)
{
    std::vector<char> buffer(UPNP_ANSWER_PIECE_BYTES + 1);
    // A steady clock, so that a change of the system time neither shortens nor stretches the
    // limit. The cast comes before the multiplication: in 32 bits a time-out above 357913941 ms
    // would overflow when taken six times. The default of 5000 ms gives 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(int64_t(timeoutMs) * UPNP_ANSWER_TIMEOUTS);
    for (;;) {
        const int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 deadline - std::chrono::steady_clock::now())
                                 .count();
        // Running out of time still returns true with whatever has come in. True means only that
        // the size limit held; the caller has to judge from the text whether the answer is usable,
        // and it may be empty.
        if (left <= 0) {
            return true;
        }
        // Waits for the shorter of the read time-out and the time left, so the last read cannot
        // run past the deadline: with 5000 ms allowed and 1200 ms left, it waits 1200.
        const int received = NetRecv(socket, buffer.data(), UPNP_ANSWER_PIECE_BYTES,
                                     int32_t(std::min<int64_t>(left, timeoutMs)));
        // A time-out counts as a normal end because the requests do not ask for the connection to
        // be closed. A gateway that keeps it open costs one read time-out, and its answer still
        // counts.
        if (received <= 0) {
            return true;
        }
        buffer[size_t(received)] = '\0';
        answer.append(buffer.data());
        // Checked after each piece, so the text can pass maxBytes by at most one piece before
        // reading stops.
        if (answer.size() > maxBytes) {
            return false;
        }
    }
}

// "ip:port" with a dotted address and a port from 1 to 65535.
bool ParseSsdpTarget(const std::string& text, uint32_t& binaryAddress, uint16_t& port)
{
    const size_t colon = text.rfind(':');
    // Refuses a missing colon, an empty port and a port of more than five digits. With the colon
    // at index 7, a text of 13 characters passes (five digits) and one of 14 does not. Five digits
    // reach 99999 at most, so the sum below cannot overflow.
    if (colon == std::string::npos || colon + 1 >= text.size() || colon + 6 < text.size()) {
        return false;
    }
    uint32_t value = 0;
    for (size_t at = colon + 1; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') {
            return false;
        }
        value = value * 10 + uint32_t(text[at] - '0');
    }
    // The address is parsed only once the port has passed, and port is written only on success.
    if (value == 0 || value > 65535 || !NetParseDotted(text.substr(0, colon).c_str(), &binaryAddress)) {
        return false;
    }
    port = uint16_t(value);
    return true;
}

// The first text of the first child of that (local) name, or null.
const char* FirstChildText(const DescriptionNode& node, const char* name)
{
    return node.GetChild(name, 0).GetText(0);
}

// The first child named "device" whose "deviceType" text is exactly the
// wanted type, or an empty handle.
DescriptionNode FindUpnpDevice(const DescriptionNode& parent, const char* deviceType)
{
    // Looks at direct children only, which is why parser_description steps through a deviceList
    // before each deeper search.
    const int count = parent.ChildCount("device");
    for (int index = 0; index < count; ++index) {
        const DescriptionNode device = parent.GetChild("device", index);
        const char* type = FirstChildText(device, "deviceType");
        if (type != nullptr && std::strcmp(type, deviceType) == 0) {
            return device;
        }
    }
    return DescriptionNode();
}
} // namespace

UPNPNAT::UPNPNAT() = default;

UPNPNAT::~UPNPNAT()
{
    CloseSockets();
}

// Both sockets are left out of the list, so their default initialisers make them invalid. A new
// member has to be added here and in the assignment operator, or copies silently lose it.
UPNPNAT::UPNPNAT(const UPNPNAT& other)
    : m_Attempts(other.m_Attempts),
      m_Unused(other.m_Unused),
      m_IoTimeoutMs(other.m_IoTimeoutMs),
      m_SsdpAddress(other.m_SsdpAddress),
      m_ServiceType(other.m_ServiceType),
      m_DescribeUrl(other.m_DescribeUrl),
      m_ControlUrl(other.m_ControlUrl),
      m_BaseUrl(other.m_BaseUrl),
      m_Description(other.m_Description),
      m_LastError(other.m_LastError)
{
}

UPNPNAT& UPNPNAT::operator=(const UPNPNAT& other)
{
    // Without this test, assigning an object to itself would close its own open sockets.
    if (this != &other) {
        CloseSockets();
        m_Attempts = other.m_Attempts;
        m_Unused = other.m_Unused;
        m_IoTimeoutMs = other.m_IoTimeoutMs;
        m_SsdpAddress = other.m_SsdpAddress;
        m_ServiceType = other.m_ServiceType;
        m_DescribeUrl = other.m_DescribeUrl;
        m_ControlUrl = other.m_ControlUrl;
        m_BaseUrl = other.m_BaseUrl;
        m_Description = other.m_Description;
        m_LastError = other.m_LastError;
    }
    return *this;
}

bool UPNPNAT::init(int attempts, int unused)
{
    m_Attempts = attempts;
    m_Unused = unused;
    return true;
}

// The search goes out once; the attempts count receives, and an answer that turns out useless uses
// one up as well. Each usable answer is followed right away by fetching and parsing its
// description, and the first gateway that passes both ends the search.
bool UPNPNAT::discovery()
{
    const char* notFound = "Fail to find an UPNP NAT.\n";
    std::string target = m_SsdpAddress;
    // The settings are read only when set_ssdp_address gave no text, and an empty result from both
    // means that no socket is even created.
    if (target.empty() && GetPrefs() != nullptr) {
        target = GetPrefs()->GetString("Network", "SsdpAddress", "");
    }
    uint32_t targetAddress = 0;
    uint16_t targetPort = 0;
    if (target.empty()) {
        m_LastError = notFound;
        return false;
    }
    if (!ParseSsdpTarget(target, targetAddress, targetPort)) {
        EchoDebugMessage("WARNING: UPNPNAT: SsdpAddress '%s' is not ip:port, no discovery", target.c_str());
        m_LastError = notFound;
        return false;
    }

    NetCloseSocket(m_UdpSocket);
    m_UdpSocket = NetCreateUdpSocket();
    // When no socket could be made, the loop condition fails at once and the common failure exit
    // below is taken.
    if (m_UdpSocket != INVALID_NET_SOCKET) {
        NetSetBroadcast(m_UdpSocket, true);
        // The minus one leaves the string's terminating zero out of the datagram.
        NetSendTo(m_UdpSocket, UPNP_SEARCH_REQUEST, uint32_t(sizeof(UPNP_SEARCH_REQUEST) - 1), targetAddress, targetPort);
        NetSetNonBlocking(m_UdpSocket, true);
    }
    std::vector<char> buffer(UPNP_ANSWER_PIECE_BYTES + 1);
    // With 3 attempts and a silent network this receives, waits a second, receives, waits a second
    // and receives a last time: about 2 seconds. Zero attempts fail right after the send.
    for (int attempt = 0; attempt < m_Attempts && m_UdpSocket != INVALID_NET_SOCKET; ++attempt) {
        uint32_t fromAddress = 0;
        uint16_t fromPort = 0;
        const int received = NetRecvFrom(m_UdpSocket, buffer.data(), UPNP_ANSWER_PIECE_BYTES, &fromAddress, &fromPort);
        if (received <= 0) {
            // The wait ends early when an answer comes in: the next attempt
            // reads it. After the last attempt there is nothing to wait for.
            if (attempt + 1 < m_Attempts) {
                NetWaitReadable(m_UdpSocket, UPNP_RETRY_WAIT_MS);
            }
            continue;
        }
        buffer[size_t(received)] = '\0';
        const std::string answer(buffer.data());
        if (answer.find("200 OK") == std::string::npos) {
            continue;
        }
        const size_t urlStart = answer.find("http://");
        if (urlStart == std::string::npos) {
            continue;
        }
        const size_t urlEnd = answer.find('\r', urlStart);
        if (urlEnd == std::string::npos) {
            continue;
        }
        m_DescribeUrl = answer.substr(urlStart, urlEnd - urlStart);
        // The order matters: get_description fetches from the m_DescribeUrl just set and fills
        // m_Description, which parser_description then reads. On success the parser has already
        // closed the TCP socket, so only the UDP one is left to close.
        if (get_description() && parser_description()) {
            NetCloseSocket(m_UdpSocket);
            m_UdpSocket = INVALID_NET_SOCKET;
            return true;
        }
        // A failed fetch or parse can leave the HTTP connection open, so it is closed before the
        // next answer is tried.
        NetCloseSocket(m_TcpSocket);
        m_TcpSocket = INVALID_NET_SOCKET;
        // A plain sleep rather than NetWaitReadable, which would return at once if another answer
        // were already queued.
        WaitBeforeUpnpRetry();
    }
    NetCloseSocket(m_UdpSocket);
    m_UdpSocket = INVALID_NET_SOCKET;
    // Replaces the more detailed text a failed fetch or parse may have left, so discovery reports
    // the same reason for all its failures.
    m_LastError = notFound;
    return false;
}

bool UPNPNAT::add_port_mapping(const char* description, const char* internalClient, uint16_t externalPort,
                               uint16_t internalPort, const char* protocol)
{
    // Null arguments become empty strings, because passing null to a %s conversion is undefined.
    description = description != nullptr ? description : "";
    internalClient = internalClient != nullptr ? internalClient : "";
    protocol = protocol != nullptr ? protocol : "";
    std::string host;
    std::string path;
    uint16_t port = 0;
    // Before a successful discovery the control URL is empty, so the call ends here without
    // touching the network.
    if (!parse_url(m_ControlUrl, host, port, path)) {
        m_LastError = "Fail to parseURl: " + m_ControlUrl + "\n";
        return false;
    }
    if (!tcp_connect(host.c_str(), port)) {
        return false;
    }
    // The request is built from the inside out: the arguments go into the body, and the header
    // comes last because Content-Length needs the finished body's size. A lease duration of 0 asks
    // for a mapping that does not expire.
    const std::string arguments = FormatUpnpText(
        "<NewRemoteHost></NewRemoteHost>\r\n<NewExternalPort>%u</NewExternalPort>\r\n"
        "<NewProtocol>%s</NewProtocol>\r\n<NewInternalPort>%u</NewInternalPort>\r\n"
        "<NewInternalClient>%s</NewInternalClient>\r\n<NewEnabled>1</NewEnabled>\r\n"
        "<NewPortMappingDescription>%s</NewPortMappingDescription>\r\n<NewLeaseDuration>0</NewLeaseDuration>\r\n",
        unsigned(externalPort), protocol, unsigned(internalPort), internalClient, description);
    const std::string body = FormatUpnpText(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<s:Envelope xmlns:s=\"%s\" s:encodingStyle=\"%s\">\r\n"
        "<s:Body>\r\n<u:%s xmlns:u=\"%s\">\r\n%s</u:%s>\r\n</s:Body>\r\n</s:Envelope>\r\n",
        UPNP_SOAP_ENVELOPE, UPNP_SOAP_ENCODING, UPNP_ADD_PORT_MAPPING, m_ServiceType.c_str(), arguments.c_str(), UPNP_ADD_PORT_MAPPING);
    // The service type here has to be the same as the namespace in the body, since together with
    // the action name it tells the gateway which operation is called. Content-Length counts the
    // body only, not the blank line before it.
    const std::string header = FormatUpnpText(
        "POST %s HTTP/1.1\r\nHOST: %s:%u\r\nSOAPACTION:\"%s#%s\"\r\n"
        "CONTENT-TYPE: text/xml ; charset=\"utf-8\"\r\nContent-Length: %d \r\n\r\n",
        path.c_str(), host.c_str(), unsigned(port), m_ServiceType.c_str(), UPNP_ADD_PORT_MAPPING, int(body.size()));
    const std::string request = header + body;

    std::string answer;
    // When sending fails, answer stays empty and the status test below reports the failure, so the
    // socket is closed in one place for both outcomes.
    if (NetSendAll(m_TcpSocket, request.data(), uint32_t(request.size()), m_IoTimeoutMs) == 0) {
        // Only the status matters: a gateway that talks on is cut off at
        // the description limit.
        ReceiveUpnpAnswer(m_TcpSocket, m_IoTimeoutMs, DescriptionNode::MAX_TEXT_BYTES, answer);
    }
    NetCloseSocket(m_TcpSocket);
    m_TcpSocket = INVALID_NET_SOCKET;
    if (answer.find("200 OK") == std::string::npos) {
        m_LastError = FormatUpnpText("Fail to add port mapping (%s/%s)\n", description, protocol);
        return false;
    }
    return true;
}

void UPNPNAT::set_ssdp_address(const std::string& ipPort)
{
    m_SsdpAddress = ipPort;
}

void UPNPNAT::set_io_timeout_ms(int32_t timeoutMs)
{
    // At least 1 ms: with 0, the deadline in ReceiveUpnpAnswer would have passed at once and no
    // answer would be read.
    m_IoTimeoutMs = timeoutMs > 0 ? timeoutMs : 1;
}

// Uses no network. describeUrl still matters, since the base of a relative control URL is taken
// from it when the description has no URLBase.
bool UPNPNAT::parse_description(const std::string& description, const std::string& describeUrl)
{
    m_Description = description;
    m_DescribeUrl = describeUrl;
    return parser_description();
}

bool UPNPNAT::tcp_connect(const char* address, uint16_t port)
{
    // A socket left by an exchange that failed half-way goes first.
    NetCloseSocket(m_TcpSocket);
    m_TcpSocket = INVALID_NET_SOCKET;
    uint32_t binaryAddress = 0;
    // Host names are not resolved. An address that is not dotted skips the loop and fails at once,
    // without any waiting.
    const bool dotted = NetParseDotted(address, &binaryAddress);
    // The first attempt starts without a pause. With 3 attempts and the default limit, an
    // unreachable gateway holds the caller for up to 3 * 5 + 2 * 1 = 17 seconds.
    for (int attempt = 0; dotted && attempt < m_Attempts; ++attempt) {
        if (attempt > 0) {
            WaitBeforeUpnpRetry();
        }
        const NetSocket socket = NetCreateTcpSocket();
        if (socket == INVALID_NET_SOCKET) {
            continue;
        }
        if (NetConnect(socket, binaryAddress, port, m_IoTimeoutMs) == 0) {
            // Only a connected socket reaches the member; one that failed to connect is closed in
            // this loop.
            m_TcpSocket = socket;
            return true;
        }
        NetCloseSocket(socket);
    }
    m_LastError = FormatUpnpText("Fail to connect to %s:%i (using TCP)\n", address, int(port));
    return false;
}

bool UPNPNAT::get_description()
{
    std::string host;
    std::string path;
    uint16_t port = 0;
    if (!parse_url(m_DescribeUrl, host, port, path)) {
        m_LastError = "Failed to parseURl: " + m_DescribeUrl + "\n";
        return false;
    }
    if (!tcp_connect(host.c_str(), port)) {
        return false;
    }
    const std::string request = FormatUpnpText("GET %s HTTP/1.1\r\nHost: %s:%d\r\n\r\n", path.c_str(), host.c_str(),
                                               int(port));
    std::string answer;
    // If sending fails, the read is skipped and the function still returns true with an empty
    // description, leaving it to parser_description to judge the text. Only an answer over the
    // limit fails here, and m_Description then keeps its former value.
    if (NetSendAll(m_TcpSocket, request.data(), uint32_t(request.size()), m_IoTimeoutMs) == 0 &&
        !ReceiveUpnpAnswer(m_TcpSocket, m_IoTimeoutMs, DescriptionNode::MAX_TEXT_BYTES, answer)) {
        m_LastError = FormatUpnpText("The description at %s is larger than %zu bytes.\n", m_DescribeUrl.c_str(),
                                     DescriptionNode::MAX_TEXT_BYTES);
        return false;
    }
    // The socket stays open until the description has been read.
    m_Description = answer;
    return true;
}

// Walks down one fixed path: root, gateway device, WAN device, WAN connection device, its service
// list. Each missing step has its own error text. The service type and control URL are written
// only after the whole walk has succeeded, so a failed parse leaves the former ones in place.
bool UPNPNAT::parser_description()
{
    const DescriptionNode root = DescriptionNode::Parse(m_Description, "root");
    if (root.IsEmpty()) {
        m_LastError = "The device descripe XML file is not a valid XML file. Cann't find root element.\n";
        return false;
    }

    const char* urlBase = FirstChildText(root, "URLBase");
    if (urlBase != nullptr) {
        m_BaseUrl = urlBase;
    } else {
        // Scheme and authority of the description URL: up to the first '/'
        // behind "http://".
        const size_t slash = m_DescribeUrl.size() > 7 ? m_DescribeUrl.find('/', 7) : std::string::npos;
        if (slash == std::string::npos) {
            m_LastError = "Fail to get base_URL from XMLNode \"URLBase\" or describe_url.\n";
            return false;
        }
        m_BaseUrl = m_DescribeUrl.substr(0, slash);
    }

    const DescriptionNode gateway = FindUpnpDevice(root, UPNP_DEVICE_GATEWAY);
    if (gateway.IsEmpty()) {
        m_LastError = "Fail to find device \"urn:schemas-upnp-org:device:InternetGatewayDevice:1 \"\n";
        return false;
    }
    const DescriptionNode gatewayList = gateway.GetChild("deviceList", 0);
    if (gatewayList.IsEmpty()) {
        m_LastError = " Fail to find deviceList of device \"urn:schemas-upnp-org:device:InternetGatewayDevice:1 \"\n";
        return false;
    }
    const DescriptionNode wan = FindUpnpDevice(gatewayList, UPNP_DEVICE_WAN);
    if (wan.IsEmpty()) {
        m_LastError = "Fail to find device \"urn:schemas-upnp-org:device:WANDevice:1 \"\n";
        return false;
    }
    const DescriptionNode wanList = wan.GetChild("deviceList", 0);
    if (wanList.IsEmpty()) {
        m_LastError = " Fail to find deviceList of device \"urn:schemas-upnp-org:device:WANDevice:1 \"\n";
        return false;
    }
    const DescriptionNode connection = FindUpnpDevice(wanList, UPNP_DEVICE_WAN_CONNECTION);
    if (connection.IsEmpty()) {
        m_LastError = "Fail to find device \"urn:schemas-upnp-org:device:WANConnectionDevice:1\"\n";
        return false;
    }
    const DescriptionNode serviceList = connection.GetChild("serviceList", 0);
    if (serviceList.IsEmpty()) {
        m_LastError = " Fail to find serviceList of device \"urn:schemas-upnp-org:device:WANDevice:1 \"\n";
        return false;
    }

    DescriptionNode accepted;
    const char* acceptedType = nullptr;
    const int serviceCount = serviceList.ChildCount("service");
    // The first acceptable service in document order wins, so a PPP service listed ahead of an IP
    // one is taken. The loop stops as soon as accepted is filled.
    for (int index = 0; index < serviceCount && accepted.IsEmpty(); ++index) {
        const DescriptionNode service = serviceList.GetChild("service", index);
        const char* type = FirstChildText(service, "serviceType");
        if (type != nullptr && (std::strcmp(type, UPNP_SERVICE_WANIP) == 0 || std::strcmp(type, UPNP_SERVICE_WANPPP) == 0)) {
            accepted = service;
            acceptedType = type;
        }
    }
    if (accepted.IsEmpty()) {
        m_LastError = "can't find  \" SERVICE_WANIP \" or \" SERVICE_WANPPP \" service.\n";
        return false;
    }
    // Not null here, because it is set together with accepted.
    m_ServiceType = acceptedType;
    const char* controlUrl = FirstChildText(accepted, "controlURL");
    m_ControlUrl = controlUrl != nullptr ? controlUrl : "";
    if (m_ControlUrl.find("http://") == std::string::npos && m_ControlUrl.find("HTTP://") == std::string::npos) {
        m_ControlUrl = m_BaseUrl + m_ControlUrl;
    }
    // Reached on success only. After a failed parse the socket is closed by discovery, the next
    // tcp_connect or the destructor.
    NetCloseSocket(m_TcpSocket);
    m_TcpSocket = INVALID_NET_SOCKET;
    return true;
}

// Each handle is reset after closing, so a second call cannot close a number the system has since
// given to another socket.
void UPNPNAT::CloseSockets()
{
    NetCloseSocket(m_TcpSocket);
    m_TcpSocket = INVALID_NET_SOCKET;
    NetCloseSocket(m_UdpSocket);
    m_UdpSocket = INVALID_NET_SOCKET;
}

bool parse_url(const std::string& url, std::string& host, uint16_t& port, std::string& path)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) {
        return false;
    }
    const size_t hostStart = scheme + 3;
    const size_t slash = url.find('/', hostStart);
    if (slash == std::string::npos) {
        return false;
    }
    // Only a colon in front of the path separates a port: one inside the
    // path ("/ctl:1") is part of the path.
    const size_t colon = url.find(':', hostStart);
    if (colon == std::string::npos || colon > slash) {
        host = url.substr(hostStart, slash - hostStart);
        port = 80;
    } else {
        const std::string portText = url.substr(colon + 1, slash - colon - 1);
        // The limit of five digits keeps the sum below from overflowing before the range check.
        if (portText.empty() || portText.size() > 5) {
            return false;
        }
        uint32_t value = 0;
        for (char c : portText) {
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + uint32_t(c - '0');
        }
        if (value == 0 || value > 65535) {
            return false;
        }
        host = url.substr(hostStart, colon - hostStart);
        port = uint16_t(value);
    }
    path = url.substr(slash);
    return true;
}
