// The engine's address texts, its out-of-band sends and the version ping.
#include "engine/Multiplayer/MultiplayerEngine.h"

#include "engine/Multiplayer/RakPeerWrapper.h"
#include "engine/Multiplayer/SocketLayer.h"
#include "platform/net/NetSocket.h"

#include <cstdlib>
#include <cstring>
#include <vector>

int CMultiplayerEngine::ParseAddress(SystemAddress& addressOut, const char* text, uint16_t port)
{
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    std::string host = text;
    const size_t colon = host.find(':');
    if (colon != std::string::npos) {
        port = uint16_t(std::atol(host.c_str() + colon + 1));
        host.resize(colon);
    }
    uint32_t binary = 0;
    if (host == "localhost") {
        const std::string forced = CSocketLayer::GetForcedLocalIP();
        if (forced.empty() || !NetParseDotted(forced.c_str(), &binary)) {
            NetParseDotted("127.0.0.1", &binary);
        }
    } else if (!NetParseDotted(host.c_str(), &binary)) {
        // A name that gives no address must not read as parsed: the caller
        // would connect to whatever the output held before.
        std::vector<uint32_t> addresses;
        if (!NetResolveIPv4(host.c_str(), addresses) || addresses.empty()) {
            return 0;
        }
        binary = addresses[0];
    }
    addressOut.binaryAddress = binary;
    if (port != 0) {
        addressOut.port = port;
    }
    return 1;
}

void CMultiplayerEngine::AddressToText(const SystemAddress& address, bool withPort, std::string& textOut)
{
    textOut = address.ToString(withPort);
}

void CMultiplayerEngine::AddressToWideText(const SystemAddress& address, bool withPort, std::wstring& textOut)
{
    // Digits, dots, a colon and capitals only: each byte is one wide character.
    const std::string text = address.ToString(withPort);
    textOut.assign(text.begin(), text.end());
}

void CMultiplayerEngine::GuidToText(const NetGuid& guid, std::string& textOut)
{
    textOut = guid.ToString();
}

int CMultiplayerEngine::GetAddressText(const SystemAddress& address, std::string& textOut, uint16_t* portOut)
{
    if (portOut != nullptr) {
        *portOut = address.port;
        textOut = address.ToString(false);
    } else {
        textOut = address.ToString(true);
    }
    return textOut.empty() ? 0 : 1;
}

int CMultiplayerEngine::SendOutOfBand(const SystemAddress& address, uint8_t identifier, const uint8_t* bytes,
                                      uint32_t length, uint32_t socketIndex)
{
    std::vector<uint8_t> message(size_t(length) + 1);
    message[0] = identifier;
    if (bytes != nullptr && length != 0) {
        std::memcpy(message.data() + 1, bytes, length);
    }
    const std::string host = address.ToString(false);
    std::shared_lock<std::shared_mutex> hold(m_PeerLock);
    if (m_Peer == nullptr) {
        return 0;
    }
    return m_Peer->SendOutOfBand(host.c_str(), address.port, message.data(), uint32_t(message.size()), socketIndex)
               ? 1
               : 0;
}

int CMultiplayerEngine::SendOutOfBandToHost(const char* hostText, uint16_t port, uint8_t identifier,
                                            const uint8_t* bytes, uint32_t length, uint32_t socketIndex)
{
    SystemAddress address;
    if (!ParseAddress(address, hostText, port)) {
        return 0;
    }
    return SendOutOfBand(address, identifier, bytes, length, socketIndex);
}

int CMultiplayerEngine::PingServer(const char* hostText, uint16_t port, const char* query)
{
    std::string text = m_Version;
    if (query != nullptr && query[0] != '\0' && query[0] != '0') {
        if (query[0] != '?') {
            text += '?';
        }
        text += query;
    }
    std::string target = hostText != nullptr ? hostText : "";
    if (target.empty()) {
        // Nothing leaves the machine unless asked to: the broadcast target
        // is a setting, empty by default.
        target = CSocketLayer::GetBroadcastAddress();
        if (target.empty()) {
            return 0;
        }
    }
    return SendOutOfBandToHost(target.c_str(), port, MP_MSG_VERSION_PING,
                               reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), 0);
}
