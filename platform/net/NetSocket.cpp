/*
 * Wraps IPv4 UDP and TCP sockets, name lookup and address text in free functions over the POSIX
 * calls. A failed socket call has its errno translated into one of the NET_ERROR codes and stored
 * per thread, where NetLastError reads it back. Addresses cross this interface in network byte
 * order and ports in host byte order; the conversion happens here. Calls with a time limit turn it
 * into a deadline on the steady clock and wait in poll, so an interrupted or repeated wait does
 * not extend it. A socket handed out belongs to the caller until NetCloseSocket.
 */
#include "platform/net/NetSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace
{

// One value per thread, so a failure on one thread cannot overwrite the code another is about to
// read. Successful calls leave it alone: it has a meaning only right after a call that reported
// failure.
thread_local int t_LastError = 0;

// Several errno values share one code, so the translation cannot be reversed exactly: ENOMEM and
// ENOBUFS both become NET_ERROR_NO_BUFFERS. Values without a case become NET_ERROR_OTHER.
int CodeFromErrno(int error)
{
    switch (error) {
    case 0:
        return 0;
#if EAGAIN != EWOULDBLOCK
    // Where the two constants are equal, a second case label of the same value would not compile,
    // hence the condition.
    case EWOULDBLOCK:
#endif
    case EAGAIN:
        return NET_ERROR_WOULD_BLOCK;
    case EINPROGRESS:
        return NET_ERROR_IN_PROGRESS;
    case EMSGSIZE:
        return NET_ERROR_MESSAGE_SIZE;
    case EADDRINUSE:
        return NET_ERROR_ADDRESS_IN_USE;
    case EADDRNOTAVAIL:
        return NET_ERROR_ADDRESS_NOT_AVAILABLE;
    case ENETUNREACH:
        return NET_ERROR_NETWORK_UNREACHABLE;
    case ECONNRESET:
        return NET_ERROR_CONNECTION_RESET;
    case ENOBUFS:
    case ENOMEM:
        return NET_ERROR_NO_BUFFERS;
    case ENOTCONN:
        return NET_ERROR_NOT_CONNECTED;
    case ETIMEDOUT:
        return NET_ERROR_TIMED_OUT;
    case ECONNREFUSED:
        return NET_ERROR_CONNECTION_REFUSED;
    case EHOSTUNREACH:
        return NET_ERROR_HOST_UNREACHABLE;
    case EINVAL:
    case EFAULT:
    case EAFNOSUPPORT:
        return NET_ERROR_INVALID_ARGUMENT;
    case EBADF:
    case ENOTSOCK:
        return NET_ERROR_NOT_SOCKET;
    default:
        return NET_ERROR_OTHER;
    }
}

// Records the errno of the call that just failed and returns its code.
int RecordErrno()
{
    // errno has to be read before any other library call can change it, so call this directly
    // after the failure.
    t_LastError = CodeFromErrno(errno);
    return t_LastError;
}

// A UDP call that fails because an earlier datagram found no listener
// reports it as a reset, as the socket layer's callers expect.
int RecordDatagramErrno()
{
    t_LastError = errno == ECONNREFUSED ? NET_ERROR_CONNECTION_RESET : CodeFromErrno(errno);
    return t_LastError;
}

// Stores a code that comes from a check made here rather than from errno, and returns it so that
// callers can record and return in one statement.
int Record(int code)
{
    t_LastError = code;
    return code;
}

sockaddr_in MakeAddress(uint32_t binaryAddress, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = binaryAddress;
    address.sin_port = htons(port);
    return address;
}

int SetIntOption(NetSocket socket, int level, int name, int value)
{
    if (setsockopt(socket, level, name, &value, sizeof(value)) != 0) {
        return RecordErrno();
    }
    return 0;
}

// The steady clock does not jump when the system time is set, which keeps deadlines valid. Its
// values are useful only for differences.
int64_t MillisecondsNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits for the events on one socket; 1 ready, 0 time out, -1 error. A
// signal that interrupts the wait resumes it with the time left.
int WaitFor(NetSocket socket, short events, int32_t timeoutMs)
{
    // poll ignores a negative descriptor, which would make a missing socket look like a time-out
    // instead of an error.
    if (socket == INVALID_NET_SOCKET) {
        Record(NET_ERROR_NOT_SOCKET);
        return -1;
    }
    // A negative limit counts as zero, so it tests the socket once and never means waiting for
    // ever.
    const int64_t deadline = MillisecondsNow() + (timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        pollfd entry{};
        entry.fd = socket;
        entry.events = events;
        // Recomputed on each pass: with a limit of 100 ms and a signal after 30 ms, the next poll
        // gets about 70. Once the deadline has passed poll still runs with 0, so a socket that is
        // ready is still noticed.
        const int64_t left = deadline - MillisecondsNow();
        const int result = poll(&entry, 1, left > 0 ? int(left) : 0);
        if (result > 0) {
            // An error or hang-up also counts as ready, because the caller's next socket call then
            // reports the actual cause. A descriptor that is not open is the exception and fails
            // here.
            if ((entry.revents & POLLNVAL) != 0) {
                Record(NET_ERROR_NOT_SOCKET);
                return -1;
            }
            return 1;
        }
        if (result == 0) {
            return 0;
        }
        if (errno != EINTR) {
            RecordErrno();
            return -1;
        }
    }
}

} // namespace

