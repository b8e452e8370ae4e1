#pragma once

#include "platform/net/NetSocket.h"

#include <cstdint>
#include <string>

// Asks the player's Internet gateway over UPnP to forward an external port
// to this machine: an SSDP search finds the gateway, its device description
// names the control URL of its WAN connection service, and a SOAP
// AddPortMapping request goes to that URL.
//
// Nothing leaves the machine unless the SSDP target is set: "Network" /
// "SsdpAddress" in the settings ("ip:port") or set_ssdp_address. Without
// one, discovery sends nothing and fails. Every read and connect has a time
// limit, and every socket is closed on every path (on failure too).
//
// Each failing call returns false and leaves a text ending in "\n" for
// get_last_error. The only log lines are a "WARNING: " for an SSDP setting
// that is not "ip:port" and the description reader's "ERROR: " for a
// description it refuses.
//
// Threads: every call blocks its thread; one object belongs to one thread.
class UPNPNAT
{
public:
    UPNPNAT();
    ~UPNPNAT();
    // A copy takes the settings and texts; its sockets start closed, so two
    // objects never close one socket.
    UPNPNAT(const UPNPNAT& other);
    UPNPNAT& operator=(const UPNPNAT& other);

    // Stores the number of attempts (TCP connects and search receives) and a
    // second value that has no effect. There is nothing to start for sockets
    // here, so the result is always true.
    bool init(int attempts, int unused);

    // Finds a gateway and reads its description; on success the service
    // type and control URL are known.
    bool discovery();

    // True when the gateway answered "200 OK". The texts go into the request
    // as given: the caller passes its own values, never a peer's.
    bool add_port_mapping(const char* description, const char* internalClient, uint16_t externalPort,
                          uint16_t internalPort, const char* protocol);

    const std::string& get_last_error() const { return m_LastError; }

    // "ip:port" of the search; it wins over the setting. Empty: the setting.
    void set_ssdp_address(const std::string& ipPort);
    // The limit of each connect and read of an HTTP exchange, in ms; a
    // whole answer gets six times as long.
    void set_io_timeout_ms(int32_t timeoutMs);

    // Reads a description fetched from describeUrl (the whole HTTP answer),
    // as discovery does with the one it fetches: for tools and tests.
    bool parse_description(const std::string& description, const std::string& describeUrl);

    const std::string& get_service_type() const { return m_ServiceType; }
    const std::string& get_control_url() const { return m_ControlUrl; }

private:
    bool tcp_connect(const char* address, uint16_t port);
    bool get_description();
    bool parser_description();
    void CloseSockets();

    NetSocket m_TcpSocket = INVALID_NET_SOCKET;   // the current HTTP exchange
    NetSocket m_UdpSocket = INVALID_NET_SOCKET;   // the SSDP search
    int m_Attempts = 1;
    int m_Unused = 0;
    int32_t m_IoTimeoutMs = 5000;
    std::string m_SsdpAddress;     // set_ssdp_address's text; empty: the setting
    std::string m_ServiceType;
    std::string m_DescribeUrl;
    std::string m_ControlUrl;
    std::string m_BaseUrl;
    std::string m_Description;     // the whole HTTP answer, status line and headers included
    std::string m_LastError;
};

// Splits "http://host[:port]/path" (port 80 when none; the path "/" when
// nothing follows the slash). False for a URL without "://", without a '/'
// behind the host, or with a port that is not a number from 1 to 65535.
bool parse_url(const std::string& url, std::string& host, uint16_t& port, std::string& path);
