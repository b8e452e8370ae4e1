#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Thin wrappers over the system's IPv4 sockets, for the socket layer, the
// forwarder and UPnP. Errors are reported as the Windows Sockets codes the
// callers' log lines and branches expect (the errno of the failed call
// mapped by NetLastError). Addresses are uint32 in network byte order,
// ports in host order.
using NetSocket = int;
constexpr NetSocket INVALID_NET_SOCKET = -1;

constexpr int NET_ERROR_WOULD_BLOCK = 10035;        // EAGAIN, EWOULDBLOCK
constexpr int NET_ERROR_IN_PROGRESS = 10036;        // EINPROGRESS
constexpr int NET_ERROR_MESSAGE_SIZE = 10040;       // EMSGSIZE
constexpr int NET_ERROR_ADDRESS_IN_USE = 10048;     // EADDRINUSE
constexpr int NET_ERROR_ADDRESS_NOT_AVAILABLE = 10049;
constexpr int NET_ERROR_NETWORK_UNREACHABLE = 10051;
constexpr int NET_ERROR_CONNECTION_RESET = 10054;   // ECONNRESET, ECONNREFUSED on UDP
constexpr int NET_ERROR_NO_BUFFERS = 10055;         // ENOBUFS
constexpr int NET_ERROR_NOT_CONNECTED = 10057;
constexpr int NET_ERROR_TIMED_OUT = 10060;
constexpr int NET_ERROR_CONNECTION_REFUSED = 10061;
constexpr int NET_ERROR_HOST_UNREACHABLE = 10065;
constexpr int NET_ERROR_INVALID_ARGUMENT = 10022;
constexpr int NET_ERROR_NOT_SOCKET = 10038;
constexpr int NET_ERROR_OTHER = 10000;              // any errno without a code of its own

// The code of the last failed call on this thread.
int NetLastError();
// The system's text for a code ("Address already in use").
std::string NetErrorText(int code);

NetSocket NetCreateUdpSocket();
NetSocket NetCreateTcpSocket();
// Safe on INVALID_NET_SOCKET.
void NetCloseSocket(NetSocket socket);

// Each 0 or an error code.
int NetSetReceiveBuffer(NetSocket socket, int bytes);
int NetSetSendBuffer(NetSocket socket, int bytes);
int NetSetNonBlocking(NetSocket socket, bool nonBlocking);
int NetSetBroadcast(NetSocket socket, bool allowed);
int NetSetLingerOff(NetSocket socket);
int NetGetTimeToLive(NetSocket socket, int* ttl);
int NetSetTimeToLive(NetSocket socket, int ttl);
int NetBind(NetSocket socket, uint32_t binaryAddress, uint16_t port);

// Bytes sent or received, or -1 with NetLastError set.
int NetSendTo(NetSocket socket, const void* bytes, uint32_t length, uint32_t binaryAddress, uint16_t port);
int NetRecvFrom(NetSocket socket, void* buffer, uint32_t capacity, uint32_t* binaryAddressOut, uint16_t* portOut);
// Waits up to timeoutMs for data to read: 1 readable, 0 time out, -1 error.
int NetWaitReadable(NetSocket socket, int32_t timeoutMs);

// TCP: listen for connections; 0 or an error code.
int NetListen(NetSocket socket, int backlog);
// TCP: the next connection waiting on a listening socket, within timeoutMs,
// with the peer's address and port (either out may be null); or
// INVALID_NET_SOCKET with NetLastError set (NET_ERROR_TIMED_OUT when none
// came). The new socket blocks, whatever the listening one does.
NetSocket NetAccept(NetSocket socket, uint32_t* binaryAddressOut, uint16_t* portOut, int32_t timeoutMs);
// TCP: connect with a time limit; 0 or an error code.
int NetConnect(NetSocket socket, uint32_t binaryAddress, uint16_t port, int32_t timeoutMs);
// Sends every byte (retrying short sends) within timeoutMs: 0 or an error code.
int NetSendAll(NetSocket socket, const void* bytes, uint32_t length, int32_t timeoutMs);
// Bytes read (0 when the other side closed), or -1 (NET_ERROR_TIMED_OUT
// when nothing came within timeoutMs).
int NetRecv(NetSocket socket, void* buffer, uint32_t capacity, int32_t timeoutMs);

// The bound address and port; false on error.
bool NetGetLocalAddress(NetSocket socket, uint32_t* binaryAddressOut, uint16_t* portOut);

// Dotted text only; false for anything else.
bool NetParseDotted(const char* text, uint32_t* binaryAddressOut);
std::string NetDottedText(uint32_t binaryAddress);
// Name look-up (dotted text answered directly): every IPv4 address, in the
// resolver's order; false when there is none.
bool NetResolveIPv4(const char* hostName, std::vector<uint32_t>& addressesOut);
bool NetGetHostName(std::string& nameOut);