int NetLastError()
{
    return t_LastError;
}

// Goes back from a code to the system's text for one representative errno, so a failure from
// EFAULT reads like EINVAL. NET_ERROR_OTHER has no case and gives the text with its number.
std::string NetErrorText(int code)
{
    switch (code) {
    case 0:
        return "No error";
    case NET_ERROR_WOULD_BLOCK:
        return std::strerror(EWOULDBLOCK);
    case NET_ERROR_IN_PROGRESS:
        return std::strerror(EINPROGRESS);
    case NET_ERROR_MESSAGE_SIZE:
        return std::strerror(EMSGSIZE);
    case NET_ERROR_ADDRESS_IN_USE:
        return std::strerror(EADDRINUSE);
    case NET_ERROR_ADDRESS_NOT_AVAILABLE:
        return std::strerror(EADDRNOTAVAIL);
    case NET_ERROR_NETWORK_UNREACHABLE:
        return std::strerror(ENETUNREACH);
    case NET_ERROR_CONNECTION_RESET:
        return std::strerror(ECONNRESET);
    case NET_ERROR_NO_BUFFERS:
        return std::strerror(ENOBUFS);
    case NET_ERROR_NOT_CONNECTED:
        return std::strerror(ENOTCONN);
    case NET_ERROR_TIMED_OUT:
        return std::strerror(ETIMEDOUT);
    case NET_ERROR_CONNECTION_REFUSED:
        return std::strerror(ECONNREFUSED);
    case NET_ERROR_HOST_UNREACHABLE:
        return std::strerror(EHOSTUNREACH);
    case NET_ERROR_INVALID_ARGUMENT:
        return std::strerror(EINVAL);
    case NET_ERROR_NOT_SOCKET:
        return std::strerror(ENOTSOCK);
    default:
        return "Unknown socket error " + std::to_string(code);
    }
}

NetSocket NetCreateUdpSocket()
{
    // SOCK_CLOEXEC closes the descriptor when the process runs another program, which would
    // otherwise inherit the socket and keep its port in use.
    const NetSocket socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (socket < 0) {
        RecordErrno();
        return INVALID_NET_SOCKET;
    }
    return socket;
}

NetSocket NetCreateTcpSocket()
{
    const NetSocket socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (socket < 0) {
        RecordErrno();
        return INVALID_NET_SOCKET;
    }
    return socket;
}

// Accepts INVALID_NET_SOCKET and does nothing, so cleanup code need not test. Close a socket once:
// its number may be reused at once by another descriptor.
void NetCloseSocket(NetSocket socket)
{
    if (socket != INVALID_NET_SOCKET) {
        ::close(socket);
    }
}

// The size is a request that the kernel may adjust, so success does not mean exactly this many
// bytes.
int NetSetReceiveBuffer(NetSocket socket, int bytes)
{
    return SetIntOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}

int NetSetSendBuffer(NetSocket socket, int bytes)
{
    return SetIntOption(socket, SOL_SOCKET, SO_SNDBUF, bytes);
}

int NetSetNonBlocking(NetSocket socket, bool nonBlocking)
{
    // The flags are read first and written back with one bit changed; writing O_NONBLOCK alone
    // would clear the other status flags.
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) {
        return RecordErrno();
    }
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (fcntl(socket, F_SETFL, wanted) != 0) {
        return RecordErrno();
    }
    return 0;
}

