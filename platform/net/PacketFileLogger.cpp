/*
 * Turns each message the peer reports into one line of a comma-separated file. OnInternalPacket
 * picks the name and type, FormatLine builds the text without touching the file, and WriteLog
 * appends it under m_FileLock; WriteMiscellaneous takes the same path for notes. The local address
 * is a copy, refreshed from the peer by the attach, update and connection calls and read under
 * that same lock. As the lock is not recursive, no method here calls another that takes it while
 * holding it.
 */
#include "platform/net/PacketFileLogger.h"

#include "platform/net/MessageIdentifiers.h"
#include "platform/net/NetPeer.h"

#include <cinttypes>

namespace
{
constexpr const char* HEADER_LINE =
    "Direction,Type,ReliableNumber,Frame,Name,Bits,Time,Local,Remote,SplitId,SplitIndex,SplitCount,OrderIndex";

// A time-stamp header: the identifier byte, then the sender's 64-bit clock.
constexpr uint32_t TIMESTAMP_HEADER_BYTES = 9;

// Only the free-text columns pass through here: "a,b" becomes "a b", and null becomes an empty
// column.
std::string CleanColumn(const char* text)
{
    std::string clean = text != nullptr ? text : "";
    for (char& c : clean) {
        if (c == ',' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return clean;
}
} // namespace

CPacketFileLogger::~CPacketFileLogger()
{
    std::lock_guard<std::mutex> hold(m_FileLock);
    if (m_File != nullptr) {
        std::fflush(m_File);
        std::fclose(m_File);
        m_File = nullptr;
    }
}

bool CPacketFileLogger::StartLog(const char* filenamePrefix)
{
    // The low 32 bits of the clock, as a signed number, tell two logs of one
    // prefix apart.
    const int32_t stamp = int32_t(uint32_t(GetNetTimeMs() & 0xFFFFFFFFu));
    // A clock of 3000000000 ms gives the stamp -1294967296, so with the prefix net the file is
    // net_-1294967296.csv.
    std::string fileName = std::string(filenamePrefix != nullptr ? filenamePrefix : "") + "_" +
                           std::to_string(stamp) + ".csv";
    std::lock_guard<std::mutex> hold(m_FileLock);
    if (m_File != nullptr) {
        std::fclose(m_File);
        m_File = nullptr;
    }
    // Cleared before the new file is tried, so a failed fopen leaves no name of a closed file
    // behind.
    m_FileName.clear();
    std::FILE* file = std::fopen(fileName.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "%s\n", HEADER_LINE);
    m_File = file;
    m_FileName = std::move(fileName);
    return true;
}

std::string CPacketFileLogger::GetFileName() const
{
    std::lock_guard<std::mutex> hold(m_FileLock);
    return m_FileName;
}

void CPacketFileLogger::OnInternalPacket(const SInternalPacketInfo& packet, uint32_t frameNumber,
                                         const SystemAddress& remote, NetTime time, bool isSend)
{
    // Rounds up to whole bytes, 9 bits to 2; a message without bytes has no identifier to name, so
    // it gets no line.
    const uint32_t byteLength = (packet.bitLength + 7) / 8;
    if (packet.data == nullptr || byteLength == 0) {
        return;
    }
    const char* type = "Msg";
    uint8_t identifier = packet.data[0];
    // A split message's later pieces start mid-message: only the first
    // piece carries the identifier.
    std::string name;
    if (packet.splitPacketCount > 0 && packet.splitPacketIndex > 0) {
        name = "SPLIT_PIECE";
    } else {
        // The length must exceed 9 so that byte 9, the real identifier, exists; a shorter message
        // keeps type Msg and the name of ID_TIMESTAMP itself.
        if (identifier == ID_TIMESTAMP && byteLength > TIMESTAMP_HEADER_BYTES) {
            type = "Tms";
            identifier = packet.data[TIMESTAMP_HEADER_BYTES];
        }
        name = IDToString(identifier);
    }
    const std::string line = FormatLine(isSend ? "Snd" : "Rcv", type, packet.reliableMessageNumber, frameNumber,
                                        name.c_str(), packet.bitLength, time, GetLocalAddress(), remote,
                                        packet.splitPacketId, packet.splitPacketIndex, packet.splitPacketCount,
                                        packet.orderingIndex);
    WriteLog(line.c_str());
}

void CPacketFileLogger::OnAttach()
{
    LearnLocalAddress();
}

void CPacketFileLogger::Update()
{
    LearnLocalAddress();
}

void CPacketFileLogger::OnNewConnection(const SystemAddress& address, const NetGuid& guid, bool isIncoming)
{
    LearnLocalAddress();
}

std::string CPacketFileLogger::FormatLine(const char* direction, const char* type, uint32_t reliableMessageNumber,
                                          uint32_t frameNumber, const char* name, uint32_t bitLength, NetTime time,
                                          const SystemAddress& local, const SystemAddress& remote,
                                          uint32_t splitPacketId, uint32_t splitPacketIndex,
                                          uint32_t splitPacketCount, uint32_t orderingIndex) const
{
    // Each use holds numbers alone, at most four of them, and the free text is joined as strings,
    // so a long name is not cut to this size.
    char numbers[160];
    std::snprintf(numbers, sizeof(numbers), "%" PRIu32 ",%" PRIu32 ",", reliableMessageNumber, frameNumber);
    std::string line = CleanColumn(direction) + "," + CleanColumn(type) + "," + numbers + CleanColumn(name);
    std::snprintf(numbers, sizeof(numbers), ",%" PRIu32 ",%" PRIu64 ",", bitLength, uint64_t(time));
    line += numbers;
    line += local.ToString(true) + "," + remote.ToString(true);
    std::snprintf(numbers, sizeof(numbers), ",%" PRIu32 ",%" PRIu32 ",%" PRIu32 ",%" PRIu32, splitPacketId,
                  splitPacketIndex, splitPacketCount, orderingIndex);
    line += numbers;
    return line;
}

void CPacketFileLogger::WriteLog(const char* line)
{
    std::lock_guard<std::mutex> hold(m_FileLock);
    // The line and its end are written under one lock, so lines from different threads do not mix.
    if (m_File != nullptr && line != nullptr) {
        std::fputs(line, m_File);
        std::fputc('\n', m_File);
    }
}

void CPacketFileLogger::WriteMiscellaneous(const char* type, const char* text)
{
    // The number columns are 0 and the remote column reads UNASSIGNED_SYSTEM_ADDRESS, which keeps
    // the column count of message lines.
    const std::string line = FormatLine("Lcl", type != nullptr ? type : "Dbg", 0, 0, text, 0, GetNetTimeMs(),
                                        GetLocalAddress(), UNASSIGNED_SYSTEM_ADDRESS, 0, 0, 0, 0);
    WriteLog(line.c_str());
}

std::string CPacketFileLogger::UserIDToString(uint8_t identifier)
{
    return std::to_string(unsigned(identifier));
}

std::string CPacketFileLogger::IDToString(uint8_t identifier)
{
    if (identifier < ID_USER_PACKET_ENUM) {
        return GetTransportMessageName(identifier);
    }
    return UserIDToString(identifier);
}

SystemAddress CPacketFileLogger::GetLocalAddress() const
{
    std::lock_guard<std::mutex> hold(m_FileLock);
    return m_LocalAddress;
}

void CPacketFileLogger::LearnLocalAddress()
{
    const CNetPeer* peer = GetPeer();
    if (peer == nullptr) {
        return;
    }
    // The peer is asked before m_FileLock is taken, so this lock is not held during a call into
    // the peer, which may take locks of its own.
    const SystemAddress local = peer->GetInternalID(0);
    std::lock_guard<std::mutex> hold(m_FileLock);
    m_LocalAddress = local;
}