// Without this option a send to a broadcast address fails with EACCES, which comes out as
// NET_ERROR_OTHER.
int NetSetBroadcast(NetSocket socket, bool allowed)
{
    return SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, allowed ? 1 : 0);
}

// With lingering off, close returns at once and the system goes on delivering data still queued on
// a TCP connection.
int NetSetLingerOff(NetSocket socket)
{
    linger value{};
    value.l_onoff = 0;
    value.l_linger = 0;
    if (setsockopt(socket, SOL_SOCKET, SO_LINGER, &value, sizeof(value)) != 0) {
        return RecordErrno();
    }
    return 0;
}

int NetGetTimeToLive(NetSocket socket, int* ttl)
{
    if (ttl == nullptr) {
        return Record(NET_ERROR_INVALID_ARGUMENT);
    }
    // Read into a local first, so the caller's value stays untouched when the call fails.
    int value = 0;
    socklen_t size = sizeof(value);
    if (getsockopt(socket, IPPROTO_IP, IP_TTL, &value, &size) != 0) {
        return RecordErrno();
    }
    *ttl = value;
    return 0;
}

int NetSetTimeToLive(NetSocket socket, int ttl)
{
    return SetIntOption(socket, IPPROTO_IP, IP_TTL, ttl);
}

// With port 0 the system picks a free port, which NetGetLocalAddress can then read.
int NetBind(NetSocket socket, uint32_t binaryAddress, uint16_t port)
{
    const sockaddr_in address = MakeAddress(binaryAddress, port);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return RecordErrno();
    }
    return 0;
}

// Returns the bytes sent or -1. Null bytes with length 0 are accepted, as an empty datagram is
// valid in UDP.
int NetSendTo(NetSocket socket, const void* bytes, uint32_t length, uint32_t binaryAddress, uint16_t port)
{
    if (bytes == nullptr && length != 0) {
        Record(NET_ERROR_INVALID_ARGUMENT);
        return -1;
    }
    const sockaddr_in address = MakeAddress(binaryAddress, port);
    for (;;) {
        // MSG_NOSIGNAL makes a broken connection come back as an error instead of raising SIGPIPE,
        // which ends the process by default.
        const ssize_t sent = ::sendto(socket, bytes, length, MSG_NOSIGNAL,
                                      reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        if (sent >= 0) {
            return int(sent);
        }
        if (errno != EINTR) {
            RecordDatagramErrno();
            return -1;
        }
    }
}

// Returns the bytes copied or -1; 0 is an empty datagram, not an end of data. A datagram longer
// than capacity is cut and its remainder lost. There is no time limit: on a blocking socket with
// nothing queued this waits, so call NetWaitReadable first where that matters.
int NetRecvFrom(NetSocket socket, void* buffer, uint32_t capacity, uint32_t* binaryAddressOut, uint16_t* portOut)
{
    if (buffer == nullptr && capacity != 0) {
        Record(NET_ERROR_INVALID_ARGUMENT);
        return -1;
    }
    sockaddr_in address{};
    for (;;) {
        // recvfrom overwrites the size with the sender's address length, so it is set again for
        // each try.
        socklen_t size = sizeof(address);
        const ssize_t received = ::recvfrom(socket, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&address),
                                            &size);
        if (received >= 0) {
            // A datagram from anything but IPv4 has no address of our form.
            const bool ipv4 = size >= sizeof(sockaddr_in) && address.sin_family == AF_INET;
            if (binaryAddressOut != nullptr) {
                *binaryAddressOut = ipv4 ? address.sin_addr.s_addr : 0xFFFFFFFFu;
            }
            if (portOut != nullptr) {
                *portOut = ipv4 ? ntohs(address.sin_port) : 0xFFFF;
            }
            return int(received);
        }
        if (errno != EINTR) {
            RecordDatagramErrno();
            return -1;
        }
    }
}

int NetWaitReadable(NetSocket socket, int32_t timeoutMs)
{
    return WaitFor(socket, POLLIN, timeoutMs);
}

int NetListen(NetSocket socket, int backlog)
{
    if (::listen(socket, backlog) != 0) {
        return RecordErrno();
    }
    return 0;
}

// Returns a new socket that the caller must close, or INVALID_NET_SOCKET with the reason in
// NetLastError. The listening socket stays open.
NetSocket NetAccept(NetSocket socket, uint32_t* binaryAddressOut, uint16_t* portOut, int32_t timeoutMs)
{
    // One deadline covers all the passes of the loop, so connections that vanish repeatedly cannot
    // stretch the wait.
    const int64_t deadline = MillisecondsNow() + (timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        const int64_t left = deadline - MillisecondsNow();
        const int ready = WaitFor(socket, POLLIN, left > 0 ? int32_t(left) : 0);
        if (ready == 0) {
            Record(NET_ERROR_TIMED_OUT);
            return INVALID_NET_SOCKET;
        }
        if (ready < 0) {
            // WaitFor has already recorded the error.
            return INVALID_NET_SOCKET;
        }
        sockaddr_in address{};
        socklen_t size = sizeof(address);
        // Without SOCK_NONBLOCK the accepted socket blocks even when the
        // listening one does not.
        const NetSocket accepted =
            ::accept4(socket, reinterpret_cast<sockaddr*>(&address), &size, SOCK_CLOEXEC);
        if (accepted >= 0) {
            const bool ipv4 = size >= sizeof(sockaddr_in) && address.sin_family == AF_INET;
            if (binaryAddressOut != nullptr) {
                *binaryAddressOut = ipv4 ? address.sin_addr.s_addr : 0xFFFFFFFFu;
            }
            if (portOut != nullptr) {
                *portOut = ipv4 ? ntohs(address.sin_port) : 0xFFFF;
            }
            return accepted;
        }
        // A connection that went away between the wait and the accept, or a
        // signal: wait again while there is time. Anything else is the
        // caller's to see.
        if (errno != EINTR && errno != ECONNABORTED && errno != EAGAIN && errno != EWOULDBLOCK) {
            RecordErrno();
            return INVALID_NET_SOCKET;
        }
        if (deadline - MillisecondsNow() <= 0) {
            Record(NET_ERROR_TIMED_OUT);
            return INVALID_NET_SOCKET;
        }
    }
}

// Returns 0 once connected, else an error code. The socket is not closed on failure; that remains
// the caller's task.
int NetConnect(NetSocket socket, uint32_t binaryAddress, uint16_t port, int32_t timeoutMs)
{
    // Non-blocking for the time limit, then back as the caller had it.
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) {
        return RecordErrno();
    }
    if ((flags & O_NONBLOCK) == 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) {
        return RecordErrno();
    }
    const sockaddr_in address = MakeAddress(binaryAddress, port);
    int result = 0;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // Both values mean that the attempt goes on in the background. After a signal connect must
        // not simply be repeated, since the second call would report an attempt already under way,
        // so the end is awaited through poll.
        if (errno != EINPROGRESS && errno != EINTR) {
            result = RecordErrno();
        } else {
            const int ready = WaitFor(socket, POLLOUT, timeoutMs);
            if (ready == 0) {
                result = Record(NET_ERROR_TIMED_OUT);
            } else if (ready < 0) {
                result = NetLastError();
            } else {
                int pending = 0;
                socklen_t size = sizeof(pending);
                // Writable means that the attempt has ended, not that it succeeded. SO_ERROR holds
                // its outcome: 0 when connected, otherwise an errno value such as ECONNREFUSED.
                if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &size) != 0) {
                    result = RecordErrno();
                } else if (pending != 0) {
                    result = Record(CodeFromErrno(pending));
                }
            }
        }
    }
    // Runs after failures as well. The result was recorded before, so an errno set by this fcntl
    // cannot replace it.
    if ((flags & O_NONBLOCK) == 0) {
        fcntl(socket, F_SETFL, flags);
    }
    return result;
}

// Returns 0 when every byte has been handed to the system, else an error code. A failure does not
// tell how many bytes went out before it, so the stream cannot be resumed at a known position.
int NetSendAll(NetSocket socket, const void* bytes, uint32_t length, int32_t timeoutMs)
{
    if (bytes == nullptr && length != 0) {
        return Record(NET_ERROR_INVALID_ARGUMENT);
    }
    const uint8_t* next = static_cast<const uint8_t*>(bytes);
    uint32_t left = length;
    const int64_t deadline = MillisecondsNow() + (timeoutMs < 0 ? 0 : timeoutMs);
    while (left > 0) {
        // MSG_DONTWAIT keeps a blocking socket from waiting inside send past the deadline; the
        // waiting is done by WaitFor below.
        const ssize_t sent = ::send(socket, next, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            // A send may take part of the data: of 1000 bytes with 600 accepted, next moves on by
            // 600 and left becomes 400.
            next += sent;
            left -= uint32_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return RecordErrno();
        }
        // The deadline is looked at only when the socket takes no more, so data that fits the send
        // buffer goes out even with a limit of 0.
        const int64_t wait = deadline - MillisecondsNow();
        if (wait <= 0) {
            return Record(NET_ERROR_TIMED_OUT);
        }
        const int ready = WaitFor(socket, POLLOUT, int32_t(wait));
        if (ready == 0) {
            return Record(NET_ERROR_TIMED_OUT);
        }
        if (ready < 0) {
            return NetLastError();
        }
    }
    return 0;
}

// Returns what one read delivers, which may be less than capacity; a caller expecting a fixed size
// has to loop. On a TCP socket with a capacity above 0, a result of 0 means that the other side
// has finished sending.
int NetRecv(NetSocket socket, void* buffer, uint32_t capacity, int32_t timeoutMs)
{
    if (buffer == nullptr && capacity != 0) {
        Record(NET_ERROR_INVALID_ARGUMENT);
        return -1;
    }
    const int ready = WaitFor(socket, POLLIN, timeoutMs);
    if (ready == 0) {
        Record(NET_ERROR_TIMED_OUT);
        return -1;
    }
    if (ready < 0) {
        return -1;
    }
    for (;;) {
        // Readiness can be gone by the time of the read, for example when another thread took the
        // data. MSG_DONTWAIT then gives NET_ERROR_WOULD_BLOCK instead of a wait without limit.
        const ssize_t received = ::recv(socket, buffer, capacity, MSG_DONTWAIT);
        if (received >= 0) {
            return int(received);
        }
        if (errno != EINTR) {
            RecordErrno();
            return -1;
        }
    }
}

// Either output may be null when it is not wanted. A socket bound to any address reports address 0
// here, not that of an interface.
bool NetGetLocalAddress(NetSocket socket, uint32_t* binaryAddressOut, uint16_t* portOut)
{
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        RecordErrno();
        return false;
    }
    if (address.sin_family != AF_INET) {
        Record(NET_ERROR_INVALID_ARGUMENT);
        return false;
    }
    if (binaryAddressOut != nullptr) {
        *binaryAddressOut = address.sin_addr.s_addr;
    }
    if (portOut != nullptr) {
        *portOut = ntohs(address.sin_port);
    }
    return true;
}

// A false result records no error code, so NetLastError says nothing about it. The output is
// written only on success.
bool NetParseDotted(const char* text, uint32_t* binaryAddressOut)
{
    if (text == nullptr || binaryAddressOut == nullptr) {
        return false;
    }
    // inet_pton takes exactly four decimal parts, unlike inet_addr, which
    // also reads "1.2" and octal forms as addresses.
    in_addr address{};
    if (inet_pton(AF_INET, text, &address) != 1) {
        return false;
    }
    *binaryAddressOut = address.s_addr;
    return true;
}

std::string NetDottedText(uint32_t binaryAddress)
{
    in_addr address{};
    address.s_addr = binaryAddress;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address, text, sizeof(text)) == nullptr) {
        return std::string();
    }
    return text;
}

// Fills the list with the distinct addresses in the resolver's order. The lookup can block for as
// long as the resolver takes, and a failure records no code, because getaddrinfo reports through
// its own set of error values.
bool NetResolveIPv4(const char* hostName, std::vector<uint32_t>& addressesOut)
{
    addressesOut.clear();
    if (hostName == nullptr || hostName[0] == '\0') {
        return false;
    }
    uint32_t dotted = 0;
    // Dotted text is answered without asking the resolver, so it does not depend on a name
    // service.
    if (NetParseDotted(hostName, &dotted)) {
        addressesOut.push_back(dotted);
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from repeating each address for stream, datagram
    // and raw sockets.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName, nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) {
            continue;
        }
        const uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
        // The resolver lists an address once per socket type it knows.
        bool seen = false;
        for (const uint32_t known : addressesOut) {
            seen = seen || known == address;
        }
        if (!seen) {
            addressesOut.push_back(address);
        }
    }
    // The addresses were copied by value, so the resolver's list can be released before returning.
    freeaddrinfo(found);
    return !addressesOut.empty();
}

bool NetGetHostName(std::string& nameOut)
{
    char name[256] = {};
    // A name that is too long may be stored without a terminating zero. Offering one byte less
    // than the zeroed array holds keeps its last byte 0.
    if (gethostname(name, sizeof(name) - 1) != 0) {
        RecordErrno();
        return false;
    }
    nameOut = name;
    return true;
}
